#pragma once
// The class query window (simple kind): equality on the ticked criteria.
#include "browse/querywindow.h"

class QLineEdit;
namespace widgets {
class ComboBox;
}

class TbjcxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TbjcxForm(QWidget *parent = nullptr);
  QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
  widgets::ComboBox *ComboBox1, *ComboBox2;
};
