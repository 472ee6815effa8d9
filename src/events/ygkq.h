#pragma once
// The staff attendance entry window: adds or changes one row of [员工考勤]. The department number
// and name look each other up.
#include "browse/entrywindow.h"
#include "events/lists.h"

class TygkqForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TygkqForm(QWidget *parent = nullptr) : EntryWindow(events::staffAttendance(), parent) {}
};
