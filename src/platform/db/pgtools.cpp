/*
 * Runs PostgreSQL's pg_dump and pg_restore as child processes and blocks the caller until they
 * end, turning exit code and standard error into a bool and a reason. The entry points share one
 * runner, which looks the executable up first. A dump replaces the target file by renames, while a
 * restore leaves its all-or-nothing effect to pg_restore's single transaction.
 */
#include "platform/db/pgtools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace db::pgtools {

namespace {

// On PATH, or in the folder of Debian's newest server version.
QString program(const QString &name) {
  const QString found = QStandardPaths::findExecutable(name);
  if (!found.isEmpty())
    return found;
  QDir versions(QStringLiteral("/usr/lib/postgresql"));
  QStringList entries = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // Compared as numbers, since as text "9.6" would come before "16"; a folder name that is no
  // number counts as 0 and goes last.
  std::sort(entries.begin(), entries.end(),
            [](const QString &a, const QString &b) { return a.toDouble() > b.toDouble(); });
  for (const QString &v : entries) {
    const QString path = versions.filePath(v + QStringLiteral("/bin/") + name);
    if (QFileInfo(path).isExecutable())
      return path;
  }
  // The bare name makes the start fail later, where runTool reports it with the reason.
  return name;
}

bool runTool(const QString &name, const QStringList &args, QByteArray *out, QString *error,
             const QStringList &environment = {}) {
  QProcess p;
  if (!environment.isEmpty()) {
    // Starts from the program's own environment so that PGPASSWORD or PGPASSFILE still reach the
    // tool.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &kv : environment)
      env.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
    p.setProcessEnvironment(env);
  }
  p.start(program(name), args);
  if (!p.waitForStarted(30000)) {
    if (error)
      *error = QStringLiteral("%1: %2").arg(name, p.errorString());
    return false;
  }
  p.closeWriteChannel();
  // No time limit, as a large database may take long.
  p.waitForFinished(-1);
  if (out)
    *out = p.readAllStandardOutput();
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    if (error)
      *error = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return false;
  }
  return true;
}

} // namespace

bool dump(const QString &conninfo, const QString &file, QString *error) {
  const QString temp = file + QStringLiteral(".part");
  QFile::remove(temp);
  if (!runTool(QStringLiteral("pg_dump"),
               {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                QStringLiteral("--file=") + temp, QStringLiteral("--dbname=") + conninfo},
               nullptr, error)) {
    QFile::remove(temp);
    return false;
  }
  QFile written(temp);
  if (written.open(QIODevice::ReadWrite)) {
    written.flush();
    written.close();
  }
  // QFile::rename refuses an existing target, so a leftover .old goes first and the present file
  // then steps aside.
  QFile::remove(file + QStringLiteral(".old"));
  if (QFileInfo::exists(file) && !QFile::rename(file, file + QStringLiteral(".old"))) {
    QFile::remove(temp);
    if (error)
      *error = QStringLiteral("cannot replace ") + QDir::toNativeSeparators(file);
    return false;
  }
  if (!QFile::rename(temp, file)) {
    // Puts the earlier dump back under its name.
    QFile::rename(file + QStringLiteral(".old"), file);
    QFile::remove(temp);
    if (error)
      *error = QStringLiteral("cannot write ") + QDir::toNativeSeparators(file);
    return false;
  }
  QFile::remove(file + QStringLiteral(".old"));
  return true;
}

bool dumpTables(const QString &file, QStringList &tables, QString *error) {
  QByteArray listing;
  if (!runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, &listing, error))
    return false;
  // "123; 1259 16390 TABLE public 班级 schoolms"
  static const QRegularExpression table(
      QStringLiteral(R"(^\d+;\s+\d+\s+\d+\s+TABLE\s+\S+\s+(.+?)\s+\S+\s*$)"));
  // Cleared only once the listing succeeded, so a failure leaves the caller's list alone.
  tables.clear();
  for (const QByteArray &line : listing.split('\n')) {
    const auto m = table.match(QString::fromUtf8(line));
    if (m.hasMatch())
      tables << m.captured(1);
  }
  return true;
}

bool restore(const QString &conninfo, const QString &file, QString *error) {
  // libpq hands PGOPTIONS to the server session: a wait of over 15 seconds for one lock is an
  // error, which ends the run and rolls the transaction back.
  return runTool(QStringLiteral("pg_restore"),
                 {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                  QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                  QStringLiteral("--no-owner"), QStringLiteral("--dbname=") + conninfo, file},
                 nullptr, error, {QStringLiteral("PGOPTIONS=-c lock_timeout=15s")});
}

} // namespace db::pgtools
