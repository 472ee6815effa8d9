#include "shell/relogin.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/enterkey.h"
#include "shell/main.h"
#include "shell/operatorcheck.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TreloginForm::TreloginForm(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(u"换班登录"));
  Label1 = new QLabel(QStringLiteral(u"操作人员："), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(QStringLiteral(u"用户密码："), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(false);
  ComboBox1->setMinimumWidth(180);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setEchoMode(QLineEdit::Password);
  BitBtn1 = new QPushButton(QStringLiteral(u"登录"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral(u"取消"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  for (QPushButton *b : {BitBtn1, BitBtn2})
    b->setAutoDefault(false);
  Label1->setBuddy(ComboBox1);
  Label2->setBuddy(Edit1);

  auto *grid = new QGridLayout;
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
  buttons->addStretch(1);
  auto *top = new QVBoxLayout(this);
  top->setContentsMargins(24, 20, 24, 16);
  top->setSpacing(16);
  top->addLayout(grid);
  top->addLayout(buttons);
  setFixedSize(sizeHint());

  connect(ComboBox1, &QComboBox::activated, this, &TreloginForm::ComboBox1Change);
  connect(BitBtn1, &QPushButton::clicked, this, &TreloginForm::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TreloginForm::BitBtn2Click);
  widgets::installEnterToNext(this);
}

void TreloginForm::prepare() {
  app::dm().fillList(ComboBox1, QStringLiteral(u"select [操作人员] from [操作人员]"));
  ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
  Edit1->clear();
}

void TreloginForm::ComboBox1Change(int) { Edit1->setFocus(); }

void TreloginForm::BitBtn1Click() {
  TschoolmsDMForm &dm = app::dm();
  dm.ADOQ_change->close();
  dm.ADOQ_change->setSQL(shell::operatorLookupSql());
  const QString name = ComboBox1->currentText();
  switch (shell::checkOperator(dm.ADOQ_change, name, Edit1->text())) {
  case shell::OperatorCheck::NoSuchOperator:
    dialogs::error(this, QStringLiteral(u"查无此人！"));
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setFocus();
    return;
  case shell::OperatorCheck::WrongPassword:
    dialogs::error(this, QStringLiteral(u"您输入的密码不对，不能换班登录！"));
    Edit1->clear();
    Edit1->setFocus();
    return;
  case shell::OperatorCheck::Ok:
    break;
  }
  app::ctx().setCurrentOperator(name);
  if (auto *main = app::window<TmainForm>())
    main->showOperator(name);
  accept();
}

void TreloginForm::BitBtn2Click() { reject(); }
