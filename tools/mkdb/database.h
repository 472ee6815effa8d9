#pragma once
// A new database file: the whole schema and the rows the program ships with
// (the super user, the function catalogue, the school information and starter
// choice lists).
#include <QString>
#include <QStringList>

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
// The same file with the schema alone, no rows.
void createEmptyDatabase(const QString &path, const QString &password);

} // namespace mkdb
