#pragma once
// The press of a cell by key: on a view whose cells act when pressed (a
// roster of students, a list to pick from, a column of ticks), Enter or Space
// on the current cell does what a mouse press on that cell does, so that the
// keyboard alone reaches every cell's action. Keys with Ctrl, Alt or Shift,
// held keys repeating, and keys typed into a cell editor go on as before.
#include <QModelIndex>

#include <functional>

class QAbstractItemView;

namespace widgets {

enum class PressKeys {
  EnterAndSpace,
  Space, // where Enter already moves on (a grid typed into like a sheet)
};

// Installs the keys on the view; `press` is called with the current cell and
// returns whether it acted (a key it did not act on goes on to the view).
void pressCellsByKeys(QAbstractItemView *view, std::function<bool(const QModelIndex &)> press,
                      PressKeys keys = PressKeys::EnterAndSpace);

} // namespace widgets
