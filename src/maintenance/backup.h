#pragma once
// The backup window: copies the live database file into a chosen folder under
// the name "school.vqb", replacing an earlier backup there.
#include "maintenance/formparts.h"

class TbackupForm : public maint::PathForm {
  Q_OBJECT
public:
  explicit TbackupForm(QWidget *parent = nullptr);

  void BitBtn1Click() override; // "备份"
  void BitBtn2Click() override; // "选择路径"
};
