#pragma once
// Reading and writing the value controls of entry and query windows alike:
// edits, date edits, memos, combo boxes and check boxes.
#include <QString>

class QWidget;

namespace browse {

// The control's text, untrimmed: an edit's or memo's text; for a pick-only
// combo box the selected entry (empty when none), for an editable one its text.
QString controlText(const QWidget *control);
// Shows the text: a pick-only combo box selects the entry equal to it (letter
// case ignored) or has no selection when none is.
void setControlText(QWidget *control, const QString &text);
// Empties an edit or memo, sets a pick-only combo box to no selection, empties
// an editable combo box's text, clears a check box.
void emptyControl(QWidget *control);

} // namespace browse
