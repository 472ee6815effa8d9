#pragma once
// The expense report, the ruled list of [支出费用] under the last query with the
// totals of every amount, run from the browse window's "打印".
#include "browse/reportform.h"
#include "events/lists.h"

class TzcfyreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TzcfyreportForm(QWidget *parent = nullptr) : TreportForm(events::expenses(), parent) {}
};
