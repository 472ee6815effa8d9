#pragma once
// The staff report "员工档案": one record sheet per member of staff, run from
// the browse window's "打印".
#include "browse/reportform.h"
#include "staff/lists.h"

class TygdareportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TygdareportForm(QWidget *parent = nullptr) : TreportForm(staff::staffList(), parent) {}
};
