/*
 * Declares a dialog with a heading, a text box and a closing button, all created by its
 * constructor.
 */
#pragma once
// The introduction window "软件简介".
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TxtjsForm : public QDialog {
  Q_OBJECT
public:
  explicit TxtjsForm(QWidget *parent = nullptr);

  QLabel *Label1;
  QPlainTextEdit *Memo1;
  QPushButton *BitBtn1;

public Q_SLOTS:
  void BitBtn1Click();
};
