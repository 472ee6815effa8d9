#pragma once
// The check that a file is a database of this system. The copies and swaps
// of whole database files go through platform/files (safe replacement).
#include "platform/files/safefile.h"

#include <QString>

namespace maint {

// Empty when the file at `path` is a database of this system: it opens with
// the password, passes the engine's integrity check and holds every table of
// the schema with its columns. Otherwise the reason, for the operator.
QString checkSystemDatabase(const QString &path, const QString &password);

} // namespace maint
