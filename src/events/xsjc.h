#pragma once
// The student reward and punishment entry window: adds or changes one row of [学生奖惩].
#include "browse/entrywindow.h"
#include "events/lists.h"

class TxsjcForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TxsjcForm(QWidget *parent = nullptr) : EntryWindow(events::studentRewards(), parent) {}
};
