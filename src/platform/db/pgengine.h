#pragma once
// The server engine: PostgreSQL through libpq, for several seats on one
// database. The connection text's Server value is a libpq connection string
// (host, port, dbname, user, sslmode, ...); the password comes from libpq's
// own means (its password file, PGPASSFILE, PGPASSWORD), never from the text.
//
// Every row read from one table carries its key and its row version (the
// system column xmin). A change or deletion of a row refuses when the stored
// row's version is no longer the one this connection read: another seat
// changed or deleted it meanwhile, and nothing is overwritten.
#include "platform/db/engine.h"
#include "platform/db/pgsql.h"

#include <QHash>
#include <QStringList>
#include <utility>
#include <vector>

struct pg_conn;
struct pg_result;

namespace db {

// The versions of the rows of one table that a connection read, by key. Keys
// are identity values, mostly dense from 1 up: those live in a plain array
// indexed by key (a dataset read of a whole table touches every one of them),
// keys far beyond the rows seen so far in a hash. A stored version is never 0
// (no row carries the invalid transaction id as its xmin), so 0 marks a key
// not read.
class RowVersions {
public:
  void insert(qint64 key, quint32 version);
  void remove(qint64 key);
  // The version read, 0 when the row was not read.
  quint32 find(qint64 key) const;
  bool contains(qint64 key) const { return find(key) != 0; }

private:
  bool dense(qint64 key) const { return key >= 0 && key < qint64(m_dense.size()); }
  std::vector<quint32> m_dense;
  QHash<qint64, quint32> m_sparse;
};

class PgEngine : public Engine {
public:
  explicit PgEngine(const QString &conninfo);
  ~PgEngine() override;

  // The refusal of a change to a row another seat changed or deleted.
  static QString conflictMessage();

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
  void createScratchTables(const QStringList &createStatements) override;
  bool scratchPerConnection() const override { return true; }
  StoredSchema storedSchema() override;
  void setSchemaVersion(int version) override;
  int pageSize() override;

  pg_conn *handle() const { return m_conn; }
  // How many transactions that wrote this connection has committed (a write
  // outside a transaction counts as one).
  int commitCount() const { return m_commits; }

private:
  // A server result, cleared when it goes out of scope.
  struct Result {
    pg_result *r = nullptr;
    Result() = default;
    explicit Result(pg_result *res) : r(res) {}
    Result(Result &&o) noexcept : r(o.r) { o.r = nullptr; }
    Result &operator=(Result &&o) noexcept {
      std::swap(r, o.r);
      return *this;
    }
    ~Result();
    int rows() const;
    int columns() const;
    int changed() const;
  };
  Result exec(const QString &text, const QList<QByteArray> &values, const QList<bool> &isNull = {});
  Result execTranslated(const pg::Translated &t, const Params &params);
  static QList<QByteArray> paramValues(const pg::Translated &t, const Params &params);
  // Sends a statement whose rows are then taken one at a time with
  // PQgetResult; true when it was sent outside a transaction.
  bool send(const QString &text, const QList<QByteArray> &values);
  // Reads what is left of the answer to the statement sent.
  void discardResults();
  // The text of a failure: the server's message, or the connection's.
  QString failureText(const pg_result *r) const;
  const pg::Translated &translated(const QString &sql);
  // The key column of a table ("编号" or the hidden row identity), empty when
  // it has none (a view).
  QString keyOf(const QString &table);
  void remember(const QString &table, qint64 key, quint32 version);
  int runChecked(const QString &sql, const Params &params);
  void fillRow(const Result &r, int row, const QVector<FieldInfo> &fields, Row &out) const;

  // Counts the commit a statement that just ran makes; wasIdle: it ran
  // outside a transaction.
  void noteCommit(bool wasIdle, const pg_result *r);

  pg_conn *m_conn = nullptr;
  int m_commits = 0;
  bool m_wrote = false; // the open transaction has written
  QHash<QString, pg::Translated> m_translated;
  QHash<QString, QString> m_keys;
  // The version of every row this connection read, by table and key.
  QHash<QString, RowVersions> m_versions;
};

} // namespace db
