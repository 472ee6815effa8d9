// Start-up, the configuration file and the data module's statements.
#include "app/config.h"
#include "app/context.h"
#include "app/functions.h"
#include "app/schoolmsDM.h"
#include "app/splash.h"
#include "maintenance/sjdr.h"
#include "root/startup.h"
#include "shell/login.h"
#include "shell/main.h"
#include "support/appfixture.h"
#include "support/scripteddialogs.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <memory>
#include <set>
#include <sys/prctl.h>
#include <sys/resource.h>

class StartupTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void startsWithoutConfigurationFile() {
    SCHOOLMS_FILE_ONLY(); // a seat on the server has its INI
    testsupport::AppFixture f;
    QVERIFY(!QFileInfo::exists(f.context->config().path()));
    QVERIFY(f.start());
    QVERIFY(app::dm().mainADOC->isOpen());
    QCOMPARE(f.context->inputMethodName(), QString());
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(f.context->splash() != nullptr); // up until the first login
  }

  void noCoreDumps() {
    // The process holds the database key: start-up turns core dumps off.
    testsupport::AppFixture f;
    QVERIFY(f.start());
    rlimit core{};
    QCOMPARE(::getrlimit(RLIMIT_CORE, &core), 0);
    QCOMPARE(core.rlim_cur, rlim_t(0));
    QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
  }

  void failuresEndStartUp_data() {
    QTest::addColumn<bool>("removeFile");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("database missing") << true << QString() << "unable to open database file";
    QTest::newRow("wrong password") << false << "wrong"
                                    << "is not a database";
  }
  void failuresEndStartUp() {
    QFETCH(bool, removeFile);
    QFETCH(QString, password);
    QFETCH(QString, message);
    SCHOOLMS_FILE_ONLY();
    testsupport::AppFixture f;
    if (removeFile)
      QVERIFY(QFile::remove(f.context->databasePath()));
    if (!password.isEmpty())
      QVERIFY(f.context->config().setValue(QStringLiteral("DatabasePassword"), password));
    QVERIFY(!f.start());
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.lastText().contains(message), qPrintable(f.dialogs.lastText()));
    QCOMPARE(f.dialogs.messages[0].title, QStringLiteral("禾鸣学校管理系统"));
    QCOMPARE(f.dialogs.messages[0].icon, dialogs::Icon::Error);
    QVERIFY(f.context->windows().all().empty()); // no window was made
    QVERIFY(f.context->splash() == nullptr);
  }

  // A start-up error is seen: the splash, which stays on top of every other
  // window, is gone before the box shows; a missing file is named in words.
  void errorShownWithTheSplashGone_data() {
    QTest::addColumn<bool>("removeFile");
    QTest::addColumn<QString>("words");
    QTest::newRow("database missing") << true << QStringLiteral("找不到数据库文件：");
    QTest::newRow("wrong password") << false << QString();
  }
  void errorShownWithTheSplashGone() {
    QFETCH(bool, removeFile);
    QFETCH(QString, words);
    SCHOOLMS_FILE_ONLY();
    testsupport::AppFixture f;
    if (removeFile)
      QVERIFY(QFile::remove(f.context->databasePath()));
    else
      QVERIFY(f.context->config().setValue(QStringLiteral("DatabasePassword"), "wrong"));
    QStringList splashesUp;
    f.dialogs.onMessage = [&](const testsupport::RecordedMessage &) {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<TsplashForm *>(w))
          splashesUp << w->objectName();
    };
    QVERIFY(!f.start());
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(splashesUp, QStringList());
    if (!words.isEmpty())
      QVERIFY(f.dialogs.lastText().startsWith(
          words + QDir::toNativeSeparators(f.context->databasePath()) + u'\n'));
  }

  void folderWithSpacesAndChinese() {
    QTemporaryDir base;
    QTemporaryDir dummy;
    const QString folder = base.filePath(QStringLiteral("学校 管理;系统"));
    QDir().mkpath(folder + QStringLiteral("/data"));
    QVERIFY(QFile::copy(testsupport::freshDatabase(dummy),
                        folder + QStringLiteral("/data/school.vqd")));
    testsupport::ScriptedDialogs d;
    app::Context c(folder);
    QVERIFY(app::startup(c));
    QVERIFY(c.connectionString().contains(QStringLiteral("学校 管理;系统")));
  }

  // A database written before a function existed gets it in its catalogue
  // at the next start, granted to nobody.
  void startAddsNewFunctionsToTheCatalogue() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    const QString names = QStringLiteral(u"select [系统功能名称] from [操作权限集合表]");
    const QStringList shipped = app::dm().listValues(names);
    app::dm().change(QStringLiteral(u"delete from [操作权限集合表] where [系统功能名称] in "
                                    u"('数据导入','旧版数据导入')"));
    f.context.reset();
    f.context = std::make_unique<app::Context>(f.dir.path());
    QVERIFY(app::startup(*f.context));
    QCOMPARE(app::dm().listValues(names), shipped);
    QCOMPARE(app::dm().listValues(QStringLiteral(u"select [系统功能类别] from [操作权限集合表] "
                                                 u"where [系统功能名称]='数据导入'")),
             QStringList{QStringLiteral(u"系统维护")});
    QCOMPARE(app::dm().listValues(QStringLiteral(u"select count(*) from [工作人员操作权限]")),
             QStringList{QStringLiteral("0")});
  }

  void readsInputMethodName() {
    testsupport::AppFixture f;
    f.context->config().setValue(QStringLiteral("Input"), QStringLiteral("中文 - 拼音"));
    QVERIFY(f.start());
    QCOMPARE(f.context->inputMethodName(), QStringLiteral("中文 - 拼音"));
  }
};

class ConfigTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void defaults() {
    QTemporaryDir dir;
    app::Config c(dir.filePath(QStringLiteral("schoolms.INI")));
    QCOMPARE(c.inputMethod(), QString());
    QCOMPARE(c.databasePassword(), QStringLiteral("pq35mz09bkds"));
    QVERIFY(c.exitBackupFolder().endsWith(QStringLiteral("hmbak")));
  }

  // Writing a key keeps every other line of the file; values come back as
  // written, separators and Chinese included.
  void writesKeepTheRestOfTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("schoolms.INI"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[other]\r\nInput=keep\r\n\r\n[schoolms]\r\nDatabasePassword = a;b=c,d \r\n");
    f.close();
    app::Config c(path);
    QCOMPARE(c.databasePassword(), QStringLiteral("a;b=c,d"));
    QVERIFY(c.setValue(QStringLiteral("Input"), QStringLiteral("五笔")));
    QCOMPARE(c.inputMethod(), QStringLiteral("五笔"));
    QVERIFY(c.setValue(QStringLiteral("Input"), QString()));
    QCOMPARE(c.inputMethod(), QString());
    QCOMPARE(c.databasePassword(), QStringLiteral("a;b=c,d"));
    QCOMPARE(c.value(QStringLiteral("Input"), QStringLiteral("x")), QString());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY(text.contains(QStringLiteral("[other]")));
    QVERIFY(text.contains(QStringLiteral("Input=keep")));
  }
};

// Every statement of the data module runs against a fresh database.
class DataModuleTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void everyStatementRuns() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    TschoolmsDMForm &dm = app::dm();
    static const QRegularExpression param(QStringLiteral(":([a-z]+)"));
    int opened = 0;
    for (db::Query *q : dm.datasets()) {
      if (q == dm.ADOQ_change || q == dm.ADODS_list)
        continue; // the two scratch components (windows fill lists at creation)
      const QString sql = q->sql();
      q->close();
      for (auto it = param.globalMatch(sql); it.hasNext();)
        q->setParam(it.next().captured(1), QStringLiteral("XXXYYYZZZ"));
      try {
        q->open();
      } catch (const db::Error &e) {
        QFAIL(qPrintable(q->objectName() + QStringLiteral(": ") + e.message()));
      }
      QVERIFY(q->fieldCount() > 0);
      q->close();
      ++opened;
    }
    // The module's own statements, and the dataset of each list of the
    // function table.
    int lists = 0;
    for (const app::FunctionInfo &fn : app::functions())
      lists += fn.dataset.isEmpty() ? 0 : 1;
    QCOMPARE(opened, 36 + lists);
    QVERIFY(dm.ADOQ_czqx->batchMode());
    QCOMPARE(dm.dataset(QStringLiteral("ADODS_zcfy"))->sql(),
             QStringLiteral("select * from [支出费用] order by [支出时间] DESC"));
  }

  void listFillAndChange() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    TschoolmsDMForm &dm = app::dm();
    QComboBox box;
    box.addItem(QStringLiteral("旧"));
    dm.change(QStringLiteral("delete from [班级]"));
    dm.fillList(&box, QStringLiteral("select [班级名称] from [班级]"));
    QCOMPARE(box.count(), 0); // an empty table empties the list
    QCOMPARE(dm.change(QStringLiteral("update [用户信息] set [用户名称]=:yhmc"),
                       {{QStringLiteral("yhmc"), QStringLiteral("第'一'中学")}}),
             1);
    QCOMPARE(dm.listValues(QStringLiteral("select [用户名称] from [用户信息]")),
             QStringList{QStringLiteral("第'一'中学")});
  }
};

