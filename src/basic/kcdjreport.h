#pragma once
// The course report "课 程 登 记 表", run from the browse window's "打印".
#include "basic/lists.h"
#include "browse/reportform.h"

class TkcdjreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TkcdjreportForm(QWidget *parent = nullptr) : TreportForm(basic::courseList(), parent) {}
};
