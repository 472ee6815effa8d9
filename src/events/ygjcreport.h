#pragma once
// The staff reward and punishment report, the ruled list of [员工奖惩] under the last query, run
// from the browse window's "打印".
#include "browse/reportform.h"
#include "events/lists.h"

class TygjcreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TygjcreportForm(QWidget *parent = nullptr)
      : TreportForm(events::staffRewards(), parent) {}
};
