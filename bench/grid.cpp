// The student archive grid: 100,000 rows through db::DatasetModel in a
// QTableView, first paint and then a scroll to the last row, against Qt's own
// QSqlQueryModel showing a plain copy of the same rows. Qt SQL never enters
// this program: the comparison runs in the child program grid_qtsql, started
// here, and its figure is read from its output.
#include "benchdata.h"
#include "benchreport.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/sqliteengine.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <sqlcipher/sqlite3.h>

namespace {

QString g_path;
const QString kStudentsSql = QStringLiteral(u"select * from [学生档案]");

// The same grid steps for both models: shown, painted, scrolled to the last
// row and painted again.
void paintAndScroll(QTableView &view) {
  view.resize(1200, 800);
  view.show();
  QCoreApplication::processEvents();
  benchmark::DoNotOptimize(view.grab());
  view.scrollToBottom();
  QCoreApplication::processEvents();
  benchmark::DoNotOptimize(view.grab());
}

void BM_Grid_DatasetModel(benchmark::State &state) {
  db::Connection conn;
  conn.setConnectionString(benchsupport::connectionText(g_path));
  conn.open();
  int last = -1;
  for (auto _ : state) {
    db::Query q(&conn, QStringLiteral("ADODS_xsda"));
    q.setSQL(kStudentsSql);
    q.open();
    db::DatasetModel model;
    model.setDataset(&q);
    QTableView view;
    model.attachView(&view);
    paintAndScroll(view);
    last = view.rowAt(view.viewport()->height() - 2);
  }
  state.counters["last_row"] = last;
}

BENCHMARK(BM_Grid_DatasetModel)->Apply(benchsupport::timed);

// An unencrypted copy of the demo database for the Qt SQL driver, which
// cannot read encrypted files. Written again when the demo file is newer.
QString plainCopy() {
  const QString plain = g_path + QStringLiteral(".plain.db");
  const QFileInfo pi(plain);
  if (pi.isFile() && pi.lastModified() > QFileInfo(g_path).lastModified())
    return plain;
  QFile::remove(plain);
  sqlite3 *h = db::SqliteEngine::openHandle(g_path, benchsupport::password(), false);
  sqlite3_stmt *st = nullptr;
  const QByteArray path = QFile::encodeName(plain);
  int rc = sqlite3_prepare_v2(h, "ATTACH DATABASE ?1 AS plain KEY ''", -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(st, 1, path.constData(), int(path.size()), SQLITE_STATIC);
    rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
  }
  sqlite3_finalize(st);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(h, "SELECT sqlcipher_export('plain'); DETACH DATABASE plain;", nullptr,
                      nullptr, nullptr);
  const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
  sqlite3_close(h);
  if (rc != SQLITE_OK) {
    QFile::remove(plain);
    throw db::Error(QStringLiteral("Plain copy failed: ") + msg);
  }
  return plain;
}

// Runs grid_qtsql on the plain copy; its figure in milliseconds, or -1.
double qtSqlFigure(const QStringList &benchmarkArgs) {
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/grid_qtsql");
  if (!QFileInfo(program).isExecutable()) {
    std::printf("# %s is missing (Qt SQL not installed?)\n", qPrintable(program));
    return -1;
  }
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(program, QStringList{plainCopy()} + benchmarkArgs);
  if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
      child.exitCode() != 0) {
    std::printf("# grid_qtsql failed\n");
    return -1;
  }
  const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
  std::printf("%s", qPrintable(out));
  static const QRegularExpression figure(QStringLiteral(R"(figure grid_qtsql_ms (\S+))"));
  const auto m = figure.match(out);
  return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

} // namespace

int main(int argc, char **argv) {
  benchsupport::headless();
  QApplication app(argc, argv);
  try {
    g_path = benchsupport::demoDatabase();
    // Google Benchmark options go to the child as well, but for those that
    // name benchmarks or output files of this program.
    QStringList passOn;
    for (int i = 1; i < argc; ++i) {
      const QByteArray a(argv[i]);
      if (a.startsWith("--benchmark_") && !a.startsWith("--benchmark_filter") &&
          !a.startsWith("--benchmark_out"))
        passOn << QString::fromLocal8Bit(a);
    }
    benchsupport::TimeCollector collector;
    benchsupport::runBenchmarks(argc, argv, collector);
    const double ours = collector.ms("BM_Grid_DatasetModel");
    const double theirs = qtSqlFigure(passOn);
    std::printf("figure grid_datasetmodel_ms %.1f\n", ours);
    benchsupport::printRatio("grid", ours, theirs);
  } catch (const db::Error &e) {
    std::fprintf(stderr, "grid benchmark: %s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
