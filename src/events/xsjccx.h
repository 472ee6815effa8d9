#pragma once
// The student reward and punishment query window (full kind) over [学生奖惩].
#include "browse/querywindow.h"
#include "events/lists.h"

class TxsjccxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TxsjccxForm(QWidget *parent = nullptr) : QueryWindow(events::studentRewards(), parent) {}
};
