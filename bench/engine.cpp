// The engine against the plain SQLCipher C API on the same encrypted demo
// file: reading a whole dataset, a client-side filter against a where clause,
// 10,000 inserts through ADOQ_change against prepared inserts, and the memory
// an open 100,000-student dataset takes.
#include "app/schoolmsDM.h"
#include "benchdata.h"
#include "benchreport.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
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

// A raw engine handle on the demo file, keyed as the program keys it.
struct Plain {
  sqlite3 *h = nullptr;
  Plain() {
    const QByteArray path = QFile::encodeName(g_path);
    const QByteArray key = benchsupport::password().toUtf8();
    if (sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_key(h, key.constData(), int(key.size())) != SQLITE_OK ||
        sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
      throw db::Error(QString::fromUtf8(sqlite3_errmsg(h)));
  }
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

// --- a name-and-date filter on the attendance rows ---------------------------

void BM_Filter_Dataset(benchmark::State &state) {
  db::Connection conn;
  openConnection(conn);
  db::Query q(&conn, QStringLiteral("ADODS_xskq"));
  q.setSQL(QStringLiteral(u"select * from [学生考勤]"));
  q.open();
  int rows = 0;
  for (auto _ : state) {
    q.setFilter(kFilterText);
    q.setFiltered(true);
    rows = q.recordCount();
    state.PauseTiming();
    q.setFiltered(false);
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
  state.counters["of"] = q.recordCount();
}

void BM_Filter_Where(benchmark::State &state) {
  Plain p;
  sqlite3_stmt *st = p.prepare(kWhereSql);
  int rows = 0;
  for (auto _ : state) {
    sqlite3_bind_text(st, 1, "%张%", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "2025-10-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, "2025-11-30", -1, SQLITE_STATIC);
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
      ++rows;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  state.counters["rows"] = rows;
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
BENCHMARK(BM_Filter_Dataset)->Apply(benchsupport::timed);
BENCHMARK(BM_Filter_Where)->Apply(benchsupport::timed);
BENCHMARK(BM_Insert_ChangeQuery)->Apply(benchsupport::timed);
BENCHMARK(BM_Insert_Prepared)->Apply(benchsupport::timed);

// Resident memory before and after opening the whole student archive.
double datasetMemoryMB() {
  db::Connection conn;
  openConnection(conn);
  const double before = benchsupport::residentMB();
  db::Query q(&conn, QStringLiteral("ADODS_xsda"));
  q.setSQL(kStudentsSql);
  q.open();
  const double after = benchsupport::residentMB();
  if (q.recordCount() != benchsupport::kStudents)
    std::fprintf(stderr, "warning: %d students instead of %d\n", q.recordCount(),
                 benchsupport::kStudents);
  return after - before;
}

// The memory figure comes from a fresh process (this program started again
// with --memory-probe), so that heap the demo writer or a benchmark freed
// cannot hide the dataset's own.
double memoryFigure() {
  QProcess probe;
  probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory-probe"), g_path});
  if (!probe.waitForFinished(-1) || probe.exitCode() != 0)
    return -1;
  return QString::fromLatin1(probe.readAllStandardOutput()).trimmed().toDouble();
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  try {
    if (argc == 3 && QByteArray(argv[1]) == "--memory-probe") {
      g_path = QString::fromLocal8Bit(argv[2]);
      std::printf("%.1f\n", datasetMemoryMB());
      return 0;
    }
    g_path = benchsupport::demoDatabase();
    const double memory = memoryFigure();
    benchsupport::TimeCollector collector;
    benchsupport::runBenchmarks(argc, argv, collector);
    std::printf("memory dataset_100k_students_MB %.1f\n", memory);
    benchsupport::printRatios(collector,
                              {{"dataset_read", "BM_DatasetRead_Query", "BM_DatasetRead_Plain"},
                               {"filter", "BM_Filter_Dataset", "BM_Filter_Where"},
                               {"insert", "BM_Insert_ChangeQuery", "BM_Insert_Prepared"}});
  } catch (const db::Error &e) {
    std::fprintf(stderr, "engine benchmark: %s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
