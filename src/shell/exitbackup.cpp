#include "shell/exitbackup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

namespace {

// Written beside the target and renamed into place, so the day's earlier copy
// stays whole until the new one is complete.
bool copyInto(const QString &source, const QString &target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly))
    return false;
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly))
    return false;
  char buffer[1 << 16];
  for (;;) {
    const qint64 n = in.read(buffer, sizeof buffer);
    if (n < 0) {
      out.cancelWriting();
      return false;
    }
    if (n == 0)
      break;
    if (out.write(buffer, n) != n) {
      out.cancelWriting();
      return false;
    }
  }
  return out.commit();
}

} // namespace

bool exitBackup(const QString &databaseFile, const QString &folder, const BackupClock &clock) {
  QDir dir(folder);
  if (!dir.exists() && !QDir().mkpath(folder))
    return false;
  const QDate today = clock.today();
  const bool copied = copyInto(databaseFile, dir.filePath(exitBackupName(today)));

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
