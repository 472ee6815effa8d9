#pragma once
// The input-method window: stores the input method that the data-entry
// fields switch to, from the next start on.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class TsrfForm : public QDialog {
  Q_OBJECT
public:
  explicit TsrfForm(QWidget *parent = nullptr);

  // Fills the list with the installed input methods (done on creation).
  void fillInputMethods();

  QLabel *Label1;
  QComboBox *ComboBox1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QLabel *Label2;

public Q_SLOTS:
  void BitBtn1Click();
  void BitBtn2Click();
};
