#pragma once
// The two layouts the maintenance windows share: a path form (large title, a
// labelled path field with a chooser button, an action and a cancel button)
// and a memo form (a large start button above a read-only advice memo).
#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace maint {

class PathForm : public QDialog {
  Q_OBJECT
public:
  PathForm(const QString &title, const QString &fieldLabel, const QString &chooseText,
           const QString &actionText, QWidget *parent = nullptr);

  QLineEdit *Edit1;
  QPushButton *BitBtn1; // the action
  QPushButton *BitBtn2; // the chooser
  QPushButton *BitBtn3; // "取消"

  virtual void BitBtn1Click() = 0;
  virtual void BitBtn2Click() = 0;
};

class MemoForm : public QDialog {
  Q_OBJECT
public:
  MemoForm(const QString &caption, const QString &buttonText, const QStringList &lines,
           QWidget *parent = nullptr);

  QPushButton *BitBtn1;
  QPlainTextEdit *Memo1;

  virtual void BitBtn1Click() = 0;
};

// Reopens the connection with the connection text of the program; when the
// engine refuses, its message is shown and false returned.
bool reopenDatabase(QWidget *parent);

} // namespace maint
