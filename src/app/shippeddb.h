#pragma once
// A new database file: the whole schema and the rows the program ships with
// (the super user, the function catalogue, the school information and starter
// choice lists). The program writes it at its first start where none exists;
// mkdb writes it on the command line.
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

namespace app {

// The database password the program uses unless its INI file names another.
QString defaultDatabasePassword();

// Writes a new encrypted database at path. Throws db::Error when the file
// exists or anything fails.
void createDatabase(const QString &path, const QString &password);
// The same file with the schema alone, no rows.
void createEmptyDatabase(const QString &path, const QString &password);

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

} // namespace app
