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
  // A new student file refused when grades wait under the empty number; an
  // 18-character identity number that fails its check asks once whether to
  // save it all the same (15-digit numbers and foreign papers are saved as
  // typed).
  bool validate() override;
  bool fieldValue(const browse::Field &field, QVariant &value) override;
  void writeAlso() override;
};
