#pragma once
// The student report "学生档案": one page a student, the rows the archive
// grid shows under its filter.
#include "browse/reportform.h"
#include "students/lists.h"

class TxsdareportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TxsdareportForm(QWidget *parent = nullptr)
      : TreportForm(students::studentList(), parent) {}
};
