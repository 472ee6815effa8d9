#pragma once
// A new database file: the whole schema and the rows the program ships with
// (the super user, the function catalogue, the school information and starter
// choice lists).
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

namespace mkdb {

// The database password the program uses unless its INI file names another.
QString defaultDatabasePassword();

// The thirty function names under which permissions are stored, in catalogue
// order, each with the side-bar section that holds it.
struct FunctionEntry {
  QString category;
  QString name;
};
const QList<FunctionEntry> &functionCatalogue();

// Writes a new encrypted database at path. Throws db::Error when the file
// exists or anything fails.
void createDatabase(const QString &path, const QString &password);

// Writes a new database file at target the safe way: under a temporary name
// beside it (the folder is made when missing), filled by `fill` when given,
// and renamed into place only when complete, so an interrupted run never
// leaves a half file. Throws db::Error when target exists or anything fails;
// then nothing is left behind.
void writeDatabaseFile(const QString &target, const QString &password,
                       const std::function<void(db::Connection &)> &fill);
// The same without extra rows: the database the program ships with, as an
// installed program writes it at its first start.
void writeShippedDatabase(const QString &target, const QString &password);

} // namespace mkdb
