#pragma once
// The course query window (simple kind).
#include "basic/lists.h"
#include "browse/querywindow.h"

class TkccxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TkccxForm(QWidget *parent = nullptr) : QueryWindow(basic::courseList(), parent) {}
};
