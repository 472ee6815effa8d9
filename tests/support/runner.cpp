// Runs every test class registered in this test program, in registration order.
// Options are handed to each class (so -v2 still works); names pick what runs
// (see main); the process fails when any class fails. A run with
// SCHOOLMS_TEST_CHILD set is a child process of a test and runs only that
// child function.
#include "support/testsupport.h"

#include "app/application.h"

#include <QProcess>
#include <QTest>
#include <vector>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {
std::vector<std::pair<const char *, Factory>> &registry() {
  static std::vector<std::pair<const char *, Factory>> r;
  return r;
}
std::vector<std::pair<const char *, ChildFn>> &children() {
  static std::vector<std::pair<const char *, ChildFn>> c;
  return c;
}
} // namespace

ChildRegistration::ChildRegistration(const char *name, ChildFn f) {
  children().emplace_back(name, std::move(f));
}

void startChild(QProcess &process, const char *name, const QStringList &args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(childVariable()), QString::fromLatin1(name));
  process.setProcessEnvironment(env);
  process.setProgram(QCoreApplication::applicationFilePath());
  process.setArguments(args);
  process.start();
}

Registration::Registration(const char *name, Factory f) {
  registry().emplace_back(name, std::move(f));
}

} // namespace testsupport

int main(int argc, char **argv) {
  app::Application application(argc, argv);
  const QByteArray child = qgetenv(testsupport::childVariable());
  if (!child.isEmpty()) {
    for (auto &[name, fn] : testsupport::children())
      if (child == name)
        return fn(application.arguments().mid(1));
    return 127;
  }
  // Named on the command line: a test function of any class ("function" or
  // "function:tag"), a whole class ("TestSettings"), or one class's function
  // ("TestSettings::function", with ":tag" if wanted). Options go to every
  // class. A name that matches nothing fails the run.
  struct Pick {
    QString cls, function;
    bool matched = false;
  };
  QStringList options;
  std::vector<Pick> picks;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a.startsWith(u'-')) {
      options << a;
      // Qt Test's options that take a value.
      static const QStringList withValue = {
          u"-o"_s,    u"-maxwarnings"_s, u"-eventdelay"_s, u"-keydelay"_s,     u"-mousedelay"_s,
          u"-seed"_s, u"-iterations"_s,  u"-median"_s,     u"-minimumvalue"_s, u"-minimumtotal"_s};
      if (withValue.contains(a) && i + 1 < argc)
        options << QString::fromLocal8Bit(argv[++i]);
    } else if (const qsizetype at = a.indexOf(u"::"); at >= 0)
      picks.push_back({a.left(at), a.mid(at + 2)});
    else
      picks.push_back({QString(), a});
  }
  int failed = 0;
  for (auto &[name, make] : testsupport::registry()) {
    std::unique_ptr<QObject> test = make();
    const QString cls = QString::fromLatin1(name);
    const auto hasFunction = [&](const QString &f) {
      const QByteArray method = f.section(u':', 0, 0).toLatin1() + "()";
      return test->metaObject()->indexOfMethod(method.constData()) >= 0;
    };
    QStringList mine;
    bool whole = false;
    for (Pick &p : picks) {
      if (p.cls.isEmpty() && p.function == cls) {
        whole = p.matched = true;
      } else if (p.cls.isEmpty() || p.cls == cls) {
        if (p.function.isEmpty() && p.cls == cls)
          whole = p.matched = true;
        else if (hasFunction(p.function)) {
          mine << p.function;
          p.matched = true;
        }
      }
    }
    if (!picks.empty() && mine.isEmpty() && !whole)
      continue;
    // Without Qt Test's crash handler: after an exception that escapes a test
    // it can spin in its signal handler instead of ending the program, so a
    // failed run would never finish.
    QStringList args =
        QStringList{QString::fromLocal8Bit(argv[0]), QStringLiteral("-nocrashhandler")} + options;
    if (!whole)
      args += mine;
    if (QTest::qExec(test.get(), args) != 0)
      ++failed;
  }
  for (const Pick &p : picks)
    if (!p.matched) {
      qWarning("No test class or function \"%s\" in this program",
               qPrintable(p.cls.isEmpty() ? p.function : p.cls + u"::"_s + p.function));
      ++failed;
    }
  return failed == 0 ? 0 : 1;
}
