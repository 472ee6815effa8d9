#pragma once
// Enter moves the focus to the next control of a window and is swallowed, as
// Tab would do; multi-line text fields keep their Enter.
class QWidget;

namespace widgets {

// Installs the behaviour on every control the window holds now.
void installEnterToNext(QWidget *window);

} // namespace widgets
