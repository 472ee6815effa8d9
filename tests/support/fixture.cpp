// Fresh databases for tests. Writing a database hashes the super user's
// password and derives the file key, so each kind of database (password, demo
// size) is written once per test program into a private template folder and
// copied for every test that asks for one.
#include "mkdb/database.h"
#include "mkdb/demo.h"
#include "platform/db/connection.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace testsupport {

namespace {

QString templateFor(const QString &password, int students) {
  static QTemporaryDir folder;
  static QHash<QString, QString> made;
  const QString key = QString::number(students) + u'\n' + password;
  if (const auto it = made.constFind(key); it != made.cend())
    return *it;
  const QString path = folder.filePath(QStringLiteral("template%1.vqd").arg(made.size()));
  mkdb::createDatabase(path, password);
  if (students > 0) {
    db::Connection c;
    c.setConnectionString(db::ConnectionText::build(path, password));
    c.open();
    mkdb::DemoOptions o;
    o.students = students;
    mkdb::writeDemo(c, o);
    c.close();
  }
  made.insert(key, path);
  return path;
}

QString copyInto(const QTemporaryDir &dir, const QString &source) {
  const QString path = dir.filePath(QStringLiteral("data/school.vqd"));
  QDir().mkpath(dir.filePath(QStringLiteral("data")));
  QFile::remove(path);
  if (!QFile::copy(source, path))
    qFatal("cannot copy the template database to %s", qPrintable(path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return path;
}

} // namespace

QString defaultPassword() { return mkdb::defaultDatabasePassword(); }

QString freshDatabase(const QTemporaryDir &dir, const QString &password) {
  return copyInto(dir, templateFor(password, 0));
}

QString demoDatabase(const QTemporaryDir &dir, int students, const QString &password) {
  return copyInto(dir, templateFor(password, students));
}

} // namespace testsupport
