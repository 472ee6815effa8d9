#include "app/startup.h"

#include "app/application.h"
#include "app/schoolmsDM.h"
#include "app/splash.h"
#include "platform/db/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
  if (!c.lockDatabase())
    return startupFailed(
        c,
        QStringLiteral("禾鸣学校管理系统已经在运行，不能再打开一次。\n请使用已经打开的那个窗口。"));
  try {
    c.reconnect();
  } catch (const db::Error &e) {
    return startupFailed(c, connectionFailure(c, e.message()));
  }
  // The input method is read before the windows are made, so every listed
  // edit receives it as its window arrives.
  c.setInputMethodName(c.config().inputMethod());
  c.windows().createAll();
  return true;
}

} // namespace app
