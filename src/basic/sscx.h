#pragma once
// The dormitory query window (simple kind).
#include "browse/querywindow.h"

class QLineEdit;

class TsscxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TsscxForm(QWidget *parent = nullptr);
  QCheckBox *CheckBox1, *CheckBox2;
  QLineEdit *Edit1, *Edit2;
};
