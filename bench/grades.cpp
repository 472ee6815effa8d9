// Grade entry and class statistics on a demo school of 10,000 students with
// five years of grades (about 2 M grade rows), through the real windows.
//
// entry: one class's grade set loaded into the grid and saved back
// ("确定录入", then "保存成绩" of TcjlrForm) against the same reads and
// writes as prepared statements on a plain engine handle in one transaction:
// empty the scratch table (the handle's own, as the window's is), list the class's current
// students, look up each one's grade, write the scratch rows, read them back, delete the listed
// students' rows of the set and insert them again. At most 1.5.
//
// statistics: the statistics run of TxscjtjForm for one class, period and
// exam type (per subject of [课程] its figures against the subject's marks,
// written to the result table in one transaction) against one aggregate
// query (count, min, max, avg, sums of cases) grouped by subject over the
// same grade rows, judging against each subject's marks as the run does
// ("statistics_aggregate") or against fixed marks 60 and 90
// ("statistics_aggregate_fixed"). At most 2.0. What "确定" does after the
// run is timed apart: the result table shown in the grid ("statistics_grid")
// and the chart ("statistics_chart").
#include "benchdialogs.h"
#include "benchreport.h"
#include "benchwindows.h"
#include "grades/cjlr.h"
#include "grades/scratch.h"
#include "grades/xscjtj.h"
#include "platform/db/connection.h"
#include "platform/db/sqliteengine.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/combobox.h"

#include <QLineEdit>
#include <sqlcipher/sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kStudents = 10000, kYears = 5;

struct Stmt {
  sqlite3_stmt *st = nullptr;
  Stmt(sqlite3 *h, const char *sql) {
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
      throw db::Error(QString::fromUtf8(sqlite3_errmsg(h)));
  }
  ~Stmt() { sqlite3_finalize(st); }
  Stmt &text(int i, const QByteArray &v) {
    sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  void run() {
    if (sqlite3_step(st) != SQLITE_DONE)
      throw db::Error(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st))));
    sqlite3_reset(st);
  }
};

void exec(sqlite3 *h, const char *sql) {
  if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw db::Error(QString::fromUtf8(sqlite3_errmsg(h)));
}

struct Program : benchsupport::WindowProgram {
  benchsupport::SilentDialogs silent;
  sqlite3 *plain = nullptr;
  QByteArray className, subject, period, examType;
  TcjlrForm *entry = nullptr;
  TxscjtjForm *statistics = nullptr;

  Program() {
    const QString path = databasePath();
    demoCopy(kStudents, -1, kYears);
    dialogs::install(&silent);
    if (!start())
      throw db::Error(u"start-up failed"_s);
    app::ctx().setCurrentOperator(u"cpei"_s);
    TschoolmsDMForm &dm = app::dm();
    const QString cls = dm.listValues(u"select [班级名称] from [班级]"_s).value(0);
    const QString sub =
        dm.listValues(u"select [科目] from [学生成绩] where [班级名称]='"_s + cls + u"' limit 1"_s)
            .value(0);
    const QString per = u"2025-2026学年第一学期"_s, type = u"期中考试"_s;
    className = cls.toUtf8();
    subject = sub.toUtf8();
    period = per.toUtf8();
    examType = type.toUtf8();
    std::fprintf(stderr, "%s rows of grades; the set %s %s %s %s\n",
                 qPrintable(dm.listValues(u"select count(*) from [学生成绩]"_s).value(0)),
                 className.constData(), subject.constData(), period.constData(),
                 examType.constData());

    entry = app::window<TcjlrForm>();
    entry->prepare();
    for (auto [box, v] : {std::pair{entry->ComboBox1, cls},
                          {entry->ComboBox2, sub},
                          {entry->ComboBox3, per},
                          {entry->ComboBox4, type}})
      box->setCurrentIndex(box->findText(v));
    statistics = app::window<TxscjtjForm>();
    statistics->prepare();
    for (auto [box, v] : {std::pair{statistics->ComboBox1, cls},
                          {statistics->ComboBox2, per},
                          {statistics->ComboBox3, type}})
      box->setCurrentIndex(box->findText(v));
    statistics->Edit1->setText(cls);
    statistics->Edit2->setText(per);
    statistics->Edit3->setText(type);
    plain = db::SqliteEngine::openHandle(path, benchsupport::password(), false);
    // The scratch table of this handle, as the window's connection has its own.
    exec(plain, grades::workTableStatement(u"临时学生成绩"_s).toUtf8().constData());
  }
  ~Program() {
    sqlite3_close_v2(plain);
    context.reset();
    dialogs::install(nullptr);
  }

