// The main window: layout, every function through the gate from the menu and
// from the side bar, the ungated items and the exit.
#include "shellfixture.h"

#include "app/context.h"
#include "app/permission.h"
#include "platform/db/pgtools.h"
#include "platform/widgets/outlookbar.h"
#include "shell/bqxx.h"
#include "shell/exitbackup.h"
#include "shell/icons.h"
#include "shell/login.h"
#include "shell/main.h"
#include "shell/srf.h"
#include "shell/xtjs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

using shelltest::Started;
using namespace Qt::Literals::StringLiterals;

namespace {

// Finds a menu action by object name, for example "N36". findChild gives null when the main window
// holds no such action, which gate() checks before it triggers anything.
QAction *menuItem(TmainForm *main, const QString &name) { return main->findChild<QAction *>(name); }

// The two numbers in a side-bar object name count differently: the list starts at 1, the item at
// 0. List 7, item 4 becomes "fcOutlookBar1OutlookList7Items4". setCurrentSection() counts from 0,
// so callers pass list - 1 to it.
QToolButton *sideItem(TmainForm *main, int list, int index) {
  return main->findChild<QToolButton *>(
      QStringLiteral("fcOutlookBar1OutlookList%1Items%2").arg(list).arg(index));
}

} // namespace

// One started program serves every test here. init() puts the log, the recorded dialogs and the
// permission rows back before each test function and each data row, but leaves the current
// operator, the open side-bar section and the registered functions alone. A test that depends on
// the operator therefore sets it itself, and one that replaces a function puts the recorder back.
class TestMainWindow : public QObject {
  Q_OBJECT

  std::unique_ptr<Started> m_app;
  // Function names in the order their handlers ran. The handlers are the recorders registered in
  // initTestCase(), so an empty list means that the gate let nothing through.
  QStringList m_ran;

private Q_SLOTS:
  // The program has to be up before app::ctx() is used to replace each gated function with a
  // recorder. Each recorder captures its name by copy, because the loop variable is gone when the
  // handler runs.
  void initTestCase() {
    m_app = std::make_unique<Started>();
    m_app->addOperator(QStringLiteral(u"张三"), QStringLiteral("pw"));
    for (const QString &name : security::functionNames())
      app::ctx().windows().setFunction(name, [this, name] { m_ran << name; });
  }
  // Ends the shared program while the test object still exists, as the recorders hold a pointer to
  // that object.
  void cleanupTestCase() { m_app.reset(); }
  // Runs before every data row too. With the permission table emptied, the added operator starts
  // each row of gate() without any right, and setPermission() cannot meet rows left by the row
  // before.
  void init() {
    m_ran.clear();
    m_app->dialogs.clear();
    app::dm().change(QStringLiteral(u"delete from [工作人员操作权限]"));
  }

  void layout() {
    auto *main = app::window<TmainForm>();
    const QStringList captions = {u"更改密码"_s, u"  背景图片  "_s, u"学校信息"_s, u"换班登录"_s,
                                  u"退出系统"_s};
    // Tool buttons are named from 1, so index 0 checks ToolButton1. The blanks around the second
    // caption belong to the expected text.
    for (int i = 0; i < 5; ++i) {
      auto *b = main->findChild<QToolButton *>(QStringLiteral("ToolButton%1").arg(i + 1));
      QVERIFY(b);
      QCOMPARE(b->text(), captions[i]);
      QCOMPARE(b->size(), QSize(79, 51));
      QCOMPARE(b->iconSize(), QSize(32, 32));
      QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }
    const int widths[] = {400, 160, 300};
    // Unlike the tool buttons, the panels are named from 0: StatusBar1Panel0 is the one 400 wide.
    for (int i = 0; i < 3; ++i) {
      auto *panel = main->findChild<QLabel *>(QStringLiteral("StatusBar1Panel%1").arg(i));
      QVERIFY(panel);
      QCOMPARE(panel->width(), widths[i]);
    }
    QVERIFY(!main->panelText(0).isEmpty());
    QCOMPARE(main->fcOutlookBar1->width(), 150);
    const QStringList sections = {u"基本信息"_s, u"档案管理"_s, u"人事变动"_s, u"学生成绩"_s,
                                  u"考勤管理"_s, u"其它管理"_s, u"系统维护"_s, u"系统信息"_s};
    QCOMPARE(main->fcOutlookBar1->sectionCount(), 8);
    for (int i = 0; i < 8; ++i)
      QCOMPARE(main->fcOutlookBar1->sectionButton(i)->text(), sections[i]);
    // Holds because Qt Test runs the slots in the order they are declared: gate() and
    // ungatedItems() switch sections, and both come later on the same window.
    QCOMPARE(main->fcOutlookBar1->currentSection(), 0);
    QStringList headings;
    for (QAction *a : main->menuBar()->actions())
      headings << a->text();
    QCOMPARE(headings, (QStringList{u"基本信息"_s, u"人事档案管理"_s, u"人事变动管理"_s,
                                    u"学生成绩管理"_s, u"考勤管理"_s, u"其它管理"_s, u"系统维护"_s,
                                    u"系统信息"_s, u"输入法"_s}));
    // The last heading is a plain action without a submenu, so triggering N42 opens its window
    // directly. ungatedItems() relies on that.
    QCOMPARE(main->menuBar()->actions().last()->objectName(), QStringLiteral("N42"));
    QVERIFY(!main->menuBar()->actions().last()->menu());
  }

