#pragma once
// The teaching assignment report, the ruled list of [任课] under the last query, run from the
// browse window's "打印".
#include "browse/reportform.h"
#include "events/lists.h"

class TrkglreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TrkglreportForm(QWidget *parent = nullptr) : TreportForm(events::teaching(), parent) {}
};
