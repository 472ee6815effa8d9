#pragma once
// The server's own programs for whole-database work: pg_dump writes a
// custom-format dump, pg_restore lists and restores one. The connection string
// is handed to them as it stands; the password comes from libpq's own means.
#include <QString>
#include <QStringList>

namespace db::pgtools {

// Writes a dump of the database into a temporary file beside file and renames
// it into place when complete; false (with the reason) otherwise, and an
// earlier file of that name stays as it was.
bool dump(const QString &conninfo, const QString &file, QString *error = nullptr);

// The names of the tables a dump holds; false when the file is not a dump.
bool dumpTables(const QString &file, QStringList &tables, QString *error = nullptr);

// Restores a dump over the database's tables in one transaction: all or
// nothing. A seat that holds a table busy makes it fail after a while rather
// than wait for ever.
bool restore(const QString &conninfo, const QString &file, QString *error = nullptr);

} // namespace db::pgtools
