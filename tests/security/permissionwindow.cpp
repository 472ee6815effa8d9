// The permission window and the operator entry through their real windows:
// adding an operator (checks, hash, one refused row per function), toggles
// held until the next operator click, an addition or the close, and deleting
// operators with their rows.
#include "app/context.h"
#include "app/functions.h"
#include "app/password.h"
#include "app/permission.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"
#include "platform/widgets/datagrid.h"
#include "security/czysz.h"
#include "security/gzrysingle.h"
#include "shell/login.h"
#include "shell/main.h"
#include "support/appfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kStaff = u"员工档案基本信息"_s;

struct Env : testsupport::AppFixture {
  TczszForm *window = nullptr;
  TgzrysingleForm *entry = nullptr;
  bool begin() {
    if (!start())
      return false;
    app::ctx().setCurrentOperator(u"cpei"_s);
    window = app::window<TczszForm>();
    entry = app::window<TgzrysingleForm>();
    return window && entry;
  }
  static QStringList column(const QString &sql) {
    db::Query q(app::dm().mainADOC, u"q"_s);
    q.setSQL(sql);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
      out << db::Query::displayText(q.field(0));
    return out;
  }
  static QStringList operators() {
    return column(u"select [操作人员] from [操作人员] order by [操作人员]"_s);
  }
  // The granted function names of an operator, as stored.
  static QStringList granted(const QString &op) {
    db::Query q(app::dm().mainADOC, u"q"_s);
    q.setSQL(u"select [系统功能名称],[操作权限] from [工作人员操作权限] where [操作人员]=:czry "
             u"order by [系统功能名称]"_s);
    q.setParam(u"czry"_s, op);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
      if (q.field(1).toBool())
        out << q.field(0).toString();
    return out;
  }
  static int rows(const QString &op) {
    return int(
        column(u"select [系统功能名称] from [工作人员操作权限] where [操作人员]='%1'"_s.arg(op))
            .size());
  }
  // The window as the function "操作权限" opens it, `act` run while it is up,
  // then closed (as the operator's close box does).
  void run(const std::function<void()> &act) {
    dialogs.onModal = [&](QDialog *d) {
      if (d == window) {
        act();
        window->reject();
      }
      return 0;
    };
    QVERIFY(app::ctx().windows().runFunction(u"操作权限"_s));
    dialogs.onModal = nullptr;
  }
  // "增加" with the three fields typed, "确定" pressed once.
  void add(const QString &name, const QString &password, const QString &again) {
    auto keep = dialogs.onModal;
    dialogs.onModal = [&](QDialog *d) {
      if (d == entry) {
        entry->Edit1->setText(name);
        entry->Edit2->setText(password);
        entry->Edit3->setText(again);
        entry->BitBtn1Click();
      }
      return 0;
    };
    window->BitBtn1Click();
    dialogs.onModal = keep;
  }
  // Clicks the [操作权限] cell of a function in the permission grid.
  void toggle(const QString &function) {
    db::Query *perms = app::dm().ADOQ_czqx;
    for (int r = 0; r < perms->recordCount(); ++r)
      if (perms->value(r, 2).toString() == function) {
        window->DBGrid2->setCurrentIndex(window->DBGrid2->model()->index(r, 3));
        window->DBGrid2CellClick();
        return;
      }
    QFAIL("no such function");
  }
  void clickOperator(int row) {
    window->DBGrid1->setCurrentIndex(window->DBGrid1->model()->index(row, 0));
    window->DBGrid1CellClick();
  }
  QString shownFor() const { return app::dm().ADOQ_czqx->value(0, 0).toString(); }
};

} // namespace

