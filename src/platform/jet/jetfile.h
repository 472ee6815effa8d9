#pragma once
// Reading a Jet database (the .mdb format of Jet 3 and Jet 4) through libmdb
// of MDB Tools: its tables, their columns, and every row of a table in stored
// order, each value as MDB Tools' own mdb-export writes it. Read-only: the
// file is never written.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace jet {

// The kinds of column a Jet table holds.
enum class Type { Bool, Byte, Integer, LongInteger, Money, Single, Double, DateTime, Binary,
                  Text, Ole, Memo, Guid, Numeric, Other };

struct Column {
  QString name;
  Type type = Type::Text;
  int size = 0; // bytes of a fixed column, the largest length of a text column
};

struct Table {
  QString name;
  QList<Column> columns;
  qint64 rows = 0; // as the table's definition records it
};

// The values of one row in column order: an invalid QVariant for NULL, else a
// QString as mdb-export writes it: text and memo as stored, numbers in
// decimal, money and scaled decimals exactly as stored ("12.3400"), dates
// "yyyy-MM-dd HH:mm:ss", yes/no "1" or "0", binary data as its bytes.
using Row = QList<QVariant>;

class File {
public:
  File();
  ~File();
  File(const File &) = delete;
  File &operator=(const File &) = delete;

  // Opens the file read-only. False with a reason for the operator when it
  // is missing, not a Jet database, of a later format than Jet 4, not a whole
  // number of pages (cut short) or its catalogue cannot be read (damaged).
  bool open(const QString &path, QString *why);
  void close();
  bool isOpen() const;

  // 3 or 4.
  int version() const;
  // The database password stored in the file; empty when it has none.
  QString password() const;
  // The user tables, in catalogue order.
  const QList<Table> &tables() const;
  const Table *table(const QString &name) const;

  // Every row of the table, in stored order; `row` returning false stops the
  // read there (and it succeeds). False with a reason when the table cannot
  // be read or holds fewer rows than its definition records (a damaged or
  // cut-short file).
  bool readRows(const QString &table, const std::function<bool(const Row &)> &row,
                QString *why);

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

} // namespace jet
