// The earlier release's database brought over by mkdb --from-jet, on an old
// file of a school with 20 years of grades (5,000,000 rows of [学生成绩] and
// 2,500 students; SCHOOLMS_BENCH_JET_GRADES sets another number), written
// once by the test support's Jet writer:
//  - from_jet: the command's work (libmdb reads every row of every table,
//    each value is converted to this schema's kind, the rows are inserted
//    into a new encrypted file in one transaction, the row counts checked)
//    against mdb-export of the same tables (libmdb reads every row and
//    writes it as CSV text to /dev/null): the reading both sides share, and
//    what our side adds (target <= the ratio of --copy below);
//  - copy: mkdb --copy of the database the import wrote into another new
//    file (every row read and inserted in one transaction, counts checked)
//    against the same mdb-export, for the same data moved between our own
//    files.
// Every figure is the median of three steps.
#include "benchreport.h"
#include "maintenance/jetimport.h"
#include "mkdb/copy.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "support/jetschool.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace jetw = testsupport::jetw;

namespace {

const QString kPassword = QStringLiteral("pq35mz09bkds");

qint64 gradeRows() {
  bool ok = false;
  const qint64 n = qEnvironmentVariable("SCHOOLMS_BENCH_JET_GRADES").toLongLong(&ok);
  return ok && n > 0 ? n : 5'000'000;
}

// The old file: 2,500 students in 50 classes, each with 20 years of grades
// (two terms, four exams, several subjects) until the rows are written.
QString oldFile() {
  const qint64 grades = gradeRows();
  const QString path =
      QStringLiteral(SCHOOLMS_BENCH_DATA "/old-school-%1.vqd").arg(grades);
  if (QFile::exists(path))
    return path;
  QDir().mkpath(QStringLiteral(SCHOOLMS_BENCH_DATA));
  QList<jetw::Table> tables = testsupport::jetSchoolTables();
  jetw::Table &ops = testsupport::jetTable(tables, QStringLiteral(u"操作人员"));
  ops.rows << jetw::Row{QStringLiteral("cpei"), QStringLiteral("9742")};
  jetw::Table &students = testsupport::jetTable(tables, QStringLiteral(u"学生档案"));
  for (int i = 0; i < 2500; ++i)
    students.rows << testsupport::jetRow(
        students, {{QStringLiteral(u"学籍号"), QStringLiteral("2005%1").arg(i, 5, 10, QChar(u'0'))},
                   {QStringLiteral(u"姓名"), QStringLiteral(u"学生%1").arg(i)},
                   {QStringLiteral(u"出生日期"), QDate(1990, 1, 1).addDays(i)},
                   {QStringLiteral(u"所在班级"), QStringLiteral(u"%1班").arg(i % 50)},
                   {QStringLiteral(u"年段"), 2005 + i % 20}});
  static const char16_t *subjects[] = {u"语文", u"数学", u"英语", u"物理", u"化学", u"历史"};
  static const char16_t *exams[] = {u"期中考试", u"期末考试", u"月考", u"单元测验"};
  jetw::Table &grade = testsupport::jetTable(tables, QStringLiteral(u"学生成绩"));
  qint64 made = 0;
  grade.more = [&](jetw::Row &r) {
    if (made == grades)
      return false;
    const qint64 k = made++;
    const int student = int(k % 2500);
    const qint64 set = k / 2500;
    r = {QStringLiteral("2005%1").arg(student, 5, 10, QChar(u'0')),
         QStringLiteral(u"学生%1").arg(student),
         QStringLiteral(u"%1班").arg(student % 50),
         QString::fromUtf16(subjects[set % 6]),
         QStringLiteral(u"%1-%2学年第%3学期").arg(2005 + set / 48).arg(2006 + set / 48).arg(1 + set / 24 % 2),
         QString::fromUtf16(exams[set / 6 % 4]),
         double(40 + (k * 37) % 61) + 0.5 * double(k % 2),
         QVariant(),
         k % 97 == 0};
    return true;
  };
  jetw::write(path, tables, {kPassword});
  return path;
}

struct Program {
  QString old;
  QTemporaryDir scratch;
  QString imported; // the database the import wrote, for the copy
  int n = 0;

  QString fresh() {
    const QString p = scratch.filePath(QStringLiteral("new%1.vqd").arg(n++));
    QFile::remove(p);
    return p;
  }
  void fromJet(const QString &target) {
    maint::JetOptions o;
    o.password = kPassword;
    mkdb::fillNewDatabase(db::ConnectionText::build(target, kPassword), [&](db::Connection &c) {
      const maint::JetPlan plan = maint::importJet(c, old, o);
      if (!plan.ok())
        throw db::Error(plan.problem);
    });
  }
  void importStep() {
    const QString target = fresh();
    fromJet(target);
    QFile::remove(target);
  }
  void mdbExportStep() {
    for (const QString &table : {QStringLiteral(u"操作人员"), QStringLiteral(u"学生档案"),
                                 QStringLiteral(u"学生成绩")}) {
      QProcess p;
      p.setStandardOutputFile(QProcess::nullDevice());
      p.start(QStringLiteral("mdb-export"), {old, table});
      p.waitForFinished(-1);
    }
  }
  void copyStep() {
    const QString target = fresh();
    mkdb::copyDatabase(db::ConnectionText::build(imported, kPassword),
                       db::ConnectionText::build(target, kPassword));
    QFile::remove(target);
  }
};

Program *program = nullptr;

void step(benchmark::State &s, void (Program::*work)()) {
  for (auto _ : s) {
    QElapsedTimer t;
    t.start();
    (program->*work)();
    s.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
  }
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  try {
    Program p;
    program = &p;
    p.old = oldFile();
    p.imported = p.scratch.filePath(QStringLiteral("imported.vqd"));
    p.fromJet(p.imported);
    benchsupport::medianOfSteps(
        benchmark::RegisterBenchmark("jet/from_jet", step, &Program::importStep), 3);
    benchsupport::medianOfSteps(
        benchmark::RegisterBenchmark("jet/mdb_export", step, &Program::mdbExportStep), 3);
    benchsupport::medianOfSteps(
        benchmark::RegisterBenchmark("jet/copy", step, &Program::copyStep), 3);
    benchsupport::TimeCollector collector;
    benchsupport::runBenchmarks(argc, argv, collector);
    const bool all = benchsupport::printRatios(
        collector, {{"from_jet_vs_mdb_export", "jet/from_jet", "jet/mdb_export"},
                    {"copy_vs_mdb_export", "jet/copy", "jet/mdb_export"},
                    {"from_jet_vs_copy", "jet/from_jet", "jet/copy"}});
    return all ? 0 : 1;
  } catch (const db::Error &e) {
    std::fprintf(stderr, "jet benchmark: %s\n", qPrintable(e.message()));
    return 1;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "jet benchmark: %s\n", e.what());
    return 1;
  }
}
