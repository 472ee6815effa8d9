// jetdemo: writes the demo school as the earlier Windows release would have
// held it, in a Jet 4 file (its data\school.vqd), for trying the migration:
//
//   jetdemo <file> [--students N] [--password P] [--jet3]
//
// (--jet3: a Jet 3 file as a Chinese Windows writes it, the rest alike)
// then `mkdb --from-jet <file> <new file>` or the window "旧版数据导入".
#include "mkdb/database.h"
#include "mkdb/demo.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "support/jetschool.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser p;
  p.setApplicationDescription(
      QStringLiteral("Writes the demo school as the earlier release held it (Jet 4)."));
  p.addHelpOption();
  const QCommandLineOption students(QStringLiteral("students"),
                                    QStringLiteral("Students of the demo (default 1000)."),
                                    QStringLiteral("N"), QStringLiteral("1000"));
  const QCommandLineOption password(
      QStringLiteral("password"),
      QStringLiteral("The Jet file's database password (default: the program's)."),
      QStringLiteral("P"), mkdb::defaultDatabasePassword());
  const QCommandLineOption jet3(QStringLiteral("jet3"),
                                QStringLiteral("A Jet 3 file (code page 936) in place of Jet 4."));
  p.addOptions({students, password, jet3});
  p.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The Jet file to write."));
  p.process(app);
  if (p.positionalArguments().size() != 1) {
    std::fprintf(stderr, "jetdemo: exactly one file is required (see --help)\n");
    return 1;
  }
  bool ok = false;
  mkdb::DemoOptions options;
  options.students = p.value(students).toInt(&ok);
  if (!ok || options.students < 0 || options.students > 200000) {
    std::fprintf(stderr, "jetdemo: --students needs a whole number from 0 to 200000\n");
    return 1;
  }
  try {
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("demo.vqd"));
    mkdb::writeDatabaseFile(file, mkdb::defaultDatabasePassword(),
                            [&](db::Connection &c) { mkdb::writeDemo(c, options); });
    db::Connection c;
    c.setConnectionString(db::ConnectionText::build(file, mkdb::defaultDatabasePassword()));
    c.open();
    testsupport::jetw::Options o;
    o.password = p.value(password);
    o.version = p.isSet(jet3) ? 3 : 4;
    testsupport::jetw::write(p.positionalArguments().first(), testsupport::jetSchool(c), o);
  } catch (const db::Error &e) {
    std::fprintf(stderr, "jetdemo: %s\n", qPrintable(e.message()));
    return 1;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "jetdemo: %s\n", e.what());
    return 1;
  }
  std::printf("jetdemo: wrote %s\n", qPrintable(p.positionalArguments().first()));
  return 0;
}
