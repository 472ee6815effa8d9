#include "app/startup.h"

#include "app/application.h"
#include "app/schoolmsDM.h"
#include "app/splash.h"
#include "platform/db/error.h"

#include <QCoreApplication>

namespace app {

bool startup(Context &c) {
  // The splash is painted at once, before anything else is created.
  auto *splash = new TsplashForm;
  c.setSplash(splash);
  splash->show();
  splash->repaint();
  QCoreApplication::processEvents();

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
