// Runs every test class registered in this test program, in registration order.
// Arguments are handed to each class (so -v2 or a function name still work);
// the process fails when any class fails. A run with SCHOOLMS_TEST_CHILD set
// is a child process of a test and runs only that child function.
#include "support/testsupport.h"

#include "app/application.h"

#include <QProcess>
#include <QTest>
#include <vector>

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
  // Test functions named on the command line run only in the classes that
  // have them; options go to every class.
  QStringList options, functions;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    (a.startsWith(u'-') ? options : functions) << a;
  }
  int failed = 0;
  for (auto &[name, make] : testsupport::registry()) {
    std::unique_ptr<QObject> test = make();
    QStringList mine;
    for (const QString &f : std::as_const(functions)) {
      const QByteArray method = f.section(u':', 0, 0).toLatin1() + "()";
      if (test->metaObject()->indexOfMethod(method.constData()) >= 0)
        mine << f;
    }
    if (!functions.isEmpty() && mine.isEmpty())
      continue;
    QStringList args = QStringList{QString::fromLocal8Bit(argv[0])} + options + mine;
    if (QTest::qExec(test.get(), args) != 0)
      ++failed;
  }
  return failed == 0 ? 0 : 1;
}
