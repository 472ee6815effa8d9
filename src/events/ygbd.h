#pragma once
// The staff change entry window: adds or changes one row of [员工变动].
#include "browse/entrywindow.h"
#include "events/lists.h"

class TygbdForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TygbdForm(QWidget *parent = nullptr) : EntryWindow(events::staffChanges(), parent) {}
};
