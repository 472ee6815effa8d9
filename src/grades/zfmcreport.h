#pragma once
// The total ranking report "学生总分名次表": one ruled line per row of
// [总分成绩名次表], the page number under every page.
#include "browse/reportform.h"

class TzfmcreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TzfmcreportForm(QWidget *parent = nullptr);
};
