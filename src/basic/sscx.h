#pragma once
// The dormitory query window (simple kind).
#include "basic/lists.h"
#include "browse/querywindow.h"

class TsscxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TsscxForm(QWidget *parent = nullptr) : QueryWindow(basic::dormitoryList(), parent) {}
};
