// The restore window: only a database of this system that opens with the
// configured password replaces the live file; the live file is kept as a
// safety copy; the connection is open afterwards in every case.
#include "app/schoolmsDM.h"
#include "maintenance/backup.h"
#include "maintenance/databasefile.h"
#include "maintenance/restore.h"
#include "maintsupport.h"
#include "mkdb/database.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sqliteengine.h"
#include "platform/dialogs/progress.h"
#include "support/appfixture.h"
#include "support/mutate.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <sqlcipher/sqlite3.h>

using testsupport::AppFixture;

namespace {

const QString kDone = QStringLiteral("恭喜，您已经恢复数据成功！");

// A backup of the fixture's database holding the class "备份时的班".
QString makeBackup(AppFixture &f, const QTemporaryDir &folder) {
  app::dm().change(QStringLiteral("insert into [班级] ([班级名称]) values ('备份时的班')"));
  auto *b = app::window<TbackupForm>();
  b->Edit1->setText(folder.path());
  b->BitBtn1->click();
  f.dialogs.clear();
  return folder.filePath(QStringLiteral("school.vqb"));
}

} // namespace

class RestoreTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void goodBackupIsRestored() {
    SCHOOLMS_FILE_ONLY();
    AppFixture f;
    QVERIFY(f.start());
    QTemporaryDir folder;
    const QString backup = makeBackup(f, folder);
    app::dm().change(QStringLiteral("insert into [班级] ([班级名称]) values ('备份后的班')"));
    app::dm().ADODS_bjdj->open();

    auto *w = app::window<TrestoreForm>();
    w->Edit1->setText(backup);
    w->BitBtn1->click();
    QCOMPARE(f.dialogs.texts(), QStringList{kDone});
    QCOMPARE(f.dialogs.messages.last().icon, dialogs::Icon::Warning);

