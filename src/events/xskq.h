#pragma once
// The student attendance entry window: adds or changes one row of [学生考勤].
#include "browse/entrywindow.h"
#include "events/lists.h"

class TxskqForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TxskqForm(QWidget *parent = nullptr)
      : EntryWindow(events::studentAttendance(), parent) {}
};
