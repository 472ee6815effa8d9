#pragma once
// What the windows the main window opens ask of it: the login fills it in and
// shows it, the shift change names the new operator, the background-picture
// window puts its picture on it and sizes its preview by it.
#include <QString>
#include <functional>

class QWidget;

namespace shell {

class MainWindow {
public:
  virtual void setSchoolName(const QString &name) = 0;
  virtual void showOperator(const QString &name) = 0;
  virtual bool setBackgroundPicture(const QString &path) = 0;
  virtual QWidget *widget() = 0;

protected:
  ~MainWindow() = default;
};

// The main window, made at its first reach; nullptr when there is none.
MainWindow *mainWindow();
// How mainWindow() reaches it (set where the windows are registered).
void setMainWindowReach(std::function<MainWindow *()> reach);

} // namespace shell
