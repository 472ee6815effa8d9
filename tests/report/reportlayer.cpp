// The report layer: bands laid out on A4 pages in millimetres, ruled cells,
// placeholder labels, page breaks, page numbers, summaries, PDF output.
#include "platform/report/listreport.h"
#include "platform/report/output.h"
#include "reportsupport.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"
#include "support/appfixture.h"

#include <QFile>
#include <QTest>

using report::Item;
using report::px;

namespace {

report::ListReport sampleReport() {
  report::ListReport d;
  d.name = QStringLiteral("试表报表");
  d.title = QStringLiteral("试 表");
  d.columns = {{QStringLiteral("名称"), QStringLiteral("名称"), 100},
               {QStringLiteral("数量"), QStringLiteral("数量"), 80},
               {QStringLiteral("金额"), QStringLiteral("金额"), 90, true},
               {QStringLiteral("日期"), QStringLiteral("日期"), 100}};
  d.footer = QStringLiteral("第 %1 页 共 %2 页");
  d.summary = QStringLiteral("共 %1 条");
  return d;
}

// The detail rows of a page: the texts of the first column.
QStringList names(const report::PageStore &s, int page) {
  QStringList out;
  for (const QString &t : s.texts(page))
    if (t.startsWith(QStringLiteral("名称")) && t != QStringLiteral("名称"))
      out << t;
  return out;
}

} // namespace

class ReportLayerTest : public QObject {
  Q_OBJECT
  std::unique_ptr<testsupport::AppFixture> f;
  std::unique_ptr<db::Query> q;

  void openRows(int n) {
    q->setFiltered(false);
    q->setSQL(QStringLiteral("select * from [试表] where [编号] <= %1").arg(n));
    q->open();
  }

private Q_SLOTS:
  void initTestCase() {
    f = std::make_unique<testsupport::AppFixture>();
    QVERIFY(f->start());
    reporttest::makeSampleTable(app::dm().mainADOC, 200);
    q = std::make_unique<db::Query>(app::dm().mainADOC, QStringLiteral("q"));
  }
  void cleanupTestCase() {
    q.reset();
    f.reset();
  }

  // Title centred and bold on the printable width, headings and cells ruled
  // edge to edge at the declared widths, cells left-aligned with the row's
  // values, headings repeated on every page, the title on the first only.
  void firstPageLayout() {
    openRows(3);
    report::ListReport d = sampleReport();
    d.leftMargin = 20;
    const report::PageStore s = d.make().build(q.get());
    QCOMPARE(s.pageCount(), 1);
    QCOMPARE(s.paperSize, QSizeF(210, 297));
    const auto title = s.find(0, QStringLiteral("试 表"));
    QCOMPARE(title.size(), 1);
    QCOMPARE(title[0].align, Qt::Alignment(Qt::AlignCenter));
    QVERIFY(qAbs(title[0].rect.center().x() - (20 + (210 - 30) / 2.0)) < 0.01);
    QCOMPARE(s.font(title[0]).pointSizeF(), 16.0);
    QVERIFY(s.font(title[0]).bold());
    QCOMPARE(s.font(title[0]).family(), QStringLiteral("Noto Serif CJK SC"));
    QVERIFY(title[0].rect.top() >= 10);

    const QVector<QRectF> r = reporttest::rects(s, 0);
    // Header, three rows and the summary, four cells each.
    QCOMPARE(r.size(), 5 * 4);
    const double widths[] = {100, 80, 90, 100};
    for (int row = 0; row < 5; ++row) {
      double x = 20;
      for (int c = 0; c < 4; ++c) {
        const QRectF cell = r[row * 4 + c];
        QVERIFY2(qAbs(cell.left() - x) < 1e-6, qPrintable(QString::number(row)));
        QVERIFY(qAbs(cell.width() - px(widths[c])) < 1e-6);
        QVERIFY(qAbs(cell.height() - px(25)) < 1e-6);
        if (row > 0) // rows follow each other without a gap
          QVERIFY(qAbs(cell.top() - r[(row - 1) * 4 + c].bottom()) < 1e-6);
        x = cell.right();
      }
    }
    QCOMPARE(r[0].top(), 10 + px(70));
    const auto heading = s.find(0, QStringLiteral("数量"));
    QCOMPARE(heading.size(), 1);
    QCOMPARE(heading[0].align, Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(s.font(heading[0]).pointSizeF(), 9.0);
    const auto cell = s.find(0, QStringLiteral("2024-01-03"));
    QCOMPARE(cell.size(), 1);
    QVERIFY(cell[0].align & Qt::AlignLeft);
    QVERIFY(r[11].contains(cell[0].rect)); // row 2, column 4 holds its text
    QCOMPARE(names(s, 0), QStringList({u"名称1"_qs, u"名称2"_qs, u"名称3"_qs}));
    // Summary: the count in the first cell, the total under 金额.
    QVERIFY(s.texts(0).contains(QStringLiteral("共 3 条")));
    QVERIFY(s.texts(0).contains(QStringLiteral("9")));
    QVERIFY(s.texts(0).contains(QStringLiteral("第 1 页 共 1 页")));
  }

  void pageBreaks_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("empty") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("a page and a bit") << 40;
    QTest::newRow("many pages") << 200;
  }
  // Every row exactly once, in order; a page holds rows until the next would
  // reach the page footer; headings and footer on every page; nothing below
  // the bottom margin; the summary after the last row.
  void pageBreaks() {
    QFETCH(int, rows);
    openRows(rows);
    const report::PageStore s = sampleReport().make().build(q.get());
    QVERIFY(s.pageCount() >= 1);
    const double limit = 297 - 10 - px(30);
    QStringList all;
    for (int p = 0; p < s.pageCount(); ++p) {
      QCOMPARE(s.find(p, QStringLiteral("试 表")).size(), p == 0 ? 1 : 0);
      QCOMPARE(s.find(p, QStringLiteral("日期")).size(), 1);
      const QString footer = QStringLiteral("第 %1 页 共 %2 页").arg(p + 1).arg(s.pageCount());
      QCOMPARE(s.find(p, footer).size(), 1);
      double lowest = 0;
      for (const QRectF &r : reporttest::rects(s, p)) {
        QVERIFY(r.bottom() <= limit + 1e-6);
        lowest = std::max(lowest, r.bottom());
      }
      if (p + 1 < s.pageCount()) // full: one more row would not fit
        QVERIFY(lowest + px(25) > limit);
      all << names(s, p);
    }
    QStringList expected;
    for (int i = 1; i <= rows; ++i)
      expected << QStringLiteral("名称%1").arg(i);
    QCOMPARE(all, expected);
    const int last = s.pageCount() - 1;
    QCOMPARE(s.find(last, QStringLiteral("共 %1 条").arg(rows)).size(), 1);
    for (int p = 0; p < last; ++p)
      QVERIFY(!s.texts(p).join(u'|').contains(QStringLiteral("共 %1 条").arg(rows)));
    if (rows == 0) {
      // The frame: the heading row and the summary row, no detail cells.
      QCOMPARE(s.pageCount(), 1);
      QCOMPARE(reporttest::rects(s, 0).size(), 2 * 4);
    }
  }

