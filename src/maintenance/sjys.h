#pragma once
// The compaction window: rewrites the database compactly into
// "data/school1.vqd" and puts the result in place of "data/school.vqd".
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TsjysForm : public QDialog {
  Q_OBJECT
public:
  explicit TsjysForm(QWidget *parent = nullptr);

  QPushButton *BitBtn1;
  QPlainTextEdit *Memo1;

  void BitBtn1Click(); // "开始压缩"
};
