// The expense report over 50,000 expense rows: TzcfyreportForm, the ruled
// list with its summary band of ten totals (each amount added in decimal),
// against the same ruled list of the same columns over the same rows without
// the summary. Both sides lay out every page of the same rows; the ratio is
// the price of the totals, target <= 1.2.
#include "benchreport.h"
#include "benchwindows.h"
#include "events/lists.h"
#include "events/zcfyreport.h"
#include "platform/report/listreport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRows = 50000;

struct Program : benchsupport::WindowProgram {
  db::Query *ds = nullptr;
  report::Report withoutTotals;

  Program() {
    // Amounts of cents, some negative, some left at 0, one of many decimals.
    newDatabase(u"insert into [支出费用] ([支出时间],[课时费],[机房使用费],[教室使用费],[考核费],"
                u"[鉴定费],[餐费],[场地费],[车费],[广告宣传费],[其它费用]) "
                u"with recursive n(i) as (select 1 union all select i+1 from n where i<%1) "
                u"select date('2015-01-01','+'||(i%3650)||' days'), (i%100000)/100.0+0.1, "
                u"(i%777)/10.0, i%50, (i%900)/100.0-3.3, 0, (i%12345)/100.0, 0.07*(i%10), "
                u"(i%3)*12.5, 1.0/3, -(i%200)/100.0 from n"_s.arg(kRows));
    start();
    ds = app::dm().ADODS_zcfy;
    ds->open();
    report::ListReport plain = events::expenses().report;
    plain.summary.clear();
    for (report::ListColumn &c : plain.columns)
      c.total = false;
    withoutTotals = plain.make();
  }

  void reportWithTotals() {
    benchmark::DoNotOptimize(app::window<TzcfyreportForm>()->prepare(ds).pageCount());
  }
  void reportWithoutTotals() { benchmark::DoNotOptimize(withoutTotals.build(ds).pageCount()); }
};

} // namespace

int main(int argc, char **argv) {
  benchsupport::WindowBench bench(argc, argv);
  benchsupport::TimeCollector &collector = bench.collector;
  {
    Program p;
    const report::PageStore pages = app::window<TzcfyreportForm>()->prepare(p.ds);
    const QStringList last = pages.texts(pages.pageCount() - 1);
    std::printf("# %d rows, %d pages; totals: %s\n", p.ds->recordCount(), pages.pageCount(),
                qPrintable(last.mid(last.indexOf(u"合计："_s) + 1, 10).join(u' ')));
    benchsupport::addStep("report_totals", p, &Program::reportWithTotals);
    benchsupport::addStep("report_plain", p, &Program::reportWithoutTotals);
    benchsupport::runRegistered(collector);
  }
  benchmark::Shutdown();
  benchsupport::printRatios(collector, {{"expense_totals", "report_totals", "report_plain"}});
  return 0;
}
