/*
 * Changes the password of one operator after checking the old one. prepare() has to run before
 * each showing, as it names the operator that the check, the sign-in count and the update work on.
 * BitBtn1Click() goes from the waiting time to the old password, then the new one, and writes only
 * when none of them refused.
 */
#include "shell/changemm.h"

#include "app/context.h"
#include "app/guarded.h"
#include "app/password.h"
#include "app/schoolmsDM.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/enternext.h"
#include "shell/formparts.h"
#include "shell/operatorcheck.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TchangemmForm::TchangemmForm(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(u"更改密码"));
  Label1 = shell::label(this, "Label1", QStringLiteral(u"原密码："));
  Label2 = shell::label(this, "Label2", QStringLiteral(u"新密码："));
  Label3 = shell::label(this, "Label3", QStringLiteral(u"确认密码："));
  Edit1 = shell::edit(this, "Edit1", true);
  Edit2 = shell::edit(this, "Edit2", true);
  Edit3 = shell::edit(this, "Edit3", true);
  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(12);
  int row = 0;
  for (auto [label, field] : {std::pair{Label1, Edit1}, {Label2, Edit2}, {Label3, Edit3}}) {
    field->setMinimumWidth(180);
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row++, 1);
  }
  BitBtn1 = shell::button(this, "BitBtn1", QStringLiteral(u"确定"));
  BitBtn2 = shell::button(this, "BitBtn2", QStringLiteral(u"取消"));
  shell::frameSmallDialog(this, grid, shell::buttonRow({BitBtn1, BitBtn2}));

  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  app::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TchangemmForm::BitBtn2Click);
  widgets::installEnterToNext(this);
}

// The fields are emptied as well, so passwords typed at an earlier showing do not reappear.
void TchangemmForm::prepare(const QString &target) {
  Edit1->clear();
  Edit2->clear();
  Edit3->clear();
  targetOperator = target;
}

void TchangemmForm::BitBtn1Click() {
  // The old password is a sign-in like any other: counted, and waited for.
  if (shell::signin::refuseWhileWaiting(this, targetOperator)) {
    Edit1->clear();
    Edit1->setFocus();
    return;
  }
  // Any result other than Ok counts as a failed sign-in, whatever its cause.
  if (shell::checkOperatorThroughChange(targetOperator, Edit1->text()) !=
      shell::OperatorCheck::Ok) {
    shell::signin::failed(targetOperator);
    dialogs::error(this, QStringLiteral(u"原密码不正确，不能更改密码！"));
    Edit1->clear();
    Edit1->setFocus();
    return;
  }
  // Recorded before the new password is looked at, so an empty or mistyped new one does not count
  // as a failed sign-in.
  shell::signin::succeeded(targetOperator);
  // Blanks alone count as empty, and surrounding blanks are not part of the stored password.
  const QString password = Edit2->text().trimmed();
  if (password.isEmpty()) {
    dialogs::error(this, QStringLiteral(u"操作密码不能为空！"));
    Edit2->setFocus();
    return;
  }
  if (security::refuseDifferentPasswords(this, Edit2, Edit3))
    return;
  app::dm().change(QStringLiteral(u"update [操作人员] set [操作密码]=:czmm where [操作人员]=:czry"),
                   {{QStringLiteral("czmm"), security::hashPassword(password)},
                    {QStringLiteral("czry"), targetOperator}});
  // Reached only when the update went through; an exception from it leaves the dialog open.
  accept();
}

void TchangemmForm::BitBtn2Click() { reject(); }
