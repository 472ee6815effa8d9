// Fresh databases for tests. Writing a database hashes the super user's
// password and derives the file key, so each kind of database (password, demo
// size) is written once per test program into a private template folder and
// copied for every test that asks for one.
#include "mkdb/copy.h"
#include "mkdb/database.h"
#include "mkdb/demo.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTest>
#include <cstdlib>

namespace testsupport {

namespace {

// The test cluster: the one the test command started, or one of this
// program's own, stopped when the program ends.
class Cluster {
public:
  // Built at the first call, so a run that needs no server database starts no cluster. The
  // destructor runs at normal program exit.
  static Cluster &get() {
    static Cluster c;
    return c;
  }
  const QString &base() const { return m_base; }

  QString conninfo(const QString &dbname) const {
    return m_base + QStringLiteral(" dbname=") + dbname;
  }
  // Connects to the postgres database because a session cannot drop the database it is connected
  // to.
  void run(const QString &sql) {
    db::Connection c;
    c.setConnectionString(db::ConnectionText::buildServer(conninfo(QStringLiteral("postgres"))));
    c.open();
    c.execute(sql);
  }
  // The process id keeps test programs that share a cluster apart: process 4711 gets t4711_1, then
  // t4711_2.
  QString newName() {
    return QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++m_made);
  }
  // A new database; those of earlier test functions are dropped, so that the
  // cluster holds the databases of one test of this program at a time.
  QString create(const QString &templateName = {}) {
    // Null outside a test function, hence the fallback. The data rows of one function share its
    // name, so their databases stay until another function asks for one.
    const QByteArray test = QTest::currentTestFunction() ? QTest::currentTestFunction() : "";
    if (test != m_test) {
      // FORCE ends sessions still open on an old database; without it the server would refuse the
      // drop.
      for (const QString &old : std::as_const(m_current))
        run(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(old));
      m_current.clear();
      m_test = test;
    }
    const QString name = newName();
    // PostgreSQL copies a template only while no other session is connected to it, so nothing may
    // keep a connection to a template open.
    run(QStringLiteral("CREATE DATABASE \"%1\"").arg(name) +
        (templateName.isEmpty() ? QString()
                                : QStringLiteral(" TEMPLATE \"%1\"").arg(templateName)));
    m_current << name;
    return name;
  }

private:
  Cluster() {
    m_base = qEnvironmentVariable("SCHOOLMS_TEST_CLUSTER");
    // A cluster given from outside leaves m_own false, so the destructor does not stop it.
    if (!m_base.isEmpty())
      return;
    const QString script =
        qEnvironmentVariable("SCHOOLMS_TEST_SOURCE") + QStringLiteral("/scripts/pgcluster");
    m_folder = QDir::tempPath() +
               QStringLiteral("/schoolms-pg-%1").arg(QCoreApplication::applicationPid());
    QProcess p;
    p.start(script, {QStringLiteral("start"), m_folder});
    // Waits up to two minutes; without a cluster no server test can run, so failure ends the
    // program.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
      qFatal("cannot start a test cluster with %s: %s", qPrintable(script),
             p.readAllStandardError().constData());
    m_base = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    // conninfo() appends a dbname of its own, so the base must not carry one.
    m_base.remove(QStringLiteral(" dbname=postgres"));
    m_own = true;
  }
  ~Cluster() {
    if (!m_own)
      return;
    // The server has to stop before the folder it was started with is removed.
    QProcess::execute(qEnvironmentVariable("SCHOOLMS_TEST_SOURCE") +
                          QStringLiteral("/scripts/pgcluster"),
                      {QStringLiteral("stop"), m_folder});
    QDir(m_folder).removeRecursively();
  }
  QString m_base;
  QString m_folder;
  bool m_own = false;
  int m_made = 0;
  QByteArray m_test;
  QStringList m_current;
};

// Server databases by the path their file twin lies at.
QHash<QString, QString> &serverOf() {
  // Looked up by the exact path string, so callers must spell a path as it was registered.
  // Registering a path again replaces its entry.
  static QHash<QString, QString> h;
  return h;
}

// A server template per file template: each test's database is a copy of it.
QString serverTemplateFor(const QString &filePath, const QString &password) {
  // The file path alone is enough as key, since templateFor() gives each pair of password and size
  // its own file.
  static QHash<QString, QString> made;
  if (const auto it = made.constFind(filePath); it != made.cend())
    return *it;
  Cluster &cluster = Cluster::get();
  // Names run tmpl4711_0, tmpl4711_1 and so on. They bypass create(), so templates are not dropped
  // when the test function changes.
  const QString name =
      QStringLiteral("tmpl%1_%2").arg(QCoreApplication::applicationPid()).arg(made.size());
  cluster.run(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
  mkdb::copyDatabase(db::ConnectionText::build(filePath, password),
                     db::ConnectionText::buildServer(cluster.conninfo(name)));
  // Recorded only after the copy, so a copy that throws leaves no entry for a half-filled
  // template.
  made.insert(filePath, name);
  return name;
}

// The program folder of a database at folder/data/school.vqd.
void pointIniAtServer(const QString &path, const QString &conninfo) {
  // For /tmp/x/data/school.vqd the settings go to /tmp/x/schoolms.INI. A database outside a data
  // folder gets none.
  QDir folder = QFileInfo(path).dir();
  if (folder.dirName() != u"data")
    return;
  folder.cdUp();
  QFile ini(folder.filePath(QStringLiteral("schoolms.INI")));
  if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
    qFatal("cannot write %s", qPrintable(ini.fileName()));
  ini.write("[schoolms]\r\nEngine=postgresql\r\nServer=" + conninfo.toUtf8() +
            "\r\nExitBackup=1\r\n");
}

QString templateFor(const QString &password, int students) {
  // Static, so the templates last for the whole program and are removed with the folder at its
  // end.
  static QTemporaryDir folder;
  static QHash<QString, QString> made;
  // The number comes first and holds no line break, so the first break ends it whatever the
  // password contains: 50 and "abc" give "50", a break, "abc".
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
    // Closed before the path is returned, because callers copy the file as it lies on disk.
    c.close();
  }
  made.insert(key, path);
  return path;
}

QString copyInto(const QTemporaryDir &dir, const QString &source, const QString &password) {
  const QString path = dir.filePath(QStringLiteral("data/school.vqd"));
  QDir().mkpath(dir.filePath(QStringLiteral("data")));
  // QFile::copy does not overwrite, so a second database in the same folder needs the first one
  // removed.
  QFile::remove(path);
  if (!QFile::copy(source, path))
    qFatal("cannot copy the template database to %s", qPrintable(path));
  // The copy takes over the template's permissions; this makes it writable for the owner whatever
  // those were.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  // The file is copied in server runs too; the server database is then registered under its path,
  // where connectionText() finds it.
  if (onServer()) {
    try {
      const QString name = Cluster::get().create(serverTemplateFor(source, password));
      const QString conninfo = Cluster::get().conninfo(name);
      serverOf().insert(path, conninfo);
      pointIniAtServer(path, conninfo);
    } catch (const db::Error &e) {
      qFatal("cannot make a server database: %s", qPrintable(e.message()));
    }
  }
  return path;
}

} // namespace

