// The student archive on a demo school of 10,000 students, ratios in one run:
//  - opening "学生档案基本信息": the archive window refills its class list,
//    opens ADODS_xsda unfiltered, binds and sets up the grid and paints,
//    against the same rows put on screen without the window (open the same
//    dataset, every field of every row read by position, one paint in a bare
//    table view of the grid's size), target <= 1.2;
//  - the quick find by class: the window builds its filter from the chosen
//    class, filters the open list and paints, against the engine applying the
//    same filter text to the open dataset, reading every field of what passes
//    and showing those rows in a bare table view of the grid's size (Qt's own
//    model view and delegate, one paint), so that both sides put the same rows
//    on screen; target <= 1.2. "_unpainted" compares the two without the
//    paint and the view;
//  - the quick find by name containment: the same with a name part typed,
//    the window's filter [姓名] pinyin '*明*' (characters alone: the select
//    tests them), the engine's [姓名] like '*明*', target <= 1.2;
//  - the same two finds against a select of their rows through the engine
//    (by class through the index on the class, by name with the engine's
//    like over the table), every field read by position and the rows shown
//    in the bare view: "_vs_select", both sides reading the rows the window
//    shows, the reference through the index instead of the rows held;
//  - the find by class with only the window's grid painted against the
//    same select: "students_find_class_grid_vs_select", both sides painting
//    one grid of the same rows (no target: the window paints the rest of
//    itself too);
//  - the quick find by pinyin: "ming" typed into the window, whose filter
//    tests the syllables of every name (no select can), against the engine
//    finding the character 明 as above, read and shown in the bare view:
//    what the pinyin find costs over the find by characters, target <= 1.2
//    (the quick find's); "_unpainted" without the paint and the view;
//  - the same pinyin find against the engine applying the same filter text
//    ([姓名] pinyin '*ming*') to the open dataset, reading every field of the
//    students it finds and showing them in the bare view, as the other quick
//    finds are measured: "_same_filter", both sides testing the syllables of
//    every name and showing the same rows, target <= 1.2;
//  - saving one new student: the basic-information window checks the number
//    is new, inserts, reopens the archive under its filter, sets up and paints
//    the grid, against the engine running the same parameterised insert,
//    reopening the dataset, reading the rows the grid shows and painting them
//    once in the bare view, target <= 2.0.
// Also printed: the resident memory of the archive window open on all rows.
#include "benchdialogs.h"
#include "benchreport.h"
#include "benchwindows.h"
#include "browse/controls.h"
#include "platform/db/filter.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "students/lists.h"
#include "students/xsdaxx.h"
#include "students/xsjbxx.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kStudents = 10000;
constexpr int kVisibleRows = 30; // the rows the grid shows at its size
const QString kNamePart = u"明"_s;
const QString kPinyinPart = u"ming"_s;

struct Program : benchsupport::WindowProgram {
  benchsupport::SilentDialogs silent;
  TxsdaxxForm *archive = nullptr;
  TxsjbxxForm *entry = nullptr;
  db::Query *ds = nullptr;
  std::unique_ptr<db::Query> selected; // the select of the references
  std::unique_ptr<benchsupport::BareGrid> bare; // made after the archive's grid is set up
  QString klass;
  int next = 0; // the numbers of the students the saves add

  Program() {
    demoCopy(kStudents);
    start();
    dialogs::install(&silent);
    archive = app::window<TxsdaxxForm>();
    archive->setAttribute(Qt::WA_DontShowOnScreen);
    archive->resize(1000, 700);
    archive->show();
    entry = app::window<TxsjbxxForm>();
    ds = app::dm().ADODS_xsda;
    klass = app::dm().listValues(u"select [班级名称] from [班级]"_s).value(0);
    selected = std::make_unique<db::Query>(app::dm().mainADOC, u"selected"_s);
  }
  ~Program() {
    bare.reset();
    selected.reset();
    archive->hide();
    ds->setFiltered(false);
    ds->close();
    dialogs::install(nullptr);
    context.reset();
  }

  qint64 readRows(int limit = -1) { return benchsupport::readRows(ds, limit); }
  void filterDataset(const QString &filter) {
    ds->setFiltered(false);
    ds->setFilter(filter);
    ds->setFiltered(true);
    benchmark::DoNotOptimize(readRows());
  }

