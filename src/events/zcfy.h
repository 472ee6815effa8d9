#pragma once
// The expense entry window: adds or changes one row of [支出费用].
// One expense per opening: no message, the window closes after every save.
#include "browse/entrywindow.h"
#include "events/lists.h"

class TzcfyForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TzcfyForm(QWidget *parent = nullptr) : EntryWindow(events::expenses(), parent) {}
};
