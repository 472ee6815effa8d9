#pragma once
// Shared test support: registration of test classes (every class registered in
// a test program runs), fresh encrypted databases in temporary folders.
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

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

} // namespace testsupport

#define SCHOOLMS_TEST(Class)                                                            \
  static const testsupport::Registration registration_##Class(                         \
      #Class, [] { return std::unique_ptr<QObject>(new Class); });