  // Every gated function: menu item, side-bar twin, name checked, refusal.
  void gate_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("menuCaption");
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("sideCaption");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("refusal");
    // list counts from 1 and item from 0, as sideItem() expects. The Chinese texts are UTF-16 and
    // go through fromUtf16(), while menu is plain ASCII and also serves as the row's tag.
    struct Row {
      const char *menu;
      const char16_t *menuCaption;
      int list, item;
      const char16_t *side, *function, *refusal;
    };
    // Rows follow the side bar, list by list, so the menu names are out of sequence (N26 is
    // followed by N18). The menu caption may differ from the function name: N14 reads 员工档案管理 in
    // the menu, but its right is checked as 员工档案基本信息, the side-bar caption.
    const Row rows[] = {
        {"N9", u"班级登记", 1, 0, u"班级登记", u"班级登记", u"对不起，你无权进行班级登记！"},
        {"N10", u"课程登记", 1, 1, u"课程登记", u"课程登记", u"对不起，你无权进行课程登记！"},
        {"N11", u"宿舍登记", 1, 2, u"宿舍登记", u"宿舍登记", u"对不起，你无权进行宿舍登记！"},
        {"N12", u"部门登记", 1, 3, u"部门登记", u"部门登记", u"对不起，你无权进行部门登记！"},
        {"N13", u"其它", 1, 4, u"其它", u"其它", u"对不起，你无权进行此项操作！"},
        {"N14", u"员工档案管理", 2, 0, u"员工档案基本信息", u"员工档案基本信息",
         u"对不起，你无权进行员工档案管理！"},
        {"N15", u"学生档案管理", 2, 1, u"学生档案基本信息", u"学生档案基本信息",
         u"对不起，你无权进行学生档案管理！"},
        {"N16", u"员工变动管理", 3, 0, u"员工变动管理", u"员工变动管理",
         u"对不起，你无权进行员工变动管理！"},
        {"N17", u"学生变动管理", 3, 1, u"学生变动管理", u"学生变动管理",
         u"对不起，你无权进行学生变动管理！"},
        {"N20", u"成绩录入", 4, 0, u"成绩录入", u"成绩录入", u"对不起，你无权进行成绩录入！"},
        {"N21", u"成绩查询", 4, 1, u"成绩查询", u"成绩查询", u"对不起，你无权进行学生成绩查询！"},
        {"N22", u"成绩统计", 4, 2, u"成绩统计", u"成绩统计", u"对不起，你无权进行学生成绩统计！"},
        {"N23", u"不及格名单", 4, 3, u"不及格名单", u"不及格名单",
         u"对不起，你无权查看学生成绩不及格名单！"},
        {"N24", u"学生单科名次", 4, 4, u"学生单科名次", u"学生单科名次",
         u"对不起，你无权查看学生单科名次！"},
        {"N25", u"学生总分名次", 4, 5, u"学生总分名次", u"学生总分名次",
         u"对不起，你无权查看学生总分名次！"},
        {"N26", u"成绩通知单", 4, 6, u"成绩通知单", u"成绩通知单",
         u"对不起，你无权进行成绩通知单操作！"},
        {"N18", u"员工考勤管理", 5, 0, u"员工考勤管理", u"员工考勤管理",
         u"对不起，你无权进行员工考勤管理！"},
        {"N19", u"学生考勤管理", 5, 1, u"学生考勤管理", u"学生考勤管理",
         u"对不起，你无权进行学生考勤管理！"},
        {"N40", u"学生报名", 6, 0, u"学生报名", u"学生报名", u"对不起，你无权进行学生报名管理！"},
        {"N41", u"支出费用", 6, 1, u"支出费用", u"支出费用", u"对不起，你无权进行支出费用管理！"},
        {"N27", u"员工培训", 6, 2, u"员工培训", u"员工培训", u"对不起，你无权进行员工培训管理！"},
        {"N28", u"学生体检", 6, 3, u"学生体检", u"学生体检", u"对不起，你无权进行学生体检管理！"},
        {"N29", u"任课管理", 6, 4, u"任课管理", u"任课管理", u"对不起，你无权进行任课管理！"},
        {"N30", u"员工奖惩管理", 6, 5, u"员工奖惩管理", u"员工奖惩管理",
         u"对不起，你无权进行员工奖惩管理！"},
        {"N31", u"学生奖惩管理", 6, 6, u"学生奖惩管理", u"学生奖惩管理",
         u"对不起，你无权进行学生奖惩管理！"},
        {"N32", u"操作权限", 7, 0, u"操作权限", u"操作权限", u"对不起，您无权进行操作权限设置！"},
        {"N33", u"数据备份", 7, 1, u"数据备份", u"数据备份", u"对不起，你无权进行数据备份！"},
        {"N34", u"数据恢复", 7, 2, u"数据恢复", u"数据恢复", u"对不起，你无权进行数据恢复！"},
        {"N35", u"数据压缩", 7, 3, u"数据压缩", u"数据压缩", u"对不起，你无权进行数据压缩！"},
        {"N36", u"数据清理", 7, 4, u"数据清理", u"数据清理", u"对不起，你无权进行数据清理！"},
        {"N43", u"数据导入", 7, 5, u"数据导入", u"数据导入", u"对不起，你无权进行数据导入！"},
        {"N44", u"旧版数据导入", 7, 6, u"旧版数据导入", u"旧版数据导入",
         u"对不起，你无权进行旧版数据导入！"},
    };
    // Catches a row dropped from the table by mistake; adding a function means raising the number.
    // The cast is there because std::size() is unsigned and QCOMPARE wants both sides of one type.
    QCOMPARE(int(std::size(rows)), 32);
    for (const Row &r : rows)
      QTest::newRow(r.menu) << QString::fromLatin1(r.menu) << QString::fromUtf16(r.menuCaption)
                            << r.list << r.item << QString::fromUtf16(r.side)
                            << QString::fromUtf16(r.function) << QString::fromUtf16(r.refusal);
  }
  void gate() {
    QFETCH(QString, menu);
    QFETCH(QString, menuCaption);
    QFETCH(int, list);
    QFETCH(int, item);
    QFETCH(QString, sideCaption);
    QFETCH(QString, function);
    QFETCH(QString, refusal);
    auto *main = app::window<TmainForm>();
    QAction *action = menuItem(main, menu);
    QToolButton *side = sideItem(main, list, item);
    QVERIFY(action);
    QVERIFY(side);
    QCOMPARE(action->text(), menuCaption);
    QCOMPARE(side->text(), sideCaption);
    // Ties the table to the program's own lookup first, so that the dialog checks below compare
    // with a text already known to belong to this function.
    QCOMPARE(security::refusalMessage(function), refusal);
    // Only the refusal for 操作权限 addresses the user with 您, the others use 你. The comparison checks
    // both directions: the word must be there for that function and absent elsewhere.
    QCOMPARE(refusal.contains(u'您'), function == QStringLiteral(u"操作权限"));
    // Takes both ways to the same function, menu first, so each call should leave two equal
    // entries, either in the dialogs or in m_ran. The item's section is made current before the
    // click: list 7 becomes section index 6.
    auto runBoth = [&] {
      action->trigger();
      main->fcOutlookBar1->setCurrentSection(list - 1);
      QTest::mouseClick(side, Qt::LeftButton);
    };
    const QString op = QStringLiteral(u"张三");
    app::ctx().setCurrentOperator(op);

    // No permission row: both refused with the function's message.
    runBoth();
    QVERIFY(m_ran.isEmpty());
    QCOMPARE(m_app->dialogs.texts(), (QStringList{refusal, refusal}));
    for (const auto &m : m_app->dialogs.messages) {
      QCOMPARE(m.title, QStringLiteral(u"提示信息"));
      QCOMPARE(m.icon, dialogs::Icon::Error);
    }
    m_app->dialogs.clear();

    // A row that says no; rights of other functions do not help.
    m_app->setPermission(op, function, false);
    // Grants everything except the function under test. A gate that looked only for some granted
    // row of this operator, without matching the function name, would let the call through and
    // fill m_ran.
    for (const QString &other : security::functionNames())
      if (other != function)
        m_app->setPermission(op, other, true);
    runBoth();
    QVERIFY(m_ran.isEmpty());
    QCOMPARE(m_app->dialogs.texts(), (QStringList{refusal, refusal}));
    m_app->dialogs.clear();

    // Granted: both run the function registered under the name.
    app::dm().change(QStringLiteral(u"update [工作人员操作权限] set [操作权限]='1' where "
                                    u"[系统功能名称]=:n"),
                     {{QStringLiteral("n"), function}});
    // The update has turned the refusing row into a granting one. It filters by function name
    // alone, which is enough because init() emptied the table and only this operator has received
    // rows since.
    runBoth();
    QVERIFY(m_app->dialogs.messages.isEmpty());
    QCOMPARE(m_ran, (QStringList{function, function}));
    // Emptied so that the super user's run is again expected to leave exactly two entries.
    m_ran.clear();

    // The super user passes without any row.
    app::dm().change(QStringLiteral(u"delete from [工作人员操作权限]"));
    // The permission table is empty by now, so the pass cannot come from the grants made above; it
    // rests on the operator's name alone.
    app::ctx().setCurrentOperator(security::superUser());
    runBoth();
    QVERIFY(m_app->dialogs.messages.isEmpty());
    QCOMPARE(m_ran, (QStringList{function, function}));
  }

  // The items of one side-bar section have tiles of their own.
  void distinctTilesPerSection() {
    auto *bar = app::window<TmainForm>()->fcOutlookBar1;
    for (int section = 0; section < bar->sectionCount(); ++section) {
      // The list starts anew for each section, so two sections may share a picture but two items
      // of one section may not. Images are compared by content at 32 by 32, and a failure names
      // the caption of the second item.
      QList<QImage> tiles;
      for (int i = 0; i < bar->itemCount(section); ++i) {
        const QImage tile = bar->item(section, i)->icon().pixmap(32, 32).toImage();
        QVERIFY2(!tiles.contains(tile), qPrintable(bar->item(section, i)->text()));
        tiles << tile;
      }
    }
    // Expects the first character that no other caption contains. 成 and 绩 also occur in 成绩查询, so 录
    // is the first one left.
    QCOMPARE(shell::tileGlyph(u"成绩录入"_qs, {u"成绩录入"_qs, u"成绩查询"_qs, u"不及格名单"_qs}),
             u"录"_qs);
    // The list includes the captions being asked about, so the lookup must not count a caption as
    // its own rival.
    const QStringList others = {u"学生报名"_qs, u"员工培训"_qs, u"员工奖惩管理"_qs,
                                u"学生奖惩管理"_qs};
    // No single character will do here: 员 and 工 occur in 员工培训, and 奖, 惩, 管 and 理 in 学生奖惩管理. The
    // expected glyph is then two characters, which tells it from 学奖 below.
    QCOMPARE(shell::tileGlyph(u"员工奖惩管理"_qs, others), u"员奖"_qs);
    QCOMPARE(shell::tileGlyph(u"学生奖惩管理"_qs, others), u"学奖"_qs);
    QCOMPARE(shell::tileGlyph(u"学生报名"_qs, others), u"报"_qs);
    QCOMPARE(shell::tileGlyph(u"不及格名单"_qs, {u"成绩录入"_qs, u"不及格名单"_qs}), u"不"_qs);
  }

  // A granted function whose window is not there yet opens nothing and says so.
  void grantedWithoutHandlerOpensNothing() {
    auto *main = app::window<TmainForm>();
    // The super user passes the gate without a permission row, so the message checked below cannot
    // be a refusal.
    app::ctx().setCurrentOperator(security::superUser());
    app::ctx().windows().setFunction(QStringLiteral(u"数据清理"), {});
    menuItem(main, QStringLiteral("N36"))->trigger();
    QCOMPARE(m_app->dialogs.texts(), QStringList{QStringLiteral(u"该功能尚未开放。")});
    QCOMPARE(m_app->dialogs.messages[0].title, QStringLiteral(u"提示信息"));
    QVERIFY(m_app->dialogs.shown.isEmpty());
    // The program is shared, so the recorder goes back in place of the empty function; otherwise a
    // later use of this function would get the message instead of being recorded.
    app::ctx().windows().setFunction(QStringLiteral(u"数据清理"),
                                     [this] { m_ran << QStringLiteral(u"数据清理"); });
  }

  void ungatedItems_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("list"); // 0: menu only
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("window");
    // The last column is the object name of the window expected to open. List 8 is the last
    // side-bar section, 系统信息.
    QTest::newRow("版权信息") << "N37" << 8 << 0 << "TbqxxForm";
    QTest::newRow("系统介绍") << "N39" << 8 << 1 << "TxtjsForm";
    QTest::newRow("输入法") << "N42" << 0 << 0 << "TsrfForm";
  }
  void ungatedItems() {
    QFETCH(QString, menu);
    QFETCH(int, list);
    QFETCH(int, item);
    QFETCH(QString, window);
    auto *main = app::window<TmainForm>();
    // An operator without any right.
    app::ctx().setCurrentOperator(QStringLiteral(u"张三"));
    // init() has removed the permission rows, so an item that asked the gate would put a refusal
    // into dialogs.messages.
    menuItem(main, menu)->trigger();
    if (list > 0) {
      main->fcOutlookBar1->setCurrentSection(list - 1);
      QTest::mouseClick(sideItem(main, list, item), Qt::LeftButton);
    }
    QVERIFY(m_app->dialogs.messages.isEmpty());
    // An item with a side-bar twin opens its window twice, once from each place; 输入法 has list 0
    // and opens it once. The loop below then checks that both openings were the same window.
    QCOMPARE(m_app->dialogs.shown.size(), list > 0 ? 2 : 1);
    for (QDialog *d : m_app->dialogs.shown)
      QCOMPARE(d->objectName(), window);
  }

  // Without the mouse: Tab walks the tool bar (and the side bar); Enter or
  // Space on a tool-bar button opens its window.
  void toolbarByKeys() {
    auto *main = app::window<TmainForm>();
    main->show();
    main->activateWindow();
    // Focus moves by key only in an active window, so the walk must not start before the window
    // system has activated this one.
    QVERIFY(QTest::qWaitForWindowActive(main));
    // The fifth button is left out because pressing it asks the exit question. It is only checked
    // to be a stop of the walk.
    QToolButton *const bar[] = {main->ToolButton1, main->ToolButton2, main->ToolButton3,
                                main->ToolButton4};
    QSet<QWidget *> reached;
    // A fixed number of presses, meant to exceed the number of stops. Going round more than once
    // does no harm, since the set keeps each widget once. If nothing has the focus yet, the key
    // goes to the window itself.
    for (int i = 0; i < 40; ++i) {
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main,
                      Qt::Key_Tab);
      reached << QApplication::focusWidget();
    }
    QVERIFY(reached.contains(main->ToolButton5));
    // Every stop of the walk is a button (no frame takes the focus unseen).
    for (QWidget *w : reached)
      QVERIFY2(qobject_cast<QAbstractButton *>(w), qPrintable(w->metaObject()->className()));
    const char *const windows[] = {"TchangemmForm", "TBackSelectForm", "TuserinfoForm",
                                   "TreloginForm"};
    for (int i = 0; i < 4; ++i) {
      QVERIFY(reached.contains(bar[i]));
      m_app->dialogs.clear();
      bar[i]->setFocus();
      // Alternates the keys: buttons 1 and 3 get Return, 2 and 4 get Space.
      QTest::keyClick(bar[i], i % 2 ? Qt::Key_Space : Qt::Key_Return);
      QCOMPARE(m_app->dialogs.shown.size(), 1);
      QCOMPARE(m_app->dialogs.shown[0]->objectName(), QLatin1String(windows[i]));
    }
    // The window is shared with the tests that follow, so it is not left on screen.
    main->hide();
  }

  void toolbarWindows() {
    auto *main = app::window<TmainForm>();
    // An operator without rights, to show that these buttons do not ask the gate.
    app::ctx().setCurrentOperator(QStringLiteral(u"张三"));
    main->ToolButton2->click();
    main->ToolButton3->click();
    QVERIFY(m_app->dialogs.messages.isEmpty());
    QCOMPARE(m_app->dialogs.shown.size(), 2);
    QCOMPARE(m_app->dialogs.shown[0]->objectName(), QStringLiteral("TBackSelectForm"));
    QCOMPARE(m_app->dialogs.shown[1]->objectName(), QStringLiteral("TuserinfoForm"));
    // Opening the window has filled in the school name held in the fresh database.
    auto *edit = m_app->dialogs.shown[1]->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    QCOMPARE(edit->text(), QStringLiteral(u"禾鸣实验学校"));
  }
};