  // A filter and the statement's order decide what prints; building leaves
  // the dataset's current row where it was.
  void filterAndOrder() {
    q->setSQL(QStringLiteral("select * from [试表] where [编号] <= 20 order by [数量] desc"));
    q->open();
    q->setFilter(QStringLiteral("[名称] like '*1*'"));
    q->setFiltered(true);
    q->setRecNo(2);
    const report::PageStore s = sampleReport().make().build(q.get());
    QCOMPARE(names(s, 0), QStringList({u"名称19"_qs, u"名称18"_qs, u"名称17"_qs, u"名称16"_qs,
                                       u"名称15"_qs, u"名称14"_qs, u"名称13"_qs, u"名称12"_qs,
                                       u"名称11"_qs, u"名称10"_qs, u"名称1"_qs}));
    QCOMPARE(q->recNo(), 2);
    QVERIFY(s.texts(0).contains(QStringLiteral("共 11 条")));
  }

  // Placeholder labels print nothing until a window fills them.
  void placeholders() {
    openRows(1);
    report::Report r = sampleReport().make();
    const int empty = int(r.build(q.get()).texts(0).size());
    r.setLabel(QStringLiteral("QRLabel3"), QStringLiteral("高一(1)班"));
    const report::PageStore s = r.build(q.get());
    QCOMPARE(int(s.texts(0).size()), empty + 1);
    const auto label = s.find(0, QStringLiteral("高一(1)班"));
    QCOMPARE(label.size(), 1);
    QVERIFY(label[0].rect.bottom() <= 10 + px(70) + 1e-6); // inside the title band
  }

  // A record sheet: the detail band takes a page per row.
  void recordSheet() {
    openRows(3);
    report::Report r;
    r.bands << report::Band{report::Band::Kind::Title, 40, {}};
    report::Element field;
    field.kind = report::Element::Kind::Field;
    field.text = QStringLiteral("名称");
    field.rect = QRectF(0, 0, 300, 30);
    field.font = report::reportFont(12);
    field.frame = true;
    r.bands << report::Band{report::Band::Kind::Detail, 976, {field}, true};
    const report::PageStore s = r.build(q.get());
    QCOMPARE(s.pageCount(), 3);
    for (int p = 0; p < 3; ++p)
      QCOMPARE(names(s, p), QStringList{QStringLiteral("名称%1").arg(p + 1)});
  }

  // Landscape pages turn the paper; the table starts at the left margin and
  // the title centres on the wider page.
  void landscape() {
    openRows(60);
    report::ListReport d = sampleReport();
    d.orientation = QPageLayout::Landscape;
    d.leftMargin = 9;
    const report::PageStore s = d.make().build(q.get());
    QCOMPARE(s.paperSize, QSizeF(297, 210));
    QVERIFY(s.pageCount() >= 3);
    QCOMPARE(reporttest::rects(s, 1).first().left(), 9.0);
    const auto title = s.find(0, QStringLiteral("试 表"));
    QVERIFY(qAbs(title[0].rect.center().x() - (9 + (297 - 19) / 2.0)) < 0.01);
    for (int p = 0; p < s.pageCount(); ++p)
      for (const QRectF &r : reporttest::rects(s, p))
        QVERIFY(r.bottom() <= 200 + 1e-6);
  }

