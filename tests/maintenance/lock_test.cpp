// One running copy of the program per database: a second copy is told so and
// does not start; a lock left by a copy that died, whatever the lock file
// holds, does not stop the next one; a lock that cannot be taken stops the
// start with a message naming the folder. Once the lock is held, what a crash
// left behind is cleared.
#include "app/context.h"
#include "root/startup.h"
#include "maintsupport.h"
#include "platform/files/safefile.h"
#include "support/appfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kRunning =
    QStringLiteral("禾鸣学校管理系统已经在运行，不能再打开一次。\n请使用已经打开的那个窗口。");

// Child: starts the program on <folder>, says so, and keeps running.
int holdChild(const QStringList &args) {
  if (args.size() != 1)
    return 2;
  testsupport::ScriptedDialogs dialogs;
  app::Context context(args[0]);
  if (!app::startup(context))
    return 1;
  std::printf("started\n");
  std::fflush(stdout);
  QThread::sleep(120);
  return 0;
}

// Child: waits until <folder>/go exists, then starts like holdChild; a
// refused start prints the message.
int raceChild(const QStringList &args) {
  if (args.size() != 1)
    return 2;
  const QString go = args[0] + QStringLiteral("/go");
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(go) && t.elapsed() < 30000)
    QThread::usleep(200);
  testsupport::ScriptedDialogs dialogs;
  app::Context context(args[0]);
  if (!app::startup(context)) {
    std::printf("refused %s\n", qPrintable(dialogs.texts().join(u' ')));
    return 1;
  }
  std::printf("started\n");
  std::fflush(stdout);
  QThread::sleep(120);
  return 0;
}

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

} // namespace

SCHOOLMS_TEST_CHILD(maintHold, holdChild)
SCHOOLMS_TEST_CHILD(maintRace, raceChild)

class LockTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void secondCopyInTheSameProcessIsRefused() {
    SCHOOLMS_FILE_ONLY(); // seats on the server share its database
    testsupport::AppFixture f;
    QVERIFY(f.start());
    {
      app::Context second(f.dir.path());
      f.dialogs.clear();
      QVERIFY(!app::startup(second));
      QCOMPARE(f.dialogs.texts(), QStringList{kRunning});
      QCOMPARE(f.dialogs.messages.last().icon, dialogs::Icon::Error);
    }
  }

  void secondCopyWhileAnotherRunsThenAfterItDied() {
    SCHOOLMS_FILE_ONLY();
    QTemporaryDir dir;
    testsupport::freshDatabase(dir);
    QProcess first;
    testsupport::startChild(first, "maintHold", {dir.path()});
    QVERIFY(first.waitForReadyRead(60000));
    QCOMPARE(first.readAllStandardOutput(), QByteArray("started\n"));

    {
      testsupport::ScriptedDialogs dialogs;
      app::Context second(dir.path());
      QVERIFY(!app::startup(second));
      QCOMPARE(dialogs.texts(), QStringList{kRunning});
    }
    // A copy that ends without cleaning up (killed, power cut) leaves its
    // lock file; the next start takes it over.
    first.kill();
    QVERIFY(first.waitForFinished(10000));
    {
      testsupport::ScriptedDialogs dialogs;
      app::Context again(dir.path());
      QVERIFY(app::startup(again));
      QCOMPARE(dialogs.messages.size(), 0);
    }
  }

  void leftoverLockFileNeverBlocks_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty file") << "empty";
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("written on another computer") << "other-host";
    QTest::newRow("naming a live process of this computer") << "live-pid";
    QTest::newRow("read-only file") << "read-only";
    QTest::newRow("an empty folder") << "folder";
    QTest::newRow("a folder with files") << "full-folder";
  }
  void leftoverLockFileNeverBlocks() {
    SCHOOLMS_FILE_ONLY(); // the lock guards the file engine only
    QFETCH(QString, kind);
    testsupport::AppFixture f;
    const QString lock = f.context->lockPath();
    if (kind == u"empty") {
      writeFile(lock, "");
    } else if (kind == u"garbage") {
      writeFile(lock, QByteArray("\x00\xff\xfe 乱码", 9).repeated(100));
    } else if (kind == u"other-host") {
      writeFile(lock, "4242\nschoolms\noffice-pc-2\n8f3c0a\n");
    } else if (kind == u"live-pid") {
      writeFile(lock, QByteArray::number(::getpid()) + "\nschoolms\n" +
                          QSysInfo::machineHostName().toUtf8() + "\n");
    } else if (kind == u"read-only") {
      writeFile(lock, "1\n");
      QVERIFY(QFile::setPermissions(lock, QFile::ReadOwner));
    } else {
      QVERIFY(QDir().mkpath(lock));
      if (kind == u"full-folder")
        writeFile(lock + QStringLiteral("/kept.txt"), "x");
    }
    QVERIFY(f.start());
    QVERIFY(f.dialogs.messages.isEmpty());
    // And it still keeps a second copy out.
    app::Context second(f.dir.path());
    QVERIFY(!app::startup(second));
    QCOMPARE(f.dialogs.texts(), QStringList{kRunning});
  }

  void lockThatCannotBeTakenStopsTheStart_data() {
    // Injected into the first open (0: a link at the lock's name); the
    // read-only open after it then finds no lock file, and the reason told
    // is still the first one.
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only folder") << EROFS << QStringLiteral("磁盘只读，不能写入");
    QTest::newRow("no permission") << EACCES << QStringLiteral("没有权限");
    QTest::newRow("disk full") << ENOSPC << QStringLiteral("磁盘空间不足");
    QTest::newRow("a link in the lock's place") << 0 << QStringLiteral("这是一个符号链接");
  }
  void lockThatCannotBeTakenStopsTheStart() {
    SCHOOLMS_FILE_ONLY(); // the lock guards the file engine only
    QFETCH(int, error);
    QFETCH(QString, reason);
    testsupport::AppFixture f;
    const QString lock = f.context->lockPath();
    if (error == 0)
      QVERIFY(QFile::link(f.dir.filePath(QStringLiteral("nowhere")), lock));
    else
      files::setFailureHook(
          [&](files::Step s, const QString &) { return s == files::Step::Lock ? error : 0; });
    const bool started = f.start();
    files::setFailureHook({});
    QVERIFY(!started);
    QCOMPARE(f.dialogs.messages.size(), 1);
    const QString text = f.dialogs.lastText();
    QVERIFY2(text.contains(QDir::toNativeSeparators(f.folder() + QStringLiteral("data"))) &&
                 text.contains(reason) && text.contains(QStringLiteral("school.vqd.lock")),
             qPrintable(text));
    QCOMPARE(f.dialogs.messages.last().icon, dialogs::Icon::Error);
    QVERIFY(f.context->windows().all().empty());
  }

  void copiesStartedAtTheSameInstant() {
    SCHOOLMS_FILE_ONLY(); // the lock guards the file engine only
    // Four copies wait for one signal and start together: one runs.
    for (int round = 0; round < 3; ++round) {
      QTemporaryDir dir;
      testsupport::freshDatabase(dir);
      QProcess copies[4];
      for (QProcess &p : copies)
        testsupport::startChild(p, "maintRace", {dir.path()});
      for (QProcess &p : copies)
        QVERIFY(p.waitForStarted(10000));
      QThread::msleep(300);
      writeFile(dir.filePath(QStringLiteral("go")), "");
      int started = 0, refused = 0;
      for (QProcess &p : copies) {
        QVERIFY(p.waitForReadyRead(60000));
        const QByteArray out = p.readAllStandardOutput();
        if (out == "started\n")
          ++started;
        else if (out.startsWith("refused ") && out.contains(kRunning.left(9).toUtf8()))
          ++refused;
      }
      for (QProcess &p : copies) {
        p.kill();
        p.waitForFinished(10000);
      }
      QCOMPARE(started, 1);
      QCOMPARE(refused, 3);
    }
  }

  void leftoversOfACrashAreCleared() {
    SCHOOLMS_FILE_ONLY(); // the leftovers are the file engine's
    testsupport::AppFixture f;
    const QString data = f.folder() + QStringLiteral("data/");
    const QString backup = f.folder() + QStringLiteral("backup/");
    const QString exit = f.folder() + QStringLiteral("hmbak/");
    QVERIFY(f.context->config().setValue(QStringLiteral("ExitBackupFolder"), exit));
    QDir().mkpath(backup);
    QDir().mkpath(exit);
    const QStringList swept{data + QStringLiteral("school.vqd.tmpAb12Cd"),
                            data + QStringLiteral("school.vqd.before-restore.tmpZZ9x0q"),
                            data + QStringLiteral("school.vqd.restore"),
                            data + QStringLiteral("school1.vqd"),
                            data + QStringLiteral("school1.vqd-journal"),
                            backup + QStringLiteral("school.vqb.tmp000000"),
                            exit + QStringLiteral("school260101.vqb.tmpqwErty")};
    // Not this program's temporary names, or still being written.
    const QStringList kept{data + QStringLiteral("school.vqd.before-restore"),
                           data + QStringLiteral("school.vqd.tmpAb12"),
                           data + QStringLiteral("notes.tmp123456"),
                           backup + QStringLiteral("school.vqb"),
                           backup + QStringLiteral("other.vqb.tmpAb12Cd"),
                           exit + QStringLiteral("school260101.vqb"),
                           exit + QStringLiteral("school2601.vqb.tmpAb12Cd"),
                           exit + QStringLiteral("school260102.vqb.tmpInUse1")};
    for (const QString &p : swept + kept)
      writeFile(p, "left behind");
    // A copy of another program folder writing its exit copy right now.
    const int writer = ::open(QFile::encodeName(kept.last()).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(writer >= 0);
    QCOMPARE(::flock(writer, LOCK_EX | LOCK_NB), 0);
    QVERIFY(f.start());
    ::close(writer);
    for (const QString &p : swept)
      QVERIFY2(!QFile::exists(p), qPrintable(p));
    for (const QString &p : kept)
      QVERIFY2(QFile::exists(p), qPrintable(p));
  }
};

SCHOOLMS_TEST(LockTest)
#include "lock_test.moc"
