// A copy of the program killed in the middle of a restore or a compaction,
// at the moment a file is renamed into place, leaves a database that opens
// and holds either the old or the new data, never a mix; the next start is
// not stopped by the lock the killed copy left.
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "app/startup.h"
#include "maintenance/databasefile.h"
#include "maintenance/restore.h"
#include "maintenance/sjys.h"
#include "maintsupport.h"
#include "support/appfixture.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <cstdio>

namespace {

// Child: starts the program on <folder>, then restores <file> (or compacts
// when <file> is empty) and kills itself at the given moment of the rename
// whose target ends with <target>.
int crashChild(const QStringList &args) {
  if (args.size() != 4)
    return 2;
  const QString folder = args[0], file = args[1], moment = args[2], target = args[3];
  testsupport::ScriptedDialogs dialogs;
  app::Context context(folder);
  if (!app::startup(context))
    return 3;
  files::setSwapHook([&](files::SwapMoment m, const QString &to) {
    const bool before = m == files::SwapMoment::BeforeRename;
    if (to.endsWith(target) && before == (moment == u"before"))
      std::raise(SIGKILL);
  });
  if (file.isEmpty()) {
    app::window<TsjysForm>()->BitBtn1->click();
  } else {
    app::window<TrestoreForm>()->Edit1->setText(file);
    app::window<TrestoreForm>()->BitBtn1->click();
  }
  // Not killed: the rename never came.
  std::fprintf(stderr, "%s\n", qPrintable(dialogs.texts().join(u'\n')));
  return 4;
}

} // namespace

SCHOOLMS_TEST_CHILD(maintCrash, crashChild)

class CrashTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void killedAtTheRename_data() {
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    QTest::newRow("restore, before the safety copy is in place") << true << "before"
                                                                 << "/school.vqd.before-restore"
                                                                 << "旧数据";
    QTest::newRow("restore, before the live file is replaced") << true << "before"
                                                               << "/school.vqd"
                                                               << "旧数据";
    QTest::newRow("restore, just after the live file is replaced") << true << "after"
                                                                   << "/school.vqd"
                                                                   << "新数据";
    QTest::newRow("compaction, before the swap") << false << "before"
                                                 << "/school.vqd"
                                                 << "旧数据";
    QTest::newRow("compaction, just after the swap") << false << "after"
                                                     << "/school.vqd"
                                                     << "旧数据";
  }
  void killedAtTheRename() {
    QFETCH(bool, restore);
    QFETCH(QString, moment);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    SCHOOLMS_FILE_ONLY();
    const QString pw = testsupport::defaultPassword();
    QTemporaryDir dir, other;
    const QString live = testsupport::freshDatabase(dir);
    mainttest::addClass(*mainttest::openFile(live, pw), QStringLiteral("旧数据"));
    QString backup;
    if (restore) {
      const QString made = testsupport::freshDatabase(other);
      mainttest::addClass(*mainttest::openFile(made, pw), QStringLiteral("新数据"));
      backup = other.filePath(QStringLiteral("new.vqb"));
      QVERIFY(QFile::rename(made, backup));
    }

    QProcess child;
    testsupport::startChild(child, "maintCrash", {dir.path(), backup, moment, target});
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitStatus() == QProcess::CrashExit,
             qPrintable(QStringLiteral("exit code %1: %2")
                            .arg(child.exitCode())
                            .arg(QString::fromLocal8Bit(child.readAllStandardError()))));

    // The database opens, is whole, and holds one side only.
    QCOMPARE(maint::checkSystemDatabase(live, pw), QString());
    QCOMPARE(mainttest::classNames(*mainttest::openFile(live, pw)), QStringList{expected});
    // The program starts again on it: the killed copy's lock is stale.
    testsupport::ScriptedDialogs dialogs;
    app::Context context(dir.path());
    QVERIFY(app::startup(context));
    QCOMPARE(dialogs.messages.size(), 0);
    QCOMPARE(app::dm().listValues(QStringLiteral("select [班级名称] from [班级]")),
             QStringList{expected});
  }
};

SCHOOLMS_TEST(CrashTest)
#include "crash_test.moc"