class TestPermissionWindow : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // A new operator: stored trimmed as an Argon2id hash, listed, given one
  // refused row per function of the catalogue; logs in with the password
  // typed and is refused every function until granted.
  void newOperatorLogsInAndIsRefused() {
    Env env;
    QVERIFY(env.begin());
    const int catalogue = int(Env::column(u"select [系统功能名称] from [操作权限集合表]"_s).size());
    QCOMPARE(catalogue, int(app::functions().size()));
    int listed = -1, shown = -1;
    env.run([&] {
      // No operator but the super user: both lists are empty.
      QCOMPARE(env.window->DBGrid1->model()->rowCount(), 0);
      env.add(u" 王老师 "_s, u" pw1 "_s, u"pw1"_s);
      listed = env.window->DBGrid1->model()->rowCount();
      shown = env.window->DBGrid2->model()->rowCount();
    });
    QCOMPARE(env.dialogs.texts(), QStringList{});
    QCOMPARE(listed, 1);
    QCOMPARE(shown, catalogue);
    QCOMPARE(Env::operators(), (QStringList{u"cpei"_s, u"王老师"_s}));
    QCOMPARE(Env::rows(u"王老师"_s), catalogue);
    QCOMPARE(Env::granted(u"王老师"_s), QStringList{});
    // Categories copied from the catalogue.
    QCOMPARE(Env::column(u"select [系统功能类别] from [工作人员操作权限] where [系统功能名称]="
                         u"'操作权限'"_s),
             QStringList{u"系统维护"_s});
    const QString stored =
        Env::column(u"select [操作密码] from [操作人员] where [操作人员]='王老师'"_s).value(0);
    QVERIFY(stored.startsWith(u"$argon2id$"_s));
    QVERIFY(security::verifyPassword(stored, u"pw1"_s));
    QVERIFY(!security::verifyPassword(stored, u" pw1 "_s));

    auto *login = app::window<TLoginForm>();
    login->fillOperators();
    const int index = login->ComboBox1->findText(u"王老师"_s);
    QVERIFY(index >= 0);
    login->ComboBox1->setCurrentIndex(index);
    Q_EMIT login->ComboBox1->activated(index);
    login->Edit1->setText(u"pw1"_s);
    login->BitBtn1Click();
    QCOMPARE(env.dialogs.texts(), QStringList{});
    QCOMPARE(app::ctx().currentOperator(), u"王老师"_s);
    app::window<TmainForm>()->hide();
    QStringList refusals;
    for (const app::FunctionInfo &f : app::functions()) {
      QVERIFY(!security::CheckPermission(f.name, f.refusal));
      refusals << f.refusal;
    }
    QCOMPARE(env.dialogs.texts(), refusals);
  }

  void entryChecks_data() {
    QTest::addColumn<QStringList>("typed"); // name, password, again
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("left"); // the three fields afterwards
    QTest::addColumn<QString>("focus");
    QTest::newRow("no name") << QStringList{u"  "_s, u"a"_s, u"a"_s} << u"操作人员不能为空！"_s
                             << QStringList{u"  "_s, u"a"_s, u"a"_s} << u"Edit1"_s;
    QTest::newRow("no password") << QStringList{u"李老师"_s, u" "_s, u""_s}
                                 << u"操作密码不能为空！"_s
                                 << QStringList{u"李老师"_s, u" "_s, u""_s} << u"Edit2"_s;
    QTest::newRow("an operator of that name")
        << QStringList{u" 王老师"_s, u"a"_s, u"a"_s} << u"请输入不同的操作人员！"_s
        << QStringList{u""_s, u""_s, u""_s} << u"Edit1"_s;
    QTest::newRow("the super user")
        << QStringList{u"cpei"_s, u"a"_s, u"a"_s} << u"请输入不同的操作人员！"_s
        << QStringList{u""_s, u""_s, u""_s} << u"Edit1"_s;
    QTest::newRow("passwords differ")
        << QStringList{u"李老师"_s, u"a"_s, u"b"_s} << u"两次密码不同,请重新输入！"_s
        << QStringList{u"李老师"_s, u""_s, u""_s} << u"Edit2"_s;
  }
  void entryChecks() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, left);
    QFETCH(QString, focus);
    Env env;
    QVERIFY(env.begin());
    security::addOperator(u"王老师"_s, u"x"_s);
    QStringList after;
    QString focused;
    env.run([&] {
      env.entry->show();
      QApplication::setActiveWindow(env.entry);
      QVERIFY(QTest::qWaitForWindowActive(env.entry));
      env.add(typed[0], typed[1], typed[2]);
      after = {env.entry->Edit1->text(), env.entry->Edit2->text(), env.entry->Edit3->text()};
      focused = env.entry->focusWidget() ? env.entry->focusWidget()->objectName() : QString();
      env.entry->hide();
    });
    QCOMPARE(env.dialogs.texts().size(), 1);
    QTEST(env.dialogs.lastText(), "message");
    QCOMPARE(env.dialogs.messages[0].title, u"提示信息"_s);
    QCOMPARE(env.dialogs.messages[0].icon, dialogs::Icon::Error);
    QCOMPARE(after, left);
    QCOMPARE(focused, focus);
    QCOMPARE(Env::operators(), (QStringList{u"cpei"_s, u"王老师"_s}));
    QCOMPARE(Env::rows(u"王老师"_s) + Env::rows(u"李老师"_s) + Env::rows(u"cpei"_s),
             int(app::functions().size()));
  }

  // A toggle is held in the list until the next click on an operator, the
  // next addition or the close, and then stored; a click beside the
  // check-box column toggles nothing.
  void togglesStored_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("window closed") << u"close"_s;
    QTest::newRow("another operator clicked") << u"click"_s;
    QTest::newRow("an operator added") << u"add"_s;
  }
  void togglesStored() {
    QFETCH(QString, then);
    Env env;
    QVERIFY(env.begin());
    security::addOperator(u"一号"_s, u"x"_s);
    security::addOperator(u"二号"_s, u"x"_s);
    QStringList heldBefore, shownAfter;
    env.run([&] {
      QCOMPARE(env.shownFor(), u"一号"_s);
      env.toggle(kStaff);
      env.toggle(u"数据备份"_s);
      env.toggle(u"数据备份"_s); // back to refused
      env.toggle(u"操作权限"_s);
      // Beside the check box: nothing.
      env.window->DBGrid2->setCurrentIndex(env.window->DBGrid2->model()->index(4, 2));
      env.window->DBGrid2CellClick();
      heldBefore = Env::granted(u"一号"_s);
      if (then == u"click"_s) {
        // Moving with the keyboard shows the same list.
        env.window->DBGrid1->setCurrentIndex(env.window->DBGrid1->model()->index(1, 0));
        shownAfter << env.shownFor();
        env.clickOperator(1);
        shownAfter << env.shownFor();
      } else if (then == u"add"_s) {
        env.add(u"三号"_s, u"p"_s, u"p"_s);
        shownAfter << env.shownFor();
      }
    });
    QCOMPARE(heldBefore, QStringList{});
    QCOMPARE(Env::granted(u"一号"_s), (QStringList{kStaff, u"操作权限"_s}));
    QCOMPARE(Env::granted(u"二号"_s), QStringList{});
    if (then == u"click"_s)
      QCOMPARE(shownAfter, (QStringList{u"一号"_s, u"二号"_s}));
    if (then == u"add"_s)
      QCOMPARE(shownAfter, QStringList{u"一号"_s}); // the first operator in table order
    // The gate reads what was stored.
    QVERIFY(security::isGranted(u"一号"_s, kStaff));
    QVERIFY(!security::isGranted(u"一号"_s, u"数据备份"_s));
    QVERIFY(!app::dm().ADOQ_czqx->isOpen());
    QVERIFY(!app::dm().ADODS_gzry->isOpen());
  }

  // Without the mouse: Enter or Space on an operator shows its permissions,
  // Space on a permission's tick toggles it (beside the tick: nothing).
  void byKeys() {
    Env env;
    QVERIFY(env.begin());
    security::addOperator(u"一号"_s, u"x"_s);
    security::addOperator(u"二号"_s, u"x"_s);
    QStringList shown;
    env.run([&] {
      widgets::DataGrid *ops = env.window->DBGrid1, *perms = env.window->DBGrid2;
      QTest::keyClick(ops, Qt::Key_Down);
      QTest::keyClick(ops, Qt::Key_Space);
      shown << env.shownFor();
      QTest::keyClick(ops, Qt::Key_Up);
      QTest::keyClick(ops, Qt::Key_Return);
      shown << env.shownFor();
      db::Query *q = app::dm().ADOQ_czqx;
      for (int r = 0; r < q->recordCount(); ++r)
        if (q->value(r, 2).toString() == kStaff)
          perms->setCurrentIndex(perms->model()->index(r, 2));
      QTest::keyClick(perms, Qt::Key_Space);
      QTest::keyClick(perms, Qt::Key_Right);
      QTest::keyClick(perms, Qt::Key_Space);
    });
    QCOMPARE(shown, (QStringList{u"二号"_s, u"一号"_s}));
    QCOMPARE(Env::granted(u"一号"_s), QStringList{kStaff});
    QCOMPARE(Env::granted(u"二号"_s), QStringList{});
  }

  // "删除" asks first; the operator goes with its permission rows, the
  // others stay; deleting the last one closes the window.
  void deleteOperators() {
    Env env;
    QVERIFY(env.begin());
    security::addOperator(u"一号"_s, u"x"_s);
    security::addOperator(u"二号"_s, u"x"_s);
    int closes = 0;
    struct CloseSpy : QObject {
      int *n;
      explicit CloseSpy(int *c) : n(c) {}
      bool eventFilter(QObject *, QEvent *e) override {
        *n += e->type() == QEvent::Close;
        return false;
      }
    } spy(&closes);
    env.window->installEventFilter(&spy);
    QStringList shown;
    int closesAfterFirst = -1;
    env.run([&] {
      env.toggle(kStaff); // held for 一号, dropped with it
      env.dialogs.answers.enqueue(dialogs::Answer::Cancel);
      env.window->BitBtn2Click();
      QCOMPARE(Env::operators().size(), 3);
      env.window->BitBtn2Click();
      shown << env.shownFor();
      closesAfterFirst = closes;
      env.window->BitBtn2Click();
    });
    QCOMPARE(env.dialogs.texts(), (QStringList{u"确定删除本记录吗？"_s, u"确定删除本记录吗？"_s,
                                               u"确定删除本记录吗？"_s}));
    QCOMPARE(env.dialogs.messages[0].title, u"删除"_s);
    QCOMPARE(env.dialogs.messages[0].icon, dialogs::Icon::Question);
    QCOMPARE(shown, QStringList{u"二号"_s});
    QCOMPARE(closesAfterFirst, 0);
    QVERIFY(closes >= 1);
    QCOMPARE(Env::operators(), QStringList{u"cpei"_s});
    QCOMPARE(Env::column(u"select count(*) from [工作人员操作权限]"_s), QStringList{u"0"_s});
    env.window->removeEventFilter(&spy);
  }
};
SCHOOLMS_TEST(TestPermissionWindow)
#include "permissionwindow.moc"
