#pragma once
// The student attendance report, the ruled list of [学生考勤] under the last query, run
// from the browse window's "打印".
#include "browse/reportform.h"
#include "events/lists.h"

class TxskqreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TxskqreportForm(QWidget *parent = nullptr)
      : TreportForm(events::studentAttendance(), parent) {}
};
