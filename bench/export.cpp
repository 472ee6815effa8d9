// Export of the 10,000 students of a demo school to an Excel workbook: the
// list's export (exportRows: a temporary file beside the target, headings
// in bold, every row and column of the open dataset converted as the grid
// shows it, streamed row by row, renamed into place) against a plain loop
// over libxlsxwriter in the same streamed (constant-memory) mode that writes
// the same headings and cells in the same formats (dates as spreadsheet
// dates shown yyyy-mm-dd, numbers, texts) from the same open dataset
// straight to its file: both write the same workbook, byte for byte in its
// sheet (target <= 1.3, the medians of 15 interleaved repetitions). Also
// printed: the resident memory after one export and after four against
// before the first, for these 10,000 and for the 100,000 students of a
// larger demo school (target: within 20 MB).
#include "browse/export.h"
#include "benchdata.h"
#include "benchreport.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {

constexpr int kStudents = 10000;
constexpr int kMemoryStudents = 100000;

struct Data {
  QTemporaryDir dir;
  db::Connection conn;
  std::unique_ptr<db::Query> q;
  QList<ExportColumn> columns;
  explicit Data(int students = kStudents) {
    conn.setConnectionString(
        benchsupport::connectionText(benchsupport::demoDatabase(students, -1)));
    conn.open();
    q = std::make_unique<db::Query>(&conn, QStringLiteral("ADODS_xsda"));
    q->setSQL(QStringLiteral(u"select * from [学生档案]"));
    q->open();
    for (int i = 1; i < q->fieldCount(); ++i) // the grid hides the key column
      columns.push_back({i, q->fieldName(i), 80});
  }
};
Data *g = nullptr;

// Both sides in 15 repetitions, interleaved at random with those of the
// other, and the median of each: a write of 10 MB through the page cache
// varies with the other work on the machine, so one fast repetition of one
// side is not the figure of either.
void medianOfRuns(benchmark::internal::Benchmark *b) {
  b->Unit(benchmark::kMillisecond)->Repetitions(15);
}

void BM_ExportRows(benchmark::State &state) {
  const QString path = g->dir.filePath(QStringLiteral("students.xlsx"));
  for (auto _ : state) {
    QString error;
    if (!exportRows(path, g->q.get(), g->columns, &error))
      state.SkipWithError(qPrintable(error));
  }
  state.counters["rows"] = g->q->recordCount();
}
BENCHMARK(BM_ExportRows)->Apply(medianOfRuns);

// A date cell as libxlsxwriter takes it, from the parts of the stored value.
lxw_error plainDate(lxw_worksheet *ws, int row, int col, QDate date, QTime time, lxw_format *f) {
  lxw_datetime d{date.year(), date.month(), date.day(), time.hour(), time.minute(),
                 double(time.second())};
  return worksheet_write_datetime(ws, lxw_row_t(row), lxw_col_t(col), &d, f);
}

void BM_PlainXlsxLoop(benchmark::State &state) {
  const QByteArray path = QFile::encodeName(g->dir.filePath(QStringLiteral("plain.xlsx")));
  const db::Query *q = g->q.get();
  for (auto _ : state) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(path.constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format *dateTime = workbook_add_format(wb);
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");
    for (int c = 0; c < g->columns.size(); ++c) {
      worksheet_write_string(ws, 0, lxw_col_t(c), g->columns[c].title.toUtf8().constData(), bold);
      worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 80 / 7.0, nullptr);
    }
    for (int r = 0; r < q->recordCount(); ++r) {
      const lxw_row_t row = lxw_row_t(r + 1);
      for (int c = 0; c < g->columns.size(); ++c) {
        const QVariant v = q->value(r, g->columns[c].field);
        if (!v.isValid() || v.isNull())
          continue;
        switch (v.typeId()) {
        case QMetaType::QDate:
          plainDate(ws, int(row), c, v.toDate(), QTime(0, 0), date);
          break;
        case QMetaType::QDateTime:
          plainDate(ws, int(row), c, v.toDateTime().date(), v.toDateTime().time(), dateTime);
          break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
          worksheet_write_number(ws, row, lxw_col_t(c), v.toDouble(), nullptr);
          break;
        case QMetaType::Bool:
          worksheet_write_boolean(ws, row, lxw_col_t(c), v.toBool(), nullptr);
          break;
        default: {
          const QByteArray text = db::Query::displayText(v).toUtf8();
          if (!text.isEmpty())
            worksheet_write_string(ws, row, lxw_col_t(c), text.constData(), nullptr);
        }
        }
      }
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
      state.SkipWithError("workbook not written");
  }
}
BENCHMARK(BM_PlainXlsxLoop)->Apply(medianOfRuns);

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  // The resident memory exports leave behind: before the first (the rows
  // open), after the first and after three more.
  const auto memory = [](Data &data) {
    const QString path = data.dir.filePath(QStringLiteral("memory.xlsx"));
    QString error;
    const double before = benchsupport::residentMB();
    exportRows(path, data.q.get(), data.columns, &error);
    const double first = benchsupport::residentMB();
    for (int i = 0; i < 3; ++i)
      exportRows(path, data.q.get(), data.columns, &error);
    const double after = benchsupport::residentMB();
    std::printf("export_memory rows %d resident_before_MB %.1f after_first_MB %.1f "
                "after_four_MB %.1f growth_MB %.1f\n",
                data.q->recordCount(), before, first, after, after - before);
  };
  try {
    {
      Data large(kMemoryStudents);
      memory(large);
    }
    Data data;
    g = &data;
    memory(data);
    benchsupport::TimeCollector collector;
    benchsupport::runBenchmarks(argc, argv, collector);
    benchsupport::printRatios(collector,
                              {{"export_vs_plain_xlsx", "BM_ExportRows", "BM_PlainXlsxLoop"}});
  } catch (const db::Error &e) {
    std::fprintf(stderr, "export benchmark: %s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
