#include "platform/db/connection.h"

#include "platform/db/query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>
#include <vector>

namespace db {

namespace {

QString engineMessage(sqlite3 *h, int rc) {
  if (h)
    return QString::fromUtf8(sqlite3_errmsg(h));
  return QString::fromUtf8(sqlite3_errstr(rc));
}

// Splits "key=value;key=value;" honouring double-quoted values.
QHash<QString, QString> splitPairs(const QString &text) {
  QHash<QString, QString> out;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    while (i < n && (text[i] == u';' || text[i].isSpace()))
      ++i;
    qsizetype eq = text.indexOf(u'=', i);
    if (eq < 0)
      break;
    const QString key = text.mid(i, eq - i).trimmed().toLower();
    i = eq + 1;
    QString value;
    if (i < n && text[i] == u'"') {
      ++i;
      while (i < n) {
        if (text[i] == u'"') {
          if (i + 1 < n && text[i + 1] == u'"') {
            value += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += text[i++];
      }
      while (i < n && text[i] != u';')
        ++i;
    } else {
      qsizetype semi = text.indexOf(u';', i);
      if (semi < 0)
        semi = n;
      value = text.mid(i, semi - i);
      i = semi;
    }
    out.insert(key, value);
  }
  return out;
}

// New files are written in pages of 4 KB, the file system's block: one system
// call, one encryption and one check code per 4 KB instead of four of each
// with the engine's default 1 KB pages. Files written with 1 KB pages (every
// file and backup of the earlier releases) keep them until compaction
// rewrites them.
constexpr int kPageSize = 4096;
constexpr int kOldPageSize = 1024;

// The page cache of a connection: 16 MB (4096 pages of 4 KB), which holds the
// whole database of a school of a few thousand students and the indexes and
// upper tree pages of a far larger one. It is filled only as pages are read,
// and costs at most about 17 MB (each cached page carries a few hundred bytes
// of the engine's own besides its 4 KB).
constexpr const char *kCacheSize = "PRAGMA cache_size=-16384;";

// Finds the page size a keyed file was written with and reads its schema
// with it (which also proves the key). A file whose size is no multiple of
// 4 KB has 1 KB pages; an empty or new file gets 4 KB pages. The key is
// derived only once, so a second size costs one page read.
int usePageSize(sqlite3 *h, qint64 fileSize) {
  std::vector<int> sizes;
  if (fileSize % kPageSize != 0)
    sizes = {kOldPageSize};
  else if (fileSize == 0)
    sizes = {kPageSize};
  else
    sizes = {kPageSize, kOldPageSize};
  int rc = SQLITE_NOTADB;
  for (const int size : sizes) {
    const QByteArray sql = "PRAGMA cipher_page_size=" + QByteArray::number(size) +
                           "; SELECT count(*) FROM sqlite_master;";
    rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_NOTADB)
      break;
  }
  return rc;
}

} // namespace

int Connection::pageSize(sqlite3 *h) {
  sqlite3_stmt *st = nullptr;
  int size = 0;
  if (sqlite3_prepare_v2(h, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    size = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return size;
}

ConnectionText ConnectionText::parse(const QString &text) {
  const auto pairs = splitPairs(text);
  ConnectionText t;
  t.dataSource = pairs.value(QStringLiteral("data source"));
  t.password = pairs.value(QStringLiteral("jet oledb:database password"));
  return t;
}

QString ConnectionText::build(const QString &path, const QString &password) {
  return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=") +
         quoteValue(password) + QStringLiteral(";Data Source=") + quoteValue(path) +
         QStringLiteral(";Persist Security Info=False;");
}

QString ConnectionText::quoteValue(const QString &value) {
  const bool needs = value.contains(u';') || value.contains(u'"') || value.startsWith(u'"') ||
                     value != value.trimmed();
  if (!needs)
    return value;
  QString q = value;
  q.replace(u'"', QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

Connection::Connection(QObject *parent) : QObject(parent) {}

Connection::~Connection() {
  dropPending();
  close();
  for (Query *q : std::as_const(m_queries))
    q->m_conn = nullptr;
}

sqlite3 *Connection::openHandle(const QString &path, const QString &password, bool create) {
  if (!create && !QFileInfo(path).isFile()) {
    // The engine's own wording for a file it cannot open.
    throw Error(QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)) + QStringLiteral(": ") +
                QDir::toNativeSeparators(path));
  }
  sqlite3 *h = nullptr;
  // The create flag is always given (a missing file was refused above): the
  // compaction service attaches a new target file through this handle.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h, flags, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = engineMessage(h, rc);
    sqlite3_close(h);
    throw Error(msg);
  }
  const QByteArray key = password.toUtf8();
  rc = sqlite3_key(h, key.constData(), int(key.size()));
  if (rc == SQLITE_OK)
    rc = usePageSize(h, QFileInfo(path).size());
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(h, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(h, kCacheSize, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(h, "PRAGMA foreign_keys=OFF;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = engineMessage(h, rc);
    sqlite3_close(h);
    throw Error(msg);
  }
  sqlite3_busy_timeout(h, 2000);
  return h;
}

void Connection::open() {
  if (m_db)
    return;
  if (m_pending.valid()) {
    if (m_pendingText == m_connectionString) {
      m_pendingText.clear();
      m_db = m_pending.get(); // rethrows the engine's error
      return;
    }
    dropPending();
  }
  const ConnectionText t = ConnectionText::parse(m_connectionString);
  m_db = openHandle(t.dataSource, t.password, false);
}

void Connection::openInBackground() {
  if (m_db || m_pending.valid())
    return;
  const ConnectionText t = ConnectionText::parse(m_connectionString);
  m_pendingText = m_connectionString;
  m_pending =
      std::async(std::launch::async, [t] { return openHandle(t.dataSource, t.password, false); });
}

void Connection::dropPending() {
  if (!m_pending.valid())
    return;
  try {
    if (sqlite3 *h = m_pending.get())
      sqlite3_close_v2(h);
  } catch (const Error &) {
    // Nobody waits for this attempt any more.
  }
  m_pendingText.clear();
}

void Connection::close() {
  dropPending();
  const auto queries = m_queries;
  for (Query *q : queries)
    q->closeQuietly();
  for (sqlite3_stmt *st : std::as_const(m_statements))
    sqlite3_finalize(st);
  m_statements.clear();
  m_txDepth = 0;
  if (m_db) {
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
}

void Connection::execute(const QString &sql) {
  if (!m_db)
    throw Error(QStringLiteral("Connection is not open"));
  char *err = nullptr;
  const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    const QString msg = err ? QString::fromUtf8(err) : engineMessage(m_db, rc);
    sqlite3_free(err);
    throw Error(msg);
  }
}

sqlite3_stmt *Connection::prepare(const QString &sql) {
  if (!m_db)
    throw Error(QStringLiteral("Connection is not open"));
  if (sqlite3_stmt *st = m_statements.value(sql))
    return st;
  if (m_statements.size() >= 64) {
    for (sqlite3_stmt *old : std::as_const(m_statements))
      sqlite3_finalize(old);
    m_statements.clear();
  }
  sqlite3_stmt *st = nullptr;
  const QByteArray text = sql.toUtf8();
  const char *tail = nullptr;
  const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, &tail);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    throw Error(engineMessage(m_db, rc));
  }
  if (!st) // an empty statement
    throw Error(QStringLiteral("Empty statement"));
  // One statement per text: whatever follows the first one is refused, so a
  // text can never smuggle in a second statement.
  for (; tail && *tail; ++tail) {
    if (*tail != ';' && !QChar::isSpace(uchar(*tail))) {
      sqlite3_finalize(st);
      throw Error(QStringLiteral("Only one statement may be run at a time"));
    }
  }
  m_statements.insert(sql, st);
  return st;
}

void Connection::release(sqlite3_stmt *stmt) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

QString Connection::lastError() const { return engineMessage(m_db, SQLITE_ERROR); }

void Connection::createFile(const QString &path, const QString &password) {
  if (QFileInfo::exists(path))
    throw Error(QStringLiteral("File already exists: ") + QDir::toNativeSeparators(path));
  QDir().mkpath(QFileInfo(path).absolutePath());
  sqlite3 *h = openHandle(path, password, true);
  sqlite3_close(h);
}

void compactDatabase(const QString &sourceText, const QString &targetText) {
  const ConnectionText src = ConnectionText::parse(sourceText);
  const ConnectionText dst = ConnectionText::parse(targetText);
  if (QFileInfo::exists(dst.dataSource))
    throw Error(QStringLiteral("Database already exists: ") +
                QDir::toNativeSeparators(dst.dataSource));
  sqlite3 *h = Connection::openHandle(src.dataSource, src.password, false);
  auto fail = [&](const QString &msg) {
    sqlite3_exec(h, "DETACH DATABASE compact_target;", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    QFile::remove(dst.dataSource);
    throw Error(msg);
  };
  sqlite3_stmt *st = nullptr;
  int rc = sqlite3_prepare_v2(h, "ATTACH DATABASE ?1 AS compact_target KEY ?2", -1, &st, nullptr);
  if (rc != SQLITE_OK)
    fail(engineMessage(h, rc));
  const QByteArray path = QFile::encodeName(dst.dataSource);
  const QByteArray key = dst.password.toUtf8();
  sqlite3_bind_text(st, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
  rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE)
    fail(engineMessage(h, rc));
  // The compacted file is written in today's page size, whatever the source's.
  const QByteArray targetPages =
      "PRAGMA compact_target.cipher_page_size=" + QByteArray::number(kPageSize) + ";";
  rc = sqlite3_exec(h, targetPages.constData(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK)
    fail(engineMessage(h, rc));
  rc = sqlite3_exec(h, "SELECT sqlcipher_export('compact_target');", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK)
    fail(engineMessage(h, rc));
  // Keep the schema version the source carries.
  sqlite3_stmt *uv = nullptr;
  int version = 0;
  if (sqlite3_prepare_v2(h, "PRAGMA main.user_version", -1, &uv, nullptr) == SQLITE_OK &&
      sqlite3_step(uv) == SQLITE_ROW)
    version = sqlite3_column_int(uv, 0);
  sqlite3_finalize(uv);
  const QByteArray setVersion = "PRAGMA compact_target.user_version=" + QByteArray::number(version);
  rc = sqlite3_exec(h, setVersion.constData(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK)
    fail(engineMessage(h, rc));
  rc = sqlite3_exec(h, "DETACH DATABASE compact_target;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK)
    fail(engineMessage(h, rc));
  sqlite3_close(h);
  // Make sure the new file is complete on disk before anyone swaps it in.
  QFile f(dst.dataSource);
  if (f.open(QIODevice::ReadWrite)) {
    f.flush();
    ::fsync(f.handle());
  }
}

} // namespace db
