#pragma once
// A program context on a fresh database in a temporary folder of its own,
// started through the same start-up path as the program, with the scripted
// dialog stand-in installed.
#include "app/context.h"
#include "support/scripteddialogs.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class AppFixture {
public:
  // demoStudents > 0 writes a demo school of that size instead of the
  // shipped database alone.
  explicit AppFixture(int demoStudents = 0);
  ~AppFixture();

  // Runs start-up (connection, every window); false when it failed.
  bool start();

  QString folder() const { return dir.path() + u'/'; }

  QTemporaryDir dir;
  ScriptedDialogs dialogs;
  std::unique_ptr<app::Context> context;
};

} // namespace testsupport
