#pragma once
// What the benchmarks that drive the program's windows share: the program
// started headless on a database of its own in a temporary folder (a new one
// filled by one generating statement, or a copy of a demo school), and the
// steps timed on a list dataset again and again: the whole list reopened, every
// field of the visible rows read, a filter set on the closed dataset and the
// dataset reopened, and the list opened through the browse window as the main
// window opens it.
#include "app/application.h"
#include "app/config.h"
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "root/startup.h"
#include "benchdata.h"
#include "benchreport.h"
#include "browse/bjdj.h"
#include "browse/listtable.h"
#include "mkdb/database.h"
#include "platform/db/connection.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/widgets/datagrid.h"

#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace benchsupport {

// The program on a database of its own: make the database first (newDatabase
// or demoCopy), then start().
class WindowProgram {
public:
  WindowProgram() = default;
  WindowProgram(const WindowProgram &) = delete;
  WindowProgram &operator=(const WindowProgram &) = delete;
  ~WindowProgram() { context.reset(); }

  QString folder() const { return m_dir.path(); }
  QString databasePath() const { return m_dir.path() + QStringLiteral("/data/school.vqd"); }

  // A new database with the shipped rows, then `fill` run on it (a statement
  // that generates the rows of the benchmark; empty: none).
  void newDatabase(const QString &fill = {}) {
    mkdb::createDatabase(databasePath(), mkdb::defaultDatabasePassword());
    if (fill.isEmpty())
      return;
    db::Connection c;
    c.setConnectionString(
        app::BuildConnectionString(m_dir.path() + u'/', mkdb::defaultDatabasePassword()));
    c.open();
    c.execute(fill);
  }
  // A copy of the demo school of that many students (see copyOfDemo()).
  void demoCopy(int students, int attendance = -1, int gradeYears = 0) {
    copyOfDemo(databasePath(), students, attendance, gradeYears);
  }
  // The program's start-up on that database, without the splash. False when
  // it failed.
  bool start() {
    context = std::make_unique<app::Context>(m_dir.path());
    const bool ok = app::startup(*context);
    context->destroySplash();
    return ok;
  }

  std::unique_ptr<app::Context> context;

private:
  QTemporaryDir m_dir;
};

// Reads every field of the visible rows of a dataset from the first one (at
// most `limit` rows; -1: all), as a caller that shows or keeps them would:
// by position, without moving the dataset's cursor (a cursor moved over a
// dataset that a grid shows moves the grid's current row with it).
inline qint64 readRows(db::Query *ds, int limit = -1) {
  qint64 n = 0;
  const int rows = limit < 0 ? ds->recordCount() : std::min(limit, ds->recordCount());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < ds->fieldCount(); ++c)
      n += ds->value(r, c).isValid();
  return n;
}

// A bare table view (Qt's own view and delegate over the dataset model), off
// screen at the size of a window's grid and laid out as that grid was when
// the bare view was made (its font, row height and row-header width, each
// column's width and whether it is hidden: make it after the window has set
// up its grid), so that both paint the same cells: the same rows put on
// screen without the window around them.
class BareGrid {
public:
  explicit BareGrid(const QTableView &like) {
    m_view.setAttribute(Qt::WA_DontShowOnScreen);
    m_view.resize(like.size());
    m_view.setFont(like.font());
    m_view.verticalHeader()->setDefaultSectionSize(like.verticalHeader()->defaultSectionSize());
    m_view.verticalHeader()->setFixedWidth(like.verticalHeader()->width());
    const QHeaderView *columns = like.horizontalHeader();
    for (int c = 0; c < columns->count(); ++c)
      m_columns.push_back(columns->isSectionHidden(c) ? -1 : columns->sectionSize(c));
    m_model.attachView(&m_view);
    m_view.show();
  }
  // The dataset's rows shown anew, in the columns of the window's grid, and
  // painted once.
  void show(db::Query *ds) {
    m_model.setDataset(nullptr);
    m_model.setDataset(ds);
    for (int c = 0; c < m_model.columnCount() && c < m_columns.size(); ++c) {
      m_view.setColumnHidden(c, m_columns[c] < 0);
      if (m_columns[c] >= 0)
        m_view.setColumnWidth(c, m_columns[c]);
    }
    m_view.repaint();
  }

private:
  QTableView m_view;
  db::DatasetModel m_model;
  QList<int> m_columns; // the width of each column, -1 when hidden
};

