/*
 * Reads and rewrites the settings of one INI section, and builds the database connection text from
 * a folder and a password. Nothing is cached: each lookup parses the file again, so a value just
 * written is seen by the next read. Lookup and update share the same line parsers, and section and
 * key names match without regard to case.
 */
#include "app/config.h"

#include "platform/db/connection.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace app {

namespace {

const QString kSection = QStringLiteral("schoolms");

// The file as lines; read as UTF-8 (the program writes UTF-8).
QStringList readLines(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  // Text ending in a newline yields a final empty string here, which setValue drops before it adds
  // its own newline.
  return QString::fromUtf8(f.readAll()).split(u'\n');
}

bool isSection(const QString &line, QString *name) {
  const QString t = line.trimmed();
  if (!t.startsWith(u'[') || !t.endsWith(u']'))
    return false;
  *name = t.mid(1, t.size() - 2).trimmed();
  return true;
}

// "key=value" of a line, as the Windows profile functions read it: the key and
// the value trimmed, one pair of surrounding double quotes removed.
bool splitPair(const QString &line, QString *key, QString *value) {
  // Only the first "=" separates, so "Server=host=db port=5432" keeps "host=db port=5432" as its
  // value. A line with no "=" or nothing before it is no pair.
  const qsizetype eq = line.indexOf(u'=');
  if (eq <= 0 || line.trimmed().startsWith(u';'))
    return false;
  *key = line.left(eq).trimmed();
  QString v = line.mid(eq + 1).trimmed();
  if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
    v = v.mid(1, v.size() - 2);
  *value = v;
  return true;
}

} // namespace

QString Config::value(const QString &key, const QString &defaultValue) const {
  QString section;
  bool inSection = false;
  for (const QString &raw : readLines(m_path)) {
    QString line = raw;
    line.remove(u'\r');
    if (isSection(line, &section)) {
      inSection = section.compare(kSection, Qt::CaseInsensitive) == 0;
      continue;
    }
    QString k, v;
    // The first match wins, and a key present with nothing after "=" returns an empty string, not
    // the default.
    if (inSection && splitPair(line, &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0)
      return v;
  }
  return defaultValue;
}

bool Config::setValue(const QString &key, const QString &value) {
  QStringList lines = readLines(m_path);
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  const QString entry = key + u'=' + value;
  QString section;
  int sectionAt = -1, lastInSection = -1;
  bool inSection = false, done = false;
  for (int i = 0; i < lines.size() && !done; ++i) {
    QString line = lines[i];
    line.remove(u'\r');
    if (isSection(line, &section)) {
      if (inSection)
        break;
      inSection = section.compare(kSection, Qt::CaseInsensitive) == 0;
      if (inSection)
        sectionAt = lastInSection = i;
      continue;
    }
    if (!inSection)
      continue;
    QString k, v;
    if (splitPair(line, &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0) {
      lines[i] = entry;
      done = true;
    } else if (!line.trimmed().isEmpty()) {
      // Remembers the last line that isn't blank, so a new key joins its section's entries ahead
      // of the blank lines before the next header. With the header at 0, a key at 1 and a blank at
      // 2, the entry is inserted at 2.
      lastInSection = i;
    }
  }
  if (!done) {
    if (sectionAt < 0) {
      if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
        lines << QString();
      lines << u'[' + kSection + u']' << entry;
    } else {
      lines.insert(lastInSection + 1, entry);
    }
  }
  // Written beside the file and renamed into place, so a failed write never
  // leaves half a configuration.
  QSaveFile f(m_path);
  if (!f.open(QIODevice::WriteOnly))
    return false;
  f.write((lines.join(u'\n') + u'\n').toUtf8());
  // An earlier write error makes commit fail too, so this result covers both.
  return f.commit();
}

QString Config::databasePassword() const {
  return value(QStringLiteral("DatabasePassword"), defaultDatabasePassword());
}

bool Config::usesServer() const {
  return value(QStringLiteral("Engine"))
             .trimmed()
             .compare(QStringLiteral("postgresql"), Qt::CaseInsensitive) == 0;
}

QString Config::exitBackupFolder() const {
  const QString configured = value(QStringLiteral("ExitBackupFolder"));
  // An empty setting counts as absent.
  if (!configured.isEmpty())
    return configured;
  return QDir::home().filePath(QStringLiteral("hmbak"));
}

QString BuildConnectionString(const QString &exeFolder, const QString &password) {
  // The folder must end with a slash, since the relative path is appended directly.
  return db::ConnectionText::build(exeFolder + QStringLiteral("data/school.vqd"), password);
}

} // namespace app
