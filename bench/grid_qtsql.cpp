// grid_qtsql <plain database>: the reference figure for the grid benchmark,
// Qt's own QSqlQueryModel in a QTableView over an unencrypted copy of the demo
// database. Started by the grid benchmark; the only program that links Qt SQL.
// QSqlQueryModel fetches lazily, so reaching the last row means fetching every
// row, as the view does while it is scrolled down.
#include "benchreport.h"

#include <QApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QTableView>

namespace {

void BM_Grid_QSqlQueryModel(benchmark::State &state) {
  QSqlDatabase db = QSqlDatabase::database();
  int last = -1;
  for (auto _ : state) {
    QSqlQueryModel model;
    model.setQuery(QStringLiteral(u"select * from [学生档案]"), db);
    if (model.lastError().isValid()) {
      state.SkipWithError(qPrintable(model.lastError().text()));
      break;
    }
    QTableView view;
    view.setModel(&model);
    view.resize(1200, 800);
    view.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(view.grab());
    while (model.canFetchMore())
      model.fetchMore();
    view.scrollToBottom();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(view.grab());
    last = view.rowAt(view.viewport()->height() - 2);
  }
  state.counters["last_row"] = last;
}

BENCHMARK(BM_Grid_QSqlQueryModel)->Apply(benchsupport::timed);

} // namespace

int main(int argc, char **argv) {
  benchsupport::headless();
  QApplication app(argc, argv);
  if (argc < 2 || !QFileInfo(QString::fromLocal8Bit(argv[1])).isFile()) {
    std::fprintf(stderr, "usage: grid_qtsql <plain database> [benchmark options]\n");
    return 2;
  }
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
  db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
  if (!db.open()) {
    std::fprintf(stderr, "grid_qtsql: %s\n", qPrintable(db.lastError().text()));
    return 1;
  }
  // The database path is not a benchmark option.
  argv[1] = argv[0];
  benchsupport::TimeCollector collector;
  benchsupport::runBenchmarks(argc - 1, argv + 1, collector);
  std::printf("figure grid_qtsql_ms %.1f\n", collector.ms("BM_Grid_QSqlQueryModel"));
  return 0;
}
