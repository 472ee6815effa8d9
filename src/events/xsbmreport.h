#pragma once
// The student registration report, the ruled list of [学生报名] under the last query with the
// fee totals, run from the browse window's "打印".
#include "browse/reportform.h"
#include "events/lists.h"

class TxsbmreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TxsbmreportForm(QWidget *parent = nullptr)
      : TreportForm(events::registrations(), parent) {}
};
