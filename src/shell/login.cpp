/*
 * Builds the sign-in dialog and takes the user from picking an operator to a filled-in main
 * window. Each choice in the list is written to the context, and sign-in reads the name back from
 * there, not from the combo box. Filling the list needs an open connection, so the constructor
 * does it just when there is one. After a successful sign-in the dialog is hidden, while closing
 * it shuts the connection and quits the event loop.
 */
#include "shell/login.h"

#include "app/context.h"
#include "app/guarded.h"
#include "app/ownedcursor.h"
#include "app/schoolmsDM.h"
#include "shell/formparts.h"
#include "shell/mainwindow.h"
#include "shell/operatorcheck.h"
#include "shell/userinfo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// CustomizeWindowHint drops the default title-bar buttons, so just the title and the close button
// named here are asked for.
TLoginForm::TLoginForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QStringLiteral(u"欢迎使用禾鸣学校管理系统"));
  QFont f = font();
  f.setFamilies(
      {QStringLiteral(u"宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC")});
  setFont(f);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  Label1 = shell::label(Panel1, "Label1", QStringLiteral(u"操作人员"));
  Label2 = shell::label(Panel1, "Label2", QStringLiteral(u"用户密码"));
  ComboBox1 = shell::dropDownList(Panel1, "ComboBox1");
  Edit1 = shell::edit(Panel1, "Edit1", true);
  BitBtn1 = shell::button(Panel1, "BitBtn1", QStringLiteral(u"用户登录"), true);
  BitBtn2 = shell::button(Panel1, "BitBtn2", QStringLiteral(u"关闭系统"));
  Label1->setBuddy(ComboBox1);
  ComboBox1->setAccessibleName(QStringLiteral(u"操作人员"));
  Label2->setBuddy(Edit1);

  auto *grid = new QGridLayout(Panel1);
  grid->setContentsMargins(24, 20, 24, 16);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(12);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(ComboBox1, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(Edit1, 1, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  grid->addLayout(buttons, 2, 0, 1, 2);

  Panel2 = new QFrame(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFrameShape(QFrame::StyledPanel);
  Label3 = shell::label(Panel2, "Label3",
                        QStringLiteral(u"系统超级用户初始密码为\"9742\"，请更改此密码。"));
  Label3->setWordWrap(true);
  auto *hint = new QHBoxLayout(Panel2);
  hint->setContentsMargins(12, 8, 12, 8);
  hint->addWidget(Label3);

  auto *top = new QVBoxLayout(this);
  top->setContentsMargins(8, 8, 8, 8);
  top->setSpacing(6);
  top->addWidget(Panel1);
  top->addWidget(Panel2);
  // The width is at least 380 and the height follows the contents: a hint of 300 x 210 gives 380 x
  // 210, one of 420 x 210 stays as it is.
  setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
  // Centring uses the window's own rectangle, so it has to come after the size is fixed.
  if (const QScreen *s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());

  // activated is emitted for a choice by the user, not for changes made in code, so refilling the
  // list does not run this handler.
  app::connectGuarded(ComboBox1, &QComboBox::activated, this, &TLoginForm::ComboBox1Change);
  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  app::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TLoginForm::BitBtn2Click);

  // At start-up the window is made before the database has been opened;
  // start-up fills the list once it is.
  if (app::dm().mainADOC->isOpen())
    fillOperators();
}

QString TLoginForm::CurrentOperator() const { return app::ctx().currentOperator(); }

void TLoginForm::fillOperators() {
  app::dm().fillList(ComboBox1, QStringLiteral(u"select [操作人员] from [操作人员]"));
  ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
  // The preselection emits no activated signal, so the name is stored here; otherwise the context
  // would keep the previous operator.
  app::ctx().setCurrentOperator(ComboBox1->currentText());
  Edit1->clear();
}

// Sign-in takes the name from the context, so the pick has to be stored there before the password
// is submitted.
void TLoginForm::ComboBox1Change(int index) {
  app::ctx().setCurrentOperator(ComboBox1->itemText(index));
  Edit1->setFocus();
}

void TLoginForm::BitBtn1Click() {
  const QString name = CurrentOperator();
  // The password check is handed over as a callable together with the two input widgets. On a
  // false result this window stays open and the splash is left alone.
  if (!shell::acceptSignIn(
          [&] {
            app::OwnedCursor find(*app::dm().ADOQ_findkey);
            return shell::checkOperator(&find, name, Edit1->text());
          },
          name, this, ComboBox1, Edit1, QStringLiteral(u"您输入的密码不对，不能登录！")))
    return;
  app::ctx().destroySplash();
  // Hidden and not closed: close() would run closeEvent, which shuts the connection and ends the
  // program.
  hide();

  const shell::SchoolInfo info = shell::readSchoolInfo();
  shell::MainWindow *main = shell::mainWindow();
  if (auto *userinfo = app::window<TuserinfoForm>())
    userinfo->schoolName = info.name;
  // Without a main window the school name, picture and operator are simply not shown.
  if (main) {
    main->setSchoolName(info.name);
    main->setBackgroundPicture(info.picturePath);
    main->showOperator(CurrentOperator());
    main->widget()->showMaximized();
  }
}

void TLoginForm::BitBtn2Click() { close(); }

void TLoginForm::closeEvent(QCloseEvent *event) {
  event->accept();
  hide();
  // The connection is reached through the context, so it is left alone when there is no context.
  if (app::hasContext())
    app::dm().mainADOC->close();
  // Ends the message loop (exit status 0); outside it nothing more happens.
  QCoreApplication::quit();
}

void TLoginForm::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // The splash stays up until the first login, but beneath this window: it
  // was kept on top while start-up ran and is centred like this window.
  if (QWidget *splash = app::hasContext() ? app::ctx().splash() : nullptr) {
    if (splash->windowFlags() & Qt::WindowStaysOnTopHint) {
      // Changing a window flag hides a visible widget in Qt, hence the show() after it. The test
      // above keeps this to the first time, since the flag is gone afterwards.
      splash->setWindowFlag(Qt::WindowStaysOnTopHint, false);
      splash->show();
    }
  }
  // Comes after the splash is shown again, which could otherwise end up above this window.
  raise();
  activateWindow();
  Edit1->setFocus();
}

void TLoginForm::keyPressEvent(QKeyEvent *event) {
  // Esc leaves as "关闭系统" does (a dialog's Esc would only hide the window).
  if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
    // Accepted so that the key is not passed on to a parent widget as well.
    event->accept();
    BitBtn2Click();
    return;
  }
  QDialog::keyPressEvent(event);
}
