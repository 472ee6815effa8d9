#pragma once
// The frame of the shell's small windows; their controls come from the
// named-widget helpers of platform/widgets. Enter presses the focused button
// (in every window of the program); elsewhere only the default one, where
// the window has one.
#include "platform/widgets/named.h"

#include <QString>

class QDialog;
class QLayout;
class QPushButton;
class QWidget;

namespace shell {

using widgets::buttonRow;
using widgets::dropDownList;
using widgets::label;
inline QLineEdit *edit(QWidget *parent, const char *name, bool password = false) {
  return widgets::edit(parent, QString::fromLatin1(name), password);
}
inline QPushButton *button(QWidget *parent, const char *name, const QString &text,
                           bool isDefault = false) {
  return widgets::button(parent, name, text,
                         isDefault ? widgets::Enter::Default : widgets::Enter::Click);
}
// Fields above, buttons below, the window's size fixed to its contents.
void frameSmallDialog(QDialog *dialog, QLayout *fields, QLayout *buttons);

} // namespace shell
