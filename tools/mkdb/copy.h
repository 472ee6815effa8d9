#pragma once
// A whole school database copied between the two engines, in either
// direction: the encrypted file and a server database (a school that moves to
// the server copies its file there). The target receives the schema and every
// row of every table (the seats' scratch tables excepted) in one transaction,
// and the row counts of every table are compared before it commits.
#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace mkdb {

// A database named on the command line: a file path, or a libpq connection
// string ("host=... dbname=..." or "postgresql://...").
bool namesServer(const QString &name);
// The connection text for such a name; files open with the password.
QString connectionTextFor(const QString &name, const QString &password);

// A new database at the target (a file that must not exist, or an empty
// server database) given the schema and filled by `fill`, all in one
// transaction; a file is removed again when anything fails. Throws db::Error.
void fillNewDatabase(const QString &toText, const std::function<void(db::Connection &)> &fill);

// Copies from one open-able database to another. A file target must not exist
// (it is removed again when the copy fails); a server target must hold no
// table of the schema yet. Throws db::Error.
void copyDatabase(const QString &fromText, const QString &toText);

// Writes the schema into an empty server database and, from a file written
// for the purpose, the shipped rows (with writeDemo, the demo too): the file
// is copied there.
void createServerDatabase(const QString &conninfo, const QString &sourceFileText);

} // namespace mkdb
