#pragma once
// The student registration query window (full kind) over [学生报名].
#include "browse/querywindow.h"
#include "events/lists.h"

class TxsbmcxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TxsbmcxForm(QWidget *parent = nullptr) : QueryWindow(events::registrations(), parent) {}
};
