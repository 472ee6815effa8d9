#pragma once
// The restore window: puts a backup file in place of the live database file
// and reopens the connection. The file is checked to be a database of this
// system first; the live file is kept beside it as "school.vqd.before-restore".
#include <QDialog>

class QLineEdit;
class QPushButton;

class TrestoreForm : public QDialog {
  Q_OBJECT
public:
  explicit TrestoreForm(QWidget *parent = nullptr);

  QLineEdit *Edit1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;

  void BitBtn1Click(); // "恢复"
  void BitBtn2Click(); // "选择文件"
};
