// Report benchmarks, ratios in one run:
//  - a 10,000-row list report (the class report's layout): building its pages
//    and painting every one of them onto a QPicture, against a plain loop
//    drawing the same texts and cells onto as many QPicture pages (target
//    <= 1.5). Building alone only stores the items to draw, so both sides
//    draw every page;
//  - the print preview of that report: ours builds the pages and shows the
//    window until its first page is painted, against building the same pages
//    and painting the first one once into an image of the page's size
//    without a window (target <= 1.5: what the window itself adds);
//  - the same preview against Qt's QPrintPreviewWidget, which draws every
//    page of the same, already built, report before it shows the first: the
//    lead that showing pages as they are reached gives (target <= 0.2).
#include "basic/bjdjreport.h"
#include "benchreport.h"
#include "browse/quonpreview.h"
#include "mkdb/database.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "platform/report/pageview.h"

#include "app/config.h"

#include <QApplication>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

constexpr int kRows = 10000;

struct Data {
  QTemporaryDir dir;
  db::Connection conn;
  std::unique_ptr<db::Query> q;
  std::unique_ptr<TbjdjreportForm> form;

  Data() {
    mkdb::createDatabase(dir.path() + QStringLiteral("/data/school.vqd"),
                         mkdb::defaultDatabasePassword());
    conn.setConnectionString(
        app::BuildConnectionString(dir.path() + u'/', mkdb::defaultDatabasePassword()));
    conn.open();
    conn.execute(
        QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
            "insert into [班级] "
            "([班级编号],[班级名称],[年段],[班主任],[类别],[班级人数],[系组],[备注]) "
            "select printf('%05d', i), '高一(' || i || ')班', '2024', '班主任' || (i % 97), "
            "'高中', 40 + i % 10, '理科', '' from n")
            .arg(kRows));
    q = std::make_unique<db::Query>(&conn, QStringLiteral("ADODS_bjdj"));
    q->setSQL(QStringLiteral("select * from [班级]"));
    q->open();
    form = std::make_unique<TbjdjreportForm>();
  }
};

Data &data() {
  static Data d;
  return d;
}

// The plain loop: the same title, headings, ruled cells and texts, drawn at
// once onto one QPicture per page, with the layout arithmetic written out.
std::vector<QPicture> drawPlain(const db::Query *q) {
  const double mm = 96 / 25.4; // picture units are design pixels
  const int widths[] = {80, 120, 80, 80, 130, 85, 140};
  const char *fields[] = {"班级编号", "班级名称", "年段", "班主任", "类别", "班级人数", "系组"};
  int columns[7];
  for (int c = 0; c < 7; ++c)
    columns[c] = q->fieldIndex(QString::fromUtf8(fields[c]));
  const QFont title = report::reportFont(16, true), cell = report::reportFont(9);
  std::vector<QPicture> pages;
  const double bottom = 287 * mm, left = 10 * mm;
  int row = 0;
  const int rows = q->recordCount();
  do {
    pages.emplace_back();
    QPainter p(&pages.back());
    double y = 10 * mm;
    if (pages.size() == 1) {
      p.setFont(title);
      p.drawText(QRectF(left, y, 190 * mm, 50), Qt::AlignCenter, QStringLiteral("班 级 登 记 表"));
      y += 70;
    }
    p.setFont(cell);
    double x = left;
    for (int c = 0; c < 7; ++c) {
      p.drawRect(QRectF(x, y, widths[c], 25));
      p.drawText(QRectF(x + 4, y, widths[c] - 8, 25), Qt::AlignCenter,
                 QString::fromUtf8(fields[c]));
      x += widths[c];
    }
    y += 25;
    for (; row < rows && y + 25 <= bottom; ++row, y += 25) {
      x = left;
      for (int c = 0; c < 7; ++c) {
        p.drawRect(QRectF(x, y, widths[c], 25));
        p.drawText(QRectF(x + 4, y, widths[c] - 8, 25), Qt::AlignLeft | Qt::AlignVCenter,
                   db::Query::displayText(q->value(row, columns[c])));
        x += widths[c];
      }
    }
  } while (row < rows);
  return pages;
}

