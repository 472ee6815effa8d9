/*
 * Keeps one process-wide function through which the main window is reached; until one is set,
 * mainWindow() gives nullptr.
 */
#include "shell/mainwindow.h"

namespace shell {

namespace {
std::function<MainWindow *()> &reach() {
  static std::function<MainWindow *()> r;
  return r;
}
} // namespace

MainWindow *mainWindow() { return reach() ? reach()() : nullptr; }

void setMainWindowReach(std::function<MainWindow *()> r) { reach() = std::move(r); }

} // namespace shell
