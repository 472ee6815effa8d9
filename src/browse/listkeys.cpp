#include "browse/listkeys.h"

#include "platform/db/query.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keymap.h"

#include <QEvent>
#include <QPointer>
#include <QToolButton>

namespace browse {

namespace {

// The window is reused: whatever had the focus when it last closed (a tool
// button, where the arrows walk the buttons and Enter presses one), the next
// showing starts in the grid.
class GridFirst : public QObject {
public:
  GridFirst(QWidget *window, widgets::DataGrid *grid) : QObject(window), m_grid(grid) {
    window->installEventFilter(this);
  }
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Show && watched == parent() && m_grid)
      m_grid->setFocus();
    return false;
  }

private:
  QPointer<widgets::DataGrid> m_grid;
};

} // namespace

void installListKeys(QWidget *window, widgets::DataGrid *grid, const ListKeyButtons &b) {
  auto *keys = new widgets::KeyMap(window);
  // Keys pressed in the grid are seen before the grid handles them.
  keys->watch(grid);
  const auto press = [keys](QKeyCombination key, QAbstractButton *button) {
    if (button)
      keys->press(key, button);
  };
  press(Qt::Key_Insert, b.add);
  press(Qt::CTRL | Qt::Key_N, b.add);
  if (b.enterModifies) {
    press(Qt::Key_Return, b.modify);
    press(Qt::Key_Enter, b.modify);
  }
  press(Qt::Key_F2, b.modify);
  press(Qt::Key_Delete, b.remove);
  press(Qt::CTRL | Qt::Key_F, b.query);
  press(Qt::CTRL | Qt::Key_P, b.print);
  press(Qt::CTRL | Qt::Key_E, b.exportTo);
  if (b.reload)
    keys->add(Qt::Key_F5, b.reload);
  new GridFirst(window, grid);
}

} // namespace browse
