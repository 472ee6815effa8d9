/*
 * Declares a dialog whose widgets are public pointers, created in the constructor and owned
 * through Qt's parent chain.
 */
#pragma once
// The about box "版权信息".
#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TbqxxForm : public QDialog {
  Q_OBJECT
public:
  explicit TbqxxForm(QWidget *parent = nullptr);

  QLabel *Image1;
  QLabel *Label1;
  QLabel *Label2;
  QGroupBox *GroupBox1;
  QLabel *Label3;
  QPlainTextEdit *Memo1;
  QPushButton *BitBtn1;
};
