#pragma once
// The student reward and punishment report, the ruled list of [学生奖惩] under the last query, run
// from the browse window's "打印".
#include "browse/reportform.h"
#include "events/lists.h"

class TxsjcreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TxsjcreportForm(QWidget *parent = nullptr)
      : TreportForm(events::studentRewards(), parent) {}
};
