// One running copy of the program per database: a second copy is told so and
// does not start; a lock left by a copy that died does not stop the next one.
#include "app/context.h"
#include "app/startup.h"
#include "support/appfixture.h"

#include <QProcess>
#include <QTest>
#include <QThread>
#include <cstdio>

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

} // namespace

SCHOOLMS_TEST_CHILD(maintHold, holdChild)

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
};

SCHOOLMS_TEST(LockTest)
#include "lock_test.moc"
