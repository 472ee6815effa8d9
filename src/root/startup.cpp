#include "root/startup.h"

#include "app/application.h"
#include "app/permission.h"
#include "app/schema.h"
#include "app/schoolmsDM.h"
#include "app/splash.h"
#include "platform/db/error.h"
#include "platform/files/safefile.h"
#include "shell/login.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace app {

bool startupFailed(Context &c, const QString &text) {
  c.destroySplash();
  Application::showError(text);
  return false;
}

QString connectionFailure(const Context &c, const QString &engineText) {
  const QString path = QDir::toNativeSeparators(c.databasePath());
  const QFileInfo file(c.databasePath());
  QString words;
  if (!file.isFile())
    words = QStringLiteral("找不到数据库文件：%1").arg(path);
  else if (QFile f(c.databasePath()); !f.open(QIODevice::ReadOnly))
    words = QStringLiteral("无法读取数据库文件：%1").arg(path);
  return words.isEmpty() ? engineText : words + QStringLiteral("\n\n") + engineText;
}

bool upgradeDatabase(Context &c, QString *error) {
  db::Connection *conn = c.dm().mainADOC;
  if (!schema::needsUpgrade(*conn))
    return true;
  // The file as it was is kept beside it before anything changes.
  const QString live = c.databasePath();
  const QString safety = live + QStringLiteral(".before-upgrade");
  conn->close();
  QString why;
  const bool copied = files::copyFileSafely(live, safety, &why);
  try {
    c.reconnect();
    if (!copied) {
      *error =
          QStringLiteral("数据库需要升级，但无法先保存一份副本（%1），数据库没有改动。").arg(why);
      return false;
    }
    schema::upgrade(*conn);
  } catch (const db::Error &e) {
    *error = QStringLiteral("数据库升级失败：%1\n数据库没有改动，升级前的副本在 %2。")
                 .arg(e.message(), QDir::toNativeSeparators(safety));
    return false;
  }
  return true;
}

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
  // An installed program's first start writes the shipped database into the
  // user's data folder.
  QString error;
  if (!c.writeShippedDatabaseIfFirstStart(&error)) {
    Application::showError(error);
    return false;
  }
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
  if (!refused.isEmpty())
    return startupFailed(c, refused);
  c.removeLeftovers();
  // The windows are registered, and the login window made, while the key is
  // still being derived: the login window's list of operators is filled
  // below once the database is open. Every other window is made at its
  // first reach, or once the login window is on screen. The input method is
  // read first, so every listed edit receives it as its window is made.
  c.setInputMethodName(c.config().inputMethod());
  c.windows().createAll();
  // A start-up that fails leaves no window behind: only the splash has been
  // on screen, and it goes before the message shows.
  const auto failed = [&c](const QString &text) {
    c.windows().clear();
    return startupFailed(c, text);
  };
  try {
    c.reconnect();
  } catch (const db::Error &e) {
    return failed(connectionFailure(c, e.message()));
  }
  if (!upgradeDatabase(c, &error))
    return failed(error);
  // Functions added since the database was written join its catalogue; a
  // database that cannot take them now keeps its catalogue, and the super
  // user still has every function.
  try {
    security::addMissingFunctions();
  } catch (const db::Error &) {
  }
  if (auto *login = window<TLoginForm>())
    login->fillOperators();
  // Every widget made asks to be polished (the style and the style sheet
  // applied) at the next turn of the event loop. The windows stay hidden
  // until they are first needed, and showing a window polishes it with all
  // its children then, so those requests only cost the start-up the style
  // work of hidden widgets before the login window shows.
  QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
  return true;
}

} // namespace app
