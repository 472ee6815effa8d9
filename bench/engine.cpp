// The engine against the plain SQLCipher C API on the same encrypted demo
// file: reading a whole dataset; client-side filters in three orders of their
// conditions against the same where clause; a full-kind query (close, filter,
// reopen) against the select with that where clause; 10,000 inserts through
// ADOQ_change against prepared inserts; and the memory of the largest tables
// open.
#include "app/schoolmsDM.h"
#include "benchdata.h"
#include "benchreport.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QDate>
#include <QProcess>
#include <sqlcipher/sqlite3.h>

namespace {

QString g_path;

const QString kStudentsSql = QStringLiteral(u"select * from [学生档案]");
const QString kFilterText =
    QStringLiteral(u"[姓名] like '*张*' and [日期]>='2025-10-01' and [日期]<='2025-11-30'");
const char *const kWhereSql = "select * from [学生考勤] where [姓名] like ?1 and [日期]>=?2 and "
                              "[日期]<=?3";
const QString kInsertSql =
    QStringLiteral(u"insert into [学生考勤] ([学籍号],[姓名],[所在班级],[日期],[考勤类型],[天(节)"
                   u"数],[备注]) values(:xjh,:xm,:szbj,:rq,:kqlx,:ts,:bz)");
constexpr int kInserts = 10000;

// A raw engine handle on the demo file, opened and keyed as the program
// opens it (its page size and page cache).
struct Plain {
  sqlite3 *h = nullptr;
  Plain() { h = db::Connection::openHandle(g_path, benchsupport::password(), false); }
  ~Plain() { sqlite3_close_v2(h); }
  sqlite3_stmt *prepare(const char *sql) {
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
      throw db::Error(QString::fromUtf8(sqlite3_errmsg(h)));
    return st;
  }
  void exec(const char *sql) {
    if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw db::Error(QString::fromUtf8(sqlite3_errmsg(h)));
  }
  qint64 scalar(const char *sql) {
    sqlite3_stmt *st = prepare(sql);
    const qint64 v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return v;
  }
};

void openConnection(db::Connection &c) {
  c.setConnectionString(benchsupport::connectionText(g_path));
  c.open();
}

// --- reading a whole dataset -----------------------------------------------

void BM_DatasetRead_Query(benchmark::State &state) {
  db::Connection conn;
  openConnection(conn);
  for (auto _ : state) {
    db::Query q(&conn, QStringLiteral("ADODS_xsda"));
    q.setSQL(kStudentsSql);
    q.open();
    const int n = q.fieldCount();
    qint64 touched = 0;
    for (q.first(); !q.eof(); q.next()) {
      for (int i = 0; i < n; ++i) {
        const QVariant v = q.field(i);
        touched += v.isValid();
        benchmark::DoNotOptimize(v.constData());
      }
    }
    benchmark::DoNotOptimize(touched);
  }
}

void BM_DatasetRead_Plain(benchmark::State &state) {
  Plain p;
  const QByteArray sql = kStudentsSql.toUtf8();
  sqlite3_stmt *st = p.prepare(sql.constData());
  for (auto _ : state) {
    const int n = sqlite3_column_count(st);
    qint64 touched = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < n; ++i) {
        const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        const QString s = QString::fromUtf8(t, sqlite3_column_bytes(st, i));
        touched += !s.isNull();
        benchmark::DoNotOptimize(s.constData());
      }
    }
    sqlite3_reset(st);
    benchmark::DoNotOptimize(touched);
  }
  sqlite3_finalize(st);
}

// --- filters on the 200,000 attendance rows -----------------------------------

// One filter in the order of its conditions, as the dataset's filter text and
// as the where clause of the same select with its literals bound.
struct FilterCase {
  const char *name;
  QString filter;
  const char *where;
  std::vector<const char *> binds;
};
const std::vector<FilterCase> &filterCases() {
  static const std::vector<FilterCase> cases = {
      {"name_first",
       QStringLiteral(u"[姓名] like '*张*' and [日期]>='2025-10-01' and [日期]<='2025-11-30'"),
       "[姓名] like ?1 and [日期]>=?2 and [日期]<=?3",
       {"%张%", "2025-10-01", "2025-11-30"}},
      {"date_first",
       QStringLiteral(u"[日期]>='2025-10-01' and [日期]<='2025-11-30' and [姓名] like '*张*'"),
       "[日期]>=?1 and [日期]<=?2 and [姓名] like ?3",
       {"2025-10-01", "2025-11-30", "%张%"}},
      {"date_only",
       QStringLiteral(u"[日期]>='2025-10-01' and [日期]<='2025-11-30'"),
       "[日期]>=?1 and [日期]<=?2",
       {"2025-10-01", "2025-11-30"}},
  };
  return cases;
}
const QString kAttendanceSql = QStringLiteral(u"select * from [学生考勤]");

