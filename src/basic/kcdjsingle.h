#pragma once
// The course entry window: adds or changes one row of [课程].
#include "basic/lists.h"
#include "browse/entrywindow.h"

class TkcdjsingleForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TkcdjsingleForm(QWidget *parent = nullptr) : EntryWindow(basic::courseList(), parent) {}
};
