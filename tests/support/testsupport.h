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

// The engine of this run. With SCHOOLMS_TEST_ENGINE=postgresql every test
// runs on the server: each database a test asks for is a fresh database of
// the test cluster (SCHOOLMS_TEST_CLUSTER, a libpq connection string, or a
// cluster this program starts for itself), and the program folder's INI names
// it ("Engine=postgresql", "Server=..."). Tests about the file itself (its
// key, its lock, copies of it) run on the file engine only.
bool onServer();

// The connection text of a database made by the functions below at path: the
// file, or its server database when the tests run on the server.
QString connectionText(const QString &path, const QString &password = defaultPassword());

// A new database without any table, at path or (on the server) a fresh server
// database; returns its connection text.
QString emptyDatabase(const QString &path, const QString &password = defaultPassword());

// A libpq connection string of the test cluster for a database of that name
// (made with createServerDatabase, or one of the above's).
QString serverConninfo(const QString &dbname);
// Makes a new empty server database and returns its name.
QString createServerDatabase();

// Writes a new database (schema and shipped rows) at dir/data/school.vqd and
// returns its path. On the server the file is written too (file tests keep
// using it), and the program folder's INI points at the server database.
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

// For tests about the database file itself (its key, its lock, copies of the
// file): they run on the file engine only.
#define SCHOOLMS_FILE_ONLY()                                                                       \
  if (testsupport::onServer())                                                                     \
  QSKIP("about the database file itself")

#define SCHOOLMS_TEST(Class)                                                                       \
  static const testsupport::Registration registration_##Class(                                     \
      #Class, [] { return std::unique_ptr<QObject>(new Class); });
