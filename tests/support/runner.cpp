// Runs every test class registered in this test program, in registration order.
// Arguments are handed to each class (so -v2 or a function name still work);
// the process fails when any class fails.
#include "support/testsupport.h"

#include "app/application.h"

#include <QTest>
#include <vector>

namespace testsupport {

namespace {
std::vector<std::pair<const char *, Factory>> &registry() {
  static std::vector<std::pair<const char *, Factory>> r;
  return r;
}
} // namespace

Registration::Registration(const char *name, Factory f) {
  registry().emplace_back(name, std::move(f));
}

} // namespace testsupport

int main(int argc, char **argv) {
  app::Application application(argc, argv);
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
