#pragma once
// Enter moves on: in an edit, a combo box, a date edit, a check box or a
// radio button of the window the Enter key is swallowed and the focus moves
// to the next control in tab order, exactly as Tab would (from the last field
// on to the button after it). Enter never saves; on a focused button it still
// presses the button. One call per window, after its controls exist.
class QAbstractButton;
class QCoreApplication;
class QWidget;

namespace widgets {

void installEnterToNext(QWidget *window);

// Enter in the field presses the button (the one field of a window whose
// button does what the field is for: the path of a backup).
void enterPresses(QWidget *field, QAbstractButton *button);

// Enter (or the keypad's Enter) on a focused, enabled push button or tool
// button presses it, in every window of the application; no window needs a
// default button for it. Installed once on the application.
void installButtonEnter(QCoreApplication *application);

} // namespace widgets