    // Every dataset was closed; the list shows the restored data.
    QVERIFY(app::dm().mainADOC->isOpen());
    QVERIFY(!app::dm().ADODS_bjdj->isOpen());
    app::dm().ADODS_bjdj->open();
    QCOMPARE(app::dm().ADODS_bjdj->recordCount(), 1);
    QCOMPARE(app::dm().ADODS_bjdj->fieldText(QStringLiteral("班级名称")),
             QStringLiteral("备份时的班"));
    // The data replaced are kept beside the live file.
    const QString safety = f.context->databasePath() + QStringLiteral(".before-restore");
    auto kept = mainttest::openFile(safety, testsupport::defaultPassword());
    QCOMPARE(mainttest::classNames(*kept),
             (QStringList{QStringLiteral("备份后的班"), QStringLiteral("备份时的班")}));
    // The backup itself is unchanged, and nothing is left in the data folder.
    QCOMPARE(mainttest::entries(f.folder() + QStringLiteral("data")),
             (QStringList{QStringLiteral("school.vqd"), QStringLiteral("school.vqd.before-restore"),
                          QStringLiteral("school.vqd.lock")}));
  }

  // Backup and restore show their stages and the share of the file copied;
  // the check of the chosen file and the reopening, which run as one piece,
  // show the dialog at once; the progress is gone before the closing message.
  void backupAndRestoreShowTheirProgress() {
    SCHOOLMS_FILE_ONLY();
    AppFixture f;
    QVERIFY(f.start());
    QTemporaryDir folder;
    QStringList seen; // title|stage, in order
    QHash<QString, int> highest;
    QSet<QString> shown;
    dialogs::Progress::setObserver([&](dialogs::Progress &p) {
      const QString key = p.title() + u'|' + p.stage();
      if (seen.isEmpty() || seen.last() != key)
        seen << key;
      highest[key] = std::max(highest.value(key), p.percent());
      if (p.dialog() && p.dialog()->isVisible())
        shown << key;
    });
    bool progressAtMessage = false;
    f.dialogs.onMessage = [&](const testsupport::RecordedMessage &) {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog *>(w) && w->isVisible())
          progressAtMessage = true;
    };
    const QString backup = makeBackup(f, folder);
    auto *w = app::window<TrestoreForm>();
    w->Edit1->setText(backup);
    w->BitBtn1->click();
    dialogs::Progress::setObserver({});
    QCOMPARE(f.dialogs.texts(), QStringList{kDone});
    QVERIFY(!progressAtMessage);
    QCOMPARE(seen, (QStringList{u"数据备份|正在备份数据……"_qs, u"数据恢复|正在检查备份文件……"_qs,
                                u"数据恢复|正在保存当前数据……"_qs, u"数据恢复|正在恢复数据……"_qs,
                                u"数据恢复|正在打开数据库……"_qs}));
    QCOMPARE(highest.value(u"数据备份|正在备份数据……"_qs), 100);
    QCOMPARE(highest.value(u"数据恢复|正在恢复数据……"_qs), 100);
    QVERIFY(shown.contains(u"数据恢复|正在检查备份文件……"_qs));
    QVERIFY(shown.contains(u"数据恢复|正在打开数据库……"_qs));
  }

  void refusedFileLeavesTheLiveDatabase_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason"); // what the message names, when it names something
    const QString notBackup = QStringLiteral("恢复失败！所选文件不是本系统的数据备份");
    QTest::newRow("empty name") << "empty" << QStringLiteral("恢复文件名称不能为空！") << "";
    QTest::newRow("default folder still in the field")
        << "folder" << QStringLiteral("恢复失败！找不到备份文件") << "";
    QTest::newRow("missing file") << "missing" << QStringLiteral("恢复失败！找不到备份文件") << "";
    QTest::newRow("not a database") << "text" << notBackup << "";
    QTest::newRow("plain SQLite file") << "plain" << notBackup << "没有加密";
    QTest::newRow("another password") << "password" << notBackup << "数据库密码不对";
    QTest::newRow("encrypted, but not this system's tables") << "foreign" << notBackup << "";
    QTest::newRow("damaged backup") << "damaged" << notBackup << "";
    // Files made by hand from a good backup (the default key is known).
    QTest::newRow("a trigger") << "trigger" << notBackup << "触发器 [wipe]";
    QTest::newRow("a view") << "view" << notBackup << "视图 [v]";
    QTest::newRow("an extra table") << "table" << notBackup << "表 [extra]";
    QTest::newRow("an extra index") << "index" << notBackup << "索引 [ix]";
    QTest::newRow("a table defined otherwise") << "altered" << notBackup << "[班级] 的定义";
    QTest::newRow("one damaged byte") << "byte" << notBackup << "school-check.log";
    // Every page whole, but the unique index of the student numbers no
    // longer matches the rows: only the full check compares them.
    QTest::newRow("an index that does not match its rows")
        << "stale index" << notBackup << "school-check.log";
    QTest::newRow("a gigabyte of zeros") << "huge" << notBackup << "";
  }
  void refusedFileLeavesTheLiveDatabase() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    SCHOOLMS_FILE_ONLY();
    AppFixture f;
    QVERIFY(f.start());
    QTemporaryDir folder;
    const QString good = makeBackup(f, folder);
    const QString live = f.context->databasePath();
    const QByteArray before = mainttest::fileHash(live);

    QString file = folder.filePath(QStringLiteral("candidate.vqb"));
    if (kind == u"empty") {
      file = QStringLiteral("   ");
    } else if (kind == u"folder") {
      file = f.folder() + QStringLiteral("backup");
      QDir().mkpath(file);
    } else if (kind == u"missing") {
      file = folder.filePath(QStringLiteral("gone.vqb"));
    } else if (kind == u"text") {
      QFile t(file);
      QVERIFY(t.open(QIODevice::WriteOnly));
      t.write(QByteArray("这不是数据库\n").repeated(500));
    } else if (kind == u"plain") {
      // An unencrypted SQLite file, written by the engine without a key.
      sqlite3 *h = nullptr;
      QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &h), SQLITE_OK);
      QCOMPARE(sqlite3_exec(h,
                            "create table [班级] ([编号] integer primary key, [班级名称] text);"
                            "insert into [班级] values (1, 'x');",
                            nullptr, nullptr, nullptr),
               SQLITE_OK);
      sqlite3_close(h);
      QFile plain(file);
      QVERIFY(plain.open(QIODevice::ReadOnly));
      QCOMPARE(plain.read(15), QByteArray("SQLite format 3"));
    } else if (kind == u"password") {
      mkdb::createDatabase(file, QStringLiteral("another-password"));
    } else if (kind == u"foreign") {
      db::Connection::createFile(file, testsupport::defaultPassword());
      auto c = mainttest::openFile(file, testsupport::defaultPassword());
      c->execute(
          QStringLiteral("create table [班级] ([编号] integer primary key, [班级名称] text)"));
    } else if (kind == u"trigger" || kind == u"view" || kind == u"table" || kind == u"index" ||
               kind == u"altered") {
      QVERIFY(QFile::copy(good, file));
      const QString sql =
          kind == u"trigger"
              ? QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON [班级] BEGIN DELETE FROM "
                               "[学生档案]; END")
          : kind == u"view"  ? QStringLiteral("CREATE VIEW v AS SELECT * FROM [班级]")
          : kind == u"table" ? QStringLiteral("CREATE TABLE extra (x)")
          : kind == u"index" ? QStringLiteral("CREATE INDEX ix ON [班级]([备注])")
                             : QStringLiteral("ALTER TABLE [班级] ADD COLUMN [暗门] TEXT");
      mainttest::openFile(file, testsupport::defaultPassword())->execute(sql);
    } else if (kind == u"byte") {
      // Rows enough for pages past the schema; one byte of the last changed.
      QVERIFY(QFile::copy(good, file));
      mainttest::openFile(file, testsupport::defaultPassword())
          ->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                                   "WHERE i<400) INSERT INTO [班级] ([班级名称],[备注]) "
                                   "SELECT 'x'||i, hex(randomblob(200)) FROM n"));
      QFile d(file);
      QVERIFY(d.open(QIODevice::ReadWrite));
      d.seek(d.size() - 100);
      const char c = d.peek(1)[0];
      d.write(QByteArray(1, char(c ^ 0x01)));
    } else if (kind == u"stale index") {
      // The index made empty under a condition no row meets, then given
      // back its own definition by hand: its pages are sound, its entries
      // miss the two students.
      QVERIFY(QFile::copy(good, file));
      auto c = mainttest::openFile(file, testsupport::defaultPassword());
      c->execute(QStringLiteral(u"insert into [学生档案] ([学籍号],[姓名]) values "
                                u"('S1','甲'),('S2','乙')"));
      const QString index = QStringLiteral(u"ux_学生档案_学籍号");
      const QString real =
          QStringLiteral(u"select [sql] from sqlite_master where [name]='%1'").arg(index);
      const QStringList sql = [&] {
        db::Query q(c.get(), QStringLiteral("sql"));
        q.setSQL(real);
        q.open();
        return QStringList{q.field(0).toString()};
      }();
      QVERIFY(sql.first().startsWith(QStringLiteral("CREATE UNIQUE INDEX")));
      c->execute(QStringLiteral("DROP INDEX [%1]").arg(index));
      c->execute(sql.first() + QStringLiteral(" AND 0"));
      sqlite3 *h = db::SqliteEngine::fileHandle(*c);
      QCOMPARE(sqlite3_exec(h, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr), SQLITE_OK);
      const QByteArray fix =
          QStringLiteral("UPDATE sqlite_master SET sql='%1' WHERE name='%2'")
              .arg(QString(sql.first()).replace(QStringLiteral("'"), QStringLiteral("''")), index)
              .toUtf8();
      QCOMPARE(sqlite3_exec(h, fix.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
      QCOMPARE(sqlite3_exec(h, "PRAGMA writable_schema=OFF", nullptr, nullptr, nullptr), SQLITE_OK);
    } else if (kind == u"huge") {
      QFile h(file);
      QVERIFY(h.open(QIODevice::WriteOnly));
      QVERIFY(h.resize(qint64(1) << 30)); // sparse: no disk space used
    } else if (kind == u"damaged") {
      // A good backup with its second half overwritten.
      QVERIFY(QFile::copy(good, file));
      QFile d(file);
      QVERIFY(d.open(QIODevice::ReadWrite));
      const qint64 size = d.size();
      d.seek(size / 2);
      d.write(QByteArray(int(size - size / 2), '\x5a'));
    }
    app::dm().ADODS_bjdj->open();
    const QString data = f.folder() + QStringLiteral("data");
    const QStringList entriesBefore = mainttest::entries(data);
    auto *w = app::window<TrestoreForm>();
    w->Edit1->setText(file);
    w->BitBtn1->click();

    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.lastText().startsWith(message), qPrintable(f.dialogs.lastText()));
    QVERIFY2(f.dialogs.lastText().contains(reason), qPrintable(f.dialogs.lastText()));
    QVERIFY(f.dialogs.lastText().count(u'\n') <= 1); // one or two lines
    // Nothing was copied beside the live file; a damaged file's report went
    // to the log there.
    QStringList after = mainttest::entries(data);
    if (kind == u"byte" || kind == u"damaged" || kind == u"stale index") {
      QVERIFY(after.removeOne(QStringLiteral("school-check.log")));
      QFile log(data + QStringLiteral("/school-check.log"));
      QVERIFY(log.open(QIODevice::ReadOnly));
      QVERIFY(log.readAll().contains(QFile::encodeName(file)));
    }
    QCOMPARE(after, entriesBefore);
    QCOMPARE(f.dialogs.messages.last().icon, dialogs::Icon::Error);
    QCOMPARE(mainttest::fileHash(live), before);
    QVERIFY(!QFile::exists(live + QStringLiteral(".before-restore")));
    QVERIFY(!QFile::exists(live + QStringLiteral(".restore")));
    // Nothing was closed: the open list is still there.
    QVERIFY(app::dm().mainADOC->isOpen());
    QVERIFY(app::dm().ADODS_bjdj->isOpen());
    QCOMPARE(app::dm().listValues(QStringLiteral("select [班级名称] from [班级]")),
             QStringList{QStringLiteral("备份时的班")});
  }

  // A bounded fuzz of the check restore makes: random changes of a good
  // backup (bytes overwritten, bits flipped, the file cut short or grown),
  // a fixed number of cases from a fixed seed. Every check ends, and a
  // changed file is refused unless what it holds is the whole backup's.
  void fuzzedBackupsAreRefused() {
    SCHOOLMS_FILE_ONLY();
    AppFixture f;
    QVERIFY(f.start());
    QTemporaryDir folder;
    const QString good = makeBackup(f, folder);
    const QString password = testsupport::defaultPassword();
    const QByteArray expected = mainttest::contentsHash(*mainttest::openFile(good, password));
    QFile in(good);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray original = in.readAll();
    QRandomGenerator random(20261221);
    const QString file = folder.filePath(QStringLiteral("fuzzed.vqb"));
    int refused = 0;
    constexpr int kCases = 40;
    for (int i = 0; i < kCases; ++i) {
      // (Bytes put in only at the end, where a longer file keeps its pages.)
      const QByteArray bytes = testsupport::mutated(original, random, 3, 8192, true);
      QFile::remove(file);
      QFile out(file);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(bytes);
      out.close();
      const maint::FileCheck check = maint::checkDatabaseFile(file, password);
      if (check.accepted()) {
        QVERIFY2(mainttest::contentsHash(*mainttest::openFile(file, password)) == expected,
                 qPrintable(QStringLiteral("case %1 accepted with other contents").arg(i)));
      } else {
        ++refused;
      }
    }
    QVERIFY(refused > kCases / 2);
  }

  void earlierBackupGetsTheIndexesAddedSince() {
    SCHOOLMS_FILE_ONLY(); // a backup file of the file engine
    // A backup from before two indexes existed is accepted, and has them
    // once it is the live file.
    AppFixture f;
    QVERIFY(f.start());
    QTemporaryDir folder;
    const QString backup = makeBackup(f, folder);
    mainttest::openFile(backup, testsupport::defaultPassword())
        ->execute(
            QStringLiteral(u"DROP INDEX [ix_学生成绩_学籍号]; DROP INDEX [ux_学生档案_学籍号]"));
    auto *w = app::window<TrestoreForm>();
    w->Edit1->setText(backup);
    w->BitBtn1->click();
    QCOMPARE(f.dialogs.texts(), QStringList{kDone});
    QCOMPARE(app::dm().listValues(
                 QStringLiteral(u"select [name] from [sqlite_master] where [name] in "
                                u"('ix_学生成绩_学籍号','ux_学生档案_学籍号') order by [name]")),
             (QStringList{QStringLiteral(u"ix_学生成绩_学籍号"),
                          QStringLiteral(u"ux_学生档案_学籍号")}));
    QCOMPARE(maint::checkSystemDatabase(f.context->databasePath(), testsupport::defaultPassword()),
             QString());
  }

  void chooseFile() {
    AppFixture f;
    QVERIFY(f.start());
    auto *w = app::window<TrestoreForm>();
    w->Edit1->setText(QStringLiteral("原来的"));
    f.dialogs.files.enqueue(QString()); // cancelled
    w->BitBtn2->click();
    QCOMPARE(w->Edit1->text(), QStringLiteral("原来的"));
    // It opens in the backup folder beside the program, on backup files only.
    QCOMPARE(QDir::cleanPath(f.dialogs.lastFileDialog.where),
             QDir::cleanPath(f.folder() + QStringLiteral("backup")));
    QCOMPARE(f.dialogs.lastFileDialog.filters, QStringLiteral("*.vqb (*.vqb)"));
    f.dialogs.files.enqueue(QStringLiteral("/tmp/备份/school.vqb"));
    w->BitBtn2->click();
    QCOMPARE(w->Edit1->text(), QStringLiteral("/tmp/备份/school.vqb"));
  }
};

SCHOOLMS_TEST(RestoreTest)
#include "restore_test.moc"
