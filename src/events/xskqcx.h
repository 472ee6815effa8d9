#pragma once
// The student attendance query window (full kind) over [学生考勤].
#include "browse/querywindow.h"
#include "events/lists.h"

class TxskqcxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TxskqcxForm(QWidget *parent = nullptr)
      : QueryWindow(events::studentAttendance(), parent) {}
};
