#pragma once
// The old files of the migration tests: a small school of the earlier
// release written by the test support's Jet writer, every file checked with
// MDB Tools' own programs before anything reads it, and the bad files made
// from it.
#include "support/jetschool.h"

#include <QStringList>

namespace jettest {

// mdb-export's CSV of a table, its fields unquoted; a NULL is an invalid
// QVariant (mdb-export leaves it unquoted and empty). `jet3Charset`: the code
// page MDB Tools reads a Jet 3 file's text in (its MDB_JET3_CHARSET).
QList<QVariantList> mdbExport(const QString &file, const QString &table,
                              const QString &jet3Charset = {});
// Runs one of MDB Tools' programs; its standard output.
QString mdbTool(const QString &program, const QStringList &args, int *exitCode = nullptr,
                const QString &jet3Charset = {});

// Writes the tables and checks the file with mdb-tables (every table
// listed), mdb-schema (every table and column) and mdb-export (every row,
// each value as written). QVERIFY-style: false when a check failed.
bool writeChecked(const QString &path, const QList<testsupport::jetw::Table> &tables,
                  const testsupport::jetw::Options &options = {});

// The small old school: the catalogue's tables with rows covering each
// column kind, Chinese text, memos (in the row and on their own page),
// dates, yes/no, money, empty and NULL values, a 学籍号 twice, a date that
// cannot be, a number column holding text, text longer than 255 characters
// where this schema keeps text, a table and a column the catalogue does not
// know and a result table.
QList<testsupport::jetw::Table> oldSchool();

} // namespace jettest
