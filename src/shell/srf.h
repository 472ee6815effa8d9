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

  // Fills the list with the installed input methods the first time the
  // window is opened: asking the desktop's framework can take a moment, so
  // start-up does not wait for it.
  void ensureListed();

  QLabel *Label1;
  QComboBox *ComboBox1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QLabel *Label2;

protected:
  void showEvent(QShowEvent *event) override;

private:
  bool m_listed = false;

public Q_SLOTS:
  void BitBtn1Click();
  void BitBtn2Click();
};
