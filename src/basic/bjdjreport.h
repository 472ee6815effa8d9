#pragma once
// The 班级 list report: a ruled table of the rows of [班级] under the
// title "班 级 登 记 表", run from the browse window's "打印".
#include "browse/reportform.h"

class TbjdjreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TbjdjreportForm(QWidget *parent = nullptr);
  db::Query *boundDataset() const override;
};
