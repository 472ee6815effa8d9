#pragma once
// The class report "班 级 登 记 表", run from the browse window's "打印".
#include "basic/lists.h"
#include "browse/reportform.h"

class TbjdjreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TbjdjreportForm(QWidget *parent = nullptr) : TreportForm(basic::classList(), parent) {}
};
