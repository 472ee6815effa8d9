#pragma once
// The two layouts the maintenance windows share: a path form (large title, a
// labelled path field with a chooser button, an action and a cancel button)
// and a memo form (a large start button above a read-only advice memo).
#include <QString>
#include <QStringList>

class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace maint {

struct PathFormParts {
  QLineEdit *Edit1;
  QPushButton *BitBtn1; // the action
  QPushButton *BitBtn2; // the chooser
  QPushButton *BitBtn3; // cancel
};
PathFormParts buildPathForm(QDialog *w, const QString &title, const QString &fieldLabel,
                            const QString &chooseText, const QString &actionText);

struct MemoFormParts {
  QPushButton *BitBtn1;
  QPlainTextEdit *Memo1;
};
MemoFormParts buildMemoForm(QDialog *w, const QString &caption, const QString &buttonText,
                            const QStringList &lines);

// Reopens the connection with the connection text of the program; when the
// engine refuses, its message is shown and false returned.
bool reopenDatabase(QWidget *parent);

} // namespace maint
