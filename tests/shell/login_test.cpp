// Login, shift change and password change through their windows.
#include "shellfixture.h"

#include "app/context.h"
#include "shell/changemm.h"
#include "shell/login.h"
#include "shell/main.h"
#include "shell/operatorcheck.h"
#include "shell/relogin.h"

#include "root/startup.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using shelltest::Started;

namespace {

const QString kWrongLogin = QStringLiteral(u"您输入的密码不对，不能登录！");
const QString kWrongShift = QStringLiteral(u"您输入的密码不对，不能换班登录！");
const QString kNoSuch = QStringLiteral(u"查无此人！");
const QString kWrongOld = QStringLiteral(u"原密码不正确，不能更改密码！");
const QString kWait = QStringLiteral(u"密码连续输错 %1 次，请在 %2 秒后重试。");

// Child: starts the program on <folder> and types a wrong password into the
// login window eight times, each as soon as the wait lets it (its clock
// runs through the waits, 31 s, ending at the real time); prints how many
// were refused as wrong.
int guessChild(const QStringList &args) {
  if (args.size() != 1)
    return 2;
  testsupport::ScriptedDialogs dialogs;
  app::Context context(args[0]);
  if (!app::startup(context))
    return 1;
  qint64 now = QDateTime::currentMSecsSinceEpoch() - 31000;
  shell::signin::setClock([&now] { return now; });
  auto *login = app::window<TLoginForm>();
  for (int i = 1; i <= 8; ++i) {
    login->Edit1->setText(QStringLiteral("wrong"));
    login->BitBtn1->click();
    if (i < 8)
      now += shell::signin::waitAfter(i);
  }
  std::printf("%d refused\n", int(dialogs.texts().count(kWrongLogin)));
  std::fflush(stdout);
  return 0;
}
const QString kTitle = QStringLiteral(u"禾鸣学校管理系统6.1版     学校名称：禾鸣实验学校");

// How a test operator's password is stored.
enum class Stored { Hash, Null, Empty, Plain, BrokenHash };

QVariant storedValue(Stored kind, const QString &password) {
  switch (kind) {
  case Stored::Hash:
    return security::hashPassword(password);
  case Stored::Null:
    return QVariant();
  case Stored::Empty:
    return QString();
  case Stored::Plain:
    return password;
  case Stored::BrokenHash:
    return QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$bm90YXNhbHQ$broken");
  }
  return {};
}

void addStoredCases() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<QString>("password"); // what the stored value was made from
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("accepted");
  const int hash = int(Stored::Hash);
  QTest::newRow("right password") << hash << "s3cret"
                                  << "s3cret" << true;
  QTest::newRow("wrong password") << hash << "s3cret"
                                  << "s3cre" << false;
  QTest::newRow("case matters") << hash << "Abc"
                                << "abc" << false;
  QTest::newRow("spaces must be typed") << hash << " pw "
                                        << "pw" << false;
  QTest::newRow("spaces typed") << hash << " pw "
                                << " pw " << true;
  QTest::newRow("chinese password")
      << hash << QStringLiteral(u"密码") << QStringLiteral(u"密码") << true;
  QTest::newRow("NULL matches nothing") << int(Stored::Null) << ""
                                        << "" << false;
  QTest::newRow("empty matches nothing") << int(Stored::Empty) << ""
                                         << "" << false;
  QTest::newRow("clear text never matches") << int(Stored::Plain) << "abc"
                                            << "abc" << false;
  QTest::newRow("broken hash") << int(Stored::BrokenHash) << ""
                               << "x" << false;
}

} // namespace

SCHOOLMS_TEST_CHILD(shellGuess, guessChild)

