// Ordering a list by a column heading on [班级] with 100,000 rows. Both sides
// end with the same rows of the table, ordered by one column, read in that
// order: the open dataset ordered in memory (Query::setSort, what a click on
// a heading does) against reading the table again with "order by" on that
// column (what reopening the list in that order would cost). One side per
// column kind: text (班级名称, dictionary order) and a whole number
// (班级人数). The ratio is the heading's time over the engine's.
#include "app/application.h"
#include "app/config.h"
#include "benchreport.h"
#include "mkdb/database.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QTemporaryDir>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRows = 100000;

struct Data {
  QTemporaryDir dir;
  db::Connection connection;
  std::unique_ptr<db::Query> list;
  std::unique_ptr<db::Query> ordered;

  Data() {
    mkdb::createDatabase(dir.path() + u"/data/school.vqd"_s, mkdb::defaultDatabasePassword());
    connection.setConnectionString(
        app::BuildConnectionString(dir.path() + u'/', mkdb::defaultDatabasePassword()));
    connection.open();
    connection.execute(u"insert into [班级] ([班级编号],[班级名称],[年段],[班主任],[类别],"
                       u"[班级人数],[系组],[备注]) with recursive n(i) as (select 1 union all "
                       u"select i+1 from n where i<ROWS) select 'G'||i, "
                       u"substr('高初',1+(i*7)%2,1)||((i*7919)%997)||'班', '高'||(i%3+1), "
                       u"'教师'||(i%500), '普通班', 20+(i*31)%40, '理科', '' from n"_s.replace(
                           u"ROWS"_s, QString::number(kRows)));
    list = std::make_unique<db::Query>(&connection, u"list"_s);
    list->setSQL(u"select * from [班级]"_s);
    list->open();
    ordered = std::make_unique<db::Query>(&connection, u"ordered"_s);
  }

  // Touches every row in the order shown, as a grid or a report would.
  static qint64 readAll(const db::Query &q, int column) {
    qint64 n = 0;
    for (int r = 0; r < q.recordCount(); ++r)
      n += q.value(r, column).isValid() ? 1 : 0;
    return n;
  }

  void heading(int column) {
    list->setSort(-1);
    list->setSort(column, Qt::AscendingOrder);
    benchmark::DoNotOptimize(readAll(*list, column));
  }
  void engine(const QString &columnName, int column) {
    ordered->setSQL(u"select * from [班级] order by [%1]"_s.arg(columnName));
    ordered->open();
    benchmark::DoNotOptimize(readAll(*ordered, column));
  }
};

} // namespace

int main(int argc, char **argv) {
  app::Application application(argc, argv);
  Data data;
  benchsupport::TimeCollector collector;
  benchmark::RegisterBenchmark("order_heading_text", [&](benchmark::State &s) {
    for (auto _ : s)
      data.heading(2);
  })->Apply(benchsupport::timed);
  benchmark::RegisterBenchmark("order_engine_text", [&](benchmark::State &s) {
    for (auto _ : s)
      data.engine(u"班级名称"_s, 2);
  })->Apply(benchsupport::timed);
  benchmark::RegisterBenchmark("order_heading_number", [&](benchmark::State &s) {
    for (auto _ : s)
      data.heading(6);
  })->Apply(benchsupport::timed);
  benchmark::RegisterBenchmark("order_engine_number", [&](benchmark::State &s) {
    for (auto _ : s)
      data.engine(u"班级人数"_s, 6);
  })->Apply(benchsupport::timed);
  benchsupport::runBenchmarks(argc, argv, collector);
  benchsupport::printRatios(collector,
                            {{"order_text", "order_heading_text", "order_engine_text"},
                             {"order_number", "order_heading_number", "order_engine_number"}});
  return 0;
}
