#pragma once
// The compaction window: rewrites the database compactly into
// "data/school1.vqd" and puts the result in place of "data/school.vqd".
#include "maintenance/formparts.h"

class TsjysForm : public maint::MemoForm {
  Q_OBJECT
public:
  explicit TsjysForm(QWidget *parent = nullptr);

  void BitBtn1Click() override; // "开始压缩"
};