// The exit question and the exit backup, each on a program of its own.
class TestExit : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Both ways out, the tool button and the window's close box, with both answers. They must ask
  // the same question and end the same way.
  void exit_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("退出系统, OK") << false << true;
    QTest::newRow("退出系统, cancel") << false << false;
    QTest::newRow("close box, OK") << true << true;
    QTest::newRow("close box, cancel") << true << false;
  }
  // Each row starts a program of its own, because a confirmed exit closes the database and leaves
  // nothing for another row to use.
  void exit() {
    QFETCH(bool, closeBox);
    QFETCH(bool, confirm);
    Started f;
    auto *login = app::window<TLoginForm>();
    login->Edit1->setText(QStringLiteral("9742"));
    login->BitBtn1Click();
    auto *main = app::window<TmainForm>();
    QVERIFY(main->isVisible());
    // Queued before the exit is tried: the question is asked and answered inside close() or the
    // click, so a later answer would come too late.
    f.dialogs.answers << (confirm ? dialogs::Answer::Ok : dialogs::Answer::Cancel);
    if (closeBox)
      main->close();
    else
      QTest::mouseClick(main->ToolButton5, Qt::LeftButton);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].text, QStringLiteral(u"您确定退出本系统吗？"));
    QCOMPARE(f.dialogs.messages[0].title, QStringLiteral(u"提示信息"));
    QCOMPARE(f.dialogs.messages[0].icon, dialogs::Icon::Question);
    QCOMPARE(f.dialogs.messages[0].buttons, dialogs::Buttons::OkCancel);
    // The file is named after today's date and lies in the folder that Started sets as
    // ExitBackupFolder. It must exist after OK and be absent after a cancel, when the window stays
    // open and the database connected.
    const QString backup =
        f.folder() + QStringLiteral("hmbak/") + shell::exitBackupName(QDate::currentDate());
    QCOMPARE(QFile::exists(backup), confirm);
    QCOMPARE(main->isVisible(), !confirm);
    QCOMPARE(f.context->dm().mainADOC->isOpen(), !confirm);
    if (confirm && testsupport::onServer()) {
      // The seat's INI asks for the exit dump: a dump of the whole database.
      QStringList tables;
      QVERIFY(db::pgtools::dumpTables(backup, tables));
      QVERIFY(tables.contains(QStringLiteral(u"操作人员")));
    } else if (confirm) {
      // Without a server the backup is a plain copy of the database file, so the bytes must match.
      // The connection was found closed above, so neither file is still being written.
      QFile copy(backup), original(f.context->databasePath());
      QVERIFY(copy.open(QIODevice::ReadOnly));
      QVERIFY(original.open(QIODevice::ReadOnly));
      QVERIFY(copy.readAll() == original.readAll());
    }
    // After a cancel the window is still open; it is hidden before the program ends with f.
    main->hide();
  }

  void backupFailureIsSilent() {
    Started f;
    // The folder cannot be made: a file stands where it would go.
    QFile blocker(f.folder() + QStringLiteral("blocker"));
    // Opening for writing creates the file. ExitBackupFolder is then pointed below it, where no
    // folder can be made, replacing the value set by Started.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.context->config().setValue(QStringLiteral("ExitBackupFolder"),
                                 f.folder() + QStringLiteral("blocker/hmbak"));
    auto *main = app::window<TmainForm>();
    main->show();
    // No answer is queued, so the fixture's default applies, and the checks below count on it
    // confirming the exit.
    main->ToolButton5Click();
    QCOMPARE(f.dialogs.messages.size(), 1); // the question only
    // The failed backup must not hold up the exit: the window goes, the database closes and the
    // login window does not come back.
    QVERIFY(!main->isVisible());
    QVERIFY(!f.context->dm().mainADOC->isOpen());
    QVERIFY(app::window<TLoginForm>()->isHidden());
  }
};

// The .moc include at the end has to stay: both classes use Q_OBJECT inside a .cpp file, and their
// meta-object code comes from there.
SCHOOLMS_TEST(TestMainWindow)
SCHOOLMS_TEST(TestExit)
#include "main_test.moc"
