#pragma once
// The student medical check entry window: adds or changes one row of [学生体检].
#include "browse/entrywindow.h"
#include "events/lists.h"

class TxstjForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TxstjForm(QWidget *parent = nullptr) : EntryWindow(events::medicalChecks(), parent) {}
};