  void entryWindow() {
    entry->BitBtn1Click();
    entry->BitBtn2Click();
  }

  void entryPlain() {
    exec(plain, "BEGIN IMMEDIATE");
    exec(plain, "delete from [临时学生成绩]");
    Stmt roster(plain, "select [学籍号],[姓名] from [学生档案] where [所在班级]=?1 and "
                       "[当前状态]='在校'");
    Stmt find(plain, "select [成绩],[补考成绩],[缺考标志] from [学生成绩] where [学籍号]=?1 and "
                     "[科目]=?2 and [时间段]=?3 and [考试类型]=?4");
    Stmt scratch(plain, "insert into [临时学生成绩] ([学籍号],[姓名],[科目],[考试类型],[成绩],"
                        "[补考成绩],[缺考标志]) values(?1,?2,?3,?4,?5,?6,?7)");
    roster.text(1, className);
    while (sqlite3_step(roster.st) == SQLITE_ROW) {
      const QByteArray no(reinterpret_cast<const char *>(sqlite3_column_text(roster.st, 0)));
      const QByteArray name(reinterpret_cast<const char *>(sqlite3_column_text(roster.st, 1)));
      find.text(1, no).text(2, subject).text(3, period).text(4, examType);
      double score = 0, makeUp = 0;
      int absent = 0;
      if (sqlite3_step(find.st) == SQLITE_ROW) {
        score = sqlite3_column_double(find.st, 0);
        makeUp = sqlite3_column_double(find.st, 1);
        absent = sqlite3_column_int(find.st, 2);
      }
      sqlite3_reset(find.st);
      scratch.text(1, no).text(2, name).text(3, subject).text(4, examType);
      sqlite3_bind_double(scratch.st, 5, score);
      sqlite3_bind_double(scratch.st, 6, makeUp);
      sqlite3_bind_int(scratch.st, 7, absent);
      scratch.run();
    }
    struct Row {
      QByteArray no, name;
      double score, makeUp;
      int absent;
    };
    std::vector<Row> rows;
    Stmt read(plain, "select [学籍号],[姓名],[成绩],[补考成绩],[缺考标志] from [临时学生成绩]");
    while (sqlite3_step(read.st) == SQLITE_ROW)
      rows.push_back({reinterpret_cast<const char *>(sqlite3_column_text(read.st, 0)),
                      reinterpret_cast<const char *>(sqlite3_column_text(read.st, 1)),
                      sqlite3_column_double(read.st, 2), sqlite3_column_double(read.st, 3),
                      sqlite3_column_int(read.st, 4)});
    Stmt del(plain, "delete from [学生成绩] where [班级名称]=?1 and [科目]=?2 and [时间段]=?3 "
                    "and [考试类型]=?4 and [学籍号]=?5");
    for (const Row &r : rows)
      del.text(1, className).text(2, subject).text(3, period).text(4, examType).text(5, r.no).run();
    Stmt ins(plain, "insert into [学生成绩] ([学籍号],[姓名],[班级名称],[科目],[时间段],"
                    "[考试类型],[成绩],[补考成绩],[缺考标志]) values(?1,?2,?3,?4,?5,?6,?7,?8,?9)");
    for (const Row &r : rows) {
      ins.text(1, r.no)
          .text(2, r.name)
          .text(3, className)
          .text(4, subject)
          .text(5, period)
          .text(6, examType);
      sqlite3_bind_double(ins.st, 7, r.score);
      sqlite3_bind_double(ins.st, 8, r.makeUp);
      sqlite3_bind_int(ins.st, 9, r.absent);
      ins.run();
    }
    exec(plain, "COMMIT");
  }

