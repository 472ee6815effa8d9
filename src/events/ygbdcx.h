#pragma once
// The staff change query window (full kind) over [员工变动].
#include "browse/querywindow.h"
#include "events/lists.h"

class TygbdcxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TygbdcxForm(QWidget *parent = nullptr) : QueryWindow(events::staffChanges(), parent) {}
};
