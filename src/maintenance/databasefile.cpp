/*
 * Decides whether a file is a database of this system, going from cheap checks to costly ones:
 * size and header first, then opening with the password, then the schema, and last the engine's
 * integrity check. The first failure settles the reason, and an empty reason means the file is
 * accepted. The engine's findings are kept in detail and, when a log file is given, appended to
 * it.
 */
#include "maintenance/databasefile.h"

#include "app/schema.h"
#include "platform/db/connection.h"
#include "platform/db/inspect.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <fcntl.h>
#include <unistd.h>

namespace maint {

namespace {

// The objects that this system's schema consists of, by type and name.
const QHash<QString, db::SchemaObject> &expectedObjects() {
  // Built at the first call and kept for the life of the process. Type and name together form the
  // key, so a table and an index of the same name stay apart.
  static const QHash<QString, db::SchemaObject> objects = [] {
    QHash<QString, db::SchemaObject> h;
    for (const db::SchemaObject &o : db::schemaObjectsOf(schema::createStatements()))
      h.insert(o.type + u'\n' + o.name, o);
    return h;
  }();
  return objects;
}

QString kindName(const QString &type) {
  if (type == u"trigger")
    return QStringLiteral("触发器");
  if (type == u"view")
    return QStringLiteral("视图");
  if (type == u"index")
    return QStringLiteral("索引");
  if (type == u"table")
    return QStringLiteral("表");
  return QStringLiteral("对象");
}

// The schema objects compared with the system's: empty when they agree.
QString compareSchema(const QList<db::SchemaObject> &objects) {
  const auto &expected = expectedObjects();
  QSet<QString> present;
  // Stops at the first difference, so a file with a foreign object and a missing table is reported
  // for the foreign object.
  for (const db::SchemaObject &o : objects) {
    const QString key = o.type + u'\n' + o.name;
    const auto it = expected.constFind(key);
    if (it == expected.constEnd())
      return QStringLiteral("文件中有不属于本系统的%1 [%2]").arg(kindName(o.type), o.name);
    if (!(*it == o))
      return QStringLiteral("文件中%1 [%2] 的定义与本系统的不同").arg(kindName(o.type), o.name);
    present.insert(key);
  }
  // Only tables have to be present; the absence of an object of another type is no reason to
  // refuse.
  for (const schema::Table &t : schema::tables())
    if (!present.contains(QStringLiteral("table\n") + t.name))
      return QStringLiteral("文件中没有本系统的表 [%1]").arg(t.name);
  return {};
}

// A quick look at the first bytes: what is certainly no encrypted database
// is refused before the key is derived or any page is read.
QString headerReason(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QStringLiteral("文件打不开：%1").arg(f.errorString());
  // A size of 1000 is refused, as 1000 % 512 = 488, while 4096 goes on to the next check.
  const qint64 size = f.size();
  if (size == 0)
    return QStringLiteral("文件是空的");
  // Encrypted pages are whole multiples of 512 bytes.
  if (size < 512 || size % 512 != 0)
    return QStringLiteral("文件不是本系统的数据库");
  if (db::isUnencryptedDatabase(path))
    return QStringLiteral("文件没有加密，不是本系统的数据库");
  return {};
}

void appendLog(const QString &logFile, const QString &checked, const QStringList &detail) {
  // O_NOFOLLOW refuses a log path that ends in a symbolic link, and 0600 lets only the owner read
  // a newly created log. If the log cannot be opened, the check goes on without it.
  const int fd = ::open(QFile::encodeName(logFile).constData(),
                        O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return;
  QFile log;
  // With AutoCloseHandle the QFile closes the descriptor once open has succeeded; after a failed
  // open it is still ours to close.
  if (log.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
    QByteArray text = QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' +
                      QFile::encodeName(QDir::toNativeSeparators(checked)) + '\n';
    for (const QString &line : detail)
      text += "  " + line.toUtf8() + '\n';
    log.write(text);
  } else {
    ::close(fd);
  }
}

} // namespace

QString checkLogPath(const QString &databasePath) {
  return QFileInfo(databasePath).absolutePath() + QStringLiteral("/school-check.log");
}

FileCheck checkDatabaseFile(const QString &path, const QString &password, const QString &logFile,
                            CheckDepth depth) {
  FileCheck result;
  result.reason = headerReason(path);
  if (!result.accepted())
    return result;
  try {
    db::ReadOnlyFile file(path, password);
    // Damage found on opening skips the schema comparison and goes straight to the damage report
    // below.
    if (!file.damage().isEmpty()) {
      result.detail = QStringList{file.damage()};
    } else {
      result.reason = compareSchema(file.objects());
      if (!result.accepted() || depth == CheckDepth::Schema)
        return result;
      try {
        result.detail = file.integrityCheck();
      } catch (const db::Error &e) {
        // An error during the check counts as damage, with its message as the only finding, and
        // not as a file that cannot be opened.
        result.detail = QStringList{e.message()};
      }
    }
    // A sound file gives exactly one line, "ok", which stays in detail, so callers have to ask
    // accepted() and not whether detail is empty. Three lines of findings are reported as 3
    // problems.
    if (result.detail != QStringList{QStringLiteral("ok")}) {
      result.reason =
          QStringLiteral("文件已损坏，引擎的检查发现 %1 处问题").arg(result.detail.size());
      if (!logFile.isEmpty()) {
        appendLog(logFile, path, result.detail);
        result.reason += QStringLiteral("，详见 %1").arg(QDir::toNativeSeparators(logFile));
      }
    }
  } catch (const db::Error &e) {
    result.reason = QStringLiteral("文件打不开：%1").arg(db::operatorText(e.message()));
  }
  return result;
}

// Passes no log file, so the findings of a damaged file are only counted in the reason.
QString checkSystemDatabase(const QString &path, const QString &password) {
  return checkDatabaseFile(path, password).reason;
}

} // namespace maint