// The steps on one list dataset shown in the browse window.
struct ListSteps {
  TbjdjForm *browser = nullptr;
  db::Query *ds = nullptr;

  // The browse window of the running program, shown off screen, bound to
  // the dataset.
  void showBrowser(db::Query *dataset) {
    ds = dataset;
    browser = app::window<TbjdjForm>();
    browser->setAttribute(Qt::WA_DontShowOnScreen);
    browser->show();
    browser->bind(ds);
  }
  void hideBrowser() {
    bare.reset();
    if (browser)
      browser->hide();
  }
  // The whole list, as the main window opens it: a query run before (the
  // repetitions are interleaved) leaves its filter on the dataset.
  void reopenWhole() {
    ds->close();
    ds->setFiltered(false);
    ds->open();
  }
  // The filter text set on the closed dataset, which is then reopened.
  void filterAndReopen(const QString &filter) {
    ds->close();
    ds->setFiltered(false);
    ds->setFilter(filter);
    ds->setFiltered(true);
    ds->open();
  }
  // The list bound to the browse window and its grid set up, as the main
  // window does for the function (without the modal loop and the paint).
  void openInBrowser(const QList<int> &widths, const QString &title) {
    reopenWhole();
    browser->bind(ds);
    browser->SetupBrowseGrid(widths);
    browser->setWindowTitle(title);
  }
  // The list of a declared table opened as the main window opens its
  // function, and painted.
  void openShown(const browse::ListTable &table) {
    openInBrowser(table.widths, table.function);
    browser->repaint();
  }
  // The same rows opened and read without a window.
  void openAndRead() {
    reopenWhole();
    benchmark::DoNotOptimize(readRows(ds));
  }
  // The bare grid laid out as the window's grid, made at its first use (see
  // BareGrid: after a step through the window).
  BareGrid &bareGrid() {
    if (!bare)
      bare = std::make_unique<BareGrid>(*browser->DBGrid1);
    return *bare;
  }
  // The same rows opened, read and painted once in a bare grid of the
  // window's grid size: the same rows put on screen without the window.
  void openAndShow() {
    openAndRead();
    bareGrid().show(ds);
  }
  // The rows a query shows, selected through the engine instead: after the
  // same reopening of the whole list as the query's, `select` (a select of
  // its own, the query's conditions in its where clause, see ownSelect())
  // opened anew, every field read by position and painted once in the bare
  // grid. Both sides read the rows through the engine and put them on screen.
  void selectAndShow(db::Query *select) {
    reopenWhole();
    select->close();
    select->open();
    benchmark::DoNotOptimize(readRows(select));
    bareGrid().show(select);
  }
  std::unique_ptr<BareGrid> bare;
};

// A select of its own on the program's connection (not one of the program's
// datasets), opened once.
inline std::unique_ptr<db::Query> ownSelect(const QString &sql) {
  auto q = std::make_unique<db::Query>(app::dm().mainADOC, QStringLiteral("select"));
  q->setSQL(sql);
  q->open();
  return q;
}

// The start of a bench program over the program's windows: Qt without a
// screen, the program's application object, the benchmark flags (seven
// interleaved repetitions unless given), and the collector of the times.
struct WindowBench {
  struct Headless {
    Headless() { headless(); }
  };
  WindowBench(int &argc, char **argv) : application(argc, argv) { initialize(argc, argv); }
  Headless screenless;
  app::Application application;
  TimeCollector collector;
};

} // namespace benchsupport
