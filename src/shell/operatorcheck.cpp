#include "shell/operatorcheck.h"

#include "app/context.h"
#include "app/password.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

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

SignInThrottle::SignInThrottle(QPushButton *checkButton)
    : QObject(checkButton), m_button(checkButton), m_timer(new QTimer(this)) {
  m_timer->setSingleShot(true);
  m_waiter = [this](int ms, std::function<void()> done) {
    m_timer->disconnect();
    connect(m_timer, &QTimer::timeout, this, std::move(done));
    m_timer->start(ms);
  };
}

void SignInThrottle::failed() {
  ++m_failures;
  if (m_failures < 3)
    return;
  // 1 s after the third, doubling: 1, 2, 4, 8, 16, then 30 s.
  const int doublings = std::min(m_failures - 3, 5);
  m_lastWait = std::min(1000 << doublings, 30000);
  m_waiting = true;
  m_button->setEnabled(false);
  m_waiter(m_lastWait, [this] {
    m_waiting = false;
    m_button->setEnabled(true);
  });
}

void SignInThrottle::succeeded() {
  m_failures = 0;
  m_lastWait = 0;
}

bool acceptSignIn(OperatorCheck result, QWidget *window, QComboBox *list, QLineEdit *password,
                  const QString &wrongPassword, SignInThrottle &throttle) {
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
    throttle.failed();
    return false;
  case OperatorCheck::Ok:
    throttle.succeeded();
    break;
  }
  return true;
}

} // namespace shell
