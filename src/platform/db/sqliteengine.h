#pragma once
// The encrypted file engine (SQLCipher): one database file, its password the
// key.
#include "platform/db/engine.h"

#include <QHash>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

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

  sqlite3 *handle() const { return m_db; }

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

private:
  // On a keyed handle of a file of fileSize bytes: finds the page size the
  // file was written with and reads its schema with it.
  static int usePageSize(sqlite3 *h, qint64 fileSize);
  // Prepared statements are kept per statement text and reused; release()
  // resets one for the next use.
  sqlite3_stmt *prepare(const QString &sql);
  void release(sqlite3_stmt *stmt);
  void bind(sqlite3_stmt *st, const Params &params);
  void readBack(const QString &table, const QVector<FieldInfo> &fields, Row &row);
  QString message() const;

  sqlite3 *m_db;
  QHash<QString, sqlite3_stmt *> m_statements;
  struct BindName {
    QByteArray raw; // as the statement spells it, without the colon
    QString name;
  };
  QVector<BindName> m_bindNames;
};

} // namespace db
