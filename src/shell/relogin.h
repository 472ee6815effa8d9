#pragma once
// The shift-change window: another operator takes over without a restart.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TreloginForm : public QDialog {
  Q_OBJECT
public:
  explicit TreloginForm(QWidget *parent = nullptr);

  // Fills the list with the operators, selects the first, clears Edit1.
  void prepare();

  QLabel *Label1;
  QLabel *Label2;
  QComboBox *ComboBox1;
  QLineEdit *Edit1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;

public Q_SLOTS:
  void ComboBox1Change(int index);
  void BitBtn1Click();
  void BitBtn2Click();
};
