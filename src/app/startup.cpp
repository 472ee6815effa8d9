#include "app/startup.h"

#include "app/application.h"
#include "app/schoolmsDM.h"
#include "app/splash.h"
#include "platform/db/error.h"

#include <QCoreApplication>

namespace app {

bool startup(Context &c) {
  // The key of the database is derived while the splash is painted.
  c.dm().mainADOC->setConnectionString(c.connectionString());
  c.dm().mainADOC->openInBackground();
  // The splash is painted at once, before anything else is created.
  auto *splash = new TsplashForm;
  c.setSplash(splash);
  splash->show();
  splash->repaint();
  QCoreApplication::processEvents();

  // Restore and compaction replace the database file, so two copies of the
  // program must never run on the same one.
  if (!c.lockDatabase()) {
    Application::showError(
        QStringLiteral("禾鸣学校管理系统已经在运行，不能再打开一次。\n请使用已经打开的那个窗口。"));
    c.destroySplash();
    return false;
  }
  try {
    c.reconnect();
  } catch (const db::Error &e) {
    Application::showError(e.message());
    c.destroySplash();
    return false;
  }
  // The input method is read before the windows are made, so every listed
  // edit receives it as its window arrives.
  c.setInputMethodName(c.config().inputMethod());
  c.windows().createAll();
  return true;
}

} // namespace app
