#include "shell/operatorcheck.h"

#include "platform/db/query.h"
#include "security/password.h"

namespace shell {

QString operatorLookupSql() {
  return QStringLiteral(u"select * from [操作人员] where [操作人员]=:czry");
}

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

} // namespace shell
