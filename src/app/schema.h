#pragma once
// The database schema: every table of the system with its columns in their
// stored order and their kinds. Tables that have a key start with the
// autonumber column [编号]; [学生档案] is keyed by [学籍号] instead.
#include "app/tabledecl.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace schema {

// Every table, in catalogue order: the tables of the system's own, then the
// tables of the functions' lists in the order of the functions. A function
// added later (app::addFunction) brings its table in; references returned
// before then no longer hold.
const QList<Table> &tables();
// The table of that name, or nullptr.
const Table *table(const QString &name);
// The type a kind is declared with in the schema's statements: TEXT,
// INTEGER, REAL, DATE, BOOLEAN, and "INTEGER PRIMARY KEY AUTOINCREMENT" for
// the autonumber.
QString sqlType(Kind kind);
// CREATE TABLE and CREATE INDEX statements for the whole schema (a file), or
// for the tables a server database holds (scratch tables left out).
QStringList createStatements(bool server = false);
// CREATE TABLE statements of the scratch tables, which the engine makes for
// each connection to a server.
QStringList scratchStatements();

// On a server, the statements that set each autonumber's sequence after the
// largest [编号] stored, so that new rows go on after rows copied in with
// their numbers (the file's engine does that by itself).
QStringList autonumberResetStatements();

// The version of the schema this program writes, kept in the database (the
// engine records it) and carried over by compaction.
int version();

// Writes the whole schema into an empty database and records its version,
// inside the caller's transaction. Throws db::Error.
void create(db::Connection &c);

// True when an open database, on either engine, lacks a table, index or
// column of the schema or records an older version: a database written by an
// earlier release of the program, or a backup of one that was restored.
bool needsUpgrade(db::Connection &c);
// Brings such a database up to date in one transaction: makes the tables and
// indexes it lacks, adds the columns its tables lack and records the current
// version; stored rows keep their values. False when there was nothing to do.
// Throws db::Error, and then nothing has changed.
bool upgrade(db::Connection &c);

} // namespace schema
