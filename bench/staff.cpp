// The staff file on 5,000 staff rows, ratios in one run:
//  - opening "员工档案基本信息" (open, bind, SetupBrowseGrid, first paint)
//    against the same rows put on screen without the window (open the same
//    dataset, read every field of every row by position, paint once in a
//    bare table view of the grid's size), target <= 1.2;
//  - a query with five ticked criteria through TygdacxForm (reset, typed
//    criteria, filter, reopen, set up, paint) against the same filter text on
//    the closed dataset, reopened, every field of what passes read and those
//    rows painted once in a bare table view of the grid's size (Qt's own
//    view), so that both sides put the same rows on screen, target <= 1.2;
//    "staff_query_vs_read" leaves the paint out of the second side (no
//    target: only one side paints);
//  - the same query against the same rows selected through the engine by a
//    select of its own with the same five conditions in its where clause,
//    after the same reopening of the whole list: opened anew, every field
//    read by position and painted once in the same bare view,
//    "staff_query_vs_select" (both sides read the rows through the engine
//    and paint them), target <= 1.2;
//    "query_grid_setup" times alone the window's set-up of its grid over
//    the rows that passed (no ratio: a part of the query);
//  - building the record sheets of 500 staff (a page per row, 31 caption and
//    value lines) against building the ruled list report of the same rows and
//    the same 31 columns, target <= 3.0.
#include "benchreport.h"
#include "benchwindows.h"
#include "platform/report/listreport.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "staff/lists.h"
#include "staff/ygdacx.h"
#include "staff/ygdareport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kStaff = 5000;
constexpr int kSheets = 500;

// The five criteria of the query: name contains "1", sex, department name,
// born on or after 1970-01-01, age above 30.
const QString kFilter = u"[姓名] like '*1*' and [性别]='男' and [部门名称]='教务处' and "
                        u"[出生日期]>='1970-01-01' and [年龄]>'30'"_s;

// The same rows as kFilter's, selected by the engine.
const QString kSelect =
    u"select * from [员工档案] where [姓名] like '%1%' and [性别]='男' and "
    u"[部门名称]='教务处' and [出生日期]>='1970-01-01' and [年龄]>30"_s;

struct Program : benchsupport::WindowProgram, benchsupport::ListSteps {
  TygdacxForm *query = nullptr;
  std::unique_ptr<db::Query> sheetRows;
  std::unique_ptr<db::Query> sameRows; // kSelect
  report::Report listReport;

  Program() {
    newDatabase(
        u"insert into [员工档案] ([员工编号],[姓名],[性别],[部门编号],[部门名称],[身份],"
        u"[出生日期],[年龄],[民族],[家庭住址],[联系电话],[籍贯],[户籍所在地],[政治面貌],"
        u"[婚否],[职称等级],[学历],[毕业学校],[毕业日期],[证件名称],[证件号码],[被聘日期],"
        u"[主要职务],[其它兼职],[任课班级],[任课主科目],[任课副科目],[任课科目三],"
        u"[办公电话],[其它电话],[简历],[备注]) "
        u"with recursive n(i) as (select 1 union all select i+1 from n where i<%1) "
        u"select printf('T%05d',i), '员工'||i, case i%2 when 0 then '男' else '女' end, "
        u"printf('D%02d',i%12), case i%3 when 0 then '教务处' when 1 then '总务处' "
        u"else '语文教研组' end, '教师', date('1960-01-01','+'||(i*7%14000)||' days'), "
        u"25+i%35, '汉族', '杭州市滨江区'||i||'号', '1381460'||printf('%04d',i), '浙江杭州', "
        u"'浙江杭州', '群众', '已婚', '中级', '本科', '南京师范大学', "
        u"date('1985-07-01','+'||(i%9000)||' days'), '身份证', "
        u"'3301051980'||printf('%08d',i), date('1990-09-01','+'||(i%8000)||' days'), "
        u"'教师', '', '高一('||(i%20)||')班', '语文', '数学', '', '0571-8801'||(i%10000), "
        u"'', '1998-2002 南京师范大学 学习\n2002-2025 本校 教师', '' from n"_s.arg(kStaff));
    start();
    showBrowser(app::dm().ADODS_ygda);
    query = app::window<TygdacxForm>();
    sameRows = benchsupport::ownSelect(kSelect);

    sheetRows = std::make_unique<db::Query>(app::dm().mainADOC, u"sheets"_s);
    sheetRows->setSQL(u"select * from [员工档案] where [编号]<=%1"_s.arg(kSheets));
    sheetRows->open();
    // The same 31 columns as a ruled list.
    report::ListReport list;
    list.title = u"员工档案"_s;
    for (const schema::Column &c : browse::tableNamed(u"员工档案"_s).columns)
      if (c.kind != schema::Kind::AutoNumber && c.name != u"备注"_s)
        list.columns.push_back({c.name, c.name, 23});
    listReport = list.make();
  }
  ~Program() {
    hideBrowser();
    sameRows.reset();
    sheetRows.reset();
  }