  // The PDF holds the same pages and texts as the page store.
  // Runs of one report in one store: each run on a sheet of its own, or two
  // runs of one page that keep to the upper half sharing a sheet (the second
  // moved down by half the paper); fonts and pictures follow their items.
  void combinedRuns() {
    // A run of `pages` pages whose one text item, in the given font, ends
    // `bottom` mm from the top.
    const auto run = [](const QString &name, int pages, double bottom, const QFont &font) {
      report::PageStore s;
      s.title = QStringLiteral("通知");
      for (int p = 0; p < pages; ++p) {
        s.pages.push_back({});
        s.pages.last().items.push_back({Item::Kind::Text, QRectF(10, bottom - 5, 50, 5),
                                        name + QString::number(p + 1), s.fontIndex(font)});
      }
      return s;
    };
    const QFont small = report::reportFont(9), big = report::reportFont(14, true);
    const QVector<report::PageStore> runs = {
        run(QStringLiteral("甲"), 1, 100, small), run(QStringLiteral("乙"), 1, 200, big),
        run(QStringLiteral("丙"), 2, 50, small),  run(QStringLiteral("丁"), 1, 138.5, big),
        run(QStringLiteral("戊"), 1, 60, small),  run(QStringLiteral("己"), 1, 30, big)};
    const report::PageStore one = report::combine(runs, false);
    QCOMPARE(one.pageCount(), 7);
    QCOMPARE(one.title, QStringLiteral("通知"));
    const report::PageStore two = report::combine(runs, true);
    // 甲 | 乙 (too long for half a sheet) | 丙 1 | 丙 2 (a run of two pages
    // shares no sheet) | 丁 over 戊 | 己.
    const QList<QStringList> sheets = {{QStringLiteral("甲1")},
                                       {QStringLiteral("乙1")},
                                       {QStringLiteral("丙1")},
                                       {QStringLiteral("丙2")},
                                       {QStringLiteral("丁1"), QStringLiteral("戊1")},
                                       {QStringLiteral("己1")}};
    QCOMPARE(two.pageCount(), int(sheets.size()));
    for (int p = 0; p < two.pageCount(); ++p)
      QCOMPARE(two.texts(p), sheets[p]);
    const Item lower = two.find(4, QStringLiteral("戊1")).value(0);
    QCOMPARE(lower.rect.bottom(), 60 + 148.5);
    QCOMPARE(two.font(lower), small);
    QCOMPARE(two.font(two.find(4, QStringLiteral("丁1")).value(0)), big);
    QCOMPARE(two.fonts.size(), 2);
  }

  void pdfReadBack() {
    if (!reporttest::havePdfToText())
      QSKIP("pdftotext (poppler-utils) is not installed");
    openRows(100);
    report::Report r = sampleReport().make();
    // Digits after letters and ideographs that share a glyph with a radical.
    r.setLabel(QStringLiteral("QRLabel2"), QStringLiteral("KC01 金日页长门见"));
    const report::PageStore s = r.build(q.get());
    const QString path = f->folder() + QStringLiteral("试表.pdf");
    QString why;
    QVERIFY2(report::writePdf(s, path, &why), qPrintable(why));
    const QStringList pages = reporttest::pdfPages(path);
    QCOMPARE(pages.size(), s.pageCount());
    QVERIFY(pages[0].contains(QStringLiteral("试 表")));
    QVERIFY2(pages[0].contains(QStringLiteral("KC01 金日页长门见")), qPrintable(pages[0].left(80)));
    QVERIFY(pages[0].contains(QStringLiteral("名称 数量 金额 日期")));
    QVERIFY(pages[0].contains(QStringLiteral("名称1 1 1.5 2024-01-02")));
    QVERIFY(pages[0].contains(QStringLiteral("2024-01-02")));
    QVERIFY(pages.last().contains(QStringLiteral("名称100")));
    QVERIFY(pages.last().contains(QStringLiteral("共 100 条")));
    QVERIFY(pages.last().contains(QStringLiteral("第 %1 页 共 %1 页").arg(s.pageCount())));
  }

  // A PDF that cannot be written leaves no file and reports why.
  void pdfFailure() {
    openRows(1);
    const report::PageStore s = sampleReport().make().build(q.get());
    QString why;
    QVERIFY(!report::writePdf(s, f->folder() + QStringLiteral("无此文件夹/a.pdf"), &why));
    QVERIFY(!why.isEmpty());
    QVERIFY(!QFile::exists(f->folder() + QStringLiteral("无此文件夹/a.pdf")));
  }
};

SCHOOLMS_TEST(ReportLayerTest)
#include "reportlayer.moc"
