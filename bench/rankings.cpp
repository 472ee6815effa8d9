// Rankings and grade notification slips on a demo school of 10,000 students
// with five years of grades (about 2 M grade rows), through the real windows.
//
// ranking_total: "开始统计" of TdkmcForm in total mode over six chosen
// classes (about 300 current students) for one period and exam type: each
// student's total and average over the scores not marked absent, each
// subject once (the row of the current class, else of the first class; the
// sums and the students each read a row at a time, as the engine holds them),
// ranked and written to the result table in one transaction (a few
// multi-row inserts, the texts bound from where they were read); against one
// aggregate query on a plain engine handle computing the same sums, counts
// and averages per current student of the six classes, each subject once
// ("ranking_total_query"). At most 2.0.
//
// ranking_subject: the same in subject mode for one subject: the grade rows
// of the six classes not marked absent, read a row at a time, ranked and
// written (a few multi-row inserts into the connection's result table);
// against one query reading the same rows highest first, every column of
// every row taken ("ranking_subject_query"). At most 2.0.
//
// slips_class: "打印全班" of TcjtzdForm for a class of 60 current students
// written as one PDF (every slip's rows read, the pages built, two slips to
// a sheet, the file written); against the failing-list report of the same
// number of pages built and written as a PDF ("slips_list_report"). At most
// 1.5.
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "benchdialogs.h"
#include "benchreport.h"
#include "benchwindows.h"
#include "grades/bjgmdreport.h"
#include "grades/cjtjd.h"
#include "grades/cjtzdreport.h"
#include "grades/dkmc.h"
#include "grades/grademodel.h"
#include "grades/scratch.h"
#include "platform/db/connection.h"
#include "platform/db/sqliteengine.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/output.h"
#include "platform/widgets/combobox.h"

#include <QCheckBox>
#include <sqlcipher/sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kStudents = 10000, kYears = 5, kClasses = 6, kSlipClass = 60;

struct Stmt {
  sqlite3_stmt *st = nullptr;
  Stmt(sqlite3 *h, const QString &sql) {
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
      throw db::Error(QString::fromUtf8(sqlite3_errmsg(h)));
  }
  ~Stmt() { sqlite3_finalize(st); }
  void bind(int i, const QString &v) {
    const QByteArray b = v.toUtf8();
    sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
  }
  // Every row read, every column taken as the caller would keep it.
  double readAll() {
    double sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(st); ++c)
        sink += sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c)
                                                          : sqlite3_column_double(st, c);
    sqlite3_reset(st);
    return sink;
  }
};

void pick(widgets::ComboBox *box, const QString &text) {
  box->setCurrentIndex(box->findText(text));
  if (box->currentIndex() < 0)
    throw db::Error(u"no entry "_s + text);
}

struct Program : benchsupport::WindowProgram {
  benchsupport::SilentDialogs silent;
  sqlite3 *plain = nullptr;
  const QString period = u"2025-2026学年第一学期"_s, examType = u"期中考试"_s;
  QStringList classes;
  QString subject, slipClass;
  TdkmcForm *ranking = nullptr;
  TcjtzdForm *slips = nullptr;
  std::unique_ptr<Stmt> totals, subjectRows;
  QString pdf;
  int slipPages = 0;

