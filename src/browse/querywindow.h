#pragma once
// The query window of a list table, built from its declaration: one row per
// criterion (its check box, then its value controls by kind), the pair
// "模糊查询" / "严格查询" of the full kind, "确定" and "取消". Typing into a
// criterion ticks its check box; the pair excludes each other; "确定" builds
// the filter of AND-joined conditions (column, operator, value) from the
// ticked criteria and hands it to the dataset as it stands; the dataset's
// filter text is written from them. The simple kind narrows the open list;
// the full kind closes it, filters, reopens and sets the grid up again.
#include "browse/listwindow.h"
#include "platform/db/filter.h"

namespace browse {

class QueryWindow : public ListWindow {
  Q_OBJECT
public:
  explicit QueryWindow(ListTable &list, QWidget *parent = nullptr);

  // What the browse window does before each showing: criteria emptied and
  // unticked, "模糊查询" checked, "严格查询" cleared, "等于" selected.
  virtual void reset();

  // The filter of the ticked criteria, empty when none is ticked. False
  // (after a message, focus on the field) when a date or a number of a
  // ticked criterion is not one.
  bool buildFilter(db::Filter &filter);

  void BitBtn1Click() override;
};

} // namespace browse
