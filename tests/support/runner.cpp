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
  int failed = 0;
  for (auto &[name, make] : testsupport::registry()) {
    std::unique_ptr<QObject> test = make();
    if (QTest::qExec(test.get(), argc, argv) != 0)
      ++failed;
  }
  return failed == 0 ? 0 : 1;
}
