// The server engine on a throwaway cluster (scripts/pgcluster; or the one
// SCHOOLMS_BENCH_CLUSTER names, a connection string without dbname):
//
// - dataset_read_server: a dataset read of 100,000 students through Query
//   against a plain libpq loop over the same select that touches every value
//   (dataset_read_server_vs_single_row: against the same loop taking the rows
//   one at a time, as the dataset does);
// - browse_server_vs_file: the class list of 20,000 classes opened through the
//   browse window on the server against the same window on the file;
// - seats_throughput: eight seats (processes) each saving 1,000 attendance rows
//   at once, one statement a save as the entry window saves, against one seat
//   saving the 8,000 rows alone (throughput of eight over throughput of one; no
//   row may be lost, no seat may fail).
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "root/startup.h"
#include "basic/lists.h"
#include "benchdata.h"
#include "benchreport.h"
#include "browse/bjdj.h"
#include "mkdb/copy.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <libpq-fe.h>

namespace {

using namespace Qt::StringLiterals;

QString g_base;     // the cluster, without dbname
QString g_students; // conninfo of the 100,000-student database
QString g_seats;    // conninfo of the attendance database

QString conninfo(const QString &db) { return g_base + u" dbname="_s + db; }

void admin(const QString &sql) {
  db::Connection c;
  c.setConnectionString(db::ConnectionText::buildServer(conninfo(u"postgres"_s)));
  c.open();
  c.execute(sql);
}

// A cluster of this program's own, stopped at the end.
struct Cluster {
  QString folder;
  QString script;
  Cluster() {
    g_base = qEnvironmentVariable("SCHOOLMS_BENCH_CLUSTER");
    if (!g_base.isEmpty())
      return;
    script = QCoreApplication::applicationDirPath() + u"/../../scripts/pgcluster"_s;
    folder = QDir::tempPath() + u"/schoolms-bench-pg-%1"_s.arg(QCoreApplication::applicationPid());
    QProcess p;
    p.start(script, {u"start"_s, folder});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
      throw db::Error(u"cannot start a cluster: "_s + QString::fromUtf8(p.readAllStandardError()));
    g_base = QString::fromUtf8(p.readAllStandardOutput()).trimmed().remove(u" dbname=postgres"_s);
  }
  ~Cluster() {
    if (folder.isEmpty())
      return;
    QProcess::execute(script, {u"stop"_s, folder});
    QDir(folder).removeRecursively();
  }
};

const QString kStudentsSql = u"select * from [学生档案]"_s;

void BM_DatasetRead_ServerQuery(benchmark::State &state) {
  db::Connection c;
  c.setConnectionString(db::ConnectionText::buildServer(g_students));
  c.open();
  db::Query q(&c, u"ADODS_xsda"_s);
  q.setSQL(kStudentsSql);
  for (auto _ : state) {
    q.close();
    q.open();
    benchmark::DoNotOptimize(q.recordCount());
  }
}

// Both sides run the same select, the translated one the dataset sends (with
// the row key and version it reads), and look at every value of every row
// once, text as the server sent it; the dataset writes each value into its
// row store (taking the rows one at a time as they arrive), the plain loop
// only adds up the values' lengths, from the whole answer (PQexecParams) or
// row by row (single-row mode).
const char *const kStudentsServerSql =
    "select \"_rowid\", xmin::text, * from \"学生档案\" order by \"_rowid\"";

qint64 touchEveryValue(PGresult *r) {
  qint64 bytes = 0;
  const int rows = PQntuples(r), cols = PQnfields(r);
  for (int i = 0; i < rows; ++i)
    for (int k = 0; k < cols; ++k)
      bytes += PQgetisnull(r, i, k) ? 0 : PQgetlength(r, i, k) + (PQgetvalue(r, i, k)[0] != 0);
  return bytes;
}

void BM_DatasetRead_ServerPlain(benchmark::State &state) {
  PGconn *c = PQconnectdb(g_students.toUtf8().constData());
  for (auto _ : state) {
    PGresult *r = PQexecParams(c, kStudentsServerSql, 0, nullptr, nullptr, nullptr, nullptr, 0);
    benchmark::DoNotOptimize(touchEveryValue(r));
    PQclear(r);
  }
  PQfinish(c);
}

void BM_DatasetRead_ServerPlainSingleRow(benchmark::State &state) {
  PGconn *c = PQconnectdb(g_students.toUtf8().constData());
  for (auto _ : state) {
    PQsendQueryParams(c, kStudentsServerSql, 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQsetSingleRowMode(c);
    qint64 bytes = 0;
    while (PGresult *r = PQgetResult(c)) {
      bytes += touchEveryValue(r);
      PQclear(r);
    }
    benchmark::DoNotOptimize(bytes);
  }
  PQfinish(c);
}

// A program on a folder of its own, with its class list in the browse window.
struct Browse {
  QTemporaryDir dir;
  std::unique_ptr<app::Context> context;
  TbjdjForm *browser = nullptr;
  Browse(const QString &file, const QString &server) {
    const QString path = dir.path() + u"/data/school.vqd"_s;
    QDir().mkpath(dir.path() + u"/data"_s);
    QFile::copy(file, path);
    if (!server.isEmpty()) {
      QFile ini(dir.path() + u"/schoolms.INI"_s);
      ini.open(QIODevice::WriteOnly);
      ini.write("[schoolms]\nEngine=postgresql\nServer=" + server.toUtf8() + "\n");
    }
    context = std::make_unique<app::Context>(dir.path());
    if (!app::startup(*context))
      throw db::Error(u"start-up failed"_s);
    context->destroySplash();
    browser = app::window<TbjdjForm>();
    browser->setAttribute(Qt::WA_DontShowOnScreen);
    browser->show();
  }
  ~Browse() {
    browser->hide();
    context.reset();
  }
  void open() {
    db::Query *ds = app::dm().ADODS_bjdj;
    ds->close();
    ds->open();
    browser->bind(ds);
    browser->SetupBrowseGrid(basic::classList().widths);
    browser->repaint();
  }
};

std::unique_ptr<Browse> g_fileBrowse, g_serverBrowse;

void BM_Browse_Server(benchmark::State &state) {
  for (auto _ : state)
    g_serverBrowse->open();
}
void BM_Browse_File(benchmark::State &state) {
  for (auto _ : state)
    g_fileBrowse->open();
}

// A file with 20,000 classes, as the browse benchmark has them.
QString classesFile(const QTemporaryDir &dir) {
  const QString path = dir.filePath(u"classes.vqd"_s);
  mkdb::createDatabase(path, benchsupport::password());
  db::Connection c;
  c.setConnectionString(benchsupport::connectionText(path));
  c.open();
  db::Transaction t(c);
  db::Query ins(&c, u"ins"_s);
  for (int i = 1; i <= 20000; ++i) {
    ins.setSQL(u"insert into [班级] ([班级编号],[班级名称],[年段],[班主任],[类别],[班级人数],"
               u"[系组],[备注]) values (:a,:b,:c,:d,'普通班',:e,'理科','')"_s);
    ins.setParam(u"a"_s, u"G%1"_s.arg(i));
    ins.setParam(u"b"_s, u"班级%1"_s.arg(i));
    ins.setParam(u"c"_s, u"高%1"_s.arg(i % 3 + 1));
    ins.setParam(u"d"_s, u"教师%1"_s.arg(i % 500));
    ins.setParam(u"e"_s, 20 + i % 40);
    ins.execSQL();
  }
  t.commit();
  return path;
}

// One seat: `rows` attendance saves, each its own statement.
int seatChild(const QString &server, int seat, int rows) {
  db::Connection c;
  c.setConnectionString(db::ConnectionText::buildServer(server));
  c.open();
  db::Query q(&c, u"ADOQ_change"_s);
  for (int i = 0; i < rows; ++i) {
    q.setSQL(u"insert into [学生考勤] ([学籍号],[姓名],[所在班级],[日期],[考勤类型],[天(节)数],"
             u"[备注]) values(:xjh,:xm,:szbj,:rq,:kqlx,:ts,:bz)"_s);
    q.setParam(u"xjh"_s, u"S%1-%2"_s.arg(seat).arg(i));
    q.setParam(u"xm"_s, u"学生%1"_s.arg(i));
    q.setParam(u"szbj"_s, u"班级%1"_s.arg(seat));
    q.setParam(u"rq"_s, QDate(2025, 9, 1).addDays(i % 100));
    q.setParam(u"kqlx"_s, u"病假"_s);
    q.setParam(u"ts"_s, 1);
    q.setParam(u"bz"_s, QString());
    q.execSQL();
  }
  return 0;
}

qint64 attendanceRows() {
  db::Connection c;
  c.setConnectionString(db::ConnectionText::buildServer(g_seats));
  c.open();
  db::Query q(&c, u"n"_s);
  q.setSQL(u"select count(*) from [学生考勤]"_s);
  q.open();
  return q.field(0).toLongLong();
}

// Seats in processes of their own, all started before any is waited for.
double runSeats(int seats, int rows) {
  {
    db::Connection c;
    c.setConnectionString(db::ConnectionText::buildServer(g_seats));
    c.open();
    c.execute(u"delete from [学生考勤]"_s);
  }
  std::vector<std::unique_ptr<QProcess>> children;
  QElapsedTimer timer;
  timer.start();
  for (int s = 0; s < seats; ++s) {
    auto p = std::make_unique<QProcess>();
    p->start(QCoreApplication::applicationFilePath(),
             {u"--seat"_s, g_seats, QString::number(s), QString::number(rows)});
    children.push_back(std::move(p));
  }
  for (auto &p : children)
    if (!p->waitForFinished(600000) || p->exitCode() != 0)
      throw db::Error(u"a seat failed: "_s + QString::fromUtf8(p->readAllStandardError()));
  const double ms = double(timer.nsecsElapsed()) / 1e6;
  const qint64 stored = attendanceRows();
  if (stored != qint64(seats) * rows)
    throw db::Error(u"rows lost: %1 of %2 stored"_s.arg(stored).arg(seats * rows));
  return ms;
}

void BM_Seats_Eight(benchmark::State &state) {
  for (auto _ : state)
    state.SetIterationTime(runSeats(8, 1000) / 1000.0);
}
void BM_Seats_One(benchmark::State &state) {
  for (auto _ : state)
    state.SetIterationTime(runSeats(1, 8000) / 1000.0);
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 5 && QByteArray(argv[1]) == "--seat") {
    QCoreApplication app(argc, argv);
    try {
      return seatChild(QString::fromLocal8Bit(argv[2]), atoi(argv[3]), atoi(argv[4]));
    } catch (const db::Error &e) {
      std::fprintf(stderr, "%s\n", qPrintable(e.message()));
      return 1;
    }
  }
  benchsupport::headless();
  QApplication app(argc, argv);
  try {
    Cluster cluster;
    const QString tag = QString::number(QCoreApplication::applicationPid());
    // The demo school of 100,000 students, copied to the server.
    admin(u"CREATE DATABASE \"students%1\""_s.arg(tag));
    g_students = conninfo(u"students"_s + tag);
    std::fprintf(stderr, "Copying the demo school to the server ...\n");
    mkdb::copyDatabase(benchsupport::connectionText(benchsupport::demoDatabase()),
                       db::ConnectionText::buildServer(g_students));
    // The class list on both engines.
    QTemporaryDir dir;
    const QString classes = classesFile(dir);
    admin(u"CREATE DATABASE \"classes%1\""_s.arg(tag));
    const QString classesServer = conninfo(u"classes"_s + tag);
    mkdb::copyDatabase(benchsupport::connectionText(classes),
                       db::ConnectionText::buildServer(classesServer));
    g_fileBrowse = std::make_unique<Browse>(classes, QString());
    g_serverBrowse = std::make_unique<Browse>(classes, classesServer);
    // The attendance table of the seats.
    admin(u"CREATE DATABASE \"seats%1\""_s.arg(tag));
    g_seats = conninfo(u"seats"_s + tag);
    mkdb::createServerDatabase(g_seats,
                               db::ConnectionText::build(classes, benchsupport::password()));

    benchmark::RegisterBenchmark("BM_DatasetRead_ServerQuery", BM_DatasetRead_ServerQuery)
        ->Apply(benchsupport::timed);
    benchmark::RegisterBenchmark("BM_DatasetRead_ServerPlain", BM_DatasetRead_ServerPlain)
        ->Apply(benchsupport::timed);
    benchmark::RegisterBenchmark("BM_DatasetRead_ServerPlainSingleRow",
                                 BM_DatasetRead_ServerPlainSingleRow)
        ->Apply(benchsupport::timed);
    benchmark::RegisterBenchmark("BM_Browse_Server", BM_Browse_Server)->Apply(benchsupport::timed);
    benchmark::RegisterBenchmark("BM_Browse_File", BM_Browse_File)->Apply(benchsupport::timed);
    benchsupport::medianOfSteps(benchmark::RegisterBenchmark("BM_Seats_Eight", BM_Seats_Eight), 3);
    benchsupport::medianOfSteps(benchmark::RegisterBenchmark("BM_Seats_One", BM_Seats_One), 3);
    benchsupport::TimeCollector collector;
    benchsupport::runBenchmarks(argc, argv, collector);
    g_fileBrowse.reset();
    g_serverBrowse.reset();
    // Throughput of eight seats over that of one: the time of one seat doing
    // all 8,000 rows over the time of eight seats doing 1,000 each.
    benchsupport::printRatios(
        collector,
        {{"dataset_read_server", "BM_DatasetRead_ServerQuery", "BM_DatasetRead_ServerPlain"},
         {"dataset_read_server_vs_single_row", "BM_DatasetRead_ServerQuery",
          "BM_DatasetRead_ServerPlainSingleRow"},
         {"browse_server_vs_file", "BM_Browse_Server", "BM_Browse_File"},
         {"seats_throughput", "BM_Seats_One", "BM_Seats_Eight"}});
  } catch (const db::Error &e) {
    std::fprintf(stderr, "server benchmark: %s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
