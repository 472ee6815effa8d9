// mkdb: writes a new database file with the schema and the shipped rows, and
// optionally a demonstration school; the same into an empty server database;
// or copies a whole database between a file and a server.
//
//   mkdb [--password P] [--demo] [--students N] [--attendance N] [--grade-years N] [--seed N]
//        [--keep] <path>
//   mkdb --postgresql "<libpq connection string>" [--demo ...]
//   mkdb [--password P] --copy <from> <to>     (each a file path or a connection string)
//   mkdb [--password P] [--jet-password P] [--photos <folder>] --from-jet <old school.vqd> <to>
//
// The file is written under a temporary name beside the target and renamed into
// place only when complete, so an interrupted run never leaves a half file.
#include "mkdb/copy.h"
#include "mkdb/database.h"
#include "mkdb/demo.h"
#include "mkdb/fromjet.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Returns the exit status 1, so main can report and leave in a single return statement.
int fail(const QString &message) {
  std::fprintf(stderr, "mkdb: %s\n", qPrintable(message));
  return 1;
}

// An option that was not given leaves out untouched and counts as success, so the caller's preset
// value is the default. With a maximum of 50, "50" passes while "51", "-1" and "ten" return false.
bool readCount(const QCommandLineParser &p, const QCommandLineOption &o, qint64 max, qint64 &out) {
  if (!p.isSet(o))
    return true;
  bool ok = false;
  out = p.value(o).toLongLong(&ok);
  return ok && out >= 0 && out <= max;
}

} // namespace