namespace {
// Windows whose destructor looks for other windows, as a handler run while
// the windows go may.
struct Seen {
  bool loginThere = false;
  bool laterMade = false;
};
Seen g_seen;
class TprobeLaterForm : public QWidget {};
class TprobeForm : public QWidget {
public:
  ~TprobeForm() override {
    g_seen.loginThere = app::window<TLoginForm>() != nullptr;
    g_seen.laterMade = app::window<TprobeLaterForm>() != nullptr;
  }
};
} // namespace

// Start-up makes only the login window; every other window is made once, at
// its first reach or in the fixed order once the login window is on screen.
class WindowRegistryTest : public QObject {
  Q_OBJECT
  static int instances(const char *className) {
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
      n += w->inherits(className) ? 1 : 0;
    return n;
  }
private Q_SLOTS:
  void madeOnceAtFirstReach() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    app::WindowRegistry &r = f.context->windows();
    QCOMPARE(r.made().size(), std::size_t(1));
    QVERIFY(qobject_cast<TLoginForm *>(r.made().front()));
    QCOMPARE(instances("TmainForm"), 0);
    TmainForm *main = app::window<TmainForm>();
    QVERIFY(main);
    QVERIFY(main->isHidden());
    QCOMPARE(app::window<TmainForm>(), main);
    QCOMPARE(instances("TmainForm"), 1);
    // Every window at once, in the fixed order: the login window first, the
    // main window second, each made once.
    const std::vector<QWidget *> all = r.all();
    QVERIFY(all.size() > 50);
    QCOMPARE(all.size(), r.size());
    QCOMPARE(all.front(), r.first());
    QCOMPARE(all[1], main);
    QCOMPARE(std::set<QWidget *>(all.begin(), all.end()).size(), all.size());
    QCOMPARE(instances("TmainForm"), 1);
  }

  void restMadeInOrderWhenIdle() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    app::WindowRegistry &r = f.context->windows();
    // The import window, registered last, reached before the rest.
    auto *import = app::window<TsjdrForm>();
    QVERIFY(import);
    int done = 0;
    std::size_t madeWhenDone = 0;
    r.makeRestWhenIdle([&] {
      ++done;
      madeWhenDone = r.made().size();
    });
    QVERIFY(r.made().size() < 10); // one window a turn of the event loop
    QTRY_COMPARE(done, 1);
    QCOMPARE(madeWhenDone, r.size());
    std::vector<QWidget *> expected = r.all();
    expected.erase(std::find(expected.begin(), expected.end(), import));
    expected.insert(expected.begin() + 1, import);
    QVERIFY(r.made() == expected);
    QCOMPARE(instances("TsjdrForm"), 1);
  }

  void windowsReachedWhileTheyGo() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    app::WindowRegistry &r = f.context->windows();
    r.add<TprobeForm>();
    r.add<TprobeLaterForm>();
    QVERIFY(app::window<TprobeForm>());
    g_seen = Seen{};
    r.clear();
    // The login window, made first, goes last; nothing is made meanwhile.
    QVERIFY(g_seen.loginThere);
    QVERIFY(!g_seen.laterMade);
  }

  void clearingStopsTheIdleMaking() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    app::WindowRegistry &r = f.context->windows();
    r.makeRestWhenIdle();
    r.clear();
    QCOMPARE(instances("TLoginForm"), 0);
    // The windows registered again are not reached by what was pending.
    r.createAll();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(r.made().size(), std::size_t(1));
    QCOMPARE(instances("TLoginForm"), 1);
  }
};

SCHOOLMS_TEST(StartupTest)
SCHOOLMS_TEST(WindowRegistryTest)
SCHOOLMS_TEST(ConfigTest)
SCHOOLMS_TEST(DataModuleTest)

#include "startup_test.moc"
