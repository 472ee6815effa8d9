#pragma once
// The keys of a list window, as an office operator expects them: Insert or
// Ctrl+N adds, Enter or F2 modifies the current row, Delete deletes it (with
// the usual question), Ctrl+F queries, Ctrl+P prints, Ctrl+E exports, F5 reads
// the list again (under its filter and order). A key presses its button only
// while the button is enabled. Every showing of the window starts in the
// grid. The browse window's grid also takes several selected rows, orders the
// rows by a clicked heading and copies the selected rows with Ctrl+C.
#include <functional>

class QAbstractButton;
class QWidget;

namespace widgets {
class DataGrid;
}

namespace browse {

// The buttons the keys press; a missing one has no key.
struct ListKeyButtons {
  QAbstractButton *add = nullptr;
  QAbstractButton *modify = nullptr;
  QAbstractButton *remove = nullptr;
  QAbstractButton *query = nullptr;
  QAbstractButton *print = nullptr;
  QAbstractButton *exportTo = nullptr;
  // Enter in the grid modifies (a window where Enter moves to the next
  // control keeps F2 alone).
  bool enterModifies = true;
  // F5; none: no key.
  std::function<void()> reload;
};

void installListKeys(QWidget *window, widgets::DataGrid *grid, const ListKeyButtons &buttons);

} // namespace browse
