#pragma once
// The check that a file is a database of this system. The copies and swaps
// of whole database files go through platform/files (safe replacement).
#include "platform/files/safefile.h"

#include <QString>
#include <QStringList>

namespace maint {

struct FileCheck {
  // Empty when the file is accepted; otherwise one line for the operator.
  QString reason;
  // The engine's full report when the file is damaged.
  QStringList detail;
  bool accepted() const { return reason.isEmpty(); }
};

// How much of a file the check reads.
enum class CheckDepth {
  // Its schema and every page in use: a file from elsewhere (a backup).
  EveryPage,
  // Its schema: a file this process has just written from pages it read and
  // checked, in one transaction (the compacted file).
  Schema,
};

// Looks at the file where it lies, read-only, changing nothing: it must be an
// encrypted database that opens with the password, whose every schema object
// (table, index, trigger, view) is exactly one of this system's and which
// (at CheckDepth::EveryPage) passes the engine's full integrity check (pages
// and indexes against their rows) with
// cell-size checking on. Every table of the system must be there; an index
// added since the file was written may be missing (the schema upgrade adds
// it). A file that is no database is refused from its first page, whatever
// its size. When the integrity check fails and `logFile` is given, the
// engine's report is appended there and the reason names that file.
FileCheck checkDatabaseFile(const QString &path, const QString &password,
                            const QString &logFile = QString(),
                            CheckDepth depth = CheckDepth::EveryPage);
// The reason alone.
QString checkSystemDatabase(const QString &path, const QString &password);

// The log beside the database where refused files' reports go.
QString checkLogPath(const QString &databasePath);

} // namespace maint
