/*
 * An event filter that compares each key press with its entries in the order they were added: the
 * first match runs its action and consumes the event, and other events pass through.
 */
#include "platform/widgets/keymap.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace widgets {

KeyMap::KeyMap(QWidget *window) : QObject(window) { window->installEventFilter(this); }

void KeyMap::watch(QWidget *control) { control->installEventFilter(this); }

void KeyMap::add(QKeyCombination key, std::function<void()> action) {
  m_keys.emplace_back(key, std::move(action));
}

void KeyMap::press(QKeyCombination key, QAbstractButton *button) {
  // The QPointer is null once the button is destroyed; the key is still consumed then, as for a
  // disabled button.
  add(key, [b = QPointer<QAbstractButton>(button)] {
    if (b && b->isEnabled())
      b->click();
  });
}

bool KeyMap::eventFilter(QObject *, QEvent *event) {
  if (event->type() != QEvent::KeyPress)
    return false;
  const auto *key = static_cast<QKeyEvent *>(event);
  const QKeyCombination pressed(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()));
  for (const auto &[k, action] : m_keys)
    if (k == pressed) {
      action();
      return true;
    }
  return false;
}

} // namespace widgets
