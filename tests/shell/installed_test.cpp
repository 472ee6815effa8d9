// An installed program: started from a program folder it may not write to,
// it writes the shipped database into the user's data folder at its first
// start, and the super user logs in there with the shipped password through
// the login window. The package check runs the same log-in as a child of this
// program against the installed folder.
#include "app/context.h"
#include "root/startup.h"
#include "mkdb/database.h"
#include "shell/login.h"
#include "shell/main.h"
#include "support/scripteddialogs.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Starts a program living in `bin` as the program does, then logs in as cpei
// with 9742. Empty on success, else what went wrong; `database` is the file
// the run used.
QString startAndLogIn(const QString &bin, QString *database) {
  testsupport::ScriptedDialogs dialogs;
  app::Context c(bin);
  c.setShippedDatabaseWriter(&mkdb::writeShippedDatabase);
  *database = c.databasePath();
  if (!app::startup(c))
    return QStringLiteral("start-up failed: ") + dialogs.lastText();
  auto *login = app::window<TLoginForm>();
  login->show();
  if (login->ComboBox1->currentText() != QStringLiteral("cpei"))
    return QStringLiteral("the login window offers ") + login->ComboBox1->currentText();
  QTest::keyClicks(login->Edit1, QStringLiteral("9742"));
  QTest::keyClick(login->Edit1, Qt::Key_Return);
  auto *main = app::window<TmainForm>();
  if (!dialogs.messages.isEmpty())
    return dialogs.lastText();
  if (!main->isVisible() || login->isVisible())
    return QStringLiteral("the main window did not come up");
  main->hide();
  return {};
}

// The child the package check runs: args[0] is the installed program folder.
int installedLogin(const QStringList &args) {
  QString database;
  const QString failure = startAndLogIn(args.value(0), &database);
  if (!failure.isEmpty()) {
    std::fprintf(stdout, "%s\n", qPrintable(failure));
    return 1;
  }
  std::fprintf(stdout, "database %s\n", qPrintable(database));
  return 0;
}
SCHOOLMS_TEST_CHILD(installedLogin, installedLogin)

} // namespace

class InstalledProgramTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // A program under /usr, where a package puts it, with an empty data folder:
  // the first start writes the database into the user's data folder, nothing
  // beside the program, and the super user logs in on it.
  void firstStartWritesTheDatabaseAndLogsIn() {
    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString bin = QStringLiteral("/usr/bin");
    const bool besideBefore = QFileInfo::exists(bin + QStringLiteral("/data"));
    QString database;
    const QString failure = startAndLogIn(bin, &database);
    if (saved.isNull())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", saved);
    QCOMPARE(failure, QString());
    QCOMPARE(database, home.path() + QStringLiteral("/schoolms/data/school.vqd"));
    QVERIFY(QFileInfo(database).isFile());
    QCOMPARE(QFileInfo::exists(bin + QStringLiteral("/data")), besideBefore);
  }
};
SCHOOLMS_TEST(InstalledProgramTest)

#include "installed_test.moc"