void BM_BuildAndPaintPages(benchmark::State &state) {
  Data &d = data();
  int pages = 0;
  for (auto _ : state) {
    const report::PageStore s = d.form->prepare(d.q.get());
    std::vector<QPicture> pictures(size_t(s.pageCount()));
    for (int i = 0; i < s.pageCount(); ++i) {
      QPainter p(&pictures[size_t(i)]);
      s.paint(&p, i, 96 / 25.4); // picture units are design pixels
    }
    pages = s.pageCount();
    benchmark::DoNotOptimize(pictures.data());
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_BuildAndPaintPages)->Apply(benchsupport::timed);

void BM_PlainPictures(benchmark::State &state) {
  Data &d = data();
  size_t pages = 0;
  for (auto _ : state) {
    auto pics = drawPlain(d.q.get());
    pages = pics.size();
    benchmark::DoNotOptimize(pics.data());
  }
  state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PlainPictures)->Apply(benchsupport::timed);

// Opening our preview: build the pages, make the window, show it, until the
// first page has been painted.
void BM_PreviewFirstPageShown(benchmark::State &state) {
  Data &d = data();
  for (auto _ : state) {
    TQuonPreview preview;
    bool painted = false;
    QObject::connect(preview.QRPreview1, &report::PageView::pagePainted,
                     [&painted](int) { painted = true; });
    preview.setPages(std::make_shared<const report::PageStore>(d.form->prepare(d.q.get())));
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(1024, 768);
    preview.show();
    while (!painted)
      QCoreApplication::processEvents();
    state.PauseTiming();
    preview.hide();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PreviewFirstPageShown)->Apply(benchsupport::timed);

// The same pages built and the first painted once, without a window: an
// image of an A4 page at the screen's 96 pixels to the inch.
void BM_BuildAndPaintFirstPage(benchmark::State &state) {
  Data &d = data();
  for (auto _ : state) {
    const report::PageStore s = d.form->prepare(d.q.get());
    QImage page(QSize(794, 1123), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    s.paint(&p, 0, 96 / 25.4);
    p.end();
    benchmark::DoNotOptimize(page.bits());
  }
}
BENCHMARK(BM_BuildAndPaintFirstPage)->Apply(benchsupport::timed);

class PaintSeen : public QObject {
public:
  bool painted = false;
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::Paint)
      painted = true;
    return false;
  }
};

// Qt's preview over the same pages, built beforehand: it asks for every page
// to be drawn before it shows the first.
void BM_QtPreviewDrawsEveryPageFirst(benchmark::State &state) {
  Data &d = data();
  const report::PageStore pages = d.form->prepare(d.q.get());
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    report::setUpPrinter(&printer, pages);
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&pages](QPrinter *p) {
      report::renderPages(pages, p, 1, pages.pageCount());
    });
    PaintSeen seen;
    auto *view = preview.findChild<QGraphicsView *>();
    view->viewport()->installEventFilter(&seen);
    preview.resize(1024, 768);
    preview.show();
    while (!seen.painted)
      QCoreApplication::processEvents();
    state.PauseTiming();
    preview.hide();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_QtPreviewDrawsEveryPageFirst)->Apply(benchsupport::timed);

} // namespace

int main(int argc, char **argv) {
  benchsupport::headless();
  QApplication app(argc, argv);
  benchsupport::TimeCollector collector;
  benchsupport::runBenchmarks(argc, argv, collector);
  benchsupport::printRatios(
      collector,
      {{"report_build_and_paint_vs_pictures", "BM_BuildAndPaintPages", "BM_PlainPictures"},
       {"preview_vs_build_and_paint_first", "BM_PreviewFirstPageShown",
        "BM_BuildAndPaintFirstPage"},
       {"preview_first_page_vs_qt_every_page", "BM_PreviewFirstPageShown",
        "BM_QtPreviewDrawsEveryPageFirst"}});
  return 0;
}
