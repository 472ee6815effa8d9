#include "shell/exitbackup.h"

#include "platform/files/safefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
  return exitBackupWith(
      [&](const QString &target) { return files::copyFileSafely(databaseFile, target); }, folder,
      clock);
}

bool exitBackupWith(const std::function<bool(const QString &target)> &write, const QString &folder,
                    const BackupClock &clock) {
  QDir dir(folder);
  if (!dir.exists() && !QDir().mkpath(folder))
    return false;
  const QDate today = clock.today();
  // Written beside the target and renamed into place, so the day's earlier
  // copy stays whole until the new one is complete.
  const bool copied = write(dir.filePath(exitBackupName(today)));

  const QDate limit = today.addDays(-15);
  const QFileInfoList files =
      dir.entryInfoList({QStringLiteral("*.vqb")}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QFileInfo &fi : files) {
    if (limit > clock.createdUtc(fi))
      QFile::remove(fi.absoluteFilePath());
  }
  return copied;
}

} // namespace shell
