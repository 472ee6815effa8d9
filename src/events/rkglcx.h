#pragma once
// The teaching assignment query window (simple kind) over [任课].
#include "browse/querywindow.h"
#include "events/lists.h"

class TrkglcxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TrkglcxForm(QWidget *parent = nullptr) : QueryWindow(events::teaching(), parent) {}
};
