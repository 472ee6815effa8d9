#pragma once
// The department entry window: adds or changes one row of [部门].
#include "browse/entrywindow.h"

class QLineEdit;

class TbmdjsingleForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TbmdjsingleForm(QWidget *parent = nullptr);
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
};
