#pragma once
// The cleanup window: empties the tables of people, events and grades in one
// transaction, keeping the basic information, operators and settings.
#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class TsjqlForm : public QDialog {
  Q_OBJECT
public:
  explicit TsjqlForm(QWidget *parent = nullptr);

  QPushButton *BitBtn1;
  QPlainTextEdit *Memo1;

  // The tables emptied, in the order they are emptied.
  static const QStringList &clearedTables();

  void BitBtn1Click(); // "开始清理"
};
