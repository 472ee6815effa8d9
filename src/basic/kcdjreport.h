#pragma once
// The 课程 list report: a ruled table of the rows of [课程] under the
// title "课 程 登 记 表", run from the browse window's "打印".
#include "browse/reportform.h"

class TkcdjreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TkcdjreportForm(QWidget *parent = nullptr);
  db::Query *boundDataset() const override;
};
