// Student attendance on 200,000 rows, ratios in one run:
//  - opening "学生考勤管理" (open, bind, SetupBrowseGrid, first paint) against
//    the dataset read alone (open the same dataset, read every field of every
//    row), target <= 1.2;
//  - a query on a name, a class and a date range through TxskqcxForm (reset,
//    typed criteria, filter, reopen, set up, paint) against the dataset filter
//    alone (the same filter text on the closed dataset, reopen, read every
//    field of what passes), target <= 1.2;
//  - building TxskqreportForm over the filtered rows against building the
//    plain ruled list report of the same columns over the same rows, target
//    <= 1.2.
#include "app/application.h"
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "app/startup.h"
#include "benchreport.h"
#include "browse/bjdj.h"
#include "events/lists.h"
#include "events/xskqcx.h"
#include "events/xskqreport.h"
#include "mkdb/database.h"
#include "platform/db/query.h"
#include "platform/report/listreport.h"
#include "platform/widgets/combobox.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRows = 200000;

// Name contains "1", class "高一(1)班", dated within the first half of 2024.
const QString kFilter = u"[姓名] like '*1*' and [所在班级]='高一(1)班' and "
                        u"[日期]>='2024-01-01' and [日期]<='2024-06-30'"_s;

struct Program {
  QTemporaryDir dir;
  std::unique_ptr<app::Context> context;
  TbjdjForm *browser = nullptr;
  TxskqcxForm *query = nullptr;
  db::Query *ds = nullptr;
  std::unique_ptr<db::Query> sameRows;
  report::Report listReport;

  Program() {
    const QString path = dir.path() + u"/data/school.vqd"_s;
    mkdb::createDatabase(path, mkdb::defaultDatabasePassword());
    {
      db::Connection c;
      c.setConnectionString(
          app::BuildConnectionString(dir.path() + u'/', mkdb::defaultDatabasePassword()));
      c.open();
      c.execute(u"insert into [学生考勤] ([学籍号],[姓名],[所在班级],[日期],[考勤类型],"
                u"[天(节)数],[备注]) "
                u"with recursive n(i) as (select 1 union all select i+1 from n where i<%1) "
                u"select printf('S%06d',i), '学生'||(i%5000), '高一('||(i%20)||')班', "
                u"date('2023-09-01','+'||(i%365)||' days'), case i%3 when 0 then '病假' "
                u"when 1 then '事假' else '旷课' end, i%4, '' from n"_s.arg(kRows));
    }
    context = std::make_unique<app::Context>(dir.path());
    app::startup(*context);
    context->destroySplash();
    browser = app::window<TbjdjForm>();
    browser->setAttribute(Qt::WA_DontShowOnScreen);
    browser->show();
    query = app::window<TxskqcxForm>();
    ds = app::dm().ADODS_xskq;
    browser->bind(ds);

    sameRows = std::make_unique<db::Query>(app::dm().mainADOC, u"same"_s);
    sameRows->setSQL(u"select * from [学生考勤] where [姓名] like '%1%' and "
                     u"[所在班级]='高一(1)班' and [日期]>='2024-01-01' and "
                     u"[日期]<='2024-06-30'"_s);
    sameRows->open();
    report::ListReport list = events::studentAttendance().report;
    listReport = list.make();
  }
  ~Program() {
    sameRows.reset();
    browser->hide();
    context.reset();
  }

  void reopenWhole() {
    ds->close();
    ds->setFiltered(false);
    ds->open();
  }
  qint64 readAll() {
    qint64 n = 0;
    for (ds->first(); !ds->eof(); ds->next())
      for (int c = 0; c < ds->fieldCount(); ++c)
        n += ds->field(c).isValid();
    return n;
  }
  void filterDataset() {
    ds->close();
    ds->setFiltered(false);
    ds->setFilter(kFilter);
    ds->setFiltered(true);
    ds->open();
  }

  // What the main window does for the function, without the modal loop.
  void openThroughWindow() {
    reopenWhole();
    browser->bind(ds);
    browser->SetupBrowseGrid(events::studentAttendance().widths);
    browser->setWindowTitle(events::studentAttendance().function);
    browser->repaint();
  }
  void openDatasetOnly() {
    reopenWhole();
    benchmark::DoNotOptimize(readAll());
  }
  void queryThroughWindow() {
    reopenWhole();
    query->reset();
    query->findChild<QLineEdit *>(u"Edit2"_s)->setText(u"1"_s);
    query->findChild<widgets::ComboBox *>(u"ComboBox1"_s)->setEditText(u"高一(1)班"_s);
    query->findChild<QLineEdit *>(u"DateEdit1"_s)->setText(u"2024-01-01"_s);
    query->findChild<QLineEdit *>(u"DateEdit2"_s)->setText(u"2024-06-30"_s);
    query->BitBtn1Click();
    browser->repaint();
  }
  void queryDatasetOnly() {
    reopenWhole();
    filterDataset();
    benchmark::DoNotOptimize(readAll());
  }
  void reportThroughForm() {
    benchmark::DoNotOptimize(app::window<TxskqreportForm>()->prepare(ds).pageCount());
  }
  void reportListOnly() { benchmark::DoNotOptimize(listReport.build(sameRows.get()).pageCount()); }
};

void add(const char *name, Program &p, void (Program::*step)()) {
  benchmark::RegisterBenchmark(name, [&p, step](benchmark::State &s) {
    for (auto _ : s)
      (p.*step)();
  })->Apply(benchsupport::timed);
}

} // namespace

int main(int argc, char **argv) {
  benchsupport::headless();
  app::Application application(argc, argv);
  benchsupport::initialize(argc, argv);
  benchsupport::TimeCollector collector;
  {
    Program p;
    p.queryDatasetOnly();
    std::printf("# query passes %d of %d rows; the same rows %d\n", p.ds->recordCount(), kRows,
                p.sameRows->recordCount());
    add("open_window", p, &Program::openThroughWindow);
    add("open_dataset", p, &Program::openDatasetOnly);
    add("query_window", p, &Program::queryThroughWindow);
    add("query_dataset", p, &Program::queryDatasetOnly);
    // The report runs over the filter the dataset figures left on it.
    add("report_form", p, &Program::reportThroughForm);
    add("report_list", p, &Program::reportListOnly);
    benchsupport::runRegistered(collector);
  }
  benchmark::Shutdown();
  benchsupport::printRatios(collector, {{"attendance_open", "open_window", "open_dataset"},
                                        {"attendance_query", "query_window", "query_dataset"},
                                        {"attendance_report", "report_form", "report_list"}});
  return 0;
}
