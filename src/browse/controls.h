#pragma once
// Reading and writing the value controls of entry and query windows alike:
// edits, date edits, memos, combo boxes and check boxes.
#include <QString>
#include <utility>

#include <QWidget>

class QComboBox;
class QPushButton;
class QWidget;

namespace browse {

// The control's text, untrimmed: an edit's or memo's text; for a pick-only
// combo box the selected entry (empty when none), for an editable one its text.
QString controlText(const QWidget *control);
// Shows the text: a pick-only combo box selects the entry equal to it (letter
// case ignored) or has no selection when none is.
void setControlText(QWidget *control, const QString &text);
// A pick-only combo box showing a stored value: the entry equal to it, or,
// when the list no longer holds it (a class renamed or deleted since), an
// entry of its own at the top, marked "（已不在列表中）", whose text
// controlText gives unmarked, so that the row saves it unchanged unless
// another entry is picked. Setting or emptying the box drops that entry.
void showStoredValue(QComboBox *box, const QString &value);
// The box has that entry of a stored value chosen.
bool showsStoredValue(const QComboBox *box);
// A value that cannot be stored: the error message (title "提示信息"), the
// focus on the control; returns false so that callers can stop with it.
bool refuse(QWidget *window, const QString &control, const QString &message);
// The message of a typed value that is not of the column's kind: "整数",
// "数字" or "日期".
QString notAValue(const QString &column, const QString &text, const QString &kind);

// A declaration that names a control the window lacks (or of another type)
// is a fault of the program: start-up stops with the names.
template <class T = QWidget> T *declared(const QWidget *window, const QString &name);

// The window's buttons lose their default role (Enter in a field never
// presses one); returns its "确定" (BitBtn1) and "取消" (BitBtn2).
std::pair<QPushButton *, QPushButton *> plainButtons(QWidget *window);

// Empties an edit or memo, sets a pick-only combo box to no selection, empties
// an editable combo box's text, clears a check box.
void emptyControl(QWidget *control);

void missingControl(const QWidget *window, const QString &name);

template <class T> T *declared(const QWidget *window, const QString &name) {
  T *c = window->findChild<T *>(name);
  if (!c)
    missingControl(window, name);
  return c;
}

} // namespace browse
