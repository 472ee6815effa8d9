#pragma once
// The student medical check query window (full kind) over [学生体检].
#include "browse/querywindow.h"
#include "events/lists.h"

class TxstjcxForm : public browse::QueryWindow {
  Q_OBJECT
public:
  explicit TxstjcxForm(QWidget *parent = nullptr) : QueryWindow(events::medicalChecks(), parent) {}
};
