#include "app/firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace app {

namespace {

class ExitWhenPainted : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint && !m_done) {
      m_done = true;
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
    return false;
  }

private:
  bool m_done = false;
};

} // namespace

void exitAfterFirstPaint(QWidget *window) {
  window->installEventFilter(new ExitWhenPainted(window));
}

} // namespace app
