#pragma once
// The student query window "学生档案查询" (full kind): eighteen criteria over
// [学生档案] narrowing the archive window's list.
#include "browse/querywindow.h"
#include "students/lists.h"

class TxsdacxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TxsdacxForm(QWidget *parent = nullptr) : QueryWindow(students::studentList(), parent) {}
};
