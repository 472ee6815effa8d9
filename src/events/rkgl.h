#pragma once
// The teaching assignment entry window: adds or changes one row of [任课].
#include "browse/entrywindow.h"
#include "events/lists.h"

class TrkglForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TrkglForm(QWidget *parent = nullptr) : EntryWindow(events::teaching(), parent) {}
};
