// Disk failures at every step of a file replacement (write, flush, close,
// folder flush, rename) fail backup, exit backup, restore and compaction with
// a message and leave the old file in place; a symlinked database is written
// through its link; every database file written is readable by its owner only.
#include "app/schoolmsDM.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "maintenance/sjys.h"
#include "maintsupport.h"
#include "platform/files/safefile.h"
#include "shell/exitbackup.h"
#include "support/appfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>

using files::Step;
using testsupport::AppFixture;

// Runs backup, restore and compaction through the program's own windows, and the exit backup by a
// direct call, then judges each by the files left on disk: their bytes, names and permission bits.
// Forced disk errors come from one hook installed with files::setFailureHook, shared state that
// has to be cleared before the next test. The exit backup is called only after the main connection
// is closed. Step is declared as a metatype so that it can travel in a test data column.
Q_DECLARE_METATYPE(files::Step)

namespace {

// Permission bits only, without the file type. A file that cannot be read by stat gives -1, which
// can never equal an expected 0600, so a missing file fails the comparison too.
int mode(const QString &path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A backup file holding the class "备份里的班".
QString backupWithMarker(const QTemporaryDir &folder) {
  // This folder and the database in it are deleted on return, so the result has to be a copy in
  // the caller's folder.
  QTemporaryDir made;
  const QString file = testsupport::freshDatabase(made);
  mainttest::addClass(*mainttest::openFile(file, testsupport::defaultPassword()),
                      QStringLiteral("备份里的班"));
  const QString backup = folder.filePath(QStringLiteral("new.vqb"));
  // QFile::copy does not overwrite, so an earlier new.vqb has to go first.
  QFile::remove(backup);
  QFile::copy(file, backup);
  return backup;
}

// Clears the hook when the test ends. QVERIFY and QCOMPARE return early on failure, and without
// this guard the hook would stay installed, holding references to locals that no longer exist.
struct NoFailures {
  ~NoFailures() { files::setFailureHook({}); }
};

} // namespace

class FailuresTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Four operations by five steps, less the one skipped pair: 19 rows.
  void diskFailsAtOneStep_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<files::Step>("step");
    QTest::addColumn<int>("error");
    const std::pair<const char *, Step> steps[] = {{"write", Step::Write},
                                                   {"fsync", Step::SyncFile},
                                                   {"close", Step::Close},
                                                   {"folder fsync", Step::SyncFolder},
                                                   {"rename", Step::Rename}};
    for (const char *op : {"backup", "exit backup", "restore", "compaction"}) {
      for (const auto &[name, step] : steps) {
        if (QByteArray(op) == "compaction" && step == Step::Write)
          continue; // the engine writes the compacted file itself
        // A full disk shows up on writing; the other steps report an I/O error.
        const int error = step == Step::Write ? ENOSPC : EIO;
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(op, name)))
            << QString::fromLatin1(op) << step << error;
      }
    }
  }
  // Puts a known file where the operation will write, makes one step fail, then checks that the
  // failure was reported, that the file's bytes are unchanged and that no temporary file stayed in
  // its folder.
  void diskFailsAtOneStep() {
    QFETCH(QString, operation);
    QFETCH(files::Step, step);
    QFETCH(int, error);
    AppFixture f;
    QVERIFY(f.start());
    NoFailures reset;
    QTemporaryDir target;
    const QString live = f.context->databasePath();
    const QDate today = QDate::currentDate();
    // The file the operation replaces, and what it held before.
    QString replaced;
    if (operation == u"backup" || operation == u"exit backup") {
      replaced = target.filePath(operation == u"backup" ? QStringLiteral("school.vqb")
                                                        : shell::exitBackupName(today));
      // The old copy exists beforehand so that the test can tell "kept" from "never written".
      // Leaving the block closes the file, so the hash taken below sees its content.
      QFile old(replaced);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("the previous copy");
    } else {
      replaced = live;
    }
    const QString backup = operation == u"restore" ? backupWithMarker(target) : QString();
    const QString folder = QFileInfo(replaced).absolutePath();
    // Taken before the hook is set; any name added later is something the failed operation left
    // behind.
    const QStringList entriesBefore = mainttest::entries(folder);
    const QByteArray before = mainttest::fileHash(replaced);

    // Restore keeps a safety copy of the live file first; the failure is
    // made to hit the replacement of the live file itself.
    int folderSyncs = 0;
    // Returning 0 lets the step go ahead, an errno value makes it fail.
    files::setFailureHook([&](Step s, const QString &path) {
      if (s != step || path.contains(QStringLiteral("before-restore")))
        return 0;
      // A folder flush is told apart by count, not by path. In a restore the first flush belongs
      // to the safety copy and passes (folderSyncs becomes 1); the second gets the error. The
      // counter moves only for restore, so the other operations fail at their first flush.
      if (s == Step::SyncFolder && operation == u"restore" && ++folderSyncs == 1)
        return 0;
      return error;
    });
    bool reported = false;
    if (operation == u"backup") {
      auto *w = app::window<TbackupForm>();
      w->Edit1->setText(target.path());
      w->BitBtn1->click();
      reported = f.dialogs.lastText().startsWith(QStringLiteral("备份失败！"));
    } else if (operation == u"exit backup") {
      // The exit backup works on a closed database, so the main connection goes first.
      app::dm().mainADOC->close();
      shell::BackupClock clock = shell::BackupClock::system();
      reported = !shell::exitBackup(live, target.path(), clock); // silent by design
    } else if (operation == u"restore") {
      auto *w = app::window<TrestoreForm>();
      w->Edit1->setText(backup);
      w->BitBtn1->click();
      reported = f.dialogs.lastText().startsWith(QStringLiteral("恢复失败！"));
    } else {
      app::window<TsjysForm>()->BitBtn1->click();
      reported = f.dialogs.lastText().startsWith(QStringLiteral("压缩失败"));
    }
    // The checks below read files and query the database, and must run without forced errors.
    files::setFailureHook({});

    QVERIFY2(reported, qPrintable(f.dialogs.texts().join(u'|')));
    QVERIFY(!f.dialogs.lastText().contains(QStringLiteral("成功")));
    // Holds for every row, including a folder flush that fails: the old bytes must be there
    // afterwards.
    QCOMPARE(mainttest::fileHash(replaced), before);
    QStringList entriesAfter = mainttest::entries(folder);
    // A restore may leave its safety copy, but need not: removeOne does nothing when the name is
    // absent.
    entriesAfter.removeOne(QStringLiteral("school.vqd.before-restore"));
    QCOMPARE(entriesAfter, entriesBefore);
    // After any other operation the program must be usable again, its connection open. The table
    // was empty at the start, so a class found here would have come from the backup.
    if (operation != u"exit backup") {
      QVERIFY(app::dm().mainADOC->isOpen());
      QVERIFY(app::dm().listValues(QStringLiteral("select [班级名称] from [班级]")).isEmpty());
    }
  }

  void symlinkedDatabaseIsWrittenThroughItsLink_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("restore") << true;
    QTest::newRow("compaction") << false;
  }
  void symlinkedDatabaseIsWrittenThroughItsLink() {
    QFETCH(bool, restore);
    AppFixture f;
    QTemporaryDir elsewhere;
    const QString link = f.context->databasePath();
    const QString real = elsewhere.filePath(QStringLiteral("school.vqd"));
    // The database moves and the link takes its place before the start, so the program only ever
    // opens it by the link.
    QVERIFY(QFile::rename(link, real));
    QVERIFY(QFile::link(real, link));
    QVERIFY(f.start());
    // This class is in the live database only: a restore must replace it with the backup's class,
    // a compaction must keep it.
    app::dm().change(QStringLiteral("insert into [班级] ([班级名称]) values ('链接前的班')"));
    QTemporaryDir folder;
    if (restore) {
      auto *w = app::window<TrestoreForm>();
      w->Edit1->setText(backupWithMarker(folder));
      w->BitBtn1->click();
    } else {
      app::window<TsjysForm>()->BitBtn1->click();
    }
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.lastText().contains(QStringLiteral("成功")),
             qPrintable(f.dialogs.lastText()));
    // The link is still the link, and the file it points to has the result.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), real);
    const QStringList expected{restore ? QStringLiteral("备份里的班")
                                       : QStringLiteral("链接前的班")};
    // Opened by its real path, past the link; the query after it asks the program's own
    // connection, which must show the same data.
    QCOMPARE(mainttest::classNames(*mainttest::openFile(real, testsupport::defaultPassword())),
             expected);
    QCOMPARE(app::dm().listValues(QStringLiteral("select [班级名称] from [班级]")), expected);
    // The lock is beside the database itself, so two program folders linked
    // to one database exclude each other too.
    QCOMPARE(mainttest::entries(elsewhere.path()),
             (QStringList{QStringLiteral("school.vqd"), QStringLiteral("school.vqd.lock")}));
  }

  void databaseFilesAreTheOwnersOnly() {
    AppFixture f;
    QVERIFY(f.start());
    const QString live = f.context->databasePath();
    QCOMPARE(mode(live), 0600); // as written by mkdb
    QTemporaryDir target;
    auto *b = app::window<TbackupForm>();
    b->Edit1->setText(target.path());
    b->BitBtn1->click();
    QCOMPARE(mode(target.filePath(QStringLiteral("school.vqb"))), 0600);

    auto *r = app::window<TrestoreForm>();
    const QString backup = backupWithMarker(target);
    // Makes the backup 0644, so that 0600 after the restore shows that the live file did not take
    // over the backup's permissions.
    QVERIFY(QFile::setPermissions(backup, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadOther));
    r->Edit1->setText(backup);
    r->BitBtn1->click();
    QCOMPARE(mode(live), 0600);
    QCOMPARE(mode(live + QStringLiteral(".before-restore")), 0600);

    app::window<TsjysForm>()->BitBtn1->click();
    QCOMPARE(mode(live), 0600);

    app::dm().mainADOC->close();
    // The test does not create hmbak; the exit backup has to do so itself.
    QVERIFY(shell::exitBackup(live, target.filePath(QStringLiteral("hmbak")),
                              shell::BackupClock::system()));
    QCOMPARE(mode(target.filePath(QStringLiteral("hmbak/") +
                                  shell::exitBackupName(QDate::currentDate()))),
             0600);
    // One message each from backup, restore and compaction; the exit backup adds none.
    QCOMPARE(f.dialogs.texts().size(), 3);
  }
};

SCHOOLMS_TEST(FailuresTest)
#include "failures_test.moc"