class TestLogin : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void firstOperatorPreselected() {
    Started f;
    auto *login = app::window<TLoginForm>();
    QVERIFY(login);
    QCOMPARE(app::ctx().windows().all().front(), login);
    QCOMPARE(login->windowTitle(), QStringLiteral(u"欢迎使用禾鸣学校管理系统"));
    QCOMPARE(login->ComboBox1->count(), 1);
    QCOMPARE(login->ComboBox1->currentText(), QStringLiteral("cpei"));
    QCOMPARE(login->CurrentOperator(), QStringLiteral("cpei"));
    QCOMPARE(login->Edit1->echoMode(), QLineEdit::Password);
    QVERIFY(login->BitBtn1->isDefault());
    QCOMPARE(login->BitBtn1->text(), QStringLiteral(u"用户登录"));
    QCOMPARE(login->BitBtn2->text(), QStringLiteral(u"关闭系统"));
    QCOMPARE(login->Label3->text(),
             QStringLiteral(u"系统超级用户初始密码为\"9742\"，请更改此密码。"));

    // The super user logs in with the shipped password and no list action;
    // the password field has the focus and Enter presses "用户登录".
    login->show();
    QCOMPARE(login->focusWidget(), login->Edit1);
    // The splash stays up, no longer above the login window.
    QWidget *splash = app::ctx().splash();
    QVERIFY(splash && splash->isVisible());
    QVERIFY(!(splash->windowFlags() & Qt::WindowStaysOnTopHint));
    QTest::keyClicks(login->Edit1, QStringLiteral("9742"));
    QTest::keyClick(login->Edit1, Qt::Key_Return);
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(login->isHidden());
    QVERIFY(!app::ctx().splash());
    auto *main = app::window<TmainForm>();
    QVERIFY(main->isVisible());
    QVERIFY(main->isMaximized());
    QCOMPARE(main->windowTitle(), kTitle);
    QCOMPARE(main->panelText(1), QStringLiteral(u" 操作人员：cpei"));
    QCOMPARE(main->panelText(2), QStringLiteral(u" 本软件使用单位：禾鸣实验学校"));
    main->hide();
  }

  void login_data() { addStoredCases(); }
  void login() {
    QFETCH(int, stored);
    QFETCH(QString, password);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Started f;
    f.addOperatorStored(QStringLiteral(u"王老师"), storedValue(Stored(stored), password));
    auto *login = app::window<TLoginForm>();
    login->fillOperators();
    login->show();
    // Picking the name makes it the current operator and moves to the password.
    login->ComboBox1->setCurrentIndex(1);
    Q_EMIT login->ComboBox1->activated(1);
    QCOMPARE(login->CurrentOperator(), QStringLiteral(u"王老师"));
    QCOMPARE(login->focusWidget(), login->Edit1);
    login->Edit1->setText(typed);
    login->BitBtn1Click();
    auto *main = app::window<TmainForm>();
    if (accepted) {
      QVERIFY(f.dialogs.messages.isEmpty());
      QVERIFY(login->isHidden());
      QVERIFY(!app::ctx().splash());
      QCOMPARE(main->panelText(1), QStringLiteral(u" 操作人员：王老师"));
      main->hide();
    } else {
      QCOMPARE(f.dialogs.texts(), QStringList{kWrongLogin});
      QCOMPARE(f.dialogs.messages[0].title, QStringLiteral(u"提示信息"));
      QCOMPARE(f.dialogs.messages[0].icon, dialogs::Icon::Error);
      QVERIFY(login->Edit1->text().isEmpty());
      QCOMPARE(login->focusWidget(), login->Edit1);
      QVERIFY(login->isVisible());
      QVERIFY(main->isHidden());
      QVERIFY(app::ctx().splash());
      // The user may try again.
      login->Edit1->setText(typed);
      login->BitBtn1Click();
      QCOMPARE(f.dialogs.messages.size(), 2);
    }
  }

  void unknownOperator() {
    Started f;
    auto *login = app::window<TLoginForm>();
    login->show();
    // The name was removed after the list was filled.
    f.context->dm().change(QStringLiteral(u"delete from [操作人员]"));
    login->Edit1->setText(QStringLiteral("9742"));
    login->BitBtn1Click();
    QCOMPARE(f.dialogs.texts(), QStringList{kNoSuch});
    QCOMPARE(login->ComboBox1->currentIndex(), -1);
    QCOMPARE(login->focusWidget(), login->ComboBox1);
    QVERIFY(app::window<TmainForm>()->isHidden());
  }

  void storedBackground_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("existing picture") << true;
    QTest::newRow("missing picture") << false;
  }
  void storedBackground() {
    QFETCH(bool, exists);
    Started f;
    const QString path = f.folder() + QStringLiteral(u"背景.bmp");
    if (exists) {
      QImage image(40, 30, QImage::Format_RGB32);
      image.fill(Qt::darkGreen);
      QVERIFY(image.save(path));
    }
    f.context->dm().change(QStringLiteral(u"update [用户信息] set [图片路径]=:p"),
                           {{QStringLiteral("p"), path}});
    auto *login = app::window<TLoginForm>();
    login->Edit1->setText(QStringLiteral("9742"));
    login->BitBtn1Click();
    auto *main = app::window<TmainForm>();
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(main->Image1->pixmap().isNull(), !exists);
    if (exists)
      QCOMPARE(main->Image1->pixmap().size(), QSize(40, 30));
    main->hide();
  }

  void closingEndsTheProgram_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("关闭系统") << u"关闭系统"_s;
    QTest::newRow("close box") << u"close box"_s;
    QTest::newRow("Esc") << u"Esc"_s; // as "关闭系统"
  }
  void closingEndsTheProgram() {
    QFETCH(QString, how);
    Started f;
    auto *login = app::window<TLoginForm>();
    login->show();
    QVERIFY(f.context->dm().mainADOC->isOpen());
    if (how == u"关闭系统"_s)
      QTest::mouseClick(login->BitBtn2, Qt::LeftButton);
    else if (how == u"Esc"_s)
      QTest::keyClick(login->Edit1, Qt::Key_Escape);
    else
      QVERIFY(login->close());
    QVERIFY(login->isHidden());
    QVERIFY(!f.context->dm().mainADOC->isOpen());
    QVERIFY(f.dialogs.messages.isEmpty());
  }

  void shiftChange_data() { addStoredCases(); }
  void shiftChange() {
    QFETCH(int, stored);
    QFETCH(QString, password);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Started f;
    f.addOperatorStored(QStringLiteral(u"李老师"), storedValue(Stored(stored), password));
    auto *login = app::window<TLoginForm>();
    login->Edit1->setText(QStringLiteral("9742"));
    login->BitBtn1Click();
    auto *main = app::window<TmainForm>();
    const QString title = main->windowTitle();
    auto *relogin = app::window<TreloginForm>();
    relogin->Edit1->setText(QStringLiteral("left over"));
    int result = -1;
    f.dialogs.onModal = [&](QDialog *d) {
      if (d != relogin)
        return int(QDialog::Rejected);
      // Filled afresh, the first operator selected, the password empty.
      if (relogin->ComboBox1->count() != 2 || relogin->ComboBox1->currentIndex() != 0 ||
          !relogin->Edit1->text().isEmpty())
        return -2;
      relogin->ComboBox1->setCurrentIndex(1);
      relogin->Edit1->setText(typed);
      relogin->BitBtn1Click();
      return result = relogin->result();
    };
    main->ToolButton4Click();
    QCOMPARE(f.dialogs.shown.size(), 1);
    QVERIFY(result != -2);
    if (accepted) {
      QVERIFY(f.dialogs.messages.isEmpty());
      QCOMPARE(result, int(QDialog::Accepted));
      QCOMPARE(app::ctx().currentOperator(), QStringLiteral(u"李老师"));
      QCOMPARE(login->CurrentOperator(), QStringLiteral(u"李老师"));
      QCOMPARE(main->panelText(1), QStringLiteral(u" 操作人员：李老师"));
    } else {
      QCOMPARE(f.dialogs.texts(), QStringList{kWrongShift});
      QCOMPARE(f.dialogs.messages[0].icon, dialogs::Icon::Error);
      QVERIFY(relogin->Edit1->text().isEmpty());
      QCOMPARE(relogin->focusWidget(), relogin->Edit1);
      QCOMPARE(app::ctx().currentOperator(), QStringLiteral("cpei"));
      QCOMPARE(main->panelText(1), QStringLiteral(u" 操作人员：cpei"));
    }
    QCOMPARE(main->windowTitle(), title);
    main->hide();
  }

  void shiftChangeOther() {
    Started f;
    auto *login = app::window<TLoginForm>();
    login->Edit1->setText(QStringLiteral("9742"));
    login->BitBtn1Click();
    auto *main = app::window<TmainForm>();
    auto *relogin = app::window<TreloginForm>();
    // "取消" keeps the operator.
    f.dialogs.onModal = [&](QDialog *) {
      relogin->Edit1->setText(QStringLiteral("9742"));
      relogin->BitBtn2Click();
      return relogin->result();
    };
    main->ToolButton4Click();
    QCOMPARE(app::ctx().currentOperator(), QStringLiteral("cpei"));
    // The same operator again with the right password changes nothing visible.
    f.dialogs.onModal = [&](QDialog *) {
      relogin->Edit1->setText(QStringLiteral("9742"));
      relogin->BitBtn1Click();
      return relogin->result();
    };
    main->ToolButton4Click();
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(main->panelText(1), QStringLiteral(u" 操作人员：cpei"));
    // An operator removed meanwhile is not found; the selection is cleared.
    f.dialogs.onModal = [&](QDialog *) {
      f.context->dm().change(QStringLiteral(u"delete from [操作人员]"));
      relogin->Edit1->setText(QStringLiteral("9742"));
      relogin->BitBtn1Click();
      return relogin->result();
    };
    main->ToolButton4Click();
    QCOMPARE(f.dialogs.texts(), QStringList{kNoSuch});
    QCOMPARE(relogin->ComboBox1->currentIndex(), -1);
    QCOMPARE(relogin->focusWidget(), relogin->ComboBox1);
    main->hide();
  }

  void changePassword_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("oldTyped");
    QTest::addColumn<QString>("newTyped");
    QTest::addColumn<QString>("confirmTyped");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("left"); // the fields left filled, e.g. "23"
    const QString op = QStringLiteral(u"赵老师");
    QTest::newRow("wrong old password")
        << op << "old "
        << "n"
        << "n" << QStringLiteral(u"原密码不正确，不能更改密码！") << "Edit1"
        << "23";
    QTest::newRow("no such operator")
        << QStringLiteral(u"无名") << "old"
        << "n"
        << "n" << QStringLiteral(u"原密码不正确，不能更改密码！") << "Edit1"
        << "23";
    QTest::newRow("empty new password") << op << "old"
                                        << "   "
                                        << "   " << QStringLiteral(u"操作密码不能为空！") << "Edit2"
                                        << "123";
    QTest::newRow("confirmation differs")
        << op << "old"
        << "new"
        << "neW" << QStringLiteral(u"两次密码不同,请重新输入！") << "Edit2"
        << "1";
    QTest::newRow("changed, trimmed") << op << "old"
                                      << " new "
                                      << "new" << QString() << QString() << "123";
  }
  void changePassword() {
    QFETCH(QString, target);
    QFETCH(QString, oldTyped);
    QFETCH(QString, newTyped);
    QFETCH(QString, confirmTyped);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, left);
    Started f;
    const QString op = QStringLiteral(u"赵老师");
    f.addOperator(op, QStringLiteral("old"));
    const QVariant before = f.storedPassword(op);
    app::ctx().setCurrentOperator(target);
    auto *w = app::window<TchangemmForm>();
    w->Edit1->setText(QStringLiteral("stale"));
    w->show();
    bool prepared = false;
    f.dialogs.onModal = [&](QDialog *) {
      prepared = w->Edit1->text().isEmpty() && w->targetOperator == target;
      w->Edit1->setText(oldTyped);
      w->Edit2->setText(newTyped);
      w->Edit3->setText(confirmTyped);
      w->BitBtn1Click();
      return w->result();
    };
    app::window<TmainForm>()->ToolButton1Click();
    QCOMPARE(f.dialogs.shown.size(), 1);
    QVERIFY(prepared);
    if (message.isEmpty()) {
      QVERIFY(f.dialogs.messages.isEmpty());
      QCOMPARE(w->result(), int(QDialog::Accepted));
      const QVariant after = f.storedPassword(op);
      QVERIFY(after.toString().startsWith(QStringLiteral("$argon2id$")));
      QVERIFY(security::verifyPassword(after, QStringLiteral("new")));
      QVERIFY(!security::verifyPassword(after, QStringLiteral(" new ")));
      return;
    }
    QCOMPARE(f.dialogs.texts(), QStringList{message});
    QCOMPARE(f.dialogs.messages[0].title, QStringLiteral(u"提示信息"));
    QCOMPARE(f.dialogs.messages[0].icon, dialogs::Icon::Error);
    QCOMPARE(w->focusWidget()->objectName(), focus);
    QCOMPARE(!w->Edit1->text().isEmpty(), left.contains(u'1'));
    QCOMPARE(!w->Edit2->text().isEmpty(), left.contains(u'2'));
    QCOMPARE(!w->Edit3->text().isEmpty(), left.contains(u'3'));
    QCOMPARE(f.storedPassword(op), before);
    w->hide();
  }

  // Every password field masks what is typed with one "*" per character.
  void passwordsShowStars_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("edit");
    QTest::newRow("login") << "TLoginForm"
                           << "Edit1";
    QTest::newRow("shift change") << "TreloginForm"
                                  << "Edit1";
    QTest::newRow("old password") << "TchangemmForm"
                                  << "Edit1";
    QTest::newRow("new password") << "TchangemmForm"
                                  << "Edit2";
    QTest::newRow("confirmation") << "TchangemmForm"
                                  << "Edit3";
  }
  void passwordsShowStars() {
    QFETCH(QString, window);
    QFETCH(QString, edit);
    Started f;
    QWidget *w = nullptr;
    for (QWidget *top : app::ctx().windows().all())
      if (top->objectName() == window)
        w = top;
    QVERIFY(w);
    auto *e = w->findChild<QLineEdit *>(edit);
    QVERIFY(e);
    w->show();
    e->setText(QStringLiteral(u"a b密"));
    QCOMPARE(e->echoMode(), QLineEdit::Password);
    QCOMPARE(e->displayText(), QStringLiteral("****"));
    w->hide();
  }

  void enterMovesToNextField() {
    Started f;
    auto *w = app::window<TchangemmForm>();
    w->show();
    w->activateWindow();
    w->Edit1->setFocus();
    QTest::keyClick(w->Edit1, Qt::Key_Return);
    QCOMPARE(w->focusWidget(), w->Edit2);
    QTest::keyClick(w->Edit2, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(w->focusWidget(), w->Edit3);
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(w->isVisible()); // swallowed: no button pressed
    w->hide();
  }

  // Guessing is slowed down in the three windows that check a password, by
  // the count kept in the database: the wait is told, the button stays.
  void wrongPasswordsWait_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("login") << "login";
    QTest::newRow("shift change") << "shift";
    QTest::newRow("password change") << "password";
  }
  void wrongPasswordsWait() {
    QFETCH(QString, window);
    Started f;
    qint64 now = 1'700'000'000'000;
    shell::signin::setClock([&now] { return now; });
    const auto realClock = qScopeGuard([] { shell::signin::setClock({}); });
    auto *login = app::window<TLoginForm>();
    auto *relogin = app::window<TreloginForm>();
    auto *change = app::window<TchangemmForm>();
    QPushButton *button = login->BitBtn1;
    QLineEdit *edit = login->Edit1;
    QString wrong = kWrongLogin;
    if (window == u"shift") {
      relogin->prepare();
      button = relogin->BitBtn1;
      edit = relogin->Edit1;
      wrong = kWrongShift;
    } else if (window == u"password") {
      change->prepare(QStringLiteral("cpei"));
      change->Edit2->setText(QStringLiteral("9742"));
      change->Edit3->setText(QStringLiteral("9742"));
      button = change->BitBtn1;
      edit = change->Edit1;
      wrong = kWrongOld;
    }
    const auto passed = [&] {
      return window == u"login"   ? !app::ctx().splash()
             : window == u"shift" ? relogin->result() == QDialog::Accepted
                                  : change->result() == QDialog::Accepted;
    };
    const auto attempt = [&](const QString &typed) {
      QVERIFY(button->isEnabled()); // never a dead button
      f.dialogs.clear();
      edit->setText(typed);
      button->click();
    };
    attempt(QStringLiteral("1"));
    QCOMPARE(f.dialogs.texts(), QStringList{wrong});
    attempt(QStringLiteral("2"));
    QCOMPARE(f.dialogs.texts(), QStringList{wrong});
    const QList<int> expected{1000, 2000, 4000, 8000, 16000, 30000, 30000};
    for (int i = 0; i < expected.size(); ++i) {
      attempt(QStringLiteral("wrong"));
      QCOMPARE(f.dialogs.texts(), QStringList{wrong});
      // Meanwhile even the right password is not looked at.
      for (const qint64 step : {qint64(0), qint64(expected[i] - 1)}) {
        now += step;
        attempt(QStringLiteral("9742"));
        QCOMPARE(f.dialogs.texts(),
                 QStringList{kWait.arg(i + 3).arg(step ? 1 : expected[i] / 1000)});
        QVERIFY(!passed());
      }
      now += 1;
    }
    // After the wait the right password works and clears the count.
    attempt(QStringLiteral("9742"));
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.texts().join(u'|')));
    QVERIFY(passed());
    QCOMPARE(app::dm().listValues(QStringLiteral(u"select [操作人员] from [登录失败]")),
             QStringList());
    if (auto *main = app::window<TmainForm>())
      main->hide();
  }

  // The count outlives the program: eight wrong passwords typed in one run
  // (a process of its own) make the next run wait the thirty seconds, in
  // each of its windows, for that operator alone.
  void waitSurvivesARestart() {
    SCHOOLMS_FILE_ONLY(); // the child process opens the file
    testsupport::AppFixture f;
    QProcess guesser;
    testsupport::startChild(guesser, "shellGuess", {f.dir.path()});
    QVERIFY(guesser.waitForFinished(60000));
    QCOMPARE(guesser.readAllStandardOutput(), QByteArray("8 refused\n"));
    QCOMPARE(guesser.exitCode(), 0);
    QVERIFY(f.start());
    app::dm().change(
        QStringLiteral(u"insert into [操作人员] ([操作人员],[操作密码]) values ('其他',:b)"),
        {{QStringLiteral("b"), security::hashPassword(QStringLiteral("pw"))}});
    const auto waitText = [&] {
      const QString text = f.dialogs.lastText();
      return text.startsWith(kWait.left(kWait.indexOf(u'%'))) &&
             text.contains(QStringLiteral(u"8 次")) && text.endsWith(QStringLiteral(u"秒后重试。"));
    };
    auto *login = app::window<TLoginForm>();
    login->Edit1->setText(QStringLiteral("9742"));
    login->BitBtn1->click();
    QVERIFY2(waitText(), qPrintable(f.dialogs.lastText()));
    QVERIFY(app::ctx().splash()); // not in
    auto *relogin = app::window<TreloginForm>();
    relogin->prepare();
    relogin->Edit1->setText(QStringLiteral("9742"));
    relogin->BitBtn1->click();
    QVERIFY2(waitText(), qPrintable(f.dialogs.lastText()));
    QVERIFY(relogin->result() != QDialog::Accepted);
    auto *change = app::window<TchangemmForm>();
    change->prepare(QStringLiteral("cpei"));
    change->Edit1->setText(QStringLiteral("9742"));
    change->Edit2->setText(QStringLiteral("new"));
    change->Edit3->setText(QStringLiteral("new"));
    change->BitBtn1->click();
    QVERIFY2(waitText(), qPrintable(f.dialogs.lastText()));
    QCOMPARE(shell::checkOperatorThroughChange(QStringLiteral("cpei"), QStringLiteral("9742")),
             shell::OperatorCheck::Ok); // unchanged
    // Another operator signs in at once.
    f.dialogs.clear();
    relogin->prepare();
    relogin->ComboBox1->setCurrentIndex(relogin->ComboBox1->findText(QStringLiteral("其他")));
    relogin->Edit1->setText(QStringLiteral("pw"));
    relogin->BitBtn1->click();
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(relogin->result(), int(QDialog::Accepted));
  }
};

SCHOOLMS_TEST(TestLogin)
#include "login_test.moc"
