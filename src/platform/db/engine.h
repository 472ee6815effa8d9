#pragma once
// What differs between the engines behind a Connection: opening, running
// statements, reading rows into the row store, writing the rows a dataset
// changed, and what a database holds of its schema (for bringing it up to
// date) and its page size. Query, Dataset, DatasetModel and Filter speak only to this
// interface, so they never know which engine runs.
#include "platform/db/rowstore.h"
#include "platform/db/statement.h"
#include "platform/db/values.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <vector>

namespace db {

// The cells of one row of a scan (see Engine::scan) and their number.
using CellRow = std::function<void(const Cell *cells, int count)>;

// The rows a select returned.
struct ReadResult {
  QString table;         // the single table read (see SingleTableSelect), or empty
  bool hasRowid = false; // rows carry their row identity, so they can be changed
  QVector<FieldInfo> fields;
  std::vector<Row> rows;
  // Set by the caller: told every kRowsPerReport rows how many are read so
  // far (a long read shows its progress).
  std::function<void(qint64 rows)> onRows;
  static constexpr size_t kRowsPerReport = 1024;
  void rowRead() const {
    if (onRows && rows.size() % kRowsPerReport == 0)
      onRows(qint64(rows.size()));
  }
};

// What a database holds of its schema: the columns of each of its tables,
// its indexes, and the version of the schema it records (0: none).
struct StoredSchema {
  int version = 0;
  QHash<QString, QSet<QString>> columns;
  QSet<QString> indexes;
};

class Engine {
public:
  virtual ~Engine() = default;
  virtual void close() = 0;

  // Statements without parameters (schema, settings). Throws db::Error.
  virtual void execute(const QString &sql) = 0;
  // A statement that returns no rows; the number of rows it changed.
  virtual int run(const QString &sql, const Params &params) = 0;
  // Reads every row of a select. A select from one table reads each row's
  // identity too.
  virtual void select(const QString &sql, const Params &params, ReadResult &out) = 0;
  // Steps through the rows of a select without keeping them: each row goes
  // to `row` as its cells in the kind the engine holds them (integer, real,
  // text, blob or null; on the server yes/no as the integers 1 and 0, dates
  // and times as text). The bytes of a text or a blob are valid during that
  // call only.
  virtual void scan(const QString &sql, const Params &params, const CellRow &row) = 0;
  // A statement that returns no rows, its values given by position:
  // values[i] binds the (i+1)-th parameter of the text, each parameter name
  // written once and numbered as it first appears. Texts and blobs are bound
  // from where they stand, without copies. The number of rows it changed.
  virtual int runCells(const QString &sql, const Cell *values, qsizetype count) = 0;

  // Writes of a dataset over one table. insertRow and updateRow write the
  // row's packed values and read the stored row back into it (defaults, the
  // autonumber, the new version).
  virtual void insertRow(const QString &table, const QVector<FieldInfo> &fields, Row &row) = 0;
  virtual void updateRow(const QString &table, const QVector<FieldInfo> &fields, Row &row) = 0;
  virtual void deleteRow(const QString &table, const Row &row) = 0;

  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  virtual void savepoint(const QString &name) = 0;
  virtual void releaseSavepoint(const QString &name) = 0;
  virtual void rollbackToSavepoint(const QString &name) = 0;

  // The scratch and result tables belong to one seat: an engine that serves
  // several seats creates them per connection (the file holds them itself).
  virtual void createScratchTables(const QStringList &) {}
  virtual bool scratchPerConnection() const { return false; }

  // The schema the database holds (the scratch tables of a connection left
  // out). Throws db::Error.
  virtual StoredSchema storedSchema() = 0;
  // Records the version of the schema the database now holds, inside the
  // caller's transaction where there is one.
  virtual void setSchemaVersion(int version) = 0;
  // The size of the database's pages, in bytes.
  virtual int pageSize() = 0;
};

} // namespace db
