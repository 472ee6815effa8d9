/*
 * Waits for a window's first paint event with an event filter, then runs a callback or ends the
 * process.
 */
#include "app/firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace app {

namespace {

class AfterFirstPaint : public QObject {
public:
  AfterFirstPaint(QWidget *window, std::function<void()> then)
      : QObject(window), m_then(std::move(then)) {}
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint && m_then) {
      // The filter sees the event before the window paints, so the call waits for the next turn;
      // emptying m_then keeps a second paint from scheduling it again.
      QTimer::singleShot(0, parent(), std::exchange(m_then, {}));
      deleteLater();
    }
    return false;
  }

private:
  std::function<void()> m_then;
};

} // namespace

void afterFirstPaint(QWidget *window, std::function<void()> then) {
  window->installEventFilter(new AfterFirstPaint(window, std::move(then)));
}

void exitNow() {
  // _exit() doesn't flush the stdio buffers.
  std::fflush(nullptr);
  ::_exit(0);
}

void exitAfterFirstPaint(QWidget *window) {
  // The measurement ends when the window is on screen.
  afterFirstPaint(window, [] { exitNow(); });
}

} // namespace app
