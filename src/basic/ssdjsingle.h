#pragma once
// The dormitory entry window: adds or changes one row of [宿舍].
#include "browse/entrywindow.h"

class QLineEdit;

class TssdjsingleForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TssdjsingleForm(QWidget *parent = nullptr);
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
};
