#include "shell/operatorcheck.h"

#include "app/context.h"
#include "app/password.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"

#include <QComboBox>
#include <QLineEdit>

namespace shell {

OperatorCheck checkOperator(db::Query *q, const QString &name, const QString &typed) {
  q->close();
  q->setParam(QStringLiteral("czry"), name);
  q->open();
  OperatorCheck result = OperatorCheck::NoSuchOperator;
  if (!q->isEmpty()) {
    q->first();
    result = security::verifyPassword(q->field(QStringLiteral(u"操作密码")), typed)
                 ? OperatorCheck::Ok
                 : OperatorCheck::WrongPassword;
  }
  q->close();
  return result;
}

OperatorCheck checkOperatorThroughChange(const QString &name, const QString &typed) {
  db::Query *q = app::dm().ADOQ_change;
  q->close();
  q->setSQL(QStringLiteral(u"select * from [操作人员] where [操作人员]=:czry"));
  return checkOperator(q, name, typed);
}

bool acceptSignIn(OperatorCheck result, QWidget *window, QComboBox *list, QLineEdit *password,
                  const QString &wrongPassword) {
  switch (result) {
  case OperatorCheck::NoSuchOperator:
    dialogs::error(window, QStringLiteral(u"查无此人！"));
    list->setCurrentIndex(-1);
    list->setFocus();
    return false;
  case OperatorCheck::WrongPassword:
    dialogs::error(window, wrongPassword);
    password->clear();
    password->setFocus();
    return false;
  case OperatorCheck::Ok:
    break;
  }
  return true;
}

} // namespace shell
