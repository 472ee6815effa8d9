#include "app/startup.h"

#include "app/application.h"
#include "app/schoolmsDM.h"
#include "app/splash.h"
#include "platform/db/error.h"

#include <QCoreApplication>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace app {

namespace {

// The process holds the database key in memory: it must never be written
// out in a core file or be readable by a debugger attached by another user.
void disableCoreDumps() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

} // namespace

bool startup(Context &c) {
  disableCoreDumps();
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
  const QString refused = c.lockDatabase();
  if (!refused.isEmpty()) {
    Application::showError(refused);
    c.destroySplash();
    return false;
  }
  c.removeLeftovers();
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
