#pragma once
// Small builders for the entry, query and setting windows: named controls
// (objectName = control name) and labelled rows in a grid.
#include <QSize>
#include <QString>
#include <initializer_list>
#include <utility>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace widgets {
class ComboBox;
class DateEdit;
} // namespace widgets

namespace browse::parts {

QLineEdit *edit(QWidget *parent, const char *name);
// Pick-only list unless editable.
widgets::ComboBox *combo(QWidget *parent, const char *name, bool editable = false);
widgets::DateEdit *date(QWidget *parent, const char *name);
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption);
QPushButton *button(QWidget *parent, const char *name, const QString &caption);

// A label and its control in the grid at (row, column pair), the control
// spanning `span` control columns.
void labelled(QGridLayout *grid, int row, int pair, const QString &label, QWidget *control,
              int span = 1);

QWidget *label(const QString &text);

// The whole window: a panel of rows (a label or a check box, then its value
// control) over the button row. Controls are in tab order row by row.
void rowsWindow(QWidget *window, std::initializer_list<std::pair<QWidget *, QWidget *>> rows,
                std::initializer_list<QPushButton *> buttons);

// An entry or query window of such rows over "确定" (BitBtn1) and "取消"
// (BitBtn2), with its caption and fixed size.
void okCancelWindow(QWidget *window, const QString &caption, QSize size,
                    std::initializer_list<std::pair<QWidget *, QWidget *>> rows);

// The window's button row: the buttons centred, side by side.
QWidget *buttonRow(QWidget *parent, std::initializer_list<QPushButton *> buttons);

} // namespace browse::parts
