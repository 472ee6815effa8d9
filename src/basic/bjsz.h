#pragma once
// The class setting window: the class categories [班级类别] and class groups
// [班级系组], edited in their grids.
#include "browse/settingwindow.h"

class TbjszForm : public browse::SettingWindow {
  Q_OBJECT
public:
  explicit TbjszForm(QWidget *parent = nullptr);
};
