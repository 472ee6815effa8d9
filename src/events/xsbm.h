#pragma once
// The student registration entry window: adds or changes one row of
// [学生报名]. With "增加学生档案" ticked an add also opens the student's file in
// [学生档案] (no student number, no status; the archive window completes it),
// in the same transaction as the registration: both rows or neither.
#include "browse/entrywindow.h"
#include "events/lists.h"

class QCheckBox;

class TxsbmForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TxsbmForm(QWidget *parent = nullptr);

  QCheckBox *CheckBox1; // "增加学生档案", ticked at creation; the choice lasts the run

protected:
  bool validate() override;
  void writeAlso() override;
};
