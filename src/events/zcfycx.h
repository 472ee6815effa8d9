#pragma once
// The expense query window (full kind) over [支出费用].
#include "browse/querywindow.h"
#include "events/lists.h"

class TzcfycxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TzcfycxForm(QWidget *parent = nullptr) : QueryWindow(events::expenses(), parent) {}
};
