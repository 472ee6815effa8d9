// The staff file on 5,000 staff rows, ratios in one run:
//  - opening "员工档案基本信息" (open, bind, SetupBrowseGrid, first paint)
//    against the dataset read alone (open the same dataset, read every field
//    of every row), target <= 1.2;
//  - a query with five ticked criteria through TygdacxForm (reset, typed
//    criteria, filter, reopen, set up, paint) against the dataset filter alone
//    (the same filter text on the closed dataset, reopen, read every field of
//    what passes), target <= 1.2;
//  - building the record sheets of 500 staff (a page per row, 31 caption and
//    value lines) against building the ruled list report of the same rows and
//    the same 31 columns, target <= 3.0.
#include "app/application.h"
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "app/startup.h"
#include "benchreport.h"
#include "browse/bjdj.h"
#include "mkdb/database.h"
#include "platform/db/query.h"
#include "platform/report/listreport.h"
#include "platform/widgets/combobox.h"
#include "staff/lists.h"
#include "staff/ygdacx.h"
#include "staff/ygdareport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kStaff = 5000;
constexpr int kSheets = 500;

// The five criteria of the query: name contains "1", sex, department name,
// born on or after 1970-01-01, age above 30.
const QString kFilter = u"[姓名] like '*1*' and [性别]='男' and [部门名称]='教务处' and "
                        u"[出生日期]>='1970-01-01' and [年龄]>'30'"_s;

struct Program {
  QTemporaryDir dir;
  std::unique_ptr<app::Context> context;
  TbjdjForm *browser = nullptr;
  TygdacxForm *query = nullptr;
  db::Query *ds = nullptr;
  std::unique_ptr<db::Query> sheetRows;
  report::Report listReport;

  Program() {
    const QString path = dir.path() + u"/data/school.vqd"_s;
    mkdb::createDatabase(path, mkdb::defaultDatabasePassword());
    {
      db::Connection c;
      c.setConnectionString(
          app::BuildConnectionString(dir.path() + u'/', mkdb::defaultDatabasePassword()));
      c.open();
      c.execute(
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
    }
    context = std::make_unique<app::Context>(dir.path());
    app::startup(*context);
    context->destroySplash();
    browser = app::window<TbjdjForm>();
    browser->setAttribute(Qt::WA_DontShowOnScreen);
    browser->show();
    query = app::window<TygdacxForm>();
    ds = app::dm().ADODS_ygda;
    browser->bind(ds);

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
    sheetRows.reset();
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

  // What the main window does for the function, without the modal loop.
  void openThroughWindow() {
    reopenWhole();
    browser->bind(ds);
    browser->SetupBrowseGrid(staff::staffList().widths);
    browser->setWindowTitle(staff::staffList().function);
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
    ds->close();
    ds->setFiltered(false);
    ds->setFilter(kFilter);
    ds->setFiltered(true);
    ds->open();
    benchmark::DoNotOptimize(readAll());
  }
  void buildSheets() {
    benchmark::DoNotOptimize(app::window<TygdareportForm>()->prepare(sheetRows.get()).pageCount());
  }
  void buildList() { benchmark::DoNotOptimize(listReport.build(sheetRows.get()).pageCount()); }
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
    // The query's filter matches a few rows, so the query figures are not
    // the time of the whole list again.
    p.queryDatasetOnly();
    std::printf("# query passes %d of %d rows\n", p.ds->recordCount(), kStaff);
    add("open_window", p, &Program::openThroughWindow);
    add("open_dataset", p, &Program::openDatasetOnly);
    add("query_window", p, &Program::queryThroughWindow);
    add("query_dataset", p, &Program::queryDatasetOnly);
    add("sheets_500", p, &Program::buildSheets);
    add("list_500", p, &Program::buildList);
    benchsupport::runRegistered(collector);
  }
  benchmark::Shutdown();
  benchsupport::printRatios(collector, {{"staff_open", "open_window", "open_dataset"},
                                        {"staff_query", "query_window", "query_dataset"},
                                        {"staff_sheets", "sheets_500", "list_500"}});
  return 0;
}
