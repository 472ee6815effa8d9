#pragma once
// Ends the message loop (exit status 0) right after a window has been painted
// for the first time: the start-up benchmark times the program to that moment.
class QWidget;

namespace app {

void exitAfterFirstPaint(QWidget *window);

} // namespace app
