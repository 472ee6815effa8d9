#pragma once
// The dormitory entry window: adds or changes one row of [宿舍].
#include "basic/lists.h"
#include "browse/entrywindow.h"

class TssdjsingleForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TssdjsingleForm(QWidget *parent = nullptr)
      : EntryWindow(basic::dormitoryList(), parent) {}
};
