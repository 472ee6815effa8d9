#pragma once
// The department query window (simple kind).
#include "browse/querywindow.h"

class QLineEdit;

class TbmcxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TbmcxForm(QWidget *parent = nullptr);
  QCheckBox *CheckBox1, *CheckBox2;
  QLineEdit *Edit1, *Edit2;
};
