#pragma once
// The student change query window (full kind) over [学生变动].
#include "browse/querywindow.h"
#include "events/lists.h"

class TxsbdcxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TxsbdcxForm(QWidget *parent = nullptr) : QueryWindow(events::studentChanges(), parent) {}
};