  // What the main window does for the function, without the modal loop.
  void openThroughWindow() { openShown(staff::staffList()); }
  void openDatasetOnly() { openAndShow(); }
  void queryThroughWindow() {
    reopenWhole();
    query->reset();
    query->findChild<QLineEdit *>(u"Edit2"_s)->setText(u"1"_s);
    query->findChild<widgets::ComboBox *>(u"ComboBox1"_s)->setEditText(u"男"_s);
    query->findChild<widgets::ComboBox *>(u"ComboBox2"_s)->setEditText(u"教务处"_s);
    query->findChild<QLineEdit *>(u"DateEdit1"_s)->setText(u"1970-01-01"_s);
    query->findChild<QLineEdit *>(u"Edit6"_s)->setText(u"30"_s);
    query->findChild<QRadioButton *>(u"RadioButton1"_s)->setChecked(true);
    query->BitBtn1Click();
    browser->repaint();
  }
  void queryDatasetOnly() {
    reopenWhole();
    filterAndReopen(kFilter);
    benchmark::DoNotOptimize(benchsupport::readRows(ds));
  }
  void queryDatasetShown() {
    queryDatasetOnly();
    bareGrid().show(ds);
  }
  void querySelectShown() { selectAndShow(sameRows.get()); }
  // The part of the window's query that sets up its grid over the rows that
  // passed (the widths, and the number columns fitted to their longest text
  // among the first 100 rows), alone: the filter is set before each
  // repetition, untimed.
  void filterOnly() { filterAndReopen(kFilter); }
  void setUpGrid() { browser->SetupBrowseGrid(staff::staffList().widths); }
  void buildSheets() {
    benchmark::DoNotOptimize(app::window<TygdareportForm>()->prepare(sheetRows.get()).pageCount());
  }
  void buildList() { benchmark::DoNotOptimize(listReport.build(sheetRows.get()).pageCount()); }
};

} // namespace

int main(int argc, char **argv) {
  benchsupport::WindowBench bench(argc, argv);
  benchsupport::TimeCollector &collector = bench.collector;
  {
    Program p;
    // The query's filter matches a few rows, so the query figures are not
    // the time of the whole list again.
    // The window's grid set up once, the bare grid laid out after it.
    p.openThroughWindow();
    p.bareGrid();
    p.queryDatasetOnly();
    std::printf("# query passes %d of %d rows; the same rows %d\n", p.ds->recordCount(), kStaff,
                p.sameRows->recordCount());
    benchsupport::addStep("open_window", p, &Program::openThroughWindow);
    benchsupport::addStep("open_dataset", p, &Program::openDatasetOnly);
    benchsupport::addStep("query_window", p, &Program::queryThroughWindow);
    benchsupport::addStep("query_dataset", p, &Program::queryDatasetOnly);
    benchsupport::addStep("query_dataset_shown", p, &Program::queryDatasetShown);
    benchsupport::addStep("query_select", p, &Program::querySelectShown);
    benchsupport::addStep("query_grid_setup", p, &Program::setUpGrid, &Program::filterOnly);
    benchsupport::addStep("sheets_500", p, &Program::buildSheets);
    benchsupport::addStep("list_500", p, &Program::buildList);
    benchsupport::runRegistered(collector);
  }
  benchmark::Shutdown();
  benchsupport::printRatios(collector, {{"staff_open", "open_window", "open_dataset"},
                                        {"staff_query", "query_window", "query_dataset_shown"},
                                        {"staff_query_vs_read", "query_window", "query_dataset"},
                                        {"staff_query_vs_select", "query_window", "query_select"},
                                        {"staff_sheets", "sheets_500", "list_500"}});
  return 0;
}
