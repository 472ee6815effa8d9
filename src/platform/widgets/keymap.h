#pragma once
// The keys of a window: each key (with its modifiers; the keypad counts as
// the main keyboard) runs an action when it is pressed anywhere in the window.
// Keys reach the window when its controls leave them; a watched control is
// asked first, for the keys it would otherwise keep for itself (a grid keeps
// Delete and Enter, a scrolling view PageUp and PageDown).
#include <QKeyCombination>
#include <QObject>
#include <functional>
#include <vector>

class QAbstractButton;
class QWidget;

namespace widgets {

class KeyMap : public QObject {
public:
  explicit KeyMap(QWidget *window);

  void watch(QWidget *control);
  void add(QKeyCombination key, std::function<void()> action);
  // The key presses the button, only while the button is enabled.
  void press(QKeyCombination key, QAbstractButton *button);

  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  std::vector<std::pair<QKeyCombination, std::function<void()>>> m_keys;
};

} // namespace widgets
