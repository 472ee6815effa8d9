#pragma once
// The department entry window: adds or changes one row of [部门].
#include "basic/lists.h"
#include "browse/entrywindow.h"

class TbmdjsingleForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TbmdjsingleForm(QWidget *parent = nullptr)
      : EntryWindow(basic::departmentList(), parent) {}
};