  Program() {
    demoCopy(kStudents, -1, kYears);
    dialogs::install(&silent);
    if (!start())
      throw db::Error(u"start-up failed"_s);
    app::ctx().setCurrentOperator(u"cpei"_s);
    TschoolmsDMForm &dm = app::dm();
    // Six classes of one grade that have grades of the period and exam type.
    classes =
        dm.listValues(u"select distinct g.[班级名称] from [学生成绩] g where g.[时间段]='"_s +
                      period + u"' and g.[考试类型]='"_s + examType + u"' order by g.[班级名称]"_s)
            .mid(0, kClasses);
    subject = dm.listValues(u"select [科目] from [学生成绩] where [班级名称]='"_s +
                            classes.value(0) + u"' and [时间段]='"_s + period + u"' limit 1"_s)
                  .value(0);
    // A class of 60 current students apart from the six, filled up from
    // the other classes.
    const QStringList others =
        dm.listValues(u"select [班级名称] from [班级] where [班级名称] not in ('"_s +
                      classes.join(u"','"_s) + u"') order by [班级名称]"_s);
    slipClass = others.value(0);
    const int have = dm.listValues(u"select count(*) from [学生档案] where [所在班级]='"_s +
                                   slipClass + u"' and [当前状态]='在校'"_s)
                         .value(0)
                         .toInt();
    dm.change(u"update [学生档案] set [所在班级]=:bj where [学籍号] in (select [学籍号] from "_s
              u"[学生档案] where [当前状态]='在校' and [所在班级] not in ('"_s +
                  classes.join(u"','"_s) + u"',:bj) limit :n)"_s,
              {{u"bj"_s, slipClass}, {u"n"_s, kSlipClass - have}});
    std::fprintf(stderr, "%s rows of grades; %s %s; classes %s; subject %s; slips of %s\n",
                 qPrintable(dm.listValues(u"select count(*) from [学生成绩]"_s).value(0)),
                 qPrintable(period), qPrintable(examType), qPrintable(classes.join(u' ')),
                 qPrintable(subject), qPrintable(slipClass));

    ranking = app::window<TdkmcForm>();
    slips = app::window<TcjtzdForm>();
    slips->prepare();
    pick(slips->ComboBox1, slipClass);
    pick(slips->ComboBox2, period);
    pick(slips->ComboBox3, examType);
    slips->BitBtn1Click();
    pdf = folder() + u"/slips.pdf"_s;

    plain = db::SqliteEngine::openHandle(databasePath(), benchsupport::password(), false);
    QStringList marks;
    for (int i = 0; i < classes.size(); ++i)
      marks << u"?%1"_s.arg(i + 3);
    totals = std::make_unique<Stmt>(
        plain, u"select g.[学籍号],sum(case when g.[缺考标志] then 0 else g.[成绩] end),"_s
               u"sum(case when g.[缺考标志] then 0 else 1 end),"_s
               u"avg(case when g.[缺考标志] then null else g.[成绩] end) from [学生成绩] g "_s
               u"join [学生档案] s on s.[学籍号]=g.[学籍号] where g.[时间段]=?1 and "_s
               u"g.[考试类型]=?2 and s.[当前状态]='在校' and s.[所在班级] in ("_s +
                   marks.join(u',') + u") and "_s +
                   grades::oneRowPerSubject(u"g"_s, u"s.[所在班级]"_s) +
                   u" group by g.[学籍号]"_s);
    subjectRows = std::make_unique<Stmt>(
        plain, u"select [学籍号],[姓名],[班级名称],[成绩] from [学生成绩] where [时间段]=?1 and "_s
               u"[考试类型]=?2 and not [缺考标志] and [班级名称] in ("_s +
                   marks.join(u',') + u") and [科目]=?9 order by [成绩] desc,[学籍号]"_s);
    for (Stmt *s : {totals.get(), subjectRows.get()}) {
      s->bind(1, period);
      s->bind(2, examType);
      for (int i = 0; i < classes.size(); ++i)
        s->bind(i + 3, classes[i]);
    }
    subjectRows->bind(9, subject);

    // The failing list filled with the fewest rows that make as many pages
    // as the class's slips take.
    slipPages = classPages().pageCount();
    dm.ADODS_bjgmd->close();
    grades::emptyWorkTable(u"不及格名单"_s);
    dm.ADODS_bjgmd->open();
    auto *list = app::window<TbjgmdreportForm>();
    int rows = 0;
    while (list->prepare().pageCount() < slipPages) {
      dm.ADODS_bjgmd->close();
      dm.change(u"insert into [不及格名单] ([科目],[不及格名单],[成绩]) values(:km,:xm,:cj)"_s,
                {{u"km"_s, subject}, {u"xm"_s, u"学生%1"_s.arg(rows)}, {u"cj"_s, rows % 60}});
      ++rows;
      dm.ADODS_bjgmd->open();
    }
    std::fprintf(stderr, "%d students' slips on %d pages; the list of %d rows on %d pages\n",
                 int(slips->listed().size()), slipPages, rows, list->prepare().pageCount());
    totalMode();
    const int ranked = int(ranking->totalRows().size());
    subjectMode();
    std::fprintf(stderr, "%d students in the total ranking, %d in the subject ranking\n", ranked,
                 int(ranking->subjectRows().size()));
  }
  ~Program() {
    totals.reset();
    subjectRows.reset();
    sqlite3_close_v2(plain);
    app::dm().ADODS_bjgmd->close();
    context.reset();
    dialogs::install(nullptr);
  }

  void chooseMode(TdkmcForm::Mode mode) {
    ranking->prepare(mode);
    pick(ranking->ComboBox1, period);
    pick(ranking->ComboBox2, examType);
    pick(ranking->ComboBox3, subject);
    for (const QString &c : classes)
      app::dm().change(u"insert into [选择班级2] ([班级名称]) values(:bjmc)"_s, {{u"bjmc"_s, c}});
  }
  void totalMode() { chooseMode(TdkmcForm::Mode::Total); }
  void subjectMode() { chooseMode(TdkmcForm::Mode::Subject); }
  void buildRanking() { ranking->build(); }
  void totalQuery() { benchmark::DoNotOptimize(totals->readAll()); }
  void subjectQuery() { benchmark::DoNotOptimize(subjectRows->readAll()); }

  report::PageStore classPages() const {
    return app::window<TcjtzdreportForm>()->prepareClass(slips->listedClass(), period, examType,
                                                         slips->listed(), QPageLayout::Portrait);
  }
  void write(const report::PageStore &pages) {
    QString why;
    if (!report::writePdf(pages, pdf, &why))
      throw db::Error(why);
  }
  void classSlips() { write(classPages()); }
  void listReport() { write(app::window<TbjgmdreportForm>()->prepare()); }
};

} // namespace

int main(int argc, char **argv) {
  benchsupport::WindowBench bench(argc, argv);
  benchsupport::TimeCollector &collector = bench.collector;
  {
    Program p;
    benchsupport::addStep("ranking_total", p, &Program::buildRanking, &Program::totalMode);
    benchsupport::addStep("ranking_total_query", p, &Program::totalQuery);
    benchsupport::addStep("ranking_subject", p, &Program::buildRanking, &Program::subjectMode);
    benchsupport::addStep("ranking_subject_query", p, &Program::subjectQuery);
    benchsupport::addStep("slips_class", p, &Program::classSlips);
    benchsupport::addStep("slips_list_report", p, &Program::listReport);
    benchsupport::runRegistered(collector);
  }
  benchmark::Shutdown();
  benchsupport::printRatios(collector,
                            {{"ranking_total", "ranking_total", "ranking_total_query"},
                             {"ranking_subject", "ranking_subject", "ranking_subject_query"},
                             {"slips_class_pdf", "slips_class", "slips_list_report"}});
  return 0;
}
