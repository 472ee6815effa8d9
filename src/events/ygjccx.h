#pragma once
// The staff reward and punishment query window (full kind) over [员工奖惩].
#include "browse/querywindow.h"
#include "events/lists.h"

class TygjccxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TygjccxForm(QWidget *parent = nullptr) : QueryWindow(events::staffRewards(), parent) {}
};
