#pragma once
// The staff attendance query window (full kind) over [员工考勤].
#include "browse/querywindow.h"
#include "events/lists.h"

class TygkqcxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TygkqcxForm(QWidget *parent = nullptr)
      : QueryWindow(events::staffAttendance(), parent) {}
};
