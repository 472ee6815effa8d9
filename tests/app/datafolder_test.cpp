// Where a run keeps its files (beside a portable program, in the user's data
// folder for an installed one), the first start of an installed program, a
// configured database file, and bringing a database of an earlier release up
// to date.
#include "app/context.h"
#include "app/schema.h"
#include "app/schoolmsDM.h"
#include "root/startup.h"
#include "mkdb/database.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/appfixture.h"
#include "support/scripteddialogs.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <unistd.h>

namespace {

// Sets an environment variable for the scope (unset when value is null).
class ScopedEnv {
public:
  ScopedEnv(const char *name, const QByteArray &value) : m_name(name), m_saved(qgetenv(name)) {
    value.isNull() ? qunsetenv(name) : qputenv(name, value);
  }
  ~ScopedEnv() { m_saved.isNull() ? qunsetenv(m_name) : qputenv(m_name, m_saved); }

private:
  const char *m_name;
  QByteArray m_saved;
};

db::Connection *openRaw(const QString &path) {
  auto *c = new db::Connection;
  c->setConnectionString(db::ConnectionText::build(path, testsupport::defaultPassword()));
  c->open();
  return c;
}

// The first value a statement returns on the file at path.
int scalar(const QString &path, const QString &sql) {
  std::unique_ptr<db::Connection> c(openRaw(path));
  db::Query q(c.get(), QStringLiteral("probe"));
  q.setSQL(sql);
  q.open();
  return q.field(0).toInt();
}
// How many schema objects of that name the file holds, and its version.
int objectCount(const QString &path, const QString &name) {
  return scalar(path,
                QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='") + name + u'\'');
}
int storedVersion(const QString &path) {
  return scalar(path, QStringLiteral("PRAGMA user_version"));
}

QByteArray contents(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kIndex = QStringLiteral(u"ix_学生成绩_学籍号");
const QString kUnique = QStringLiteral(u"ux_学生档案_学籍号");

} // namespace

class DataFolderTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void dataFolder_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("writable folder: files beside the program") << "writable";
    QTest::newRow("under /usr: the XDG data folder") << "usr";
    QTest::newRow("under /usr without XDG_DATA_HOME: ~/.local/share") << "usr-home";
    QTest::newRow("read-only folder: the XDG data folder") << "read-only";
  }
  void dataFolder() {
    QFETCH(QString, kind);
    QTemporaryDir exe, home;
    const QString xdg = home.filePath(QStringLiteral("xdg"));
    ScopedEnv xdgEnv("XDG_DATA_HOME", kind == u"usr-home" ? QByteArray() : QFile::encodeName(xdg));
    ScopedEnv homeEnv("HOME", QFile::encodeName(home.path()));
    QString folder = exe.path();
    if (kind.startsWith(u"usr"))
      folder = QStringLiteral("/usr/bin");
    if (kind == u"read-only") {
      if (geteuid() == 0)
        QSKIP("the super user may write to any folder");
      QVERIFY(QFile::setPermissions(exe.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QString expected = kind == u"writable" ? exe.path() + u'/'
                             : kind == u"usr-home"
                                 ? home.path() + QStringLiteral("/.local/share/schoolms/")
                                 : xdg + QStringLiteral("/schoolms/");
    app::Context c(folder);
    QFile::setPermissions(exe.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(c.dataFolder(), expected);
    QCOMPARE(c.installed(), kind != u"writable");
    QCOMPARE(c.databasePath(), expected + QStringLiteral("data/school.vqd"));
    QCOMPARE(c.config().path(), expected + QStringLiteral("schoolms.INI"));
    QCOMPARE(c.backupFolder(), expected + QStringLiteral("backup"));
    QCOMPARE(c.picturesFolder(),
             kind == u"writable"
                 ? exe.path() + QStringLiteral(u"/背景图片")
                 : QDir::cleanPath(folder + QStringLiteral(u"/../share/schoolms/背景图片")));
  }

  // The first start writes the shipped database; later starts use it as it
  // is. A portable program with its database missing still ends start-up.
  void firstStartWritesTheShippedDatabaseOnce() {
    QTemporaryDir home;
    ScopedEnv xdg("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString marker = QStringLiteral(u"首次启动后加的");
    for (int run = 0; run < 2; ++run) {
      testsupport::ScriptedDialogs d;
      app::Context c(QStringLiteral("/usr/bin"));
      c.setShippedDatabaseWriter(&mkdb::writeShippedDatabase);
      QVERIFY(app::startup(c));
      QVERIFY(d.messages.isEmpty());
      QCOMPARE(c.databasePath(), home.path() + QStringLiteral("/schoolms/data/school.vqd"));
      db::Query *q = app::dm().ADODS_list;
      q->close();
      q->setSQL(QStringLiteral(u"select * from [考勤类型] where [考勤类型]='") + marker + u'\'');
      q->open();
      QCOMPARE(q->isEmpty(), run == 0);
      q->close();
      if (run == 0)
        app::dm().change(QStringLiteral(u"insert into [考勤类型] ([考勤类型]) values (:a)"),
                         {{QStringLiteral("a"), marker}});
    }
  }

  void firstStartFailureEndsStartUp() {
    QTemporaryDir home;
    // The data folder cannot be made: a file stands where it would go.
    const QString blocked = home.filePath(QStringLiteral("share"));
    QFile f(blocked);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    ScopedEnv xdg("XDG_DATA_HOME", QFile::encodeName(blocked));
    testsupport::ScriptedDialogs d;
    app::Context c(QStringLiteral("/usr/bin"));
    c.setShippedDatabaseWriter(&mkdb::writeShippedDatabase);
    QVERIFY(!app::startup(c));
    QCOMPARE(d.messages.size(), 1);
    QVERIFY2(d.lastText().contains(QStringLiteral("cannot create the folder")),
             qPrintable(d.lastText()));
    QVERIFY(c.windows().all().empty());
    QVERIFY(QFileInfo(blocked).isFile());
  }

  // "DatabaseFile" names a database elsewhere (a shared one); a relative name
  // is taken from the data folder. A configured file that is missing is never
  // made: start-up ends with the engine's error.
  void configuredDatabaseFile_data() {
    QTest::addColumn<bool>("relative");
    QTest::addColumn<bool>("present");
    QTest::newRow("absolute") << false << true;
    QTest::newRow("relative") << true << true;
    QTest::newRow("missing") << false << false;
  }
  void configuredDatabaseFile() {
    QFETCH(bool, relative);
    QFETCH(bool, present);
    QTemporaryDir home, shared;
    ScopedEnv xdg("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString file = shared.filePath(QStringLiteral(u"共享/school.vqd"));
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    if (present)
      QVERIFY(QFile::copy(testsupport::freshDatabase(shared), file));
    testsupport::ScriptedDialogs d;
    app::Context c(QStringLiteral("/usr/bin"));
    c.setShippedDatabaseWriter(&mkdb::writeShippedDatabase);
    QVERIFY(QDir().mkpath(c.dataFolder()));
    QVERIFY(c.config().setValue(QStringLiteral("DatabaseFile"),
                                relative ? QDir(c.dataFolder()).relativeFilePath(file) : file));
    QCOMPARE(c.databasePath(), file);
    QCOMPARE(app::startup(c), present);
    QCOMPARE(QFileInfo::exists(file), present);
    QVERIFY(!QFileInfo::exists(c.dataFolder() + QStringLiteral("data/school.vqd")));
    if (present) {
      QVERIFY(QFileInfo::exists(file + QStringLiteral(".lock")));
    } else {
      QCOMPARE(d.messages.size(), 1);
      QVERIFY2(d.lastText().contains(QStringLiteral("unable to open database file")),
               qPrintable(d.lastText()));
    }
  }

  // A database of an earlier release (an index missing, an older version) is
  // brought up to date at start-up after a copy of it is kept; a database that
  // is up to date is left alone, and no copy is made.
  void olderDatabaseIsUpgradedAfterASafetyCopy() {
    SCHOOLMS_FILE_ONLY();
    testsupport::AppFixture f;
    const QString live = f.context->databasePath();
    const QString safety = live + QStringLiteral(".before-upgrade");
    {
      std::unique_ptr<db::Connection> c(openRaw(live));
      c->execute(QStringLiteral("DROP INDEX [") + kIndex + u']');
      c->execute(QStringLiteral("PRAGMA user_version=0"));
    }
    const QByteArray older = contents(live);
    QVERIFY(f.start());
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(contents(safety), older);
    f.context.reset();
    QCOMPARE(objectCount(live, kIndex), 1);
    QCOMPARE(storedVersion(live), schema::version());

    QVERIFY(QFile::remove(safety));
    f.context = std::make_unique<app::Context>(f.dir.path());
    QVERIFY(f.start());
    QVERIFY(!QFileInfo::exists(safety));
  }

  // An upgrade the rows refuse (two students with one number, where the
  // unique index is missing) ends start-up and leaves the database as it was.
  void failedUpgradeLeavesTheDatabaseAsItWas() {
    SCHOOLMS_FILE_ONLY();
    testsupport::AppFixture f;
    const QString live = f.context->databasePath();
    {
      std::unique_ptr<db::Connection> c(openRaw(live));
      c->execute(QStringLiteral("DROP INDEX [") + kUnique + u']');
      c->execute(QStringLiteral("DROP INDEX [") + kIndex + u']');
      for (int i = 0; i < 2; ++i)
        c->execute(
            QStringLiteral(u"INSERT INTO [学生档案] ([学籍号],[姓名]) VALUES ('S1','张三')"));
    }
    const QByteArray older = contents(live);
    QVERIFY(!f.start());
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.lastText().startsWith(QStringLiteral("数据库升级失败：")),
             qPrintable(f.dialogs.lastText()));
    QVERIFY(f.context->windows().all().empty());
    f.context.reset();
    QCOMPARE(objectCount(live, kUnique), 0);
    QCOMPARE(objectCount(live, kIndex), 0);
    QCOMPARE(contents(live + QStringLiteral(".before-upgrade")), older);
  }
};
SCHOOLMS_TEST(DataFolderTest)

#include "datafolder_test.moc"
