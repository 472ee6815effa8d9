#include "shell/exitbackup.h"

#include "platform/files/safefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <vector>

namespace shell {

BackupClock BackupClock::system() {
  BackupClock c;
  c.today = [] { return QDate::currentDate(); };
  c.createdUtc = [](const QFileInfo &fi) {
    QDateTime t = fi.birthTime();
    if (!t.isValid())
      t = fi.lastModified();
    return t.toUTC().date();
  };
  return c;
}

QString exitBackupName(const QDate &day) {
  return QStringLiteral("school") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".vqb");
}

bool exitBackup(const QString &databaseFile, const QString &folder, const BackupClock &clock) {
  QDir dir(folder);
  if (!dir.exists() && !QDir().mkpath(folder))
    return false;
  const QDate today = clock.today();
  // Written beside the target and renamed into place, so the day's earlier
  // copy stays whole until the new one is complete.
  if (!files::copyFileSafely(databaseFile, dir.filePath(exitBackupName(today))))
    return false; // the old copies stay while today's is missing

  // The three newest good copies stay whatever their age: a run of days
  // without an exit never leaves the folder empty.
  const QFileInfoList files =
      dir.entryInfoList({QStringLiteral("*.vqb")}, QDir::Files | QDir::Hidden | QDir::System);
  static const QRegularExpression copyName(QStringLiteral("^school[0-9]{6}\\.vqb$"));
  std::vector<std::pair<QDate, QString>> copies;
  for (const QFileInfo &fi : files)
    if (copyName.match(fi.fileName()).hasMatch() && fi.size() > 0)
      copies.emplace_back(clock.createdUtc(fi), fi.fileName());
  std::sort(copies.begin(), copies.end(), std::greater<>());
  QSet<QString> kept;
  for (size_t i = 0; i < copies.size() && i < 3; ++i)
    kept.insert(copies[i].second);

  const QDate limit = today.addDays(-15);
  for (const QFileInfo &fi : files) {
    if (!kept.contains(fi.fileName()) && limit > clock.createdUtc(fi))
      QFile::remove(fi.absoluteFilePath());
  }
  return true;
}

} // namespace shell
