#pragma once
// Shared test support: registration of test classes (every class registered in
// a test program runs), fresh encrypted databases in temporary folders.
#include "support/readable.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QProcess;

namespace testsupport {

using Factory = std::function<std::unique_ptr<QObject>()>;
struct Registration {
  Registration(const char *name, Factory f);
};

// The password of fresh test databases: the default of the DatabasePassword
// setting.
QString defaultPassword();

// Writes a new database (schema and shipped rows) at dir/data/school.vqd and
// returns its path.
QString freshDatabase(const QTemporaryDir &dir, const QString &password = defaultPassword());

// Same, with demo data of the given number of students.
QString demoDatabase(const QTemporaryDir &dir, int students,
                     const QString &password = defaultPassword());

// A second process for a test (a crash at a chosen moment, a second running
// copy of the program): the test starts its own program again with
// startChild(); that run executes only the child function of that name, with
// the given arguments, and exits with its result.
using ChildFn = std::function<int(const QStringList &args)>;
struct ChildRegistration {
  ChildRegistration(const char *name, ChildFn f);
};
// The environment variable that names the child function.
inline const char *childVariable() { return "SCHOOLMS_TEST_CHILD"; }
// Starts this test program as the child `name` (not waiting for it).
void startChild(QProcess &process, const char *name, const QStringList &args);

} // namespace testsupport

#define SCHOOLMS_TEST_CHILD(name, fn)                                                              \
  static const testsupport::ChildRegistration childRegistration_##name(#name, fn);

#define SCHOOLMS_TEST(Class)                                                                       \
  static const testsupport::Registration registration_##Class(                                     \
      #Class, [] { return std::unique_ptr<QObject>(new Class); });
