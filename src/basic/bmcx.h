#pragma once
// The department query window (simple kind).
#include "basic/lists.h"
#include "browse/querywindow.h"

class TbmcxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TbmcxForm(QWidget *parent = nullptr) : QueryWindow(basic::departmentList(), parent) {}
};
