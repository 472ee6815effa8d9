/*
 * Works on a database file from two sides. Some helpers open a raw engine handle for a single job
 * (page size, rewriting, free page count), while others run queries over a db::Connection to write
 * marker rows and hash the contents. The damaging helpers combine raw access and plain file
 * access: they find page numbers through a handle, close it, then overwrite bytes in the file
 * beneath the engine. Setup that does not give the expected page layout throws db::Error, so a
 * test cannot go on with damage in the wrong place.
 */
#include "maintsupport.h"

#include "app/schema.h"
#include "maintenance/databasefile.h"
#include "platform/db/connection.h"
#include "platform/db/sqliteengine.h"
#include "platform/db/query.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <sqlcipher/sqlite3.h>

namespace mainttest {

namespace {
// Runs one or more statements separated by semicolons. The message is copied into a QString before
// sqlite3_free releases the buffer it came from.
void run(sqlite3 *h, const QByteArray &sql) {
  char *err = nullptr;
  if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(h));
    sqlite3_free(err);
    throw db::Error(msg);
  }
}
// First column of the first row, or -1 when there is no row. SQL that fails to prepare also gives
// -1: the statement stays null, stepping it is an error and finalizing it does nothing.
qint64 scalar(sqlite3 *h, const char *sql) {
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
  const qint64 v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  sqlite3_finalize(st);
  return v;
}
// Pages count from 1 and both ends are included. With 1024-byte pages, page 3 is hit at 2 * 1024 +
// 512 = 2560, for 32 bytes, so its neighbours stay whole.
void damagePages(const QString &path, int pageSize, qint64 first, qint64 last) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite))
    throw db::Error(QStringLiteral("cannot damage ") + path);
  for (qint64 page = first; page <= last; ++page)
    if (!f.seek((page - 1) * pageSize + pageSize / 2) || f.write(QByteArray(32, '\x5a')) != 32)
      throw db::Error(QStringLiteral("cannot damage ") + path);
}
} // namespace

int pageSizeOf(const QString &path, const QString &password) {
  sqlite3 *h = db::SqliteEngine::openHandle(path, password, false);
  const int size = db::SqliteEngine::pageSize(h);
  sqlite3_close(h);
  return size;
}

