#pragma once
// The frame of message boxes and of small windows of a fixed size: a title
// and a close box, no minimise or maximise button (the window manager is told
// so; it draws what the window asks for).
class QWidget;

namespace widgets {

void closeBoxOnly(QWidget *window);
// Every window of a fixed size (its least and its largest size the same, or
// its layout holding it at its contents' size) gets
// the frame of closeBoxOnly; others keep theirs.
void closeBoxOnlyWhenFixed(QWidget *window);

} // namespace widgets