bool onServer() {
  // Read once, so changing the variable later has no effect. Any value other than postgresql
  // selects the file engine.
  static const bool server = qEnvironmentVariable("SCHOOLMS_TEST_ENGINE") == u"postgresql";
  return server;
}

QString connectionText(const QString &path, const QString &password) {
  // A registered path leads to its server database, and the password is then not used.
  if (const auto it = serverOf().constFind(path); it != serverOf().cend())
    return db::ConnectionText::buildServer(*it);
  return db::ConnectionText::build(path, password);
}

QString emptyDatabase(const QString &path, const QString &password) {
  if (!onServer()) {
    db::Connection::createFile(path, password);
    return db::ConnectionText::build(path, password);
  }
  // No file is written here; the path serves only as the key for connectionText().
  const QString conninfo = serverConninfo(createServerDatabase());
  serverOf().insert(path, conninfo);
  return db::ConnectionText::buildServer(conninfo);
}

QString serverConninfo(const QString &dbname) { return Cluster::get().conninfo(dbname); }

// Belongs to the current test function like the others, so it is dropped once a later function
// creates a database.
QString createServerDatabase() { return Cluster::get().create(); }

QString defaultPassword() { return mkdb::defaultDatabasePassword(); }

QString freshDatabase(const QTemporaryDir &dir, const QString &password) {
  return copyInto(dir, templateFor(password, 0), password);
}

QString demoDatabase(const QTemporaryDir &dir, int students, const QString &password) {
  // A count of 0 shares the template of freshDatabase() for the same password.
  return copyInto(dir, templateFor(password, students), password);
}

} // namespace testsupport