// Three routes share the parser. --copy and --from-jet are tested first, in that order, and return
// by themselves; everything else builds a database file and, with --postgresql, copies that file
// to the server afterwards.
int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("mkdb"));

  QCommandLineParser p;
  p.setApplicationDescription(
      QStringLiteral("Writes a new school database (schema and shipped rows, optionally a demo)."));
  p.addHelpOption();
  const QCommandLineOption password(QStringLiteral("password"),
                                    QStringLiteral("Database password (default: the program's)."),
                                    QStringLiteral("P"), mkdb::defaultDatabasePassword());
  const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Add a demo school."));
  const QCommandLineOption students(QStringLiteral("students"),
                                    QStringLiteral("Students of the demo (default 1000)."),
                                    QStringLiteral("N"));
  const QCommandLineOption attendance(
      QStringLiteral("attendance"),
      QStringLiteral("Student attendance rows of the demo (default: twice the students)."),
      QStringLiteral("N"));
  const QCommandLineOption gradeYears(
      QStringLiteral("grade-years"),
      QStringLiteral("School years of grades in the demo, four exams a term (default: the last "
                     "three exams)."),
      QStringLiteral("N"));
  const QCommandLineOption seed(
      QStringLiteral("seed"), QStringLiteral("Seed of the demo (default 1)."), QStringLiteral("N"));
  const QCommandLineOption keep(QStringLiteral("keep"),
                                QStringLiteral("Leave an existing file as it is and succeed."));
  const QCommandLineOption server(
      QStringLiteral("postgresql"),
      QStringLiteral("Write into this empty server database (a libpq connection string; the "
                     "password comes from ~/.pgpass, PGPASSFILE or PGPASSWORD)."),
      QStringLiteral("conninfo"));
  const QCommandLineOption copy(
      QStringLiteral("copy"),
      QStringLiteral("Copy the database <from> into <to>; each is a file path or a connection "
                     "string. A file target must not exist, a server target must be empty."));
  const QCommandLineOption fromJet(
      QStringLiteral("from-jet"),
      QStringLiteral("Write a new database <to> (a file that must not exist, or an empty server "
                     "database) from <old>, the earlier Windows release's Jet database."));
  const QCommandLineOption jetPassword(
      QStringLiteral("jet-password"),
      QStringLiteral("The old file's database password (default: the program's)."),
      QStringLiteral("P"), mkdb::defaultDatabasePassword());
  const QCommandLineOption photos(
      QStringLiteral("photos"),
      QStringLiteral("With --from-jet: the folder the students' photos were copied into."),
      QStringLiteral("folder"));
  p.addOptions({password, demo, students, attendance, gradeYears, seed, keep, server, copy,
                fromJet, jetPassword, photos});
  p.addPositionalArgument(QStringLiteral("path"), QStringLiteral("The database file to write."));
  // Ends the process itself for --help and for unknown options, so the code below sees only a
  // command line the parser accepted.
  p.process(app);

  if (p.isSet(copy)) {
    if (p.positionalArguments().size() != 2)
      return fail(QStringLiteral("--copy needs <from> and <to>"));
    const QString from = p.positionalArguments().at(0), to = p.positionalArguments().at(1);
    // Only a file target can be tested for existence here; a server name is passed on without this
    // check.
    if (!mkdb::namesServer(to) && QFileInfo::exists(to))
      return fail(QStringLiteral("%1 already exists; remove it first").arg(to));
    try {
      // The one --password value goes into the connection text of both sides, so two files in a
      // copy are opened with the same password.
      const QString pw = p.value(password);
      mkdb::copyDatabase(mkdb::connectionTextFor(from, pw), mkdb::connectionTextFor(to, pw));
    } catch (const db::Error &e) {
      return fail(e.message());
    }
    // Reached only when copyDatabase returned without throwing db::Error.
    std::printf("mkdb: copied %s to %s; the row counts of every table agree\n", qPrintable(from),
                qPrintable(to));
    return 0;
  }

  if (p.isSet(fromJet)) {
    if (p.positionalArguments().size() != 2)
      return fail(QStringLiteral("--from-jet needs <old school.vqd> and <to>"));
    const QString from = p.positionalArguments().at(0), to = p.positionalArguments().at(1);
    if (!mkdb::namesServer(to) && QFileInfo::exists(to))
      return fail(QStringLiteral("%1 already exists; remove it first").arg(to));
    // Two passwords are in play: --password belongs to the new database and --jet-password to the
    // old file. The result is already an exit status and is returned unchanged.
    return mkdb::fromJet(from, mkdb::connectionTextFor(to, p.value(password)),
                         p.value(jetPassword), p.value(photos));
  }

  const bool onServer = p.isSet(server);
  // With --postgresql the connection string is the option's value, so no positional argument may
  // remain; without it exactly one path is needed.
  if (p.positionalArguments().size() != (onServer ? 0 : 1))
    return fail(onServer ? QStringLiteral("--postgresql takes no database path")
                         : QStringLiteral("exactly one database path is required (see --help)"));
  // On the server the rows are written into a file of their own first, which
  // is then copied there in one transaction.
  QTemporaryDir scratchFolder;
  // The scratch file lies in a temporary folder that is removed when main returns, which is why
  // scratchFolder is declared at this level and not inside a block. A path given by the user is
  // made absolute.
  const QString target = onServer ? scratchFolder.filePath(QStringLiteral("school.vqd"))
                                  : QFileInfo(p.positionalArguments().first()).absoluteFilePath();

  mkdb::DemoOptions options;
  // These presets survive when readCount finds its option missing. For attendance, -1 stands for
  // "not given", a value the user cannot enter because negative numbers are rejected.
  qint64 n = options.students, a = -1, s = options.seed, g = 0;
  if (!readCount(p, students, 10'000'000, n))
    return fail(QStringLiteral("--students needs a whole number from 0 to 10000000"));
  if (!readCount(p, attendance, 100'000'000, a))
    return fail(QStringLiteral("--attendance needs a whole number from 0 to 100000000"));
  if (!readCount(p, gradeYears, 50, g))
    return fail(QStringLiteral("--grade-years needs a whole number from 0 to 50"));
  // The limit is the largest 32-bit unsigned value, so the later conversion to quint32 loses
  // nothing.
  if (!readCount(p, seed, 0xFFFFFFFFll, s))
    return fail(QStringLiteral("--seed needs a whole number from 0 to 4294967295"));
  // The ranges checked above, at most 10,000,000 students and 100,000,000 attendance rows, fit
  // into an int.
  options.students = int(n);
  options.attendance = p.isSet(attendance) ? int(a) : -1;
  options.seed = quint32(s);
  options.gradeYears = int(g);
  // Any of the size options implies --demo, so "--students 200" alone is enough. --seed by itself
  // does not, and the run then writes only the shipped rows.
  const bool withDemo =
      p.isSet(demo) || p.isSet(students) || p.isSet(attendance) || p.isSet(gradeYears);

  // Tested before anything is written. With --keep an existing file counts as success whatever it
  // contains, and no option is applied to it.
  if (QFileInfo::exists(target)) {
    if (p.isSet(keep))
      return 0;
    return fail(QStringLiteral("%1 already exists; remove it first or pass --keep")
                    .arg(QDir::toNativeSeparators(target)));
  }
  QElapsedTimer timer;
  // Started before the file is written, so the time reported for a server run covers both the
  // scratch file and its transfer.
  timer.start();
  try {
    // Left empty without a demo. The lambda refers to options instead of copying it, which works
    // because options outlives the call below.
    std::function<void(db::Connection &)> fill;
    if (withDemo)
      fill = [&](db::Connection &c) { mkdb::writeDemo(c, options); };
    mkdb::writeDatabaseFile(target, p.value(password), fill);
  } catch (const db::Error &e) {
    // db::Error is handled first because its message is already a QString; the text of other
    // exceptions is in the local 8-bit encoding and has to be converted.
    return fail(e.message());
  } catch (const std::exception &e) {
    return fail(QString::fromLocal8Bit(e.what()));
  }
  if (onServer) {
    try {
      // The password here opens the scratch file just written, so it must be the one given to
      // writeDatabaseFile. It is not the server's password.
      mkdb::createServerDatabase(p.value(server),
                                 db::ConnectionText::build(target, p.value(password)));
    } catch (const db::Error &e) {
      return fail(e.message());
    }
    std::printf("mkdb: wrote the schema and %s into the server database in %.2f s\n",
                withDemo ? "a demo school" : "the shipped rows", double(timer.elapsed()) / 1000.0);
    return 0;
  }

  const double seconds = double(timer.elapsed()) / 1000.0;
  // The figures come from the options and not from counting rows. Without --attendance the stored
  // -1 is replaced by twice the students: 1000 students are reported with 2000 attendance rows.
  if (withDemo)
    std::printf("mkdb: wrote %s with a demo of %d students and %d attendance rows in %.2f s\n",
                qPrintable(QDir::toNativeSeparators(target)), options.students,
                options.attendance < 0 ? 2 * options.students : options.attendance, seconds);
  else
    std::printf("mkdb: wrote %s (schema and shipped rows) in %.2f s\n",
                qPrintable(QDir::toNativeSeparators(target)), seconds);
  return 0;
}
