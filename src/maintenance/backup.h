#pragma once
// The backup window: copies the live database file into a chosen folder under
// the name "school.vqb", replacing an earlier backup there.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TbackupForm : public QDialog {
  Q_OBJECT
public:
  explicit TbackupForm(QWidget *parent = nullptr);

  QLineEdit *Edit1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;

  void BitBtn1Click(); // "备份"
  void BitBtn2Click(); // "选择路径"
};
