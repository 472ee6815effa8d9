#pragma once
// The dated copy of the database made at every exit: one file a day,
// "school" + yymmdd + ".vqb", in the exit-backup folder; once today's copy is
// made, copies whose creation date (UTC) lies more than 15 days before today
// are removed, except the three newest copies, which always stay. Every
// failure is silent.
#include <QDate>
#include <QString>
#include <functional>

class QFileInfo;

namespace shell {

struct BackupClock {
  // Today's local date.
  std::function<QDate()> today;
  // The date part of a file's creation time in UTC (its last change where
  // the file system records no creation time).
  std::function<QDate(const QFileInfo &)> createdUtc;

  static BackupClock system();
};

// The name of the day's copy.
QString exitBackupName(const QDate &day);

// Copies the database file into the folder (created when missing) under the
// day's name, replacing that day's earlier copy, then (only when that
// succeeded) removes old copies.
// Returns false when the copy was not made (for tests; callers ignore it).
bool exitBackup(const QString &databaseFile, const QString &folder, const BackupClock &clock);

} // namespace shell
