// Student attendance on 200,000 rows, ratios in one run:
//  - opening "学生考勤管理" (open, bind, SetupBrowseGrid, first paint) against
//    the same rows put on screen without the window (open the same dataset,
//    read every field of every row by position, paint once in a bare table
//    view of the grid's size), target <= 1.2;
//  - a query on a name, a class and a date range through TxskqcxForm (reset,
//    typed criteria, filter, reopen, set up, paint) against the dataset filter
//    alone (the same filter text on the closed dataset, reopen, read every
//    field of what passes), target <= 1.2;
//  - the same query against the same rows selected through the engine with
//    the same conditions (a select of its own, opened anew, every field read
//    by position) and painted once in a bare table view of the grid's size,
//    after the same reopening of the whole list: "_vs_select", both sides
//    reading the rows through the engine and putting them on screen;
//  - building TxskqreportForm over the query's rows (the filter set before
//    each repetition, untimed) against building the plain ruled list report
//    of the same columns over the same rows read by the same conditions in
//    SQL, target <= 1.2.
#include "benchreport.h"
#include "benchwindows.h"
#include "events/lists.h"
#include "events/xskqcx.h"
#include "events/xskqreport.h"
#include "platform/report/listreport.h"
#include "platform/widgets/combobox.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRows = 200000;

// Name contains "1", class "高一(1)班", dated within the first half of 2024.
const QString kFilter = u"[姓名] like '*1*' and [所在班级]='高一(1)班' and "
                        u"[日期]>='2024-01-01' and [日期]<='2024-06-30'"_s;

struct Program : benchsupport::WindowProgram, benchsupport::ListSteps {
  TxskqcxForm *query = nullptr;
  std::unique_ptr<db::Query> sameRows;
  report::Report listReport;

  Program() {
    newDatabase(u"insert into [学生考勤] ([学籍号],[姓名],[所在班级],[日期],[考勤类型],"
                u"[天(节)数],[备注]) "
                u"with recursive n(i) as (select 1 union all select i+1 from n where i<%1) "
                u"select printf('S%06d',i), '学生'||(i%5000), '高一('||(i%20)||')班', "
                u"date('2023-09-01','+'||(i%365)||' days'), case i%3 when 0 then '病假' "
                u"when 1 then '事假' else '旷课' end, i%4, '' from n"_s.arg(kRows));
    start();
    showBrowser(app::dm().ADODS_xskq);
    query = app::window<TxskqcxForm>();

    sameRows = benchsupport::ownSelect(u"select * from [学生考勤] where [姓名] like '%1%' and "
                                       u"[所在班级]='高一(1)班' and [日期]>='2024-01-01' and "
                                       u"[日期]<='2024-06-30'"_s);
    report::ListReport list = events::studentAttendance().report;
    listReport = list.make();
  }
  ~Program() {
    sameRows.reset();
    hideBrowser();
  }

  // What the main window does for the function, without the modal loop.
  void openThroughWindow() { openShown(events::studentAttendance()); }
  void openDatasetOnly() { openAndShow(); }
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
  void querySelectShown() { selectAndShow(sameRows.get()); }
  void queryDatasetOnly() {
    reopenWhole();
    filterAndReopen(kFilter);
    benchmark::DoNotOptimize(benchsupport::readRows(ds));
  }
  // Each repetition of the report sets the query's filter itself, so that
  // both sides report over the same rows whatever step ran before.
  void filterForReport() { filterAndReopen(kFilter); }
  void reportThroughForm() {
    benchmark::DoNotOptimize(app::window<TxskqreportForm>()->prepare(ds).pageCount());
  }
  void reportListOnly() { benchmark::DoNotOptimize(listReport.build(sameRows.get()).pageCount()); }
};

} // namespace

int main(int argc, char **argv) {
  benchsupport::WindowBench bench(argc, argv);
  benchsupport::TimeCollector &collector = bench.collector;
  {
    Program p;
    // The window's grid set up once, the bare grid laid out after it.
    p.openThroughWindow();
    p.bareGrid();
    p.queryDatasetOnly();
    std::printf("# query passes %d of %d rows; the same rows %d\n", p.ds->recordCount(), kRows,
                p.sameRows->recordCount());
    benchsupport::addStep("open_window", p, &Program::openThroughWindow);
    benchsupport::addStep("open_dataset", p, &Program::openDatasetOnly);
    benchsupport::addStep("query_window", p, &Program::queryThroughWindow);
    benchsupport::addStep("query_dataset", p, &Program::queryDatasetOnly);
    benchsupport::addStep("query_select", p, &Program::querySelectShown);
    // The report runs over the query's rows, the same as the plain list's.
    benchsupport::addStep("report_form", p, &Program::reportThroughForm, &Program::filterForReport);
    benchsupport::addStep("report_list", p, &Program::reportListOnly);
    benchsupport::runRegistered(collector);
  }
  benchmark::Shutdown();
  benchsupport::printRatios(collector, {{"attendance_open", "open_window", "open_dataset"},
                                        {"attendance_query", "query_window", "query_dataset"},
                                        {"attendance_query_vs_select", "query_window",
                                         "query_select"},
                                        {"attendance_report", "report_form", "report_list"}});
  return 0;
}
