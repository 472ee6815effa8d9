#pragma once
// The demo databases the benchmarks run on, each written once and kept under
// the build folder (bench/data): the engine's 100,000 students and 200,000
// attendance rows, and the smaller schools of the window and maintenance
// benchmarks. A file is written again when the libraries that write it (the
// demo writer, the schema, the engine) are newer than it, so a change to them
// never leaves a stale database behind.
#include "mkdb/database.h"
#include "mkdb/demo.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdio>

#ifndef SCHOOLMS_BENCH_DATA
#define SCHOOLMS_BENCH_DATA "."
#endif

namespace benchsupport {

constexpr int kStudents = 100000;
constexpr int kAttendance = 200000;

inline QString password() { return mkdb::defaultDatabasePassword(); }

inline QString connectionText(const QString &path) {
  return db::ConnectionText::build(path, password());
}

#ifndef SCHOOLMS_BENCH_WRITERS
#define SCHOOLMS_BENCH_WRITERS ""
#endif

// True when the file exists and is newer than the libraries that wrote it
// (or than this program, when their paths are not known).
inline bool isCurrent(const QString &path) {
  const QFileInfo file(path);
  if (!file.isFile())
    return false;
  QStringList writers = QStringLiteral(SCHOOLMS_BENCH_WRITERS).split(u'|', Qt::SkipEmptyParts);
  if (writers.isEmpty())
    writers << QCoreApplication::applicationFilePath();
  for (const QString &w : writers)
    if (QFileInfo(w).lastModified() >= file.lastModified())
      return false;
  return true;
}

// The path of the demo database of `students` students and `attendance`
// attendance rows (-1: twice the students, as the demo writer has it), with
// `gradeYears` school years of grades (0: the demo's usual three grade sets),
// written first when needed. Needs a QCoreApplication. Benchmarks that only
// read may use the file itself; one that writes works on a copyOfDemo().
inline QString demoDatabase(int students = kStudents, int attendance = kAttendance,
                            int gradeYears = 0) {
  if (attendance < 0)
    attendance = 2 * students;
  const QString folder = QStringLiteral(SCHOOLMS_BENCH_DATA);
  QDir().mkpath(folder);
  const QString years = gradeYears > 0 ? QStringLiteral("_g%1").arg(gradeYears) : QString();
  const QString path =
      folder + QStringLiteral("/demo_%1_%2%3.vqd").arg(students).arg(attendance).arg(years);
  if (isCurrent(path))
    return path;
  std::fprintf(stderr, "Writing the demo database %s ...\n", qPrintable(path));
  const QString partial = path + QStringLiteral(".part");
  QFile::remove(partial);
  mkdb::createDatabase(partial, password());
  {
    db::Connection c;
    c.setConnectionString(connectionText(partial));
    c.open();
    mkdb::DemoOptions o;
    o.students = students;
    o.attendance = attendance;
    o.gradeYears = gradeYears;
    mkdb::writeDemo(c, o);
  }
  QFile::remove(path);
  if (!QFile::rename(partial, path))
    throw db::Error(QStringLiteral("Cannot write ") + path);
  return path;
}

// A copy of that demo database at `to` (its folder made when missing), for a
// benchmark or a program it starts that may write to the database.
inline void copyOfDemo(const QString &to, int students, int attendance = -1, int gradeYears = 0) {
  const QString from = demoDatabase(students, attendance, gradeYears);
  QDir().mkpath(QFileInfo(to).absolutePath());
  QFile::remove(to);
  if (!QFile::copy(from, to))
    throw db::Error(QStringLiteral("Cannot copy ") + from + QStringLiteral(" to ") + to);
}

} // namespace benchsupport
