#pragma once
// The staff entry window: adds or changes one row of [员工档案]. The
// department number and name look each other up; the teaching block has a
// heading of its own.
#include "browse/entrywindow.h"

class QLabel;

class TygdaForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TygdaForm(QWidget *parent = nullptr);

  QLabel *Label1; // "员工档案基本信息"
  QLabel *Label2; // "教师档案信息"
};
