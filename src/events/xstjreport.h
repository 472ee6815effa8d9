#pragma once
// The student medical check report, the ruled list of [学生体检] under the last query, run from the
// browse window's "打印".
#include "browse/reportform.h"
#include "events/lists.h"

class TxstjreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TxstjreportForm(QWidget *parent = nullptr)
      : TreportForm(events::medicalChecks(), parent) {}
};
