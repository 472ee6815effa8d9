#pragma once
// The encrypted file engine (SQLCipher): one database file, its password the
// key.
#include "platform/db/engine.h"

#include <QHash>
#include <QSet>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Connection;

class SqliteEngine : public Engine {
public:
  // Takes over an open handle (see openHandle()).
  explicit SqliteEngine(sqlite3 *handle);
  ~SqliteEngine() override;

  // Opens a raw engine handle on a file with a key. Throws db::Error with the
  // engine's message when the file is missing, is not a database, or the key
  // is wrong.
  static sqlite3 *openHandle(const QString &path, const QString &password, bool create);
  // On a new handle of the file at `path`: keys it with the password (see
  // FileKey: a key is derived once for each password and file salt) and reads the
  // file's schema with the page size the file was written with. The engine's
  // result code (SQLITE_NOTADB for no database or a wrong key).
  static int useKey(sqlite3 *h, const QString &path, const QString &password);

  // The page size of every file written from now on (older files keep theirs
  // until compaction rewrites them).
  static constexpr int kPageSize = 4096;
  // The engine's message for a result code, from the handle where there is one.
  static QString messageOf(sqlite3 *h, int rc);

  sqlite3 *handle() const { return m_db; }
  // The handle of the file engine behind an open connection, for the tools
  // and tests that work on the file itself; nullptr when the connection is
  // closed or on a server.
  static sqlite3 *fileHandle(const Connection &c);
  // The page size of the open database of a handle, in bytes.
  static int pageSize(sqlite3 *h);

  void close() override;
  void execute(const QString &sql) override;
  int run(const QString &sql, const Params &params) override;
  void select(const QString &sql, const Params &params, ReadResult &out) override;
  void scan(const QString &sql, const Params &params, const CellRow &row) override;
  int runCells(const QString &sql, const Cell *values, qsizetype count) override;
  void insertRow(const QString &table, const QVector<FieldInfo> &fields, Row &row) override;
  void updateRow(const QString &table, const QVector<FieldInfo> &fields, Row &row) override;
  void deleteRow(const QString &table, const Row &row) override;
  void begin() override;
  void commit() override;
  void rollback() override;
  void savepoint(const QString &name) override;
  void releaseSavepoint(const QString &name) override;
  void rollbackToSavepoint(const QString &name) override;
  StoredSchema storedSchema() override;
  void setSchemaVersion(int version) override;
  int pageSize() override { return pageSize(m_db); }

private:
  // On a keyed handle of a file of fileSize bytes: finds the page size the
  // file was written with and reads its schema with it.
  static int usePageSize(sqlite3 *h, qint64 fileSize);
  // Prepared statements are kept per statement text and reused. A statement
  // is in use from its StatementUse until that ends (reset for the next use);
  // one in use is never finalized or handed out again: a statement run while
  // another steps (a scan's row handler running statements of its own) gets a
  // statement of its own, and a full cache drops only the statements not in
  // use.
  class StatementUse;
  sqlite3_stmt *prepare(const QString &sql);
  void bind(sqlite3_stmt *st, const Params &params);
  void readBack(const QString &table, const QVector<FieldInfo> &fields, Row &row);
  QString message() const;

  sqlite3 *m_db;
  QHash<QString, sqlite3_stmt *> m_statements;
  QSet<sqlite3_stmt *> m_inUse;
  QSet<sqlite3_stmt *> m_uncached; // prepared while the cached one was in use
  struct BindName {
    QByteArray raw; // as the statement spells it, without the colon
    QString name;
  };
  QVector<BindName> m_bindNames;
};

} // namespace db
