#pragma once
// The staff reward and punishment entry window: adds or changes one row of [员工奖惩].
#include "browse/entrywindow.h"
#include "events/lists.h"

class TygjcForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TygjcForm(QWidget *parent = nullptr) : EntryWindow(events::staffRewards(), parent) {}
};
