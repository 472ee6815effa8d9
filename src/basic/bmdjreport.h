#pragma once
// The 部门 list report: a ruled table of the rows of [部门] under the
// title "部 门 登 记 表", run from the browse window's "打印".
#include "browse/reportform.h"

class TbmdjreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TbmdjreportForm(QWidget *parent = nullptr);
  db::Query *boundDataset() const override;
};
