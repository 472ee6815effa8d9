#pragma once
// The password check shared by login, shift change and password change: the
// operator's row is looked up by name and the typed text, untrimmed and
// case-sensitive, is verified against the stored hash.
#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace db {
class Query;
}

namespace shell {

enum class OperatorCheck { NoSuchOperator, WrongPassword, Ok };

// q holds "select * from [操作人员] where [操作人员]=:czry"; it is opened with
// the name, read (first row) and closed.
OperatorCheck checkOperator(db::Query *q, const QString &name, const QString &typed);

// The same lookup with the statement the shift change and the password change
// give the scratch query ADOQ_change, read on a cursor of its own.
OperatorCheck checkOperatorThroughChange(const QString &name, const QString &typed);

// Slows down guessing: the wrong passwords of each operator are counted in
// the database ([登录失败]: how many in a row, and when the last one was), so
// the count holds across windows, seats and restarts of the program. After
// the third wrong password in a row the next check must wait one second,
// each further wrong one doubles the wait, up to thirty seconds; a check
// tried meanwhile is refused with the seconds still to wait, without the
// password being looked at. A right password clears the count.
namespace signin {

// The milliseconds the operator must still wait (0: none).
qint64 remainingWait(const QString &name);
// Refuses the check while the operator must wait: shows "…请在 N 秒后重试。"
// in `window` and returns true.
bool refuseWhileWaiting(QWidget *window, const QString &name);
void failed(const QString &name);
void succeeded(const QString &name);
// The wait that follows `failures` wrong passwords in a row, in milliseconds.
qint64 waitAfter(int failures);

// The clock the waits are measured by (milliseconds since the epoch); tests
// put a stand-in here so that they need not sleep. Empty: the system clock.
using Clock = std::function<qint64()>;
void setClock(Clock clock);

} // namespace signin

// The check of the login and shift-change windows: refused while the
// operator must wait; "查无此人！" clears the list's selection and focuses it;
// a wrong password shows wrongPassword, clears the password and focuses it
// (and is counted). True when the check passed.
bool acceptSignIn(const std::function<OperatorCheck()> &check, const QString &name, QWidget *window,
                  QComboBox *list, QLineEdit *password, const QString &wrongPassword);

} // namespace shell
