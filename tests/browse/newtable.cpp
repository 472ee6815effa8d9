// A new list table needs nothing outside its declaration and its function's
// row: the function below (its name, refusal, category, menu item, dataset,
// statement and table) is stated here, and so is the table (a field of each
// kind, a pick list from the database, a number/name look-up, a full-kind
// query, a report), registered with the one call every table uses; the
// database, the data module, the permission catalogue and the main window
// take it from the row, and it is driven end to end through the main
// window's menu, the browse window, its entry, query and report windows.
#include "browse/entrywindow.h"
#include "browse/querywindow.h"
#include "browse/quonpreview.h"
#include "browse/registerlist.h"
#include "platform/db/query.h"
#include "platform/ime/ime.h"
#include "platform/report/pagestore.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/outlookbar.h"
#include "shell/main.h"
#include "support/listenv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using browse::Match;
using testsupport::ListEnv;

namespace {

const schema::Table kVisits = {u"来访"_s,
                               {{u"编号"_s, schema::Kind::AutoNumber},
                                {u"访客"_s, schema::Kind::Text},
                                {u"部门编号"_s, schema::Kind::Text},
                                {u"部门名称"_s, schema::Kind::Text},
                                {u"来访日期"_s, schema::Kind::Date},
                                {u"人数"_s, schema::Kind::Integer},
                                {u"费用"_s, schema::Kind::Number},
                                {u"已登记"_s, schema::Kind::Bool},
                                {u"说明"_s, schema::Kind::Text}}};

// The function's one row, added before the program starts.
app::Function visits() {
  static const app::Function id = app::addFunction({{},
                                                    u"来访登记"_s,
                                                    u"对不起，你无权进行来访登记！"_s,
                                                    u"其它管理"_s,
                                                    u"N45"_s,
                                                    {},
                                                    u"ADODS_lfdj"_s,
                                                    u"select * from [来访] order by [来访日期]"_s,
                                                    kVisits});
  return id;
}

browse::ListTable &visitList() {
  static browse::ListTable l = [] {
    browse::ListTable d(visits());
    d.widths = {80, 60, 80, 80, 40, 60, 40, 120};
    d.entryCaption = u"来访登记"_s;
    d.entrySize = {420, 300};
    d.field(u"访客"_s, u"Edit1"_s, u"访    客："_s, u"fk"_s).require();
    d.field(u"部门编号"_s, u"Edit2"_s, u"部门编号："_s, u"bmbh"_s).at(1, 0);
    d.field(u"部门名称"_s, u"ComboBox1"_s, u"部门名称："_s, u"bmmc"_s)
        .at(1, 1)
        .list(u"select [部门名称] from [部门]"_s);
    d.field(u"来访日期"_s, u"DateEdit1"_s, u"日    期："_s, u"lfrq"_s);
    d.field(u"人数"_s, u"Edit3"_s, u"人    数："_s, u"rs"_s);
    d.field(u"费用"_s, u"Edit4"_s, u"费    用："_s, u"fy"_s);
    d.field(u"已登记"_s, u"CheckBox1"_s, u"已登记："_s, u"ydj"_s);
    d.field(u"说明"_s, u"Memo1"_s, u"说    明："_s, u"sm"_s);
    d.lookup(u"Edit2"_s, u"ComboBox1"_s, u"select [部门编号] from [部门] where [部门名称]=:bmmc"_s,
             u"select [部门名称] from [部门] where [部门编号]=:bmbh"_s);
    d.queryCaption = u"来访查询"_s;
    d.full(u"CheckBox9"_s, u"CheckBox10"_s);
    d.criterion(u"CheckBox1"_s, u"访客"_s, u"访客"_s, Match::Fuzzy, u"Edit1"_s);
    d.criterion(u"CheckBox2"_s, u"部门名称"_s, u"部门名称"_s, Match::Exact, u"ComboBox1"_s)
        .list(u"select [部门名称] from [部门]"_s);
    d.criterion(u"CheckBox3"_s, u"来访日期"_s, u"来访日期"_s, Match::DateRange, u"DateEdit1"_s,
                u"DateEdit2"_s);
    d.criterion(u"CheckBox4"_s, u"人数"_s, u"人数"_s, Match::Compare, u"Edit2"_s);
    d.reportCaption = u"来访登记表"_s;
    d.report.title = u"来 访 登 记 表"_s;
    d.report.columns = {
        {u"访客"_s, u"访客"_s, 120}, {u"部门"_s, u"部门名称"_s, 120}, {u"人数"_s, u"人数"_s, 60}};
    return d;
  }();
  return l;
}

struct VisitEnv : ListEnv {
  browse::EntryWindow *entry = nullptr;
  browse::QueryWindow *query = nullptr;
  bool begin() {
    visits();
    if (!start())
      return false;
    exec(u"insert into [部门] ([部门编号],[部门名称]) values('B1','教务处'),('B2','总务处')"_s);
    app::ctx().setInputMethodName(u"拼音"_s);
    browse::registerList(app::ctx().windows(), visitList());
    entry = visitList().entry();
    query = visitList().query();
    openFromMenu();
    return entry && query;
  }
  // The function's menu item, as the operator chooses it.
  void openFromMenu() {
    auto keep = fixture.dialogs.onModal;
    fixture.dialogs.onModal = nullptr;
    if (QAction *item = app::window<TmainForm>()->findChild<QAction *>(u"N45"_s))
      item->trigger();
    fixture.dialogs.onModal = keep;
  }
};

} // namespace