void rewriteWithPageSize(const QString &path, const QString &password, int bytes) {
  const QString copy = path + QStringLiteral(".pages");
  // A leftover copy would be attached with its old contents instead of a new file being created.
  QFile::remove(copy);
  sqlite3 *h = db::SqliteEngine::openHandle(path, password, false);
  sqlite3_stmt *st = nullptr;
  // Path and password are bound, so quotes in them need no escaping.
  sqlite3_prepare_v2(h, "ATTACH DATABASE ?1 AS copy KEY ?2", -1, &st, nullptr);
  const QByteArray file = QFile::encodeName(copy), key = password.toUtf8();
  sqlite3_bind_text(st, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
  sqlite3_step(st);
  sqlite3_finalize(st);
  // The page size has to be set before anything is written to the copy. sqlcipher_export does not
  // carry user_version over, so it is read from main and set by hand.
  run(h, "PRAGMA copy.cipher_page_size=" + QByteArray::number(bytes) +
             "; SELECT sqlcipher_export('copy'); PRAGMA copy.user_version=" +
             QByteArray::number(scalar(h, "PRAGMA main.user_version")) + "; DETACH DATABASE copy;");
  sqlite3_close(h);
  // QFile::rename does not overwrite an existing file, so the old one goes first.
  QFile::remove(path);
  if (!QFile::rename(copy, path))
    throw db::Error(QStringLiteral("cannot replace ") + path);
}

void damageRootPage(const QString &path, const QString &password, const QString &object) {
  sqlite3 *h = db::SqliteEngine::openHandle(path, password, false);
  const int pageSize = db::SqliteEngine::pageSize(h);
  const QByteArray sql = "select rootpage from sqlite_master where type in ('table','index') and "
                         "name='" +
                         object.toUtf8() + "'";
  const qint64 page = scalar(h, sql.constData());
  const qint64 free = scalar(h, "PRAGMA freelist_count");
  sqlite3_close(h);
  // -1 means no such object, and page 1 holds the schema itself, so neither is a page of rows.
  if (page < 2 || free != 0)
    throw db::Error(QStringLiteral("no single page of rows to damage"));
  damagePages(path, pageSize, page, page);
}

int damageFreePages(const QString &path, const QString &password) {
  sqlite3 *h = db::SqliteEngine::openHandle(path, password, false);
  const int pageSize = db::SqliteEngine::pageSize(h);
  const qint64 before = scalar(h, "PRAGMA page_count");
  // Read before the insert, because new rows would use up existing free pages before the file
  // grew.
  const bool none = scalar(h, "PRAGMA freelist_count") == 0;
  // The table grows by pages taken from the end of the file; when its rows
  // go, those pages are free and nothing else uses them.
  run(h, "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<200) "
         "INSERT INTO [班级] ([班级名称],[备注]) SELECT 'free'||i, zeroblob(300) FROM n; COMMIT; "
         "DELETE FROM [班级] WHERE [班级名称] LIKE 'free%';");
  const qint64 after = scalar(h, "PRAGMA page_count");
  const qint64 free = scalar(h, "PRAGMA freelist_count");
  sqlite3_close(h);
  // 200 rows of 300 bytes are about 60,000 bytes, some 15 pages even at 4096. If the file grows
  // from 30 to 40 pages, exactly 10 must be free, and pages 31 to 40 are damaged.
  if (!none || after - before < 4 || free != after - before)
    throw db::Error(QStringLiteral("no free pages at the end of the file to damage"));
  damagePages(path, pageSize, before + 1, after);
  return int(free);
}

qint64 freePages(const QString &path, const QString &password) {
  sqlite3 *h = db::SqliteEngine::openHandle(path, password, false);
  const qint64 free = scalar(h, "PRAGMA freelist_count");
  sqlite3_close(h);
  return free;
}

std::unique_ptr<db::Connection> openFile(const QString &path, const QString &password) {
  auto c = std::make_unique<db::Connection>();
  c->setConnectionString(db::ConnectionText::build(path, password));
  c->open();
  return c;
}

QStringList classNames(db::Connection &c) {
  db::Query q(&c, QStringLiteral("names"));
  q.setSQL(QStringLiteral("select [班级名称] from [班级] order by [班级名称]"));
  q.open();
  QStringList out;
  for (q.first(); !q.eof(); q.next())
    out << q.fieldText(QStringLiteral("班级名称"));
  return out;
}

void addClass(db::Connection &c, const QString &name) {
  db::Query q(&c, QStringLiteral("add"));
  q.setSQL(QStringLiteral("insert into [班级] ([班级名称]) values (:n)"));
  q.setParam(QStringLiteral("n"), name);
  q.execSQL();
}

qint64 rowCount(db::Connection &c, const QString &table) {
  db::Query q(&c, QStringLiteral("count"));
  q.setSQL(QStringLiteral("select count(*) as [n] from [%1]").arg(table));
  q.open();
  return q.field(QStringLiteral("n")).toLongLong();
}

QByteArray contentsHash(db::Connection &c) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  db::Query q(&c, QStringLiteral("rows"));
  for (const schema::Table &t : schema::tables()) {
    h.addData(t.name.toUtf8());
    // Sorted by the first column, so the hash does not depend on where rows lie in the file.
    q.setSQL(QStringLiteral("select * from [%1] order by 1").arg(t.name));
    q.open();
    for (q.first(); !q.eof(); q.next())
      for (int i = 0; i < q.fieldCount(); ++i) {
        const QVariant v = q.field(i);
        h.addData(v.typeId() == QMetaType::QByteArray ? v.toByteArray()
                                                      : db::Query::displayText(v).toUtf8());
        // Ends each value, so that "ab","c" and "a","bc" hash differently.
        h.addData(QByteArrayView("\x1f"));
      }
  }
  return h.result();
}

// Empty when the file cannot be opened, so two missing files compare equal.
QByteArray fileHash(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  QCryptographicHash h(QCryptographicHash::Sha256);
  h.addData(&f);
  return h.result();
}

// Hidden and system entries count too, so a leftover file of any kind shows up in a comparison.
QStringList entries(const QString &folder) {
  return QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace mainttest
