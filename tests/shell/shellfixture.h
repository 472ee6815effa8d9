#pragma once
// A started program on a fresh database, with helpers to add operators and
// permission rows.
#include "app/password.h"
#include "app/schoolmsDM.h"
#include "support/appfixture.h"

#include <QTest>

namespace shelltest {

struct Started : testsupport::AppFixture {
  Started() {
    // The exit backup of these tests goes to a folder of the test's own.
    context->config().setValue(QStringLiteral("ExitBackupFolder"),
                               folder() + QStringLiteral("hmbak"));
    if (!start())
      qFatal("start-up failed");
  }
  // An operator with a stored password value (a hash, or anything else).
  void addOperatorStored(const QString &name, const QVariant &stored) {
    app::dm().change(
        QStringLiteral(u"insert into [操作人员] ([操作人员],[操作密码]) values (:a,:b)"),
        {{QStringLiteral("a"), name}, {QStringLiteral("b"), stored}});
  }
  void addOperator(const QString &name, const QString &password) {
    addOperatorStored(name, security::hashPassword(password));
  }
  void setPermission(const QString &op, const QString &function, const QVariant &granted) {
    app::dm().change(
        QStringLiteral(u"insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],"
                       u"[操作权限]) values (:a,'',:b,:c)"),
        {{QStringLiteral("a"), op},
         {QStringLiteral("b"), function},
         {QStringLiteral("c"), granted}});
  }
  // The stored password of an operator.
  QVariant storedPassword(const QString &op) {
    db::Query *q = app::dm().ADOQ_findkey;
    q->close();
    q->setParam(QStringLiteral("czry"), op);
    q->open();
    const QVariant v = q->isEmpty() ? QVariant() : q->field(QStringLiteral(u"操作密码"));
    q->close();
    return v;
  }
};

} // namespace shelltest
