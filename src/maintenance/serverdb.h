#pragma once
// Backup, restore and compaction of a seat whose INI puts it on the server
// ("Engine=postgresql"): a dump of the server database in place of the copy of
// the file, a restore of such a dump in one transaction, and the server's own
// compaction.
#include <QString>

namespace maint {

// Is this seat on the server?
bool onServer();

// Writes the dump into file (a temporary file first, renamed when complete).
bool backupServer(const QString &file, QString *error);

// The safety copy an import makes before it replaces or adds rows: the whole
// database file copied beside the live one with `suffix` after its name (no
// transaction may be open, so the file on disk is the whole database), or on
// the server a dump of its database in the same place. `where` receives the
// copy's path; false with the reason in `error`.
bool safetyCopy(const QString &suffix, QString &where, QString *error);

// Empty when file is a dump of this system's database; otherwise the reason.
QString checkServerDump(const QString &file);

// Restores a checked dump over the server database in one transaction. The
// seat's own connection is closed meanwhile and reopened afterwards.
bool restoreServer(const QString &file, QString *error);

// VACUUM (FULL, ANALYZE) of the whole database.
bool compactServer(QString *error);

} // namespace maint
