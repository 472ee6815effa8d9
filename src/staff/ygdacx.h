#pragma once
// The staff query window (full kind): thirty criteria over [员工档案].
#include "browse/querywindow.h"
#include "staff/lists.h"

class TygdacxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TygdacxForm(QWidget *parent = nullptr) : QueryWindow(staff::staffList(), parent) {}
};
