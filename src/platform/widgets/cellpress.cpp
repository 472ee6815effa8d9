/*
 * Turns a key press on a view's current cell into a call of the given function, through an event
 * filter that is the view's child and so is deleted with it.
 */
#include "platform/widgets/cellpress.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace widgets {

namespace {

class CellPress : public QObject {
public:
  CellPress(QAbstractItemView *view, std::function<bool(const QModelIndex &)> press, PressKeys keys)
      : QObject(view), m_view(view), m_press(std::move(press)), m_keys(keys) {}

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != m_view || event->type() != QEvent::KeyPress)
      return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // The keypad's Enter carries KeypadModifier, so that flag is masked out before a modifier
    // rules the key out.
    if (key->isAutoRepeat() || (key->modifiers() & ~Qt::KeypadModifier))
      return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool space = key->key() == Qt::Key_Space;
    if (!(space || (enter && m_keys == PressKeys::EnterAndSpace)))
      return false;
    // The view has the keys only while no cell editor is open in it.
    const QModelIndex at = m_view->currentIndex();
    // True stops the key here; without a valid current cell the function is not called and the
    // view gets the key.
    return at.isValid() && m_press(at);
  }

private:
  QAbstractItemView *m_view;
  std::function<bool(const QModelIndex &)> m_press;
  PressKeys m_keys;
};

} // namespace

void pressCellsByKeys(QAbstractItemView *view, std::function<bool(const QModelIndex &)> press,
                      PressKeys keys) {
  view->installEventFilter(new CellPress(view, std::move(press), keys));
}

} // namespace widgets
