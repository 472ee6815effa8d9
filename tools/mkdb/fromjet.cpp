/*
 * Runs an import from an old Jet database into a newly made one and reports the result on the
 * terminal. The import happens inside a callback given to fillNewDatabase, and the plan it fills
 * is read afterwards for the report. Progress and errors go to stderr and the report to stdout, so
 * the report can be redirected alone. The result is an exit status, 0 or 1.
 */
#include "mkdb/fromjet.h"

#include "maintenance/jetimport.h"
#include "mkdb/copy.h"
#include "platform/db/error.h"

#include <QElapsedTimer>
#include <cstdio>

namespace mkdb {

namespace {

// The text is passed as an argument, not as the format, so percent signs in table names or reasons
// print unchanged.
void line(const QString &text) { std::printf("%s\n", qPrintable(text)); }

} // namespace

int fromJet(const QString &oldFile, const QString &toText, const QString &jetPassword,
            const QString &photoFolder) {
  maint::JetOptions options;
  options.password = jetPassword;
  options.photoFolder = photoFolder;
  // The table being read and its rows so far, on one line of the terminal.
  options.progress = [](const QString &table, qint64 rows, qint64) {
    // The carriage return lets each update overwrite the last, which is why the error and the
    // report both begin with a newline.
    std::fprintf(stderr, "\rmkdb: [%s] %lld ", qPrintable(table), static_cast<long long>(rows));
    std::fflush(stderr);
  };
  QElapsedTimer timer;
  timer.start();
  // Declared outside the callback because the report needs it after the import has finished.
  maint::JetPlan plan;
  try {
    fillNewDatabase(toText, [&](db::Connection &to) {
      plan = maint::importJet(to, oldFile, options);
      // A problem recorded in the plan becomes an exception, so it leaves the callback the same
      // way as a database error and reaches the one handler below.
      if (!plan.ok())
        throw db::Error(plan.problem);
    });
  } catch (const db::Error &e) {
    std::fprintf(stderr, "\nmkdb: %s\nmkdb: nothing was written\n", qPrintable(e.message()));
    return 1;
  }
  std::fprintf(stderr, "\n");
  line(QStringLiteral(u"旧版数据库（Jet %1）：").arg(plan.version));
  for (const maint::JetTableCount &t : std::as_const(plan.tables))
    line(QStringLiteral(u"  [%1] 读出 %2 行，存入 %3 行，其中 %4 行未能照原样存入")
             .arg(t.table)
             .arg(t.found)
             .arg(t.stored)
             .arg(t.noted));
  for (const QString &s : std::as_const(plan.leftOut))
    line(QStringLiteral(u"  不导入：") + s);
  for (const QString &s : std::as_const(plan.missing))
    line(QStringLiteral(u"  缺少：") + s);
  if (!photoFolder.isEmpty())
    line(QStringLiteral(u"  照片：找到 %1 张，缺少 %2 张（保留原路径）")
             .arg(plan.photosFound)
             .arg(plan.photosMissing));
  for (const maint::JetNote &n : std::as_const(plan.notes))
    line(QStringLiteral(u"  [%1] 第 %2 行：%3").arg(n.table).arg(n.row).arg(n.reason));
  // The list of notes may be shorter than their total: 1200 in total with 1000 listed prints 200
  // here.
  if (plan.notesTotal > plan.notes.size())
    line(QStringLiteral(u"  ……另有 %1 行未列出").arg(plan.notesTotal - plan.notes.size()));
  std::printf("mkdb: wrote %lld rows from %s in %.2f s; the row counts of every table agree\n",
              static_cast<long long>(plan.rowsStored()), qPrintable(oldFile),
              double(timer.elapsed()) / 1000.0);
  return 0;
}

} // namespace mkdb
