/*
 * Lets another operator take over by choosing a name and entering the password. The constructor
 * only builds the controls, so prepare() has to run before the window is shown, or the list is
 * empty. BitBtn1Click leaves the check, its messages and the focus to acceptSignIn; after a pass
 * the new name goes to the application context, then to the main window, and the dialog is
 * accepted.
 */
#include "shell/relogin.h"

#include "app/context.h"
#include "app/guarded.h"
#include "app/schoolmsDM.h"
#include "platform/widgets/enternext.h"
#include "shell/formparts.h"
#include "shell/mainwindow.h"
#include "shell/operatorcheck.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TreloginForm::TreloginForm(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(u"换班登录"));
  Label1 = shell::label(this, "Label1", QStringLiteral(u"操作人员："));
  Label2 = shell::label(this, "Label2", QStringLiteral(u"用户密码："));
  ComboBox1 = shell::dropDownList(this, "ComboBox1");
  Edit1 = shell::edit(this, "Edit1", true);
  BitBtn1 = shell::button(this, "BitBtn1", QStringLiteral(u"登录"));
  BitBtn2 = shell::button(this, "BitBtn2", QStringLiteral(u"取消"));
  Label1->setBuddy(ComboBox1);
  Label2->setBuddy(Edit1);
  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(12);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(ComboBox1, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(Edit1, 1, 1);
  shell::frameSmallDialog(this, grid, shell::buttonRow({BitBtn1, BitBtn2}));

  // The activated signal comes from a choice by the user, not from setCurrentIndex, so the
  // selection made in prepare() does not move the focus to Edit1.
  app::connectGuarded(ComboBox1, &QComboBox::activated, this, &TreloginForm::ComboBox1Change);
  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  app::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TreloginForm::BitBtn2Click);
  widgets::installEnterToNext(this);
}

void TreloginForm::prepare() {
  app::dm().fillList(ComboBox1, QStringLiteral(u"select [操作人员] from [操作人员]"));
  ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
  Edit1->clear();
}

void TreloginForm::ComboBox1Change(int) { Edit1->setFocus(); }

void TreloginForm::BitBtn1Click() {
  const QString name = ComboBox1->currentText();
  // The lambda puts off the password lookup until acceptSignIn has found no wait running. On a
  // refusal the dialog stays open and the current operator is unchanged.
  if (!shell::acceptSignIn([&] { return shell::checkOperatorThroughChange(name, Edit1->text()); },
                           name, this, ComboBox1, Edit1,
                           QStringLiteral(u"您输入的密码不对，不能换班登录！")))
    return;
  app::ctx().setCurrentOperator(name);
  if (shell::MainWindow *main = shell::mainWindow())
    main->showOperator(name);
  accept();
}

void TreloginForm::BitBtn2Click() { reject(); }
