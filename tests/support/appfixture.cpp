/*
 * Puts the database into the temporary folder before building the context on that path; start-up
 * waits for a separate call.
 */
#include "support/appfixture.h"

#include "root/startup.h"

namespace testsupport {

AppFixture::AppFixture(int demoStudents) {
  if (demoStudents > 0)
    demoDatabase(dir, demoStudents);
  else
    freshDatabase(dir);
  context = std::make_unique<app::Context>(dir.path());
}

AppFixture::~AppFixture() { context.reset(); }

bool AppFixture::start() { return app::startup(*context); }

} // namespace testsupport
