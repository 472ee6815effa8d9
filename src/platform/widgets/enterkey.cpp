#include "platform/widgets/enterkey.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace widgets {

namespace {

class EnterToNext : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::KeyPress)
      return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
      return false;
    if (key->modifiers() & ~Qt::KeypadModifier)
      return false;
    if (qobject_cast<QTextEdit *>(watched) || qobject_cast<QPlainTextEdit *>(watched))
      return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
      return false;
    // The next control in the focus chain that takes the focus by Tab.
    QWidget *window = w->window();
    for (QWidget *next = w->nextInFocusChain(); next && next != w;
         next = next->nextInFocusChain()) {
      if (next->window() == window && next->isVisibleTo(window) && next->isEnabled() &&
          (next->focusPolicy() & Qt::TabFocus) && !next->focusProxy()) {
        next->setFocus(Qt::TabFocusReason);
        break;
      }
    }
    return true;
  }
};

} // namespace

void installEnterToNext(QWidget *window) {
  auto *filter = new EnterToNext(window);
  // Only the window's own controls: a drop-down list's popup keeps its Enter.
  for (QWidget *child : window->findChildren<QWidget *>())
    if (child->window() == window)
      child->installEventFilter(filter);
}

} // namespace widgets
