#include "platform/db/connection.h"

#include "platform/db/query.h"
#include "platform/files/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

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

// Creates an empty file readable by its owner only; the engine then writes
// the database into it (and gives its journal the same mode).
void createPrivateFile(const QString &path) {
  const int fd = ::open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    throw Error(QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)) + QStringLiteral(": ") +
                QDir::toNativeSeparators(path) + QStringLiteral(" (") +
                files::describeErrno(errno) + u')');
  ::close(fd);
}

} // namespace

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
    rc = sqlite3_exec(h, "PRAGMA journal_mode=DELETE; SELECT count(*) FROM sqlite_master;", nullptr,
                      nullptr, nullptr);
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
  createPrivateFile(path);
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
  try {
    createPrivateFile(dst.dataSource);
  } catch (const Error &) {
    sqlite3_close(h);
    throw;
  }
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
  rc = sqlite3_close(h);
  h = nullptr;
  // The new file must be complete on disk before anyone swaps it in.
  QString error;
  if (rc != SQLITE_OK || !files::syncFile(dst.dataSource, &error)) {
    QFile::remove(dst.dataSource);
    throw Error(rc != SQLITE_OK ? QString::fromUtf8(sqlite3_errstr(rc)) : error);
  }
}

} // namespace db
