#pragma once
// The student change report, the ruled list of [学生变动] under the last query, run
// from the browse window's "打印".
#include "browse/reportform.h"
#include "events/lists.h"

class TxsbdreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TxsbdreportForm(QWidget *parent = nullptr)
      : TreportForm(events::studentChanges(), parent) {}
};
