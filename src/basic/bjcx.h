#pragma once
// The class query window (simple kind): equality on the ticked criteria.
#include "basic/lists.h"
#include "browse/querywindow.h"

class TbjcxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TbjcxForm(QWidget *parent = nullptr) : QueryWindow(basic::classList(), parent) {}
};
