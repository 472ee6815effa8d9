#include "shell/changemm.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/enterkey.h"
#include "security/password.h"
#include "shell/operatorcheck.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TchangemmForm::TchangemmForm(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(u"更改密码"));
  const char16_t *captions[] = {u"原密码：", u"新密码：", u"确认密码："};
  QLabel **labels[] = {&Label1, &Label2, &Label3};
  QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3};
  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(12);
  for (int i = 0; i < 3; ++i) {
    auto *label = new QLabel(QString::fromUtf16(captions[i]), this);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumWidth(180);
    label->setBuddy(edit);
    grid->addWidget(label, i, 0);
    grid->addWidget(edit, i, 1);
    *labels[i] = label;
    *edits[i] = edit;
  }
  BitBtn1 = new QPushButton(QStringLiteral(u"确定"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral(u"取消"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  for (QPushButton *b : {BitBtn1, BitBtn2})
    b->setAutoDefault(false);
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

  connect(BitBtn1, &QPushButton::clicked, this, &TchangemmForm::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TchangemmForm::BitBtn2Click);
  widgets::installEnterToNext(this);
}

void TchangemmForm::prepare(const QString &target) {
  Edit1->clear();
  Edit2->clear();
  Edit3->clear();
  targetOperator = target;
}

void TchangemmForm::BitBtn1Click() {
  TschoolmsDMForm &dm = app::dm();
  dm.ADOQ_change->close();
  dm.ADOQ_change->setSQL(shell::operatorLookupSql());
  if (shell::checkOperator(dm.ADOQ_change, targetOperator, Edit1->text()) !=
      shell::OperatorCheck::Ok) {
    dialogs::error(this, QStringLiteral(u"原密码不正确，不能更改密码！"));
    Edit1->clear();
    Edit1->setFocus();
    return;
  }
  const QString password = Edit2->text().trimmed();
  if (password.isEmpty()) {
    dialogs::error(this, QStringLiteral(u"操作密码不能为空！"));
    Edit2->setFocus();
    return;
  }
  if (password != Edit3->text().trimmed()) {
    dialogs::error(this, QStringLiteral(u"两次密码不同,请重新输入！"));
    Edit2->clear();
    Edit3->clear();
    Edit2->setFocus();
    return;
  }
  dm.change(QStringLiteral(u"update [操作人员] set [操作密码]=:czmm where [操作人员]=:czry"),
            {{QStringLiteral("czmm"), security::hashPassword(password)},
             {QStringLiteral("czry"), targetOperator}});
  accept();
}

void TchangemmForm::BitBtn2Click() { reject(); }
