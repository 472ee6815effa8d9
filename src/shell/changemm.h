#pragma once
// The password-change window: changes the password of targetOperator.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TchangemmForm : public QDialog {
  Q_OBJECT
public:
  explicit TchangemmForm(QWidget *parent = nullptr);

  // The operator whose password is changed; set by the opener.
  QString targetOperator;

  // Clears the three fields and sets the operator.
  void prepare(const QString &target);

  QLabel *Label1, *Label2, *Label3;
  QLineEdit *Edit1, *Edit2, *Edit3;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;

public Q_SLOTS:
  void BitBtn1Click();
  void BitBtn2Click();
};