// Dataset side: the rows are in memory; setting the filter text and switching
// it on finds the rows that pass. Where side: the same select with the where
// clause, run to its end, counting rows. Both count the same rows.
void filterDataset(benchmark::State &state, const FilterCase &c) {
  db::Connection conn;
  openConnection(conn);
  db::Query q(&conn, QStringLiteral("ADODS_xskq"));
  q.setSQL(kAttendanceSql);
  q.open();
  int rows = 0;
  for (auto _ : state) {
    q.setFilter(c.filter);
    q.setFiltered(true);
    rows = q.recordCount();
    state.PauseTiming();
    q.setFiltered(false);
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
  state.counters["of"] = q.recordCount();
}

// Reads every column of the current row of a statement, as a caller that
// keeps the row would.
qint64 readColumns(sqlite3_stmt *st) {
  qint64 touched = 0;
  const int n = sqlite3_column_count(st);
  for (int i = 0; i < n; ++i) {
    const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
    const QString s = QString::fromUtf8(t, sqlite3_column_bytes(st, i));
    touched += !s.isNull();
    benchmark::DoNotOptimize(s.constData());
  }
  return touched;
}

sqlite3_stmt *prepareWhere(Plain &p, const FilterCase &c) {
  const QByteArray sql = kAttendanceSql.toUtf8() + " where " + c.where;
  return p.prepare(sql.constData());
}

void bindWhere(sqlite3_stmt *st, const FilterCase &c) {
  for (size_t i = 0; i < c.binds.size(); ++i)
    sqlite3_bind_text(st, int(i + 1), c.binds[i], -1, SQLITE_STATIC);
}

void filterWhere(benchmark::State &state, const FilterCase &c) {
  Plain p;
  sqlite3_stmt *st = prepareWhere(p, c);
  int rows = 0;
  for (auto _ : state) {
    bindWhere(st, c);
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
      ++rows;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  state.counters["rows"] = rows;
}

// --- a full-kind query: close, filter, reopen ---------------------------------

// Dataset side: what a query window of the full kind does to the bound
// dataset (close it, set the filter, reopen it: the select reads the rows the
// filter may pass, with the conditions the engine can test bound into it, and
// the filter tests each of them), then every column of the rows that pass is
// read. Where side: the select with that where clause, every column of each
// row it returns read.
void fullQueryDataset(benchmark::State &state, const FilterCase &c) {
  db::Connection conn;
  openConnection(conn);
  db::Query q(&conn, QStringLiteral("ADODS_xskq"));
  q.setSQL(kAttendanceSql);
  q.open();
  int rows = 0;
  for (auto _ : state) {
    q.close();
    q.setFiltered(false);
    q.setFilter(c.filter);
    q.setFiltered(true);
    q.open();
    qint64 touched = 0;
    rows = q.recordCount();
    for (int r = 0; r < rows; ++r)
      for (int i = 0; i < q.fieldCount(); ++i)
        touched += q.value(r, i).isValid();
    benchmark::DoNotOptimize(touched);
  }
  state.counters["rows"] = rows;
}

void fullQueryWhere(benchmark::State &state, const FilterCase &c) {
  Plain p;
  sqlite3_stmt *st = prepareWhere(p, c);
  int rows = 0;
  for (auto _ : state) {
    bindWhere(st, c);
    rows = 0;
    qint64 touched = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      touched += readColumns(st);
    }
    sqlite3_reset(st);
    benchmark::DoNotOptimize(touched);
  }
  sqlite3_finalize(st);
  state.counters["rows"] = rows;
}

void registerFilters(std::vector<benchsupport::Ratio> &ratios) {
  for (const FilterCase &c : filterCases()) {
    const std::string n = c.name;
    benchmark::RegisterBenchmark(("BM_Filter_Dataset_" + n).c_str(), filterDataset, c)
        ->Apply(benchsupport::timed);
    benchmark::RegisterBenchmark(("BM_Filter_Where_" + n).c_str(), filterWhere, c)
        ->Apply(benchsupport::timed);
    ratios.push_back({"filter_" + n, "BM_Filter_Dataset_" + n, "BM_Filter_Where_" + n});
  }
  const FilterCase &c = filterCases().front();
  benchmark::RegisterBenchmark("BM_FullQuery_Dataset", fullQueryDataset, c)
      ->Apply(benchsupport::timed);
  benchmark::RegisterBenchmark("BM_FullQuery_Where", fullQueryWhere, c)->Apply(benchsupport::timed);
  ratios.push_back({"full_query_with_reload", "BM_FullQuery_Dataset", "BM_FullQuery_Where"});
}

// --- 10,000 attendance inserts in one transaction ---------------------------

struct Attendance {
  QString xjh, xm, szbj;
  QDate rq;
  QString kqlx;
  qint64 ts;
  QString bz;
};

QVector<Attendance> attendanceRows() {
  QVector<Attendance> out;
  out.reserve(kInserts);
  const QString names[] = {QStringLiteral(u"张伟"), QStringLiteral(u"李娜"),
                           QStringLiteral(u"王芳"), QStringLiteral(u"刘洋")};
  const QString types[] = {QStringLiteral(u"病假"), QStringLiteral(u"事假"),
                           QStringLiteral(u"旷课")};
  for (int i = 0; i < kInserts; ++i)
    out.push_back({QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')), names[i % 4],
                   QStringLiteral(u"高一(%1)班").arg(i % 12 + 1),
                   QDate(2025, 3, 1).addDays(i % 120), types[i % 3], qint64(i % 3 + 1),
                   i % 5 ? QString() : QStringLiteral(u"补交假条")});
  return out;
}

// Removes what an iteration added, outside the timing.
void removeAddedRows(benchmark::State &state, Plain &p, qint64 before) {
  state.PauseTiming();
  const QByteArray sql = "delete from [学生考勤] where [编号]>" + QByteArray::number(before);
  p.exec(sql.constData());
  state.ResumeTiming();
}

void BM_Insert_ChangeQuery(benchmark::State &state) {
  const QVector<Attendance> rows = attendanceRows();
  Plain cleanup;
  TschoolmsDMForm dm;
  openConnection(*dm.mainADOC);
  for (auto _ : state) {
    state.PauseTiming();
    const qint64 before = cleanup.scalar("select max([编号]) from [学生考勤]");
    state.ResumeTiming();
    db::Transaction t(*dm.mainADOC);
    for (const Attendance &a : rows)
      dm.change(kInsertSql, {{QStringLiteral("xjh"), a.xjh},
                             {QStringLiteral("xm"), a.xm},
                             {QStringLiteral("szbj"), a.szbj},
                             {QStringLiteral("rq"), a.rq},
                             {QStringLiteral("kqlx"), a.kqlx},
                             {QStringLiteral("ts"), a.ts},
                             {QStringLiteral("bz"), a.bz}});
    t.commit();
    removeAddedRows(state, cleanup, before);
  }
}

void bindText(sqlite3_stmt *st, int i, const QString &s) {
  if (s.isNull()) {
    sqlite3_bind_null(st, i);
    return;
  }
  const QByteArray b = s.toUtf8();
  sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void BM_Insert_Prepared(benchmark::State &state) {
  const QVector<Attendance> rows = attendanceRows();
  Plain p;
  const QByteArray sql = QString(kInsertSql)
                             .replace(QStringLiteral(":xjh"), QStringLiteral("?1"))
                             .replace(QStringLiteral(":xm"), QStringLiteral("?2"))
                             .replace(QStringLiteral(":szbj"), QStringLiteral("?3"))
                             .replace(QStringLiteral(":rq"), QStringLiteral("?4"))
                             .replace(QStringLiteral(":kqlx"), QStringLiteral("?5"))
                             .replace(QStringLiteral(":ts"), QStringLiteral("?6"))
                             .replace(QStringLiteral(":bz"), QStringLiteral("?7"))
                             .toUtf8();
  sqlite3_stmt *st = p.prepare(sql.constData());
  for (auto _ : state) {
    state.PauseTiming();
    const qint64 before = p.scalar("select max([编号]) from [学生考勤]");
    state.ResumeTiming();
    p.exec("BEGIN");
    for (const Attendance &a : rows) {
      bindText(st, 1, a.xjh);
      bindText(st, 2, a.xm);
      bindText(st, 3, a.szbj);
      bindText(st, 4, a.rq.toString(Qt::ISODate));
      bindText(st, 5, a.kqlx);
      sqlite3_bind_int64(st, 6, a.ts);
      bindText(st, 7, a.bz);
      if (sqlite3_step(st) != SQLITE_DONE)
        throw db::Error(QString::fromUtf8(sqlite3_errmsg(p.h)));
      sqlite3_reset(st);
    }
    p.exec("COMMIT");
    removeAddedRows(state, p, before);
  }
  sqlite3_finalize(st);
}

BENCHMARK(BM_DatasetRead_Query)->Apply(benchsupport::timed);
BENCHMARK(BM_DatasetRead_Plain)->Apply(benchsupport::timed);
BENCHMARK(BM_Insert_ChangeQuery)->Apply(benchsupport::timed);
BENCHMARK(BM_Insert_Prepared)->Apply(benchsupport::timed);

// The largest tables a user opens: the student archive, the attendance rows
// and the whole grade table of the demo school.
struct MemoryCase {
  const char *name;
  const char *table;
};
const MemoryCase kMemoryCases[] = {
    {"students", "学生档案"}, {"attendance", "学生考勤"}, {"grades", "学生成绩"}};

// Resident memory before and after opening one table whole, in bytes, and
// its rows: "<bytes> <rows>".
void probeMemory(const QString &table) {
  db::Connection conn;
  openConnection(conn);
  const double before = benchsupport::residentMB();
  db::Query q(&conn, QStringLiteral("probe"));
  q.setSQL(QStringLiteral("select * from [%1]").arg(table));
  q.open();
  const double after = benchsupport::residentMB();
  // The engine's page cache filled while reading is part of the resident
  // growth but not of the dataset.
  int cache = 0, highest = 0;
  sqlite3_db_status(conn.handle(), SQLITE_DBSTATUS_CACHE_USED, &cache, &highest, 0);
  std::printf("%.0f %d %d\n", (after - before) * 1024 * 1024, q.recordCount(), cache);
}

// The bytes of a table's values themselves, per row: texts and blobs by
// their length, numbers 8 bytes, NULL nothing.
double valueBytesPerRow(Plain &p, const char *table) {
  const QByteArray info = QByteArray("PRAGMA table_info([") + table + "])";
  sqlite3_stmt *st = p.prepare(info.constData());
  QStringList terms;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const QString c = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    terms << QStringLiteral("(case typeof([%1]) when 'text' then length(cast([%1] as blob)) "
                            "when 'blob' then length([%1]) when 'null' then 0 else 8 end)")
                 .arg(c);
  }
  sqlite3_finalize(st);
  const QByteArray sql = QStringLiteral("select avg(%1) from [%2]")
                             .arg(terms.join(u'+'), QString::fromUtf8(table))
                             .toUtf8();
  sqlite3_stmt *avg = p.prepare(sql.constData());
  const double v = sqlite3_step(avg) == SQLITE_ROW ? sqlite3_column_double(avg, 0) : -1;
  sqlite3_finalize(avg);
  return v;
}

// Each figure comes from a fresh process (this program started again with
// --memory-probe), so that heap the demo writer or a benchmark freed cannot
// hide the dataset's own. Prints one line a table: rows, the resident growth
// in megabytes and the engine's page cache within it, the bytes a row takes in
// memory (the growth without the cache) and the bytes of its values.
void printMemory() {
  Plain p;
  for (const MemoryCase &m : kMemoryCases) {
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memory-probe"), g_path, QString::fromUtf8(m.table)});
    if (!probe.waitForFinished(-1) || probe.exitCode() != 0) {
      std::printf("# memory %s not measured\n", m.name);
      continue;
    }
    const QStringList out =
        QString::fromLatin1(probe.readAllStandardOutput()).simplified().split(u' ');
    const double bytes = out.value(0).toDouble(), cache = out.value(2).toDouble();
    const int rows = out.value(1).toInt();
    const double own = bytes - cache;
    std::printf("memory %s rows %d resident_MB %.1f page_cache_MB %.1f bytes_per_row %.0f "
                "value_bytes_per_row %.0f\n",
                m.name, rows, bytes / (1024 * 1024), cache / (1024 * 1024), rows ? own / rows : 0,
                valueBytesPerRow(p, m.table));
  }
  std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  try {
    if (argc == 4 && QByteArray(argv[1]) == "--memory-probe") {
      g_path = QString::fromLocal8Bit(argv[2]);
      probeMemory(QString::fromLocal8Bit(argv[3]));
      return 0;
    }
    // Every step works on a copy of its own: the inserts (removed again) and
    // the filters never touch the shared demo file other programs read.
    QTemporaryDir own;
    g_path = own.filePath(QStringLiteral("engine.vqd"));
    benchsupport::copyOfDemo(g_path, benchsupport::kStudents, benchsupport::kAttendance);
    std::vector<benchsupport::Ratio> ratios = {
        {"dataset_read", "BM_DatasetRead_Query", "BM_DatasetRead_Plain"},
        {"insert", "BM_Insert_ChangeQuery", "BM_Insert_Prepared"}};
    registerFilters(ratios);
    benchsupport::TimeCollector collector;
    benchsupport::runBenchmarks(argc, argv, collector);
    printMemory();
    benchsupport::printRatios(collector, ratios);
  } catch (const db::Error &e) {
    std::fprintf(stderr, "engine benchmark: %s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