  void statisticsWindow() { statistics->compute(); }
  void statisticsGrid() {
    app::dm().ADODS_cjtj->close();
    statistics->showResults();
  }
  void statisticsChart() { statistics->ComboBox4Change(); }

  void aggregate(const char *sql) {
    Stmt q(plain, sql);
    q.text(1, className).text(2, period).text(3, examType);
    double sink = 0;
    while (sqlite3_step(q.st) == SQLITE_ROW)
      for (int c = 1; c < 8; ++c)
        sink += sqlite3_column_double(q.st, c);
    benchmark::DoNotOptimize(sink);
  }
  void statisticsAggregate() {
    aggregate("select g.[科目], sum(case when g.[缺考标志] then 0 else 1 end), "
              "sum(case when g.[缺考标志] then 1 else 0 end), "
              "max(case when g.[缺考标志] then null else g.[成绩] end), "
              "min(case when g.[缺考标志] then null else g.[成绩] end), "
              "avg(case when g.[缺考标志] then null else g.[成绩] end), "
              "sum(case when not g.[缺考标志] and g.[成绩]<coalesce(m.[及格分],60) then 1 else 0 "
              "end), "
              "sum(case when not g.[缺考标志] and g.[成绩]>=coalesce(m.[优秀分],90) then 1 else 0 "
              "end) from [学生成绩] g left join (select [科目],min([编号]) as [首行] from "
              "[及格分优秀分设置] group by [科目]) f on f.[科目]=g.[科目] left join "
              "[及格分优秀分设置] m on m.[编号]=f.[首行] where g.[班级名称]=?1 and "
              "g.[时间段]=?2 and g.[考试类型]=?3 group by g.[科目]");
  }
  void statisticsAggregateFixed() {
    aggregate("select [科目], sum(case when [缺考标志] then 0 else 1 end), "
              "sum(case when [缺考标志] then 1 else 0 end), "
              "max(case when [缺考标志] then null else [成绩] end), "
              "min(case when [缺考标志] then null else [成绩] end), "
              "avg(case when [缺考标志] then null else [成绩] end), "
              "sum(case when not [缺考标志] and [成绩]<60 then 1 else 0 end), "
              "sum(case when not [缺考标志] and [成绩]>=90 then 1 else 0 end) "
              "from [学生成绩] where [班级名称]=?1 and [时间段]=?2 and [考试类型]=?3 "
              "group by [科目]");
  }
};

} // namespace

int main(int argc, char **argv) {
  benchsupport::WindowBench bench(argc, argv);
  benchsupport::TimeCollector &collector = bench.collector;
  {
    Program p;
    benchsupport::addStep("entry_window", p, &Program::entryWindow);
    benchsupport::addStep("entry_prepared", p, &Program::entryPlain);
    benchsupport::addStep("statistics_window", p, &Program::statisticsWindow);
    benchsupport::addStep("statistics_aggregate", p, &Program::statisticsAggregate);
    benchsupport::addStep("statistics_aggregate_fixed", p, &Program::statisticsAggregateFixed);
    benchsupport::addStep("statistics_grid", p, &Program::statisticsGrid);
    benchsupport::addStep("statistics_chart", p, &Program::statisticsChart);
    benchsupport::runRegistered(collector);
  }
  benchmark::Shutdown();
  benchsupport::printRatios(
      collector,
      {{"grades_entry", "entry_window", "entry_prepared"},
       {"grades_statistics", "statistics_window", "statistics_aggregate"},
       {"grades_statistics_fixed_marks", "statistics_window", "statistics_aggregate_fixed"}});
  return 0;
}