class TestNewTable : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The windows, their controls, the statements and the edits taking the
  // input method all come from the declaration.
  void builtFromTheDeclaration() {
    VisitEnv env;
    QVERIFY(env.begin());
    QCOMPARE(env.browser->windowTitle(), u"来访登记"_s);
    QVERIFY(env.browser->bound());
    QCOMPARE(env.browser->bound(), app::dm().dataset(u"ADODS_lfdj"_s));
    QCOMPARE(env.browser->bound()->sql(), u"select * from [来访] order by [来访日期]"_s);
    QCOMPARE(env.browser->DBGrid1->columnWidth(1), 80);
    browse::EntryWindow *e = env.entry;
    QCOMPARE(e->windowTitle(), u"来访登记"_s);
    QCOMPARE(e->size(), QSize(420, 300));
    QVERIFY(e->edit(u"Edit1"_s) && e->edit(u"Edit3"_s));
    QVERIFY(!e->combo(u"ComboBox1"_s)->isEditable());
    QVERIFY(e->dateEdit(u"DateEdit1"_s));
    QVERIFY(e->check(u"CheckBox1"_s));
    QVERIFY(e->findChild<QPlainTextEdit *>(u"Memo1"_s));
    QVERIFY(env.query->combo(u"ComboBox1"_s)->isEditable());
    QCOMPARE(visitList().insertSql(),
             u"insert into [来访] ([访客],[部门编号],[部门名称],[来访日期],[人数],[费用],[已登记],"
             u"[说明]) values(:fk,:bmbh,:bmmc,:lfrq,:rs,:fy,:ydj,:sm)"_s);
    QCOMPARE(visitList().updateSql(),
             u"update [来访] set [访客]=:fk,[部门编号]=:bmbh,[部门名称]=:bmmc,[来访日期]=:lfrq,"
             u"[人数]=:rs,[费用]=:fy,[已登记]=:ydj,[说明]=:sm where [编号]=:bh"_s);
    // Edits and the memo take the input method; date edits and lists do not.
    for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4", "Memo1"})
      QCOMPARE(ime::boundName(e->control(QLatin1String(name))), u"拼音"_s);
    QCOMPARE(ime::boundName(e->control(u"DateEdit1"_s)), QString());
    QCOMPARE(ime::boundName(env.query->control(u"Edit1"_s)), u"拼音"_s);
    QCOMPARE(ime::boundName(env.query->control(u"DateEdit1"_s)), QString());
  }

  // The row reaches the database, the permission catalogue, the menu and
  // the side bar: the table made with the database, the function listed for
  // granting under its category, its menu item under its heading and its
  // side-bar item last in its section, both passing the gate.
  void theRowReachesEveryCatalogue() {
    VisitEnv env;
    QVERIFY(env.begin());
    QCOMPARE(ListEnv::tableRows(u"来访"_s), QStringList{});
    QCOMPARE(app::dm().listValues(u"select [系统功能类别] from [操作权限集合表] where "
                                  u"[系统功能名称]='来访登记'"_s),
             QStringList{u"其它管理"_s});
    auto *main = app::window<TmainForm>();
    QAction *item = main->findChild<QAction *>(u"N45"_s);
    QVERIFY(item);
    QCOMPARE(item->text(), u"来访登记"_s);
    QCOMPARE(main->findChild<QMenu *>(u"N6"_s)->actions().last(), item);
    const app::SidePlace place = app::sidePlace(visits());
    QCOMPARE(place.section, 5);
    QCOMPARE(place.item, 7); // after the seven functions of 其它管理
    auto *side = main->findChild<QToolButton *>(u"fcOutlookBar1OutlookList6Items7"_s);
    QVERIFY(side);
    QCOMPARE(side->text(), u"来访登记"_s);
    // An operator without the right is refused with the row's message.
    app::ctx().setCurrentOperator(u"王五"_s);
    env.exec(u"insert into [操作人员] ([操作人员],[操作密码]) values('王五','x')"_s);
    env.browser->hide();
    item->trigger();
    main->fcOutlookBar1->setCurrentSection(place.section);
    QTest::mouseClick(side, Qt::LeftButton);
    QCOMPARE(env.fixture.dialogs.texts(),
             (QStringList{u"对不起，你无权进行来访登记！"_s, u"对不起，你无权进行来访登记！"_s}));
  }

  // Add through the browse window: the pick list is refilled, the look-up
  // keeps number and name in step, the row is saved with every kind
  // converted; Modify copies it back.
  void addLookUpSaveModify() {
    VisitEnv env;
    QVERIFY(env.begin());
    browse::EntryWindow *e = env.entry;
    env.browser->SpeedButton1Click();
    QCOMPARE(e->combo(u"ComboBox1"_s)->count(), 2);
    QVERIFY(e->addMode);
    e->show();
    QApplication::setActiveWindow(e);
    QVERIFY(QTest::qWaitForWindowActive(e));
    // Leaving the number chooses its name.
    e->edit(u"Edit2"_s)->setFocus();
    QTest::keyClicks(e->edit(u"Edit2"_s), u"B2"_s);
    e->edit(u"Edit3"_s)->setFocus();
    QCOMPARE(e->combo(u"ComboBox1"_s)->currentText(), u"总务处"_s);
    // A number that no department has leaves no name chosen.
    e->edit(u"Edit2"_s)->setText(u"B9"_s);
    e->edit(u"Edit2"_s)->setFocus();
    e->edit(u"Edit3"_s)->setFocus();
    QCOMPARE(e->combo(u"ComboBox1"_s)->currentText(), QString());
    // Picking a name brings its number.
    e->combo(u"ComboBox1"_s)->setFocus();
    QTest::keyClick(e->combo(u"ComboBox1"_s), Qt::Key_Down);
    QCOMPARE(e->combo(u"ComboBox1"_s)->currentText(), u"教务处"_s);
    QCOMPARE(e->edit(u"Edit2"_s)->text(), u"B1"_s);
    e->edit(u"Edit1"_s)->setText(u" 王芳 "_s);
    e->dateEdit(u"DateEdit1"_s)->setText(u"2026-04-01"_s);
    e->edit(u"Edit4"_s)->setText(u"12.5"_s);
    e->check(u"CheckBox1"_s)->setChecked(true);
    e->findChild<QPlainTextEdit *>(u"Memo1"_s)->setPlainText(u"第一行\n第二行"_s);
    e->BitBtn1Click();
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{u"来访信息录入成功！"_s});
    QCOMPARE(ListEnv::tableRows(u"来访"_s),
             QStringList{u"王芳|B1|教务处|2026-04-01|0|12.5|True|第一行\n第二行"_s});
    QCOMPARE(env.shownRows().size(), 1);
    // After the add the edits and the memo are empty, the rest kept.
    QCOMPARE(e->edit(u"Edit1"_s)->text(), QString());
    QCOMPARE(e->findChild<QPlainTextEdit *>(u"Memo1"_s)->toPlainText(), QString());
    QCOMPARE(e->dateEdit(u"DateEdit1"_s)->text(), u"2026-04-01"_s);
    e->hide();

    env.browser->SpeedButton2Click();
    QVERIFY(!e->addMode);
    QCOMPARE(e->edit(u"Edit1"_s)->text(), u"王芳"_s);
    QCOMPARE(e->edit(u"Edit3"_s)->text(), QString()); // 0 shows empty
    QCOMPARE(e->edit(u"Edit4"_s)->text(), u"12.50"_s);
    QCOMPARE(e->combo(u"ComboBox1"_s)->currentText(), u"教务处"_s);
    QVERIFY(e->check(u"CheckBox1"_s)->isChecked());
    e->edit(u"Edit3"_s)->setText(u"3"_s);
    e->BitBtn1Click();
    QCOMPARE(ListEnv::tableRows(u"来访"_s),
             QStringList{u"王芳|B1|教务处|2026-04-01|3|12.5|True|第一行\n第二行"_s});
  }

  // The full-kind query narrows the list, and "打印" previews only its rows
  // under the declared title; a table without a report class still prints.
  void queryThenPrint() {
    VisitEnv env;
    QVERIFY(env.begin());
    env.exec(u"insert into [来访] ([访客],[部门名称],[人数],[来访日期]) values"
             u"('王芳','教务处',3,'2026-04-01'),('王刚','总务处',1,'2026-05-01'),"
             u"('李四','教务处',5,'2026-04-02')"_s);
    env.openFromMenu();
    browse::QueryWindow *q = env.query;
    QStringList pages;
    bool fuzzy = false, ticked = false;
    env.fixture.dialogs.onModal = [&](QDialog *d) {
      if (d == q) {
        fuzzy = q->check(u"CheckBox9"_s)->isChecked(); // reset: "模糊查询"
        q->edit(u"Edit1"_s)->setText(u"王"_s);
        q->combo(u"ComboBox1"_s)->setEditText(u"教务处"_s);
        ticked = q->check(u"CheckBox2"_s)->isChecked(); // typing ticks
        q->BitBtn1Click();
      } else if (auto *p = qobject_cast<TQuonPreview *>(d)) {
        pages = p->pages()->texts();
      }
      return 0;
    };
    env.browser->SpeedButton4Click();
    QVERIFY(fuzzy && ticked);
    QCOMPARE(env.shownRows(), QStringList{u"王芳||教务处|2026-04-01|3|||"_s});
    QVERIFY(env.browser->DBGrid1->isColumnHidden(0));
    env.browser->SpeedButton5Click();
    QCOMPARE(pages, (QStringList{u"来 访 登 记 表"_s, u"访客"_s, u"部门"_s, u"人数"_s, u"王芳"_s,
                                 u"教务处"_s, u"3"_s}));
  }

  // An engine error in a button's handler ends that handler with the
  // engine's message; it does not unwind out of the click.
  void engineErrorInAHandlerIsShown() {
    VisitEnv env;
    QVERIFY(env.begin());
    env.exec(u"drop table [来访]"_s);
    auto *ok = env.query->findChild<QPushButton *>(u"BitBtn1"_s);
    ok->click(); // the full kind reopens the list: the table is gone
    QCOMPARE(env.fixture.dialogs.messages.size(), 1);
    const auto &m = env.fixture.dialogs.messages.first();
    QVERIFY2(m.text.contains(u"来访"_s), qPrintable(m.text));
    QCOMPARE(m.icon, dialogs::Icon::Error);
    QCOMPARE(m.title, u"禾鸣学校管理系统"_s);
  }
};
SCHOOLMS_TEST(TestNewTable)
#include "newtable.moc"
