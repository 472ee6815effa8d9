#pragma once
// The dormitory report "宿 舍 登 记 表", run from the browse window's "打印".
#include "basic/lists.h"
#include "browse/reportform.h"

class TssdjreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TssdjreportForm(QWidget *parent = nullptr)
      : TreportForm(basic::dormitoryList(), parent) {}
};
