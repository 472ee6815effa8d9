#pragma once
// The staff change report, the ruled list of [员工变动] under the last query, run
// from the browse window's "打印".
#include "browse/reportform.h"
#include "events/lists.h"

class TygbdreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TygbdreportForm(QWidget *parent = nullptr)
      : TreportForm(events::staffChanges(), parent) {}
};
