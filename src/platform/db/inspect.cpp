#include "platform/db/inspect.h"

#include "platform/db/sqliteengine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

namespace db {

namespace {

QString text(sqlite3_stmt *st, int column) {
  const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
  return p ? QString::fromUtf8(p) : QString();
}

// Runs a statement and returns its first column, row by row.
QStringList firstColumn(sqlite3 *h, const char *sql) {
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
    throw Error(QString::fromUtf8(sqlite3_errmsg(h)));
  QStringList out;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    out << text(st, 0);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE)
    throw Error(QString::fromUtf8(sqlite3_errmsg(h)));
  return out;
}

} // namespace

QList<SchemaObject> schemaObjects(sqlite3 *h) {
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(h, "SELECT type, name, tbl_name, sql FROM main.sqlite_master", -1, &st,
                         nullptr) != SQLITE_OK)
    throw Error(QString::fromUtf8(sqlite3_errmsg(h)));
  QList<SchemaObject> out;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    out.push_back({text(st, 0), text(st, 1), text(st, 2), text(st, 3)});
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE)
    throw Error(QString::fromUtf8(sqlite3_errmsg(h)));
  return out;
}

QList<SchemaObject> schemaObjectsOf(const QStringList &statements) {
  sqlite3 *h = nullptr;
  if (sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(h);
    throw Error(QStringLiteral("out of memory"));
  }
  for (const QString &sql : statements) {
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
      sqlite3_close(h);
      throw Error(msg);
    }
  }
  QList<SchemaObject> out = schemaObjects(h);
  sqlite3_close(h);
  return out;
}

ReadOnlyFile::ReadOnlyFile(const QString &path, const QString &password) {
  // Read-only: the file is never created, changed or rolled back.
  const int flags = SQLITE_OPEN_READONLY;
  int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
  if (rc == SQLITE_OK) {
    // Nothing the file holds is run: its triggers stay off.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    rc = SqliteEngine::useKey(m_db, path, password);
    if ((rc & 0xff) == SQLITE_CORRUPT) {
      m_damage = QString::fromUtf8(sqlite3_errmsg(m_db));
      return;
    }
  }
  if (rc != SQLITE_OK) {
    const QString msg =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(m_db);
    m_db = nullptr;
    throw Error(msg);
  }
}

ReadOnlyFile::~ReadOnlyFile() { sqlite3_close(m_db); }

QList<SchemaObject> ReadOnlyFile::objects() { return schemaObjects(m_db); }

QStringList ReadOnlyFile::integrityCheck() {
  firstColumn(m_db, "PRAGMA cell_size_check=ON;");
  // The full check: every page in use read (a page whose bytes were
  // changed fails its check code as it is read) and every index compared
  // with its table's rows, so that a file whose unique index no longer
  // matches its rows (one made by hand with the key) is refused too.
  return firstColumn(m_db, "PRAGMA integrity_check;");
}

} // namespace db
