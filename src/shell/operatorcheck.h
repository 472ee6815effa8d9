#pragma once
// The password check shared by login, shift change and password change: the
// operator's row is looked up by name and the typed text, untrimmed and
// case-sensitive, is verified against the stored hash.
#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QPushButton;
class QTimer;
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

// The same lookup through the scratch statement ADOQ_change.
OperatorCheck checkOperatorThroughChange(const QString &name, const QString &typed);

// Slows down guessing: after three wrong passwords in a row the next check
// waits one second, each further wrong one doubles the wait, up to thirty
// seconds. Meanwhile the window's check button is disabled and the window
// stays responsive; a right password resets the count.
class SignInThrottle : public QObject {
  Q_OBJECT
public:
  explicit SignInThrottle(QPushButton *checkButton);

  void failed();
  void succeeded();
  bool waiting() const { return m_waiting; }
  // The wait after the last failure in milliseconds (0: none).
  int lastWait() const { return m_lastWait; }

  // How a wait is run: by default a single-shot timer that calls `done`;
  // tests put a stand-in here so that they need not sleep.
  using Waiter = std::function<void(int ms, std::function<void()> done)>;
  void setWaiter(Waiter waiter) { m_waiter = std::move(waiter); }

private:
  QPushButton *m_button;
  QTimer *m_timer;
  Waiter m_waiter;
  int m_failures = 0;
  int m_lastWait = 0;
  bool m_waiting = false;
};

// The answer of the login and shift-change windows to a failed check:
// "查无此人！" clears the list's selection and focuses it; a wrong password
// shows wrongPassword, clears the password and focuses it. True when the
// check passed. The throttle counts the wrong passwords.
bool acceptSignIn(OperatorCheck result, QWidget *window, QComboBox *list, QLineEdit *password,
                  const QString &wrongPassword, SignInThrottle &throttle);

} // namespace shell
