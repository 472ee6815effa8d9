#pragma once
// Query is both the statement (execSQL) and the dataset (open): a statement
// text with :name parameters, the rows it returned held in memory, a current
// row, edits through the row set, client-side filters and batch mode.
//
// A dataset whose statement selects from one table keeps each row's identity,
// so the rows of tables without a key column can be changed and deleted too.
// Values are those of platform/db/values.h. The engine behind the connection
// reads and writes the rows; this class never knows which engine it is.
#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/filter.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db {

class Query : public QObject, private ConnectionUser {
  Q_OBJECT
public:
  enum class State { Inactive, Browse, Edit, Insert };

  Query(Connection *connection, const QString &name, QObject *parent = nullptr);
  ~Query() override;

  Connection *connection() const { return m_conn; }

  // The statement. Setting it closes the dataset and forgets parameters.
  void setSQL(const QString &sql);
  const QString &sql() const { return m_sql; }

  // Parameters by name (without the colon). A null QVariant binds NULL.
  void setParam(const QString &name, const QVariant &value);
  QVariant param(const QString &name) const;
  void clearParams();

  // Runs a statement that returns no rows; returns the number of rows changed.
  int execSQL();

  void open();
  void close();
  bool isOpen() const { return m_state != State::Inactive; }
  State state() const { return m_state; }

  // Navigation over the rows that pass the filter.
  void first();
  void next();
  void prior();
  void last();
  bool eof() const;
  bool bof() const;
  int recordCount() const;
  bool isEmpty() const { return recordCount() == 0; }
  // Current row as a position among the visible rows, -1 when none.
  int recNo() const { return m_cursor; }
  void setRecNo(int row);

  int fieldCount() const { return m_fields.size(); }
  const QVector<FieldInfo> &fields() const { return m_fields; }
  QString fieldName(int i) const { return m_fields.value(i).name; }
  int fieldIndex(const QString &name) const; // -1 when absent
  // Values of the current row (the edit buffer while editing).
  QVariant field(const QString &name) const;
  QVariant field(int index) const;
  QString fieldText(const QString &name) const { return displayText(field(name)); }
  // A value of any visible row, for grids and reports.
  QVariant value(int row, int column) const;
  // The same value as a number, without making a QVariant of it (the totals
  // of a report); false for NULL.
  bool number(int row, int column, double &out) const;

  // Changes through the row set. Outside batch mode post() writes at once.
  void edit();
  void append(); // a new empty row at the end, made current
  void setField(const QString &name, const QVariant &value);
  void setField(int index, const QVariant &value);
  void post();
  void cancel();
  void deleteRecord();

  void setBatchMode(bool on);
  bool batchMode() const { return m_batch; }
  bool hasPendingUpdates() const;
  // Writes every posted change in one transaction.
  void updateBatch();
  void cancelBatch();

  // A dataset opened with its filter on reads only the rows that may pass
  // (the conditions the engine can test are added to its select, see
  // pushFilter()); the filter still tests every row read. Turning the filter
  // off, or changing it to one those rows may not serve, reads the rows
  // again. Outside that, filtering works on the rows in memory.
  void setFilter(const QString &text);  // parsed at once; throws on bad text
  void setFilter(const Filter &filter); // its conditions as they stand
  // The text form of the filter set (as set, or as its conditions read).
  const QString &filter() const { return m_filter.text(); }
  const Filter &filterConditions() const { return m_filter; }
  void setFiltered(bool on);
  bool filtered() const { return m_filtered; }
  // True when the rows in memory are every row of the statement (false
  // after an open that read only what the filter may pass).
  bool holdsEveryRow() const { return m_pushed.isEmpty(); }

  // Told now and then during each read of the rows how many are read so far
  // (a long read shows its progress and lets the windows paint); meanwhile
  // the connection refuses every other statement (Connection::Reading).
  void setReadProgress(std::function<void(qint64 rows)> progress) {
    m_readProgress = std::move(progress);
  }
  // The rows the last read of every row returned (0 before one): about what
  // a new read of the whole statement takes.
  qint64 everyRowCount() const { return m_everyRowCount; }

  // The order of the visible rows: by one column, ascending or descending,
  // equal values keeping their order as read; column -1 restores the order
  // as read. Only the dataset's view of the rows changes, never the table.
  // The order lasts across close and open (like the filter) until it is set
  // again or the statement changes. Empty values come first; numbers and
  // dates compare as such, text in the order of the Chinese dictionary
  // (pinyin), digits in text by their numeric value.
  void setSort(int column, Qt::SortOrder order = Qt::AscendingOrder);
  int sortColumn() const { return m_sortColumn; }
  Qt::SortOrder sortOrder() const { return m_sortOrder; }

  // The text a grid shows for a value: dates as yyyy-MM-dd, NULL as empty.
  static QString displayText(const QVariant &v) { return db::displayText(v); }

Q_SIGNALS:
  // The set of rows changed (open, close, filter, delete, append, reload).
  void rowsReset();
  // One row's values changed.
  void rowChanged(int row);
  void currentChanged(int row);

private:
  void closeQuietly();
  void connectionClosed() override { closeQuietly(); }
  void connectionGone() override { m_conn = nullptr; }
  // Reads the rows of the statement (under the filter's pushed part when
  // `narrow`) in place of those held.
  void read(bool narrow);
  // The rows read again, every one of them or narrowed by the filter, the
  // first row current.
  void reread(bool narrow);
  void rebuildVisible();
  // The visible rows found again, the first one current, and the views told.
  void showFromFirst();
  void sortVisible();
  void requireRow(const char *what) const;
  void requireWritable(const char *what) const;
  void writeRow(int rowIndex); // posts one row to the table
  QVariant decode(const Row &row, int column) const {
    return decodeCell(cellAt(row.data, column), m_fields[column].kind);
  }
  void setCursor(int row);
  void leaveEditing(); // posts a changed row, drops an untouched one

  Connection *m_conn;
  QString m_sql;
  QString m_table; // the single table selected from, or empty
  bool m_hasRowid = false;
  Params m_params;
  State m_state = State::Inactive;
  QVector<FieldInfo> m_fields;
  std::vector<Row> m_rows; // every row read or appended
  QVector<int> m_visible;  // indexes into m_rows
  int m_cursor = -1;
  bool m_atEnd = true;
  bool m_atStart = true;
  QVector<QVariant> m_buffer; // the edit buffer
  int m_editRow = -1;         // m_rows index of the row in the buffer
  bool m_modified = false;    // a field was set since edit() or append()
  bool m_batch = false;
  std::function<void(qint64)> m_readProgress;
  qint64 m_everyRowCount = 0;
  std::vector<Row> m_pendingDeletes; // rows deleted in batch mode
  Filter m_filter;
  QList<Condition> m_pushed;        // the conditions the rows held were read under
  QVector<FieldInfo> m_knownFields; // the fields of the statement's last read
  bool m_filtered = false;
  int m_sortColumn = -1;
  Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

// The dataset name used by the designer and the data module.
using Dataset = Query;

} // namespace db
