#pragma once
// The course query window (simple kind).
#include "browse/querywindow.h"

class QLineEdit;
namespace widgets {
class ComboBox;
}

class TkccxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TkccxForm(QWidget *parent = nullptr);
  QCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
  QLineEdit *Edit1, *Edit2;
  widgets::ComboBox *ComboBox1;
};
