#pragma once
// The department report "部 门 登 记 表", run from the browse window's "打印".
#include "basic/lists.h"
#include "browse/reportform.h"

class TbmdjreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TbmdjreportForm(QWidget *parent = nullptr)
      : TreportForm(basic::departmentList(), parent) {}
};
