#pragma once
// The login window: the first window of the program and the one whose
// closing ends it. The operator picked in its list is the current operator.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class QFrame;

class TLoginForm : public QDialog {
  Q_OBJECT
public:
  explicit TLoginForm(QWidget *parent = nullptr);

  // The operator picked or logged in (the context's current operator).
  QString CurrentOperator() const;

  QFrame *Panel1;
  QLabel *Label1;
  QLabel *Label2;
  QComboBox *ComboBox1;
  QLineEdit *Edit1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QFrame *Panel2;
  QLabel *Label3;

  // Empties the list and fills it with the operators; selects the first.
  void fillOperators();

public Q_SLOTS:
  void ComboBox1Change(int index);
  void BitBtn1Click();
  void BitBtn2Click();

protected:
  // Any close ends the program: the connection is closed first.
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  // The first operator is preselected: the password is typed first.
  void showEvent(QShowEvent *event) override;
};
