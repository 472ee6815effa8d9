#pragma once
// The cleanup window: empties the tables of people, events and grades in one
// transaction, keeping the basic information, operators and settings.
#include "maintenance/formparts.h"

#include <QStringList>

class TsjqlForm : public maint::MemoForm {
  Q_OBJECT
public:
  explicit TsjqlForm(QWidget *parent = nullptr);

  // The tables emptied, in the order they are emptied.
  static const QStringList &clearedTables();

  void BitBtn1Click() override; // "开始清理"
};
