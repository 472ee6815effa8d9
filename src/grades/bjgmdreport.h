#pragma once
// The failing list report "不 及 格 名 单": the class, time period and exam
// type under the title, one ruled line per row of [不及格名单].
#include "browse/reportform.h"

class TbjgmdreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TbjgmdreportForm(QWidget *parent = nullptr);
  report::Report layout(QPageLayout::Orientation orientation) const override;
};
