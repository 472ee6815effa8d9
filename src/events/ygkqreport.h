#pragma once
// The staff attendance report, the ruled list of [员工考勤] under the last query, run
// from the browse window's "打印".
#include "browse/reportform.h"
#include "events/lists.h"

class TygkqreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TygkqreportForm(QWidget *parent = nullptr)
      : TreportForm(events::staffAttendance(), parent) {}
};
