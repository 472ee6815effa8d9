#include "app/firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace app {

namespace {

class ExitWhenPainted : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint && !m_done) {
      m_done = true;
      // The measurement ends when the window is on screen: the process ends
      // at once, without the tear-down of an ordinary exit.
      QTimer::singleShot(0, qApp, [] {
        std::fflush(nullptr);
        ::_exit(0);
      });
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
