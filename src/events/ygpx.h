#pragma once
// The staff training entry window: adds or changes one row of [员工培训].
#include "browse/entrywindow.h"
#include "events/lists.h"

class TygpxForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TygpxForm(QWidget *parent = nullptr) : EntryWindow(events::staffTraining(), parent) {}
};
