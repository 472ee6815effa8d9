#pragma once
// The other settings: attendance types, exam types and time periods, edited
// in their grids.
#include "browse/settingwindow.h"

class TqtdjForm : public browse::SettingWindow {
  Q_OBJECT
public:
  explicit TqtdjForm(QWidget *parent = nullptr);
};
