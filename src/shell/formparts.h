#pragma once
// The parts the shell's small windows are built from: controls named after
// their control names, button rows and the common frame of a small dialog.
#include <QString>
#include <initializer_list>

class QBoxLayout;
class QComboBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace shell {

QLabel *label(QWidget *parent, const char *name, const QString &text);
// A one-line edit; password edits show "*" for every character.
QLineEdit *edit(QWidget *parent, const char *name, bool password = false);
// A drop-down list that accepts no typing.
QComboBox *dropDownList(QWidget *parent, const char *name, int minimumWidth = 180);
// Enter presses the focused button; where no button has the focus, the
// default button.
QPushButton *button(QWidget *parent, const char *name, const QString &text, bool isDefault = false);
// Buttons in a row, centred.
QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons);
// Fields above, buttons below, the window's size fixed to its contents.
void frameSmallDialog(QDialog *dialog, QLayout *fields, QLayout *buttons);

} // namespace shell
