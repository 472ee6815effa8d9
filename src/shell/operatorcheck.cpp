/*
 * Checks an operator's typed password and makes repeated wrong attempts wait. acceptSignIn runs
 * the sequence: it refuses while a wait is running, otherwise calls the check it was given, then
 * counts a wrong password or clears the count. The count and the time of the last failure are kept
 * per name in [登录失败], and the remaining wait is worked out from them at each call, so no timer is
 * involved.
 */
#include "shell/operatorcheck.h"

#include "app/context.h"
#include "app/ownedcursor.h"
#include "app/password.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"

#include "platform/db/transaction.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <algorithm>

namespace shell {

OperatorCheck checkOperator(db::Query *q, const QString &name, const QString &typed) {
  q->close();
  q->setParam(QStringLiteral("czry"), name);
  q->open();
  // Stays as it is when no row is found, so an unknown name never gets as far as the hash.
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
  // On a cursor of its own: the scratch query is left to the writes.
  app::OwnedCursor q(*app::dm().ADOQ_change);
  q.setSQL(QStringLiteral(u"select * from [操作人员] where [操作人员]=:czry"));
  return checkOperator(&q, name, typed);
}

namespace signin {

namespace {

Clock &clock() {
  static Clock c;
  return c;
}
qint64 now() { return clock() ? clock()() : QDateTime::currentMSecsSinceEpoch(); }

struct Record {
  int failures = 0;
  qint64 last = 0;
};
Record recordOf(const QString &name) {
  db::Query q(app::dm().mainADOC, QStringLiteral("signin"));
  q.setSQL(
      QStringLiteral(u"select [失败次数],[最后失败时间] from [登录失败] where [操作人员]=:czry"));
  q.setParam(QStringLiteral("czry"), name);
  q.open();
  Record r;
  // A name without a row keeps the defaults, zero failures, for which waitAfter gives no wait.
  if (!q.isEmpty()) {
    q.first();
    r.failures = int(q.field(0).toLongLong());
    r.last = qint64(q.field(1).toDouble());
  }
  q.close();
  return r;
}

} // namespace

void setClock(Clock c) { clock() = std::move(c); }

qint64 waitAfter(int failures) {
  if (failures < 3)
    return 0;
  // 1 s after the third, doubling: 1, 2, 4, 8, 16, then 30 s.
  return std::min<qint64>(1000ll << std::min(failures - 3, 5), 30000);
}

// Example: four failures give a wait of 2000 ms; 500 ms after the last one, 1500 remain. Once the
// wait has passed the difference is negative and the lower bound makes it 0.
qint64 remainingWait(const QString &name) {
  const Record r = recordOf(name);
  const qint64 wait = waitAfter(r.failures);
  if (wait == 0)
    return 0;
  // A clock set back since the failure never makes the wait longer.
  return std::clamp<qint64>(r.last + wait - now(), 0, wait);
}

bool refuseWhileWaiting(QWidget *window, const QString &name) {
  const qint64 ms = remainingWait(name);
  if (ms <= 0)
    return false;
  // Rounded up to whole seconds: 1 ms left shows as 1 and 1001 ms as 2, so the message never asks
  // for a wait of 0 seconds.
  dialogs::error(window, QStringLiteral(u"密码连续输错 %1 次，请在 %2 秒后重试。")
                             .arg(recordOf(name).failures)
                             .arg((ms + 999) / 1000));
  return true;
}

void failed(const QString &name) {
  TschoolmsDMForm &dm = app::dm();
  db::Transaction t(*dm.mainADOC);
  // The old count must be read before the delete below takes its row away; delete and insert then
  // replace that row within one transaction.
  const Record r = recordOf(name);
  dm.change(QStringLiteral(u"delete from [登录失败] where [操作人员]=:czry"),
            {{QStringLiteral("czry"), name}});
  dm.change(QStringLiteral(u"insert into [登录失败] ([操作人员],[失败次数],[最后失败时间]) "
                           u"values (:czry,:n,:t)"),
            {{QStringLiteral("czry"), name},
             {QStringLiteral("n"), qint64(r.failures) + 1},
             {QStringLiteral("t"), double(now())}});
  t.commit();
}

void succeeded(const QString &name) {
  // Without counted failures there is nothing to delete, so an ordinary sign-in writes nothing
  // here.
  if (recordOf(name).failures == 0)
    return;
  app::dm().change(QStringLiteral(u"delete from [登录失败] where [操作人员]=:czry"),
                   {{QStringLiteral("czry"), name}});
}

} // namespace signin

bool acceptSignIn(const std::function<OperatorCheck()> &check, const QString &name, QWidget *window,
                  QComboBox *list, QLineEdit *password, const QString &wrongPassword) {
  if (signin::refuseWhileWaiting(window, name)) {
    password->clear();
    password->setFocus();
    return false;
  }
  switch (check()) {
  // An unknown name is not counted; failed() is called for wrong passwords alone.
  case OperatorCheck::NoSuchOperator:
    dialogs::error(window, QStringLiteral(u"查无此人！"));
    list->setCurrentIndex(-1);
    list->setFocus();
    return false;
  case OperatorCheck::WrongPassword:
    signin::failed(name);
    dialogs::error(window, wrongPassword);
    password->clear();
    password->setFocus();
    return false;
  case OperatorCheck::Ok:
    signin::succeeded(name);
    break;
  }
  return true;
}

} // namespace shell
