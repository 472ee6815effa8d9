#pragma once
// What happens once a window has been painted for the first time.
#include <functional>

class QWidget;

namespace app {

// Runs `then` at the next turn of the event loop after the window's first
// paint.
void afterFirstPaint(QWidget *window, std::function<void()> then);

// Ends the process (exit status 0) right after the window has been painted
// for the first time: the start-up benchmark times the program to that
// moment.
void exitAfterFirstPaint(QWidget *window);
// Ends the process at once (exit status 0), without the tear-down of an
// ordinary exit: the end of a timed run.
[[noreturn]] void exitNow();

} // namespace app
