#pragma once
// Helpers for writing many rows quickly through the engine's own interface.
//
// A prepared insert into one table of the schema, filled value by value in the
// table's column order (the autonumber [编号] is left to the engine) and
// written by row(). Values are bound, never pasted into the statement.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mkdb {

class Insert {
public:
  // Throws db::Error when the table is unknown or the statement is refused.
  Insert(sqlite3 *db, const QString &table);
  ~Insert();
  Insert(const Insert &) = delete;
  Insert &operator=(const Insert &) = delete;

  Insert &text(const QByteArray &utf8);
  Insert &text(const QString &value) { return text(value.toUtf8()); }
  Insert &text(const char *utf8);
  Insert &integer(qint64 value);
  Insert &number(double value);
  Insert &boolean(bool value) { return integer(value ? 1 : 0); }
  Insert &date(const QDate &value); // "yyyy-MM-dd", NULL when invalid
  Insert &null();
  // Writes the row; every column must have been given a value.
  void row();

private:
  int next();
  sqlite3 *m_db;
  sqlite3_stmt *m_stmt = nullptr;
  QString m_table;
  int m_columns = 0;
  int m_bound = 0;
  std::vector<QByteArray> m_kept; // the text bound to each column
};

// "yyyy-MM-dd" of a date, without going through a locale.
QByteArray isoDate(const QDate &date);

// Runs statements without parameters. Throws db::Error.
void execute(sqlite3 *db, const QByteArray &sql);

// The non-empty values of the first column of a select, in row order.
std::vector<QByteArray> columnValues(sqlite3 *db, const char *sql);

// Drops the indexes of a table for a bulk load and builds them again with
// rebuild(), which is far quicker than keeping them up to date row by row.
class DeferredIndexes {
public:
  DeferredIndexes(sqlite3 *db, const char *table);
  void rebuild();

private:
  sqlite3 *m_db;
  std::vector<QByteArray> m_create;
};

} // namespace mkdb
