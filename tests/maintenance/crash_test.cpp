// A copy of the program killed in the middle of a restore or a compaction,
// at the moment a file is renamed into place, leaves a database that opens
// and holds either the old or the new data, never a mix; the next start is
// not stopped by the lock the killed copy left. Killed at random moments of
// saves, batch transactions, restores and compactions, it never leaves a
// damaged file or half a batch, and the next start clears what it left.
//
// SCHOOLMS_CRASH_ITERATIONS sets the number of random kills (a long run:
// scripts/crashloop).
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "root/startup.h"
#include "maintenance/databasefile.h"
#include "maintenance/restore.h"
#include "maintenance/sjys.h"
#include "maintsupport.h"
#include "platform/db/transaction.h"
#include "support/appfixture.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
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

constexpr int kBatch = 20;

// Child: starts the program on <folder>, says so, then saves, writes batches
// of kBatch rows in one transaction each, restores <backup> and compacts, in
// an order drawn from <seed>, until it is killed.
int chaosChild(const QStringList &args) {
  if (args.size() != 3)
    return 2;
  testsupport::ScriptedDialogs dialogs;
  app::Context context(args[0]);
  if (!app::startup(context))
    return 3;
  std::printf("ready\n");
  std::fflush(stdout);
  QRandomGenerator rng(args[2].toUInt());
  for (int n = 0;; ++n) {
    const QString tag = QStringLiteral("%1-%2").arg(args[2]).arg(n);
    switch (rng.bounded(6)) {
    case 0:
    case 1:
      app::dm().change(QStringLiteral("insert into [班级] ([班级名称]) values (:n)"),
                       {{QStringLiteral("n"), QStringLiteral("save-") + tag}});
      break;
    case 2:
    case 3: {
      db::Transaction tx(*app::dm().mainADOC);
      for (int k = 0; k < kBatch; ++k)
        app::dm().change(QStringLiteral("insert into [班级] ([班级名称],[备注]) values (:n,:r)"),
                         {{QStringLiteral("n"), QStringLiteral("batch-") + tag},
                          {QStringLiteral("r"), QString(300, u'批')}});
      tx.commit();
      break;
    }
    case 4:
      app::window<TrestoreForm>()->Edit1->setText(args[1]);
      app::window<TrestoreForm>()->BitBtn1->click();
      break;
    default:
      app::window<TsjysForm>()->BitBtn1->click();
      break;
    }
    if (dialogs.messages.size() > 0 && !dialogs.lastText().contains(QStringLiteral("成功"))) {
      std::fprintf(stderr, "%s\n", qPrintable(dialogs.lastText()));
      return 5;
    }
    dialogs.clear();
  }
}

int iterations() {
  const int n = qEnvironmentVariableIntValue("SCHOOLMS_CRASH_ITERATIONS");
  return n > 0 ? n : 8;
}

} // namespace

SCHOOLMS_TEST_CHILD(maintCrash, crashChild)
SCHOOLMS_TEST_CHILD(maintChaos, chaosChild)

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

  void killedAtRandomMoments() {
    const QString pw = testsupport::defaultPassword();
    QTemporaryDir dir, other;
    const QString live = testsupport::freshDatabase(dir);
    const QString made = testsupport::freshDatabase(other);
    mainttest::addClass(*mainttest::openFile(made, pw), QStringLiteral("备份"));
    const QString backup = other.filePath(QStringLiteral("chaos.vqb"));
    QVERIFY(QFile::rename(made, backup));
    QRandomGenerator rng(4711);
    for (int round = 0; round < iterations(); ++round) {
      QProcess child;
      testsupport::startChild(child, "maintChaos",
                              {dir.path(), backup, QString::number(rng.generate() % 100000)});
      QVERIFY(child.waitForReadyRead(60000));
      QThread::msleep(20 + rng.bounded(600));
      QVERIFY2(child.state() == QProcess::Running,
               qPrintable(QString::fromLocal8Bit(child.readAllStandardError())));
      child.kill();
      QVERIFY(child.waitForFinished(10000));

      // The next start runs (rolling back what the killed copy was writing)
      // and clears what it left.
      testsupport::ScriptedDialogs dialogs;
      app::Context context(dir.path());
      QVERIFY(app::startup(context));
      QCOMPARE(dialogs.messages.size(), 0);
      // Whole, exactly this system's, and every batch all there or not at all.
      QCOMPARE(maint::checkSystemDatabase(live, pw), QString());
      const QStringList batches = app::dm().listValues(
          QStringLiteral("select count(*) from [班级] where [班级名称] like 'batch-%' "
                         "group by [班级名称]"));
      for (const QString &n : batches)
        QCOMPARE(n, QString::number(kBatch));
      const QStringList left = mainttest::entries(dir.filePath(QStringLiteral("data")));
      for (const QString &name : left)
        QVERIFY2(!name.contains(QStringLiteral(".tmp")) && !name.startsWith(u"school1"),
                 qPrintable(name));
    }
  }
};

SCHOOLMS_TEST(CrashTest)
#include "crash_test.moc"
