// A school on the server: backup writes a dump of the server database,
// restore takes only a dump of this system and restores it whole, compaction
// runs on the server; a whole database copied file -> server -> file keeps
// every row.
#include "app/schema.h"
#include "app/schoolmsDM.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "maintenance/sjys.h"
#include "maintsupport.h"
#include "mkdb/copy.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/pgtools.h"
#include "platform/db/query.h"
#include "support/appfixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::AppFixture;

namespace {

// Compared as a prefix, so any detail the message adds after this sentence does not affect the
// result.
const QString kNotOurs = QStringLiteral("恢复失败！所选文件不是本系统的数据备份");

// Reads through the application's own main connection, so after a restore it also shows that this
// connection works again and sees the restored data.
QStringList classes() { return mainttest::classNames(*app::dm().mainADOC); }

void addClass(const QString &name) {
  app::dm().change(QStringLiteral("insert into [班级] ([班级名称]) values (:n)"),
                   {{QStringLiteral("n"), name}});
}

// Every row of every table but the seats' scratch tables, each table's rows
// sorted.
QStringList everyRow(const QString &connectionText) {
  // A connection of its own, opened from the text alone, lets the same function read a file or a
  // server database. It is local, so it is gone before the caller goes on to compact or copy.
  db::Connection c;
  c.setConnectionString(connectionText);
  c.open();
  QStringList out;
  for (const schema::Table &t : schema::tables()) {
    if (t.scratch)
      continue;
    db::Query q(&c, QStringLiteral("rows"));
    q.setSQL(QStringLiteral("select * from [%1]").arg(t.name));
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
      QStringList cells;
      // Each cell carries its field name, so a renamed or reordered column shows as a difference
      // even when the values agree.
      for (int i = 0; i < q.fieldCount(); ++i)
        cells << q.fieldName(i) + u'=' + db::Query::displayText(q.field(i));
      rows << cells.join(u'|');
    }
    // The select has no order by, and a copy or a compaction may return rows in another order;
    // sorting leaves only real differences. Duplicate rows stay, so a lost duplicate is noticed.
    rows.sort();
    // The count line comes before the rows: a table with two rows adds three entries, an empty one
    // still adds its name with ":0".
    out << t.name + u':' + QString::number(rows.size());
    out += rows;
  }
  return out;
}

} // namespace

class ServerMaintenanceTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt Test runs this before each test function and each data row; a skip here keeps the test body
  // from running.
  void init() {
    if (!testsupport::onServer())
      QSKIP("the server's own backup, restore and compaction");
  }

  void backupAndRestore() {
    AppFixture f;
    QVERIFY(f.start());
    addClass(QStringLiteral("备份时的班"));
    QTemporaryDir folder;
    auto *b = app::window<TbackupForm>();
    b->Edit1->setText(folder.path());
    b->BitBtn1->click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("恭喜，您已经备份数据成功！")});
    const QString dump = folder.filePath(QStringLiteral("school.vqb"));
    QStringList tables;
    QVERIFY(db::pgtools::dumpTables(dump, tables));
    QVERIFY(tables.contains(QStringLiteral("班级")));
    QVERIFY(!QFile::exists(dump + QStringLiteral(".part")));

    // Added after the dump was written, so it must be gone after the restore; a restore that
    // merged rows would leave both classes.
    addClass(QStringLiteral("备份后的班"));
    // The next check compares the whole list of messages, so the backup's message has to go first.
    f.dialogs.clear();
    auto *r = app::window<TrestoreForm>();
    r->Edit1->setText(dump);
    r->BitBtn1->click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("恭喜，您已经恢复数据成功！")});
    QVERIFY(app::dm().mainADOC->isOpen());
    QCOMPARE(classes(), QStringList{QStringLiteral("备份时的班")});
    // The restored tables take new rows as before.
    addClass(QStringLiteral("恢复后的班"));
    QCOMPARE(classes().size(), 2);
  }

  void foreignFilesAreRefused_data() {
    QTest::addColumn<bool>("dumpOfAnotherDatabase");
    QTest::newRow("dump of another database") << true;
    QTest::newRow("not a dump") << false;
  }
  void foreignFilesAreRefused() {
    QFETCH(bool, dumpOfAnotherDatabase);
    AppFixture f;
    QVERIFY(f.start());
    addClass(QStringLiteral("现在的班"));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("school.vqb"));
    if (dumpOfAnotherDatabase) {
      // A genuine dump holding a table named like one of the school's, but with other columns:
      // that table name alone must not get it accepted.
      const QString other = testsupport::serverConninfo(testsupport::createServerDatabase());
      db::Connection c;
      c.setConnectionString(db::ConnectionText::buildServer(other));
      c.open();
      c.execute(QStringLiteral("create table [班级] ([名称] TEXT)"));
      QVERIFY(db::pgtools::dump(other, file));
    } else {
      // The file object ends with this block, which flushes and closes it before the restore reads
      // the file.
      QFile text(file);
      QVERIFY(text.open(QIODevice::WriteOnly));
      text.write("not a dump\n");
    }
    auto *r = app::window<TrestoreForm>();
    r->Edit1->setText(file);
    r->BitBtn1->click();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.lastText().startsWith(kNotOurs), qPrintable(f.dialogs.lastText()));
    // The refusal must come before anything is replaced: the current class is still there.
    QCOMPARE(classes(), QStringList{QStringLiteral("现在的班")});
  }

  void compaction() {
    AppFixture f(20);
    QVERIFY(f.start());
    // Taken before the compaction and compared afterwards, so a lost or altered row fails the
    // test.
    const QStringList before = everyRow(f.context->connectionString());
    app::window<TsjysForm>()->BitBtn1Click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("恭喜，您已经压缩数据成功！")});
    QVERIFY(app::dm().mainADOC->isOpen());
    QCOMPARE(everyRow(f.context->connectionString()), before);
  }
};

class CopyTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() {
    if (!testsupport::onServer())
      QSKIP("copies between the file and a server need the test cluster");
  }

  void fileToServerToFileKeepsEveryRow() {
    QTemporaryDir dir;
    const QString file = testsupport::demoDatabase(dir, 40);
    const QString fileText = db::ConnectionText::build(file, testsupport::defaultPassword());
    const QString server = db::ConnectionText::buildServer(
        testsupport::serverConninfo(testsupport::createServerDatabase()));
    mkdb::copyDatabase(fileText, server);
    const QString back = dir.filePath(QStringLiteral("back.vqd"));
    const QString backText = db::ConnectionText::build(back, testsupport::defaultPassword());
    mkdb::copyDatabase(server, backText);
    const QStringList rows = everyRow(fileText);
    // Two empty lists would compare equal, so this makes sure there is something to compare. The
    // figure includes the count line of each table.
    QVERIFY(rows.size() > 200);
    QCOMPARE(everyRow(server), rows);
    QCOMPARE(everyRow(backText), rows);
    // A server database that already holds a school is not copied into, and
    // a failed copy into a file leaves no file.
    const QString again = dir.filePath(QStringLiteral("again.vqd"));
    // The server still holds the school from the first copy, so the same call that succeeded above
    // must now throw, and the rows must stay as they were.
    QVERIFY_THROWS_EXCEPTION(db::Error, mkdb::copyDatabase(fileText, server));
    QCOMPARE(everyRow(server), rows);
    // Here the source is at fault: a newly created server database without a school in it.
    QVERIFY_THROWS_EXCEPTION(
        db::Error, mkdb::copyDatabase(db::ConnectionText::buildServer(testsupport::serverConninfo(
                                          testsupport::createServerDatabase())),
                                      db::ConnectionText::build(again, QStringLiteral("x"))));
    QVERIFY(!QFile::exists(again));
  }
};

SCHOOLMS_TEST(ServerMaintenanceTest)
SCHOOLMS_TEST(CopyTest)
#include "server_test.moc"