  void openWindow() {
    ds->close();
    archive->prepare();
    archive->repaint();
  }
  void openDataset() {
    ds->close();
    ds->setFiltered(false);
    ds->open();
    benchmark::DoNotOptimize(readRows());
  }
  // The rows of the dataset shown in the bare view.
  void showBare() { bare->show(ds); }
  void openDatasetShown() {
    openDataset();
    showBare();
  }
  void findClassUnpainted() {
    archive->ComboBox1->setCurrentIndex(archive->ComboBox1->findText(klass));
    archive->Edit1->clear();
    archive->BitBtn1Click();
  }
  void findClassWindow() {
    findClassUnpainted();
    archive->repaint();
  }
  // The same find with only the window's grid painted, not the rest of
  // the window (its class list, name box and buttons).
  void findClassGridPainted() {
    findClassUnpainted();
    archive->DBGrid1->repaint();
  }
  void findClassDatasetUnpainted() { filterDataset(u"[所在班级]="_s + db::quoteLiteral(klass)); }
  void findClassDataset() {
    findClassDatasetUnpainted();
    showBare();
  }
  void findNameUnpainted() {
    archive->ComboBox1->setCurrentIndex(0);
    archive->Edit1->setText(kNamePart);
    archive->BitBtn1Click();
  }
  void findNameWindow() {
    findNameUnpainted();
    archive->repaint();
  }
  void findPinyinUnpainted() {
    archive->ComboBox1->setCurrentIndex(0);
    archive->Edit1->setText(kPinyinPart);
    archive->BitBtn1Click();
  }
  void findPinyinWindow() {
    findPinyinUnpainted();
    archive->repaint();
  }
  void findNameDatasetUnpainted() { filterDataset(u"[姓名] like '*"_s + kNamePart + u"*'"_s); }
  void findNameDataset() {
    findNameDatasetUnpainted();
    showBare();
  }
  void findPinyinDatasetUnpainted() { filterDataset(u"[姓名] pinyin '*"_s + kPinyinPart + u"*'"_s); }
  void findPinyinDataset() {
    findPinyinDatasetUnpainted();
    showBare();
  }

  // The rows of one select opened anew, read and shown in the bare view.
  void selectShown(const QString &sql, const QString &value) {
    selected->close();
    selected->setSQL(sql);
    selected->setParam(u"v"_s, value);
    selected->open();
    benchmark::DoNotOptimize(benchsupport::readRows(selected.get()));
    bare->show(selected.get());
  }
  void findClassSelect() {
    selectShown(u"select * from [学生档案] where [所在班级]=:v"_s, klass);
  }
  void findNameSelect() {
    selectShown(u"select * from [学生档案] where [姓名] like :v"_s, u"%"_s + kNamePart + u"%"_s);
  }

  QString nextNumber() { return u"B%1"_s.arg(++next, 6, 10, QChar(u'0')); }
  void saveWindow() {
    entry->fillPickLists();
    entry->prepareAdd();
    entry->addMode = true;
    browse::setControlText(entry->control(u"Edit1"_s), nextNumber());
    browse::setControlText(entry->control(u"Edit2"_s), u"新生"_s);
    entry->BitBtn1Click();
    archive->repaint();
  }
  void saveDataset() {
    const browse::ListTable &list = students::studentList();
    browse::EntryWindow::Params params;
    for (const schema::Column &c : list.table.columns)
      for (const browse::Field &f : list.fields)
        if (f.column == c.name)
          params.push_back({f.param, f.column == u"学籍号"_s ? QVariant(nextNumber())
                                     : f.column == u"姓名"_s ? QVariant(u"新生"_s)
                                                             : QVariant()});
    ds->close();
    app::dm().change(list.insertSql(), params);
    ds->open();
    benchmark::DoNotOptimize(readRows(kVisibleRows));
    showBare(); // the rows on screen, as the window paints its grid
  }
};

} // namespace

