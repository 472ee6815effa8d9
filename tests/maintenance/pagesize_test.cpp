// Page sizes of the database file: files of the earlier releases (1 KB pages)
// open, back up and restore as they are, and compaction rewrites them with
// the 4 KB pages of new files; a file with one damaged page (of rows or of
// an index) is refused by restore and by compaction, whatever its page size,
// and damaged free pages are left behind by compaction.
#include "app/schoolmsDM.h"
#include "maintenance/backup.h"
#include "maintenance/databasefile.h"
#include "maintenance/restore.h"
#include "maintenance/sjys.h"
#include "maintsupport.h"
#include "platform/db/connection.h"
#include "support/appfixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::AppFixture;

namespace {

const QString kPassword = testsupport::defaultPassword();

// The live file of a started fixture rewritten with pages of `bytes`, and the
// connection open on it again.
void livePages(AppFixture &f, int bytes) {
  app::dm().mainADOC->close();
  mainttest::rewriteWithPageSize(f.context->databasePath(), kPassword, bytes);
  app::dm().mainADOC->open();
}

void backUpInto(AppFixture &f, const QString &folder) {
  auto *b = app::window<TbackupForm>();
  b->Edit1->setText(folder);
  b->BitBtn1->click();
  QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("恭喜，您已经备份数据成功！")});
  f.dialogs.clear();
}

} // namespace

class PageSizeTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The page size is the database file's own.
  void init() { SCHOOLMS_FILE_ONLY(); }

  void newDatabasesHaveFourKilobytePages() {
    AppFixture f;
    QVERIFY(f.start());
    QCOMPARE(app::dm().mainADOC->engine().pageSize(), 4096);
    QCOMPARE(QFile(f.context->databasePath()).size() % 4096, 0);
  }

  void oneKilobytePagesBackUpRestoreAndCompact() {
    AppFixture f;
    QVERIFY(f.start());
    mainttest::addClass(*app::dm().mainADOC, QStringLiteral("旧文件的班"));
    livePages(f, 1024);
    const QString live = f.context->databasePath();
    QCOMPARE(app::dm().mainADOC->engine().pageSize(), 1024);
    QTemporaryDir folder;
    backUpInto(f, folder.path());
    const QString backup = folder.filePath(QStringLiteral("school.vqb"));
    QCOMPARE(mainttest::fileHash(backup), mainttest::fileHash(live));

    mainttest::addClass(*app::dm().mainADOC, QStringLiteral("备份后的班"));
    auto *r = app::window<TrestoreForm>();
    r->Edit1->setText(backup);
    r->BitBtn1->click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("恭喜，您已经恢复数据成功！")});
    f.dialogs.clear();
    QCOMPARE(mainttest::classNames(*app::dm().mainADOC), QStringList{QStringLiteral("旧文件的班")});
    QCOMPARE(app::dm().mainADOC->engine().pageSize(), 1024);

    const QByteArray rows = mainttest::contentsHash(*app::dm().mainADOC);
    app::window<TsjysForm>()->BitBtn1->click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("恭喜，您已经压缩数据成功！")});
    QCOMPARE(app::dm().mainADOC->engine().pageSize(), 4096);
    QCOMPARE(mainttest::contentsHash(*app::dm().mainADOC), rows);
    app::dm().mainADOC->close();
    QCOMPARE(mainttest::pageSizeOf(live, kPassword), 4096);
  }

  void oneDamagedPageIsRefused_data() {
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("object");
    // Compaction reads the entries of every index as it copies them, so a
    // damaged index page fails it as a damaged page of rows does.
    for (const int size : {1024, 4096})
      for (const char *object : {"班级", "ix_操作人员_操作人员"}) {
        const QString o = QString::fromUtf8(object);
        QTest::addRow("restore, %d-byte pages, %s", size, object) << size << true << o;
        QTest::addRow("compaction, %d-byte pages, %s", size, object) << size << false << o;
      }
  }
  void oneDamagedPageIsRefused() {
    QFETCH(int, pageSize);
    QFETCH(bool, restore);
    QFETCH(QString, object);
    AppFixture f;
    QVERIFY(f.start());
    mainttest::addClass(*app::dm().mainADOC, QStringLiteral("完好的班"));
    livePages(f, pageSize); // also leaves no free page in the file
    const QString live = f.context->databasePath();
    QTemporaryDir folder;
    if (restore) {
      backUpInto(f, folder.path());
      const QString backup = folder.filePath(QStringLiteral("school.vqb"));
      mainttest::damageRootPage(backup, kPassword, object);
      const QByteArray before = mainttest::fileHash(live);
      auto *r = app::window<TrestoreForm>();
      r->Edit1->setText(backup);
      r->BitBtn1->click();
      QCOMPARE(f.dialogs.messages.size(), 1);
      QVERIFY2(
          f.dialogs.lastText().startsWith(QStringLiteral("恢复失败！所选文件不是本系统的数据备份")),
          qPrintable(f.dialogs.lastText()));
      QCOMPARE(mainttest::fileHash(live), before);
    } else {
      app::dm().mainADOC->close();
      mainttest::damageRootPage(live, kPassword, object);
      app::dm().mainADOC->open();
      const QByteArray before = mainttest::fileHash(live);
      app::window<TsjysForm>()->BitBtn1->click();
      QCOMPARE(f.dialogs.texts(),
               QStringList{QStringLiteral(
                   "压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。")});
      QCOMPARE(mainttest::fileHash(live), before);
    }
    QVERIFY(app::dm().mainADOC->isOpen());
  }

  // Free pages hold nothing and compaction does not copy them: the new file
  // has none, passes the check of every page and holds the same rows.
  void damagedFreePagesAreLeftBehind_data() {
    QTest::addColumn<int>("pageSize");
    QTest::newRow("1024-byte pages") << 1024;
    QTest::newRow("4096-byte pages") << 4096;
  }
  void damagedFreePagesAreLeftBehind() {
    QFETCH(int, pageSize);
    AppFixture f;
    QVERIFY(f.start());
    mainttest::addClass(*app::dm().mainADOC, QStringLiteral("完好的班"));
    livePages(f, pageSize);
    const QString live = f.context->databasePath();
    const QByteArray rows = mainttest::contentsHash(*app::dm().mainADOC);
    app::dm().mainADOC->close();
    QVERIFY(mainttest::damageFreePages(live, kPassword) >= 4);
    app::dm().mainADOC->open();
    app::window<TsjysForm>()->BitBtn1->click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("恭喜，您已经压缩数据成功！")});
    QCOMPARE(mainttest::contentsHash(*app::dm().mainADOC), rows);
    app::dm().mainADOC->close();
    QCOMPARE(mainttest::freePages(live, kPassword), 0);
    const maint::FileCheck check = maint::checkDatabaseFile(live, kPassword);
    QVERIFY2(check.accepted(), qPrintable(check.reason));
  }
};

SCHOOLMS_TEST(PageSizeTest)
#include "pagesize_test.moc"
