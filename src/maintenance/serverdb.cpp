/*
 * Runs the server side of database upkeep, passing the configured server settings to the dump
 * tools. A restore expects the caller to run checkServerDump() first and to reopen the connection
 * afterwards, as restoreServer() closes it and leaves it closed.
 */
#include "maintenance/serverdb.h"

#include "app/context.h"
#include "app/schema.h"
#include "app/schoolmsDM.h"
#include "platform/db/error.h"
#include "platform/db/pgtools.h"
#include "platform/files/safefile.h"

#include <QStringList>

namespace maint {

bool onServer() { return app::ctx().config().usesServer(); }

bool backupServer(const QString &file, QString *error) {
  return db::pgtools::dump(app::ctx().config().server(), file, error);
}

QString checkServerDump(const QString &file) {
  QStringList tables;
  QString error;
  if (!db::pgtools::dumpTables(file, tables, &error))
    return error.isEmpty() ? QStringLiteral("不是数据库转储文件") : error;
  QStringList missing;
  // Scratch tables may be absent from a dump; one missing table of any other kind is enough to
  // refuse it, and the reason names them all.
  for (const schema::Table &tb : schema::tables())
    if (!tb.scratch && !tables.contains(tb.name))
      missing << tb.name;
  if (!missing.isEmpty())
    return QStringLiteral("缺少数据表：") + missing.join(QStringLiteral("、"));
  return {};
}

bool restoreServer(const QString &file, QString *error) {
  app::ctx().dm().mainADOC->close();
  return db::pgtools::restore(app::ctx().config().server(), file, error);
}

bool compactServer(QString *error) {
  try {
    // PostgreSQL refuses VACUUM inside a transaction, so none may be open on this connection.
    app::ctx().dm().mainADOC->execute(QStringLiteral("VACUUM (FULL, ANALYZE)"));
    return true;
  } catch (const db::Error &e) {
    if (error)
      *error = e.message();
    return false;
  }
}

bool safetyCopy(const QString &suffix, QString &where, QString *error) {
  const QString live = app::ctx().databasePath();
  where = live + suffix;
  return onServer() ? backupServer(where, error) : files::copyFileSafely(live, where, error);
}

} // namespace maint
