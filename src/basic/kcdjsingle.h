#pragma once
// The course entry window: adds or changes one row of [课程].
#include "browse/entrywindow.h"

class QLineEdit;
namespace widgets {
class ComboBox;
}

class TkcdjsingleForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TkcdjsingleForm(QWidget *parent = nullptr);
  QLineEdit *Edit1, *Edit2, *Edit3;
  widgets::ComboBox *ComboBox1;
};
