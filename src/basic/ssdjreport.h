#pragma once
// The 宿舍 list report: a ruled table of the rows of [宿舍] under the
// title "宿 舍 登 记 表", run from the browse window's "打印".
#include "browse/reportform.h"

class TssdjreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TssdjreportForm(QWidget *parent = nullptr);
  db::Query *boundDataset() const override;
};
