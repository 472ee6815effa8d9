#pragma once
// The staff training report, the ruled list of [员工培训] under the last query, run from the browse
// window's "打印".
#include "browse/reportform.h"
#include "events/lists.h"

class TygpxreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TygpxreportForm(QWidget *parent = nullptr)
      : TreportForm(events::staffTraining(), parent) {}
};
