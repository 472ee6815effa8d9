#pragma once
// The class entry window: adds or changes one row of [班级]; "设置" opens the
// class category and group lists.
#include "browse/entrywindow.h"

class TbjdjsingleForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TbjdjsingleForm(QWidget *parent = nullptr);

  void BitBtn3Click(); // 设置

  QPushButton *BitBtn3;
};
