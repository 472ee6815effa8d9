#pragma once
// The restore window: puts a backup file in place of the live database file
// and reopens the connection. The file is checked to be a database of this
// system first; the live file is kept beside it as "school.vqd.before-restore".
#include "maintenance/formparts.h"

class TrestoreForm : public maint::PathForm {
  Q_OBJECT
public:
  explicit TrestoreForm(QWidget *parent = nullptr);

  void BitBtn1Click() override; // "恢复"
  void BitBtn2Click() override; // "选择文件"
};
