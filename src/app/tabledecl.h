#pragma once
// How a table of the schema is declared: its name, its columns in their
// stored order and their kinds (here for the schema's own tables and in the
// function table for the tables of the lists; app/schema.h holds them all).
#include <QList>
#include <QString>

namespace schema {

enum class Kind { AutoNumber, Text, Integer, Number, Date, Bool };

struct Column {
  QString name;
  Kind kind;
};

struct Table {
  QString name;
  QList<Column> columns;
  // A scratch or result table of the grade functions: its rows belong to the
  // seat that computed them (a temporary table of the connection on the
  // server; the file, with its one seat, holds it as an ordinary table).
  bool scratch = false;
};

// Compact declarations of tables, here and in the function table (whose
// rows carry the tables of their lists).
namespace columns {
Column t(const char16_t *name); // text
Column i(const char16_t *name); // whole number
Column n(const char16_t *name); // number
Column d(const char16_t *name); // date
Column b(const char16_t *name); // yes/no
} // namespace columns
// A table whose rows are addressed by the autonumber [编号], which comes first.
Table keyed(const char16_t *name, QList<Column> columns);
// A table without a key column (settings, operators, the student file).
Table plain(const char16_t *name, QList<Column> columns);
// A scratch or result table, without a key, one seat's own.
Table scratch(const char16_t *name, QList<Column> columns);

} // namespace schema
