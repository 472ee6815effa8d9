// The browse window against its bare dataset. For "班级登记" on the demo
// school and for [班级] with 100,000 rows, with the targets (the window may add
// at most 20 %) on the ratios where both sides do the same work:
//  - browse_open_*: opening the list through the window (open, bind,
//    SetupBrowseGrid, first paint) against opening the dataset, reading every
//    row and painting it once in a bare table view of the grid's size;
//  - browse_query_*: a full query through a query window (filter, reopen, set
//    up, paint) against filtering and reopening the dataset, reading what
//    passes and painting it in the same bare view;
//  - browse_query_vs_select_*: the same query through the window against
//    the same rows selected through the engine by a select of its own with
//    the query's conditions in its where clause, after the same reopening of
//    the whole list: opened anew, every field read by position and painted
//    once in the same bare view (both sides read the rows through the
//    engine and paint them);
//  - browse_open_unpainted_*: the window without the paint against the
//    dataset opened and read, the machinery's own cost without the toolkit's.
// browse_open_vs_read_* and browse_query_vs_read_* put the painted window
// against the unpainted read; they have no target, as only one side paints
// (on the three classes of the demo the paint is nearly all of it).
#include "basic/lists.h"
#include "benchreport.h"
#include "benchwindows.h"
#include "browse/querywindow.h"
#include "platform/widgets/datagrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// A full-kind query on [班级]: the name by containment, the count compared.
browse::ListTable &fullClassQuery() {
  static browse::ListTable l = [] {
    browse::ListTable d = basic::classList();
    d.criteria.clear();
    d.full(u"CheckBox9"_s, u"CheckBox10"_s);
    d.criterion(u"CheckBox1"_s, u"班级名称"_s, u"班级名称"_s, browse::Match::Fuzzy, u"Edit1"_s);
    d.criterion(u"CheckBox2"_s, u"班级人数"_s, u"班级人数"_s, browse::Match::Compare, u"Edit2"_s);
    return d;
  }();
  return l;
}

class ClassQuery : public browse::QueryWindow {
public:
  ClassQuery() : QueryWindow(fullClassQuery()) {}
};

const QString kFilter = u"[班级名称] like '*7*' and [班级人数]>'30'"_s;

// The same rows as kFilter's, selected by the engine.
const QString kSelect =
    u"select * from [班级] where [班级名称] like '%7%' and [班级人数]>30"_s;

struct Program : benchsupport::WindowProgram, benchsupport::ListSteps {
  std::unique_ptr<ClassQuery> query;
  std::unique_ptr<db::Query> sameRows; // kSelect

  explicit Program(int generatedClasses) {
    if (generatedClasses == 0)
      demoCopy(mkdb::DemoOptions{}.students);
    else
      newDatabase(u"insert into [班级] ([班级编号],[班级名称],[年段],[班主任],[类别],[班级人数],"
                  u"[系组],[备注]) with recursive n(i) as (select 1 union all select i+1 from n "
                  u"where i<%1) select 'G'||i, '班级'||i, '高'||(i%3+1), '教师'||(i%500), "
                  u"'普通班', 20+i%40, '理科', '' from n"_s.arg(generatedClasses));
    start();
    query = std::make_unique<ClassQuery>();
    app::window<TbjdjForm>()->addList(&fullClassQuery());
    showBrowser(app::dm().ADODS_bjdj);
    sameRows = benchsupport::ownSelect(kSelect);
  }
  ~Program() {
    hideBrowser();
    sameRows.reset();
    query.reset();
  }

  // What the main window does, without the modal loop, and the first paint.
  void openThroughWindow() {
    bindAndSetUp();
    browser->repaint();
  }
  // The same without the paint: what the machinery itself costs.
  void bindAndSetUp() { openInBrowser(basic::classList().widths, u"班级登记"_s); }
  // The dataset alone: open and read every row.
  qint64 readAll() {
    qint64 n = 0;
    for (int r = 0; r < ds->recordCount(); ++r)
      for (int c = 0; c < ds->fieldCount(); ++c)
        n += ds->value(r, c).isValid();
    return n;
  }
  void openDatasetOnly() {
    reopenWhole();
    benchmark::DoNotOptimize(readAll());
  }
  // The dataset in a bare grid of the same size: open, show, first paint.
  void openBareGrid() {
    reopenWhole();
    bareGrid().show(ds);
  }
  void queryBareGrid() {
    queryDatasetOnly();
    bareGrid().show(ds);
  }
  void querySelectShown() { selectAndShow(sameRows.get()); }
  void queryThroughWindow() {
    reopenWhole();
    query->reset();
    query->findChild<QLineEdit *>(u"Edit1"_s)->setText(u"7"_s);
    query->findChild<QLineEdit *>(u"Edit2"_s)->setText(u"30"_s);
    query->findChild<QRadioButton *>(u"RadioButton1"_s)->setChecked(true);
    query->BitBtn1Click();
    browser->repaint();
  }
  void queryDatasetOnly() {
    reopenWhole();
    filterAndReopen(kFilter);
    benchmark::DoNotOptimize(readAll());
  }
};

} // namespace

int main(int argc, char **argv) {
  benchsupport::WindowBench bench(argc, argv);
  benchsupport::TimeCollector &collector = bench.collector;
  std::vector<benchsupport::Ratio> ratios;
  struct Case {
    const char *stem;
    int rows;
  };
  for (const Case c : {Case{"demo", 0}, Case{"100k", 100000}}) {
    Program p(c.rows);
    const std::string s = c.stem;
    // The window's grid set up once, the bare grid laid out after it.
    p.openThroughWindow();
    p.bareGrid();
    p.queryDatasetOnly();
    std::printf("# %s: the query passes %d rows; the same rows %d\n", c.stem, p.ds->recordCount(),
                p.sameRows->recordCount());
    benchmark::ClearRegisteredBenchmarks();
    benchsupport::addStep(("open_window_" + s).c_str(), p, &Program::openThroughWindow);
    benchsupport::addStep(("open_dataset_" + s).c_str(), p, &Program::openDatasetOnly);
    benchsupport::addStep(("open_unpainted_window_" + s).c_str(), p, &Program::bindAndSetUp);
    benchsupport::addStep(("query_window_" + s).c_str(), p, &Program::queryThroughWindow);
    benchsupport::addStep(("query_dataset_" + s).c_str(), p, &Program::queryDatasetOnly);
    benchsupport::addStep(("open_grid_" + s).c_str(), p, &Program::openBareGrid);
    benchsupport::addStep(("query_grid_" + s).c_str(), p, &Program::queryBareGrid);
    benchsupport::addStep(("query_select_" + s).c_str(), p, &Program::querySelectShown);
    benchsupport::runRegistered(collector);
    for (const std::string what : {"open", "query"}) {
      ratios.push_back({"browse_" + what + "_" + s, what + "_window_" + s, what + "_grid_" + s});
      ratios.push_back(
          {"browse_" + what + "_vs_read_" + s, what + "_window_" + s, what + "_dataset_" + s});
    }
    ratios.push_back(
        {"browse_query_vs_select_" + s, "query_window_" + s, "query_select_" + s});
    ratios.push_back(
        {"browse_open_unpainted_" + s, "open_unpainted_window_" + s, "open_dataset_" + s});
  }
  benchmark::Shutdown();
  benchsupport::printRatios(collector, ratios);
  return 0;
}
