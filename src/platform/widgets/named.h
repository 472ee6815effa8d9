#pragma once
// Controls made with their control name as objectName (so that tests and the
// declarations find them by name), and the row of buttons under a window.
#include <QString>
#include <initializer_list>

class QCheckBox;
class QGridLayout;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace widgets {

class ComboBox;
class DateEdit;

QLabel *label(QWidget *parent, const char *name, const QString &text);
// A one-line edit; a password edit shows "*" for every character.
QLineEdit *edit(QWidget *parent, const QString &name, bool password = false);
// A read-only edit that shows what a window computed or chose: a click still
// selects its text, Tab passes it by, and it never takes the opening focus.
QLineEdit *display(QWidget *parent, const QString &name);
// A drop-down list that accepts no typing (the platform's own combo box).
QComboBox *dropDownList(QWidget *parent, const char *name, int minimumWidth = 180);
// A combo box that can refill itself when dropped down; pick-only unless
// editable; no entry selected.
ComboBox *combo(QWidget *parent, const QString &name, bool editable = false);
DateEdit *dateEdit(QWidget *parent, const QString &name);
QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption);

// How Enter treats a button: Click, only a click presses it (the entry and
// query windows, where Enter moves between fields); Focused, Enter presses
// it when it has the focus; Default, also when no button has the focus.
enum class Enter { Click, Focused, Default };
QPushButton *button(QWidget *parent, const char *name, const QString &text,
                    Enter enter = Enter::Click);

// Buttons in a row, centred, `spacing` pixels apart (-1: the style's).
QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons, int spacing = -1);
// The same row as a widget of the parent.
QWidget *buttonPanel(QWidget *parent, std::initializer_list<QWidget *> buttons, int spacing = 10);

// A label and its control in the grid at (row, column pair), the control
// spanning `span` control columns; the label is the control's buddy.
void labelled(QGridLayout *grid, int row, int pair, const QString &label, QWidget *control,
              int span = 1);

} // namespace widgets
