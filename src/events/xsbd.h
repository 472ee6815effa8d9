#pragma once
// The student change entry window: adds or changes one row of [学生变动].
#include "browse/entrywindow.h"
#include "events/lists.h"

class TxsbdForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TxsbdForm(QWidget *parent = nullptr) : EntryWindow(events::studentChanges(), parent) {}
};
