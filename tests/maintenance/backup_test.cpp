// The backup window: whole copies under "school.vqb", one per folder, never
// a half file, the connection reopened after the copy.
#include "app/schoolmsDM.h"
#include "maintenance/backup.h"
#include "maintenance/databasefile.h"
#include "maintenance/selctdirectory.h"
#include "maintsupport.h"
#include "support/appfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using testsupport::AppFixture;

namespace {
// Compared as a whole, so a change to the window's wording must be made here too.
const QString kDone = QStringLiteral("恭喜，您已经备份数据成功！");
}

class BackupTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The second backup must replace the first in the same folder, without a question and without
  // leaving a second file.
  void twoBackupsIntoOneFolderLeaveTheLater() {
    SCHOOLMS_FILE_ONLY();
    AppFixture f;
    QVERIFY(f.start());
    auto *w = app::window<TbackupForm>();
    QTemporaryDir target;
    w->Edit1->setText(target.path());

    app::dm().change(QStringLiteral("insert into [班级] ([班级名称]) values ('一年级一班')"));
    w->BitBtn1->click();
    QCOMPARE(f.dialogs.lastText(), kDone);
    // The success message carries the warning icon, and the test holds the window to that.
    QCOMPARE(f.dialogs.messages.last().icon, dialogs::Icon::Warning);
    QVERIFY(app::dm().mainADOC->isOpen());

    app::dm().change(QStringLiteral("insert into [班级] ([班级名称]) values ('一年级二班')"));
    // Cleared so that the list below holds the second run's messages alone; a question about
    // overwriting would show up there.
    f.dialogs.clear();
    w->BitBtn1->click();
    QCOMPARE(f.dialogs.texts(), QStringList{kDone});

    // The whole folder is listed, so a leftover temporary file or a second copy under another name
    // fails here.
    QCOMPARE(mainttest::entries(target.path()), QStringList{QStringLiteral("school.vqb")});
    const QString backup = target.filePath(QStringLiteral("school.vqb"));
    QCOMPARE(maint::checkSystemDatabase(backup, testsupport::defaultPassword()), QString());
    QCOMPARE(QFileInfo(backup).permissions(), QFileInfo(f.context->databasePath()).permissions());
    auto c = mainttest::openFile(backup, testsupport::defaultPassword());
    // 一年级二班 was added between the two backups, so finding it proves that the file is the later
    // copy.
    QCOMPARE(mainttest::classNames(*c),
             (QStringList{QStringLiteral("一年级一班"), QStringLiteral("一年级二班")}));
    // The live database goes on working.
    app::dm().change(QStringLiteral("insert into [班级] ([班级名称]) values ('一年级三班')"));
  }

  void folderChosenInTheTree() {
    AppFixture f;
    QVERIFY(f.start());
    QTemporaryDir target;
    auto *w = app::window<TbackupForm>();
    // Starts from another path, so the comparison after the click cannot pass on text that was
    // already there.
    w->Edit1->setText(QStringLiteral("/"));
    // Has to be set before the click on BitBtn2, since the chooser is driven from inside that
    // click.
    f.dialogs.onModal = [&](QDialog *d) {
      auto *chooser = qobject_cast<TselctdirectoryForm *>(d);
      if (!chooser)
        return int(QDialog::Rejected);
      chooser->selectFolder(target.path());
      // Folders only, each with the folder icon.
      const QModelIndex at = chooser->ShellTreeView1->currentIndex();
      // QCOMPARE and QVERIFY leave with a plain return on failure, which a lambda returning int
      // does not allow, hence the inner one without a result. A failure there is recorded, but the
      // chooser is still clicked.
      [&] {
        QCOMPARE(chooser->windowTitle(), QStringLiteral("硬盘备份路径选择"));
        QVERIFY(at.isValid());
        QVERIFY(!at.data(Qt::DecorationRole).value<QIcon>().isNull());
      }();
      chooser->BitBtn1->click();
      return int(QDialog::Accepted);
    };
    w->BitBtn2->click();
    QCOMPARE(w->Edit1->text(), QDir::toNativeSeparators(target.path()));
    // Cancel leaves the field as it is.
    f.dialogs.onModal = [](QDialog *d) {
      if (auto *chooser = qobject_cast<TselctdirectoryForm *>(d)) {
        // Picks a different folder before cancelling; with the same one, an unchanged field would
        // prove nothing.
        chooser->selectFolder(QDir::homePath());
        chooser->BitBtn2->click();
      }
      return int(QDialog::Rejected);
    };
    w->BitBtn2->click();
    QCOMPARE(w->Edit1->text(), QDir::toNativeSeparators(target.path()));
  }

  void failedBackupLeavesThePreviousOne_data() {
    // Each row names a way to make the backup fail; the test below picks its setup and expected
    // message by that string.
    QTest::addColumn<QString>("how");
    QTest::newRow("empty path") << "empty";
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("path under a regular file") << "under-file";
    QTest::newRow("folder without write permission") << "read-only";
    QTest::newRow("write stops part-way (disk full)") << "file-size-limit";
  }
  void failedBackupLeavesThePreviousOne() {
    QFETCH(QString, how);
    SCHOOLMS_FILE_ONLY();
    AppFixture f;
    QVERIFY(f.start());
    auto *w = app::window<TbackupForm>();
    QTemporaryDir target;
    // An earlier backup in the folder, made before the data changed.
    w->Edit1->setText(target.path());
    w->BitBtn1->click();
    QCOMPARE(f.dialogs.lastText(), kDone);
    const QString previous = target.filePath(QStringLiteral("school.vqb"));
    const QByteArray before = mainttest::fileHash(previous);
    // The data now differs from the earlier backup, so a copy that wrongly went through would
    // change the hash.
    app::dm().change(QStringLiteral("insert into [班级] ([班级名称]) values ('新班')"));
    f.dialogs.clear();

    QString expected;
    struct rlimit saved {};
    if (how == u"empty") {
      // Two spaces, not an empty string: a blank path has to count as empty.
      w->Edit1->setText(QStringLiteral("  "));
      expected = QStringLiteral("备份路径不能为空！");
    } else if (how == u"missing") {
      w->Edit1->setText(target.filePath(QStringLiteral("no/such/folder")));
      expected = QStringLiteral("备份失败！备份路径不存在");
    } else if (how == u"under-file") {
      // The parent is the backup file itself, so no folder can exist there, and the message is
      // that of a missing folder.
      w->Edit1->setText(previous + QStringLiteral("/inside"));
      expected = QStringLiteral("备份失败！备份路径不存在");
    } else if (how == u"read-only") {
      if (::geteuid() == 0)
        QSKIP("Permissions do not stop the super user from writing.");
      // The folder can still be listed and entered, but no file can be created in it.
      QFile::setPermissions(target.path(), QFile::ReadOwner | QFile::ExeOwner);
      w->Edit1->setText(target.path());
      expected = QStringLiteral("备份失败！无法写入");
    } else {
      // A file size limit makes the write fail part-way, as a full disk does.
      std::signal(SIGXFSZ, SIG_IGN);
      ::getrlimit(RLIMIT_FSIZE, &saved);
      // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
      // the soft one again without special rights. With SIGXFSZ ignored, a write past 8192 bytes
      // returns an error instead of ending the test program.
      struct rlimit small = saved;
      small.rlim_cur = 8192;
      ::setrlimit(RLIMIT_FSIZE, &small);
      w->Edit1->setText(target.path());
      expected = QStringLiteral("备份失败！无法写入");
    }
    // The limit holds for the whole process, so it is lifted right after the click, before a
    // failing check can return early.
    w->BitBtn1->click();
    if (how == u"file-size-limit")
      ::setrlimit(RLIMIT_FSIZE, &saved);
    // Also done before the checks: without write permission QTemporaryDir could not remove the
    // folder's contents.
    QFile::setPermissions(target.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(f.dialogs.messages.size(), 1);
    // Only the start is compared, which leaves room for details after it.
    QVERIFY2(f.dialogs.lastText().startsWith(expected), qPrintable(f.dialogs.lastText()));
    QCOMPARE(f.dialogs.messages.last().icon, dialogs::Icon::Error);
    QCOMPARE(mainttest::fileHash(previous), before);
    QCOMPARE(mainttest::entries(target.path()), QStringList{QStringLiteral("school.vqb")});
    QVERIFY(app::dm().mainADOC->isOpen());
    // The live database must still hold the row added after the earlier backup.
    QCOMPARE(app::dm().listValues(QStringLiteral("select [班级名称] from [班级]")),
             QStringList{QStringLiteral("新班")});
  }
};

SCHOOLMS_TEST(BackupTest)
#include "backup_test.moc"
