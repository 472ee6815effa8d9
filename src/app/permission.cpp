/*
 * Decides whether an operator may use a function, and keeps the database's catalogue in step with
 * the function table. CheckPermission() takes the current operator from the context, asks
 * isGranted() and shows the refusal. Names, categories and messages come from the function table,
 * while the grants come from a query declared in the data module.
 */
#include "app/permission.h"
#include "app/ownedcursor.h"

#include "app/context.h"
#include "app/functions.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"

namespace security {

const QStringList &functionNames() {
  // Filled at the first call and then fixed, so functions must be added before that to appear
  // here.
  static const QStringList names = [] {
    QStringList l;
    for (const app::FunctionInfo &f : app::functions())
      l << f.name;
    return l;
  }();
  return names;
}

QString refusalMessage(const QString &functionName) {
  const app::FunctionInfo *f = app::functionNamed(functionName);
  return f ? f->refusal : QString();
}

QString functionCategory(const QString &functionName) {
  const app::FunctionInfo *f = app::functionNamed(functionName);
  return f ? f->category : QString();
}

bool addMissingFunctions() { return addMissingFunctions(*app::dm().mainADOC); }

bool addMissingFunctions(db::Connection &c) {
  db::Query q(&c, QStringLiteral("catalogue"));
  q.setSQL(QStringLiteral(u"select [系统功能名称] from [操作权限集合表]"));
  q.open();
  QStringList stored;
  for (q.first(); !q.eof(); q.next())
    stored << q.field(0).toString();
  // The same query object is given the insert statement below, so the read ends first.
  q.close();
  QList<const app::FunctionInfo *> missing;
  for (const app::FunctionInfo &f : app::functions())
    if (!stored.contains(f.name))
      missing << &f;
  if (missing.isEmpty())
    return false;
  // Opened only when something is missing; the inserts share it and are committed together.
  db::Transaction t(c);
  q.setSQL(QStringLiteral(u"insert into [操作权限集合表] ([系统功能类别],[系统功能名称]) "
                          u"values(:lb,:mc)"));
  for (const app::FunctionInfo *f : missing) {
    q.setParam(QStringLiteral("lb"), f->category);
    q.setParam(QStringLiteral("mc"), f->name);
    q.execSQL();
  }
  t.commit();
  return true;
}

bool isGranted(const QString &op, const QString &functionName) {
  if (op == superUser())
    return true;
  app::OwnedCursor own(*app::dm().ADOQ_findgzqx);
  db::Query *q = &own;
  q->setParam(QStringLiteral("czry"), op);
  q->setParam(QStringLiteral("mc"), functionName);
  q->open();
  bool granted = false;
  if (!q->isEmpty()) {
    const QVariant v = q->field(0);
    // Only the first row counts: 1 or -1 grants, while 0, NULL or no row refuses.
    granted = v.isValid() && !v.isNull() && v.toDouble() != 0.0;
  }
  q->close();
  return granted;
}

bool CheckPermission(const QString &functionName, const QString &refusal, QWidget *parent) {
  if (isGranted(app::ctx().currentOperator(), functionName))
    return true;
  dialogs::error(parent, refusal);
  return false;
}

} // namespace security
