#pragma once
// The staff training query window (full kind) over [员工培训].
#include "browse/querywindow.h"
#include "events/lists.h"

class TygpxcxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TygpxcxForm(QWidget *parent = nullptr) : QueryWindow(events::staffTraining(), parent) {}
};
