#pragma once
// The class entry window: adds or changes one row of [班级]; "设置" opens the
// class category and group lists.
#include "browse/entrywindow.h"

class QLineEdit;
namespace widgets {
class ComboBox;
}

class TbjdjsingleForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TbjdjsingleForm(QWidget *parent = nullptr);

  void BitBtn3Click(); // 设置

  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  widgets::ComboBox *ComboBox1, *ComboBox2;
  QPushButton *BitBtn3;
};
