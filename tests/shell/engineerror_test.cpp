// An engine error in a handler of any kind of window (the main window's menu,
// side bar and tool bar, the sign-in and the small shell windows, a grade
// window, a maintenance window) ends that handler with the engine's message
// in an error box; it never unwinds out of the click. The clicks are direct
// (QAbstractButton::click, QAction::trigger), so no event backstop stands
// between a handler's error and the test.
#include "shellfixture.h"

#include "app/context.h"
#include "grades/xscjcx.h"
#include "maintenance/sjql.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/outlookbar.h"
#include "shell/login.h"
#include "shell/main.h"
#include "shell/userinfo.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

using shelltest::Started;
using namespace Qt::Literals::StringLiterals;

class TestEngineErrors : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void clickAfterDrop_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("kind");
    // The table each kind's handler reads first, and how many clicks reach it.
    QTest::newRow("menu and side bar") << u"工作人员操作权限"_s << 2 << 0;
    QTest::newRow("tool bar") << u"用户信息"_s << 1 << 1;
    QTest::newRow("school information") << u"用户信息"_s << 1 << 2;
    QTest::newRow("sign-in") << u"操作人员"_s << 1 << 3;
    QTest::newRow("grade query") << u"学生档案"_s << 1 << 4;
    QTest::newRow("data cleanup") << u"学生成绩"_s << 1 << 5;
  }
  void clickAfterDrop() {
    QFETCH(QString, table);
    QFETCH(int, clicks);
    QFETCH(int, kind);
    Started started;
    started.addOperator(u"张三"_s, u"pw"_s);
    auto *main = app::window<TmainForm>();
    QVERIFY(main);
    // What is clicked, found before the table goes (finding a window may
    // read the database).
    std::function<void()> click;
    switch (kind) {
    case 0: { // a gated item asks the permission table
      app::ctx().setCurrentOperator(u"张三"_s);
      QAction *item = main->findChild<QAction *>(u"N9"_s);
      auto *side = main->findChild<QToolButton *>(u"fcOutlookBar1OutlookList1Items0"_s);
      QVERIFY(item && side);
      click = [=] {
        item->trigger();
        main->fcOutlookBar1->setCurrentSection(0);
        side->click();
      };
      break;
    }
    case 1: // 学校信息 reads the school's row before its window shows
      click = [=] { main->ToolButton3->click(); };
      break;
    case 2: { // 确定 stores the school's row
      auto *w = app::window<TuserinfoForm>();
      QVERIFY(w);
      w->Edit1->setText(u"禾鸣二中"_s);
      click = [=] { w->BitBtn1->click(); };
      break;
    }
    case 3: { // 登录 checks the operator's password
      auto *w = app::window<TLoginForm>();
      QVERIFY(w);
      app::ctx().setCurrentOperator(u"张三"_s);
      w->Edit1->setText(u"pw"_s);
      click = [=] { w->BitBtn1->click(); };
      break;
    }
    case 4: { // 查询 reads the class's students
      auto *w = app::window<TxscjcxForm>();
      QVERIFY(w);
      w->ComboBox1->addItem(u"初一(1)班"_s);
      w->ComboBox1->setCurrentIndex(w->ComboBox1->count() - 1);
      click = [=] { w->BitBtn1->click(); };
      break;
    }
    case 5: { // 开始清理 empties the tables in one transaction
      auto *w = app::window<TsjqlForm>();
      QVERIFY(w);
      click = [=] { w->BitBtn1->click(); };
      break;
    }
    }
    started.dialogs.clear();
    app::dm().change(u"drop table ["_s + table + u']');
    bool escaped = false;
    try {
      click();
    } catch (...) {
      escaped = true;
    }
    QVERIFY2(!escaped, "an engine error unwound out of the click");
    QCOMPARE(started.dialogs.messages.size(), clicks);
    for (const auto &m : started.dialogs.messages) {
      QVERIFY2(m.text.contains(table), qPrintable(m.text));
      QCOMPARE(m.icon, dialogs::Icon::Error);
    }
    QVERIFY(started.dialogs.shown.isEmpty()); // no window opened on the error
  }
};
SCHOOLMS_TEST(TestEngineErrors)
#include "engineerror_test.moc"