int main(int argc, char **argv) {
  benchsupport::WindowBench bench(argc, argv);
  benchsupport::TimeCollector &collector = bench.collector;
  {
    Program p;
    const double before = benchsupport::residentMB();
    p.openWindow();
    const double after = benchsupport::residentMB();
    p.bare = std::make_unique<benchsupport::BareGrid>(*p.archive->DBGrid1);
    std::printf("# archive open on %d students: resident %.1f MB (%.1f MB before opening)\n",
                p.ds->recordCount(), after, before);
    p.findClassWindow();
    std::printf("# class %s shows %d students\n", qPrintable(p.klass), p.ds->recordCount());
    p.findNameWindow();
    std::printf("# name part %s shows %d students\n", qPrintable(kNamePart), p.ds->recordCount());
    p.findPinyinWindow();
    std::printf("# pinyin %s shows %d students\n", qPrintable(kPinyinPart), p.ds->recordCount());
    benchsupport::addStep("open_window", p, &Program::openWindow);
    benchsupport::addStep("open_dataset", p, &Program::openDatasetShown);
    benchsupport::addStep("find_class_window", p, &Program::findClassWindow, &Program::openWindow);
    benchsupport::addStep("find_class_dataset", p, &Program::findClassDataset,
                          &Program::openDataset);
    benchsupport::addStep("find_name_window", p, &Program::findNameWindow, &Program::openWindow);
    benchsupport::addStep("find_name_dataset", p, &Program::findNameDataset, &Program::openDataset);
    benchsupport::addStep("find_class_select", p, &Program::findClassSelect);
    benchsupport::addStep("find_class_grid", p, &Program::findClassGridPainted,
                          &Program::openWindow);
    benchsupport::addStep("find_name_select", p, &Program::findNameSelect);
    benchsupport::addStep("find_pinyin_window", p, &Program::findPinyinWindow,
                          &Program::openWindow);
    benchsupport::addStep("find_pinyin_dataset", p, &Program::findPinyinDataset,
                          &Program::openDataset);
    benchsupport::addStep("find_pinyin_dataset_unpainted", p,
                          &Program::findPinyinDatasetUnpainted, &Program::openDataset);
    benchsupport::addStep("find_class_window_unpainted", p, &Program::findClassUnpainted,
                          &Program::openWindow);
    benchsupport::addStep("find_class_dataset_unpainted", p, &Program::findClassDatasetUnpainted,
                          &Program::openDataset);
    benchsupport::addStep("find_name_window_unpainted", p, &Program::findNameUnpainted,
                          &Program::openWindow);
    benchsupport::addStep("find_name_dataset_unpainted", p, &Program::findNameDatasetUnpainted,
                          &Program::openDataset);
    benchsupport::addStep("find_pinyin_window_unpainted", p, &Program::findPinyinUnpainted,
                          &Program::openWindow);
    benchsupport::addStep("save_window", p, &Program::saveWindow, &Program::openWindow);
    benchsupport::addStep("save_dataset", p, &Program::saveDataset, &Program::openDataset);
    benchsupport::runRegistered(collector);
  }
  benchmark::Shutdown();
  benchsupport::printRatios(collector,
                            {{"students_open", "open_window", "open_dataset"},
                             {"students_find_class", "find_class_window", "find_class_dataset"},
                             {"students_find_name", "find_name_window", "find_name_dataset"},
                             {"students_find_class_vs_select", "find_class_window",
                              "find_class_select"},
                             {"students_find_name_vs_select", "find_name_window",
                              "find_name_select"},
                             {"students_find_class_grid_vs_select", "find_class_grid",
                              "find_class_select"},
                             {"students_find_pinyin", "find_pinyin_window", "find_name_dataset"},
                             {"students_find_pinyin_same_filter", "find_pinyin_window",
                              "find_pinyin_dataset"},
                             {"students_find_class_unpainted", "find_class_window_unpainted",
                              "find_class_dataset_unpainted"},
                             {"students_find_name_unpainted", "find_name_window_unpainted",
                              "find_name_dataset_unpainted"},
                             {"students_find_pinyin_unpainted", "find_pinyin_window_unpainted",
                              "find_name_dataset_unpainted"},
                             {"students_find_pinyin_same_filter_unpainted",
                              "find_pinyin_window_unpainted", "find_pinyin_dataset_unpainted"},
                             {"students_save", "save_window", "save_dataset"}});
  return 0;
}
