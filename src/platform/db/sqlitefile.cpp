// The encrypted file as a whole: creating a new one, and compacting one into
// a new file.
#include "platform/db/connection.h"

#include "platform/db/error.h"
#include "platform/db/sqliteengine.h"
#include "platform/files/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace db {

namespace {

constexpr int kPageSize = SqliteEngine::kPageSize;

QString engineMessage(sqlite3 *h, int rc) { return SqliteEngine::messageOf(h, rc); }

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

void Connection::createFile(const QString &path, const QString &password) {
  if (QFileInfo::exists(path))
    throw Error(QStringLiteral("File already exists: ") + QDir::toNativeSeparators(path));
  QDir().mkpath(QFileInfo(path).absolutePath());
  createPrivateFile(path);
  sqlite3 *h = SqliteEngine::openHandle(path, password, true);
  sqlite3_close(h);
}

sqlite3 *SqliteEngine::fileHandle(const Connection &c) {
  if (!c.isOpen())
    return nullptr;
  auto *file = dynamic_cast<SqliteEngine *>(&c.engine());
  return file ? file->handle() : nullptr;
}

int SqliteEngine::pageSize(sqlite3 *h) {
  sqlite3_stmt *st = nullptr;
  int size = 0;
  if (sqlite3_prepare_v2(h, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    size = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return size;
}

namespace {
// What the engine's progress handler hands to the caller during the copy.
struct CompactProgress {
  const std::function<void(qint64, qint64)> *report;
  QString target;
  qint64 total;
};
int reportCompactProgress(void *data) {
  auto *p = static_cast<CompactProgress *>(data);
  // The new file grows as the engine spills its pages; the last share
  // arrives with the commit.
  (*p->report)(std::min(QFileInfo(p->target).size(), p->total * 99 / 100), p->total);
  return 0; // the copy runs on
}
qint64 pragmaNumber(sqlite3 *h, const char *sql) {
  sqlite3_stmt *st = nullptr;
  qint64 v = 0;
  if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return v;
}
} // namespace

void compactDatabase(const QString &sourceText, const QString &targetText,
                     const std::function<void(qint64 done, qint64 total)> &progress) {
  const ConnectionText src = ConnectionText::parse(sourceText);
  const ConnectionText dst = ConnectionText::parse(targetText);
  if (QFileInfo::exists(dst.dataSource))
    throw Error(QStringLiteral("Database already exists: ") +
                QDir::toNativeSeparators(dst.dataSource));
  sqlite3 *h = SqliteEngine::openHandle(src.dataSource, src.password, false);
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
  // With the source's password the target takes the key the source handle
  // has derived already (with its salt, so the password opens the new file
  // as it opened the old one): one key derivation less.
  const bool sameKey = dst.password == src.password;
  sqlite3_stmt *st = nullptr;
  int rc = sqlite3_prepare_v2(h,
                              sameKey ? "ATTACH DATABASE ?1 AS compact_target"
                                      : "ATTACH DATABASE ?1 AS compact_target KEY ?2",
                              -1, &st, nullptr);
  if (rc != SQLITE_OK)
    fail(engineMessage(h, rc));
  const QByteArray path = QFile::encodeName(dst.dataSource);
  const QByteArray key = dst.password.toUtf8();
  sqlite3_bind_text(st, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
  if (!sameKey)
    sqlite3_bind_text(st, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
  rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE)
    fail(engineMessage(h, rc));
  // The compacted file is written in today's page size, whatever the source's.
  // It is a new file that nobody uses until it is complete, flushed and
  // checked, so it is written without a journal and without waiting for the
  // disk after each step, in one transaction, with the page cache of a
  // connection (the engine's default would spill pages while the indexes are
  // built); a failure at any point leaves only this file, which is removed.
  const QByteArray targetPages =
      "PRAGMA compact_target.cipher_page_size=" + QByteArray::number(kPageSize) +
      "; PRAGMA compact_target.journal_mode=OFF; PRAGMA compact_target.synchronous=OFF;"
      " PRAGMA compact_target.cache_size=-16384;";
  rc = sqlite3_exec(h, targetPages.constData(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK)
    fail(engineMessage(h, rc));
  CompactProgress reporting{&progress, dst.dataSource, 0};
  if (progress) {
    reporting.total = std::max<qint64>(1, (pragmaNumber(h, "PRAGMA main.page_count") -
                                           pragmaNumber(h, "PRAGMA main.freelist_count")) *
                                              pragmaNumber(h, "PRAGMA main.page_size"));
    progress(0, reporting.total);
    // Every so many steps of the engine's program: a look at the file's size.
    sqlite3_progress_handler(h, 200000, reportCompactProgress, &reporting);
  }
  rc = sqlite3_exec(h, "BEGIN; SELECT sqlcipher_export('compact_target');", nullptr, nullptr,
                    nullptr);
  sqlite3_progress_handler(h, 0, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = engineMessage(h, rc); // before the rollback resets it
    sqlite3_exec(h, "ROLLBACK;", nullptr, nullptr, nullptr);
    fail(msg);
  }
  // Keep the schema version the source carries.
  sqlite3_stmt *uv = nullptr;
  int version = 0;
  if (sqlite3_prepare_v2(h, "PRAGMA main.user_version", -1, &uv, nullptr) == SQLITE_OK &&
      sqlite3_step(uv) == SQLITE_ROW)
    version = sqlite3_column_int(uv, 0);
  sqlite3_finalize(uv);
  const QByteArray setVersion =
      "PRAGMA compact_target.user_version=" + QByteArray::number(version) + "; COMMIT;";
  rc = sqlite3_exec(h, setVersion.constData(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = engineMessage(h, rc); // before the rollback resets it
    sqlite3_exec(h, "ROLLBACK;", nullptr, nullptr, nullptr);
    fail(msg);
  }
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
  if (progress)
    progress(reporting.total, reporting.total);
}

} // namespace db
