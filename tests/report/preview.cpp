// The print preview: opening zoom, the track bar, fitting, paging with its
// bounds, drawing only the page in view, a new preview per run, the printer
// and page dialog (range, copies, orientation, cancel), printing and PDF.
#include "browse/quonpreview.h"
#include "platform/report/listreport.h"
#include "platform/report/pageview.h"
#include "reportsupport.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"
#include "platform/dialogs/progress.h"
#include "support/appfixture.h"

#include <QFile>
#include <QImage>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

report::ListReport sampleReport(QPageLayout::Orientation o = QPageLayout::Portrait) {
  report::ListReport d;
  d.name = QStringLiteral("试表报表");
  d.title = QStringLiteral("试 表");
  d.orientation = o;
  d.columns = {{QStringLiteral("名称"), QStringLiteral("名称"), 200},
               {QStringLiteral("数量"), QStringLiteral("数量"), 100}};
  return d;
}

// 200 rows: 38 on the first page, 40 on the next, six pages.
constexpr int kRows = 200;
constexpr int kPages = 6;

} // namespace

class PreviewTest : public QObject {
  Q_OBJECT
  std::unique_ptr<testsupport::AppFixture> f;
  std::unique_ptr<db::Query> q;

  TQuonPreview::Rebuild rebuild() {
    return [this](QPageLayout::Orientation o) { return sampleReport(o).make().build(q.get()); };
  }
  std::unique_ptr<TQuonPreview> shown() {
    auto p = std::make_unique<TQuonPreview>();
    p->setPages(std::make_shared<const report::PageStore>(rebuild()(QPageLayout::Portrait)),
                rebuild());
    p->setWindowState(Qt::WindowNoState);
    p->resize(1000, 700);
    p->show();
    if (!QTest::qWaitForWindowExposed(p.get()))
      return nullptr;
    return p;
  }
  QString out(const QString &name) const { return f->folder() + name; }

private Q_SLOTS:
  void initTestCase() {
    f = std::make_unique<testsupport::AppFixture>();
    QVERIFY(f->start());
    reporttest::makeSampleTable(app::dm().mainADOC, kRows);
    q = std::make_unique<db::Query>(app::dm().mainADOC, QStringLiteral("q"));
    q->setSQL(QStringLiteral("select * from [试表]"));
    q->open();
  }
  void cleanupTestCase() {
    q.reset();
    f.reset();
  }
  void init() {
    f->dialogs.clear();
    f->dialogs.onModal = nullptr;
    f->dialogs.onPrinterSetup = nullptr;
  }

  // Caption, controls with their tool tips, 66 % on page 1.
  void opening() {
    auto p = shown();
    QVERIFY(p);
    QCOMPARE(p->windowTitle(), QStringLiteral("打印预览"));
    QVERIFY(p->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(TQuonPreview().windowState() & Qt::WindowMaximized, Qt::WindowMaximized);
    const QStringList tips = {u"按页面高度显示"_qs, u"按页面宽度显示"_qs,   u"按实际大小显示"_qs,
                              u"第一页"_qs,         u"前一页"_qs,           u"后一页"_qs,
                              u"最后一页"_qs,       u"打印机和页面设置"_qs, u"打印"_qs};
    const char *names[] = {"ToolButton1", "ToolButton2",  "ToolButton3",
                           "ToolButton5", "ToolButton6",  "ToolButton7",
                           "ToolButton8", "ToolButton10", "ToolButton11"};
    int left = -1;
    for (int i = 0; i < tips.size(); ++i) {
      auto *b = p->findChild<QToolButton *>(QLatin1String(names[i]));
      QVERIFY2(b, names[i]);
      QCOMPARE(b->toolTip(), tips[i]);
      QVERIFY(b->x() > left); // left to right
      left = b->x();
    }
    auto *track = p->findChild<QSlider *>(QStringLiteral("TrackBar1"));
    QCOMPARE(track->toolTip(), QStringLiteral("任意比例调节"));
    QCOMPARE(track->minimum(), 0);
    QCOMPARE(track->maximum(), 100);
    QCOMPARE(track->value(), 33);
    QCOMPARE(p->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->text(), u"关闭"_qs);
    QCOMPARE(p->zoom(), 66.0);
    QCOMPARE(p->pageNumber(), 1);
    QCOMPARE(p->pageCount(), kPages);
  }

  void trackBar_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("zoom");
    QTest::newRow("50 is actual size") << 50 << 100.0;
    QTest::newRow("100 is 200 %") << 100 << 200.0;
    QTest::newRow("25") << 25 << 50.0;
    QTest::newRow("0 is held at the minimum") << 0 << report::PageView::kMinZoom;
  }
  void trackBar() {
    QFETCH(int, position);
    QFETCH(double, zoom);
    auto p = shown();
    QVERIFY(p);
    p->TrackBar1->setValue(position);
    QCOMPARE(p->zoom(), zoom);
  }

  // Whole page, page width, actual size; the track bar follows.
  void fitting() {
    auto p = shown();
    QVERIFY(p);
    const QSize area = p->QRPreview1->maximumViewportSize();
    const double perMm = 96.0 / 25.4 / 100.0;
    QTest::mouseClick(p->ToolButton1, Qt::LeftButton);
    const double h = 297 * perMm * p->zoom();
    QVERIFY(h <= area.height() && h > area.height() - 30);
    QCOMPARE(p->TrackBar1->value(), int(std::lround(p->zoom() / 2)));
    QTest::mouseClick(p->ToolButton2, Qt::LeftButton);
    const double w = 210 * perMm * p->zoom();
    QVERIFY(w <= area.width() && w > area.width() - 50);
    QCoreApplication::processEvents();
    QCOMPARE(p->QRPreview1->horizontalScrollBar()->maximum(), 0); // no sideways scrolling
    QTest::mouseClick(p->ToolButton3, Qt::LeftButton);
    QCOMPARE(p->zoom(), 100.0);
    QCOMPARE(p->TrackBar1->value(), 50);
  }

  // First, previous, next, last, and their bounds. A button that cannot
  // move is disabled (a click on it does nothing), and its action run
  // anyway keeps the page.
  void paging() {
    auto p = shown();
    QVERIFY(p);
    auto press = [&](QToolButton *b) {
      if (!b->isEnabled())
        return -1;
      b->click();
      return p->pageNumber();
    };
    QVERIFY(!p->ToolButton5->isEnabled());
    QVERIFY(!p->ToolButton6->isEnabled());
    p->ToolButton6Click();
    QCOMPARE(p->pageNumber(), 1); // before page 1 stays on 1
    QCOMPARE(press(p->ToolButton7), 2);
    QCOMPARE(press(p->ToolButton7), 3);
    QCOMPARE(press(p->ToolButton6), 2);
    QCOMPARE(press(p->ToolButton8), kPages);
    QVERIFY(!p->ToolButton7->isEnabled());
    QVERIFY(!p->ToolButton8->isEnabled());
    p->ToolButton7Click(); // even when run on the last page
    QCOMPARE(p->pageNumber(), kPages);
    QCOMPARE(press(p->ToolButton5), 1);
  }

  // The keyboard pages, prints and saves: PageUp, PageDown, Home, End,
  // Ctrl+P, Ctrl+S, from the page view and from the tool bar alike.
  void keys() {
    auto p = shown();
    QVERIFY(p);
    auto key = [&](QWidget *at, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
      at->setFocus();
      QTest::keyClick(at, k, m);
      return p->pageNumber();
    };
    QWidget *view = p->QRPreview1;
    QCOMPARE(key(view, Qt::Key_PageUp), 1);
    QCOMPARE(key(view, Qt::Key_PageDown), 2);
    QCOMPARE(key(p->BitBtn1, Qt::Key_PageDown), 3);
    QCOMPARE(key(view, Qt::Key_PageUp), 2);
    QCOMPARE(key(view, Qt::Key_End), kPages);
    QCOMPARE(key(view, Qt::Key_PageDown), kPages);
    QCOMPARE(key(p->BitBtn1, Qt::Key_Home), 1);
    QVERIFY(f->dialogs.messages.isEmpty());
    key(view, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f->dialogs.lastFileDialog.caption, QStringLiteral("保存为PDF文件"));
    const QString path = out(QStringLiteral("按键打印.pdf"));
    p->printer()->setOutputFormat(QPrinter::PdfFormat);
    p->printer()->setOutputFileName(path);
    key(view, Qt::Key_P, Qt::ControlModifier);
    QVERIFY2(f->dialogs.messages.isEmpty(), qPrintable(f->dialogs.lastText()));
    QVERIFY(QFile::exists(path));
  }

  // The page lies on green: beside it, above it and below it, at the opening
  // zoom and once the page is narrower still.
  void greenBackground() {
    auto p = shown();
    QVERIFY(p);
    for (int position : {33, 10}) {
      p->TrackBar1->setValue(position);
      QWidget *view = p->QRPreview1->viewport();
      const QImage img = view->grab().toImage();
      const int pageLeft = (view->width() - int(210 * 96 / 25.4 * 2 * position / 100)) / 2;
      QVERIFY(pageLeft > 6);
      for (const QPoint at : {QPoint(3, view->height() / 2), QPoint(view->width() - 4, 3),
                              QPoint(view->width() / 2, 3), QPoint(pageLeft - 4, 40)})
        QCOMPARE(img.pixelColor(at * img.devicePixelRatio()), report::PageView::kBackground);
    }
  }

  // A page is drawn when it comes into view; the others are not drawn.
  void drawsPagesInView() {
    auto p = shown();
    QVERIFY(p);
    QTRY_COMPARE(p->QRPreview1->pagesDrawn(), 1);
    p->ToolButton8->click();
    QTRY_COMPARE(p->QRPreview1->pagesDrawn(), 2);
    p->update();
    QTest::qWait(20);
    QCOMPARE(p->QRPreview1->pagesDrawn(), 2); // repainting reuses the drawn page
  }

  // Each run shows a new preview modally at 66 % and page 1, and frees it.
  void newPreviewPerRun() {
    QList<QPointer<QDialog>> seen;
    f->dialogs.onModal = [&](QDialog *d) {
      auto *p = qobject_cast<TQuonPreview *>(d);
      if (!p)
        return int(QDialog::Rejected);
      seen << p;
      [&] {
        QCOMPARE(p->zoom(), 66.0);
        QCOMPARE(p->pageNumber(), 1);
        QCOMPARE(p->pageCount(), kPages);
      }();
      p->TrackBar1->setValue(90);
      p->ToolButton8->click();
      return int(QDialog::Rejected);
    };
    for (int run = 0; run < 2; ++run)
      TQuonPreview::run(rebuild()(QPageLayout::Portrait), rebuild());
    QCOMPARE(seen.size(), 2);
    QVERIFY(seen[0].isNull() && seen[1].isNull()); // freed when closed
  }

  void printRange_data() {
    QTest::addColumn<bool>("range");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("printed");
    QTest::addColumn<QString>("firstRow");
    QTest::newRow("all pages") << false << 0 << 0 << kPages << u"名称1"_qs;
    QTest::newRow("pages 2 to 3") << true << 2 << 3 << 2 << u"名称39"_qs;
    QTest::newRow("to beyond the last") << true << 5 << 99 << 2 << u"名称159"_qs;
    QTest::newRow("wholly beyond") << true << 8 << 9 << 0 << QString();
  }
  // The range chosen in the printer and page dialog is what prints.
  void printRange() {
    QFETCH(bool, range);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, printed);
    QFETCH(QString, firstRow);
    auto p = shown();
    QVERIFY(p);
    const QString path = out(QStringLiteral("打印-%1-%2.pdf").arg(from).arg(to));
    int offeredFrom = 0, offeredTo = 0;
    f->dialogs.onPrinterSetup = [&](QPrinter *printer) {
      offeredFrom = printer->fromPage();
      offeredTo = printer->toPage();
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(path);
      printer->setPrintRange(range ? QPrinter::PageRange : QPrinter::AllPages);
      printer->setFromTo(from, to);
      return true;
    };
    p->ToolButton10->click();
    QCOMPARE(offeredFrom, 1); // the dialog offers pages 1 to the last
    QCOMPARE(offeredTo, kPages);
    QCOMPARE(f->dialogs.printerPages, kPages);
    p->ToolButton11->click();
    if (printed == 0) {
      QCOMPARE(f->dialogs.lastText(), QStringLiteral("打印失败：所选页码范围内没有页面。"));
      QVERIFY(!QFile::exists(path));
      return;
    }
    QVERIFY2(f->dialogs.messages.isEmpty(), qPrintable(f->dialogs.lastText()));
    if (!reporttest::havePdfToText())
      QSKIP("pdftotext (poppler-utils) is not installed");
    const QStringList pages = reporttest::pdfPages(path);
    QCOMPARE(pages.size(), printed);
    QVERIFY(pages[0].contains(firstRow + u' '));
  }

  // Copies the printer does not make itself are printed as whole sets.
  void copies() {
    if (!reporttest::havePdfToText())
      QSKIP("pdftotext (poppler-utils) is not installed");
    auto p = shown();
    QVERIFY(p);
    const QString path = out(QStringLiteral("份数.pdf"));
    f->dialogs.onPrinterSetup = [&](QPrinter *printer) {
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(path);
      printer->setPrintRange(QPrinter::PageRange);
      printer->setFromTo(1, 2);
      printer->setCopyCount(2);
      printer->setCollateCopies(true);
      return true;
    };
    p->ToolButton10->click();
    QCOMPARE(p->printer()->copyCount(), 2);
    p->ToolButton11->click();
    const QStringList pages = reporttest::pdfPages(path);
    if (p->printer()->supportsMultipleCopies())
      QCOMPARE(pages.size(), 2);
    else {
      QCOMPARE(pages.size(), 4);
      QVERIFY(pages[2].contains(u"名称1 "_qs)); // the second set starts again
    }
  }

  // Cancel leaves every setting as it was; another orientation on OK lays
  // the report out again on turned paper.
  void printerDialog() {
    auto p = shown();
    QVERIFY(p);
    f->dialogs.onPrinterSetup = [](QPrinter *printer) {
      printer->setCopyCount(5);
      printer->setPageOrientation(QPageLayout::Landscape);
      return false;
    };
    p->ToolButton10->click();
    QCOMPARE(p->printer()->copyCount(), 1);
    QCOMPARE(p->printer()->pageLayout().orientation(), QPageLayout::Portrait);
    QCOMPARE(p->pages()->orientation, QPageLayout::Portrait);

    p->ToolButton7->click();
    f->dialogs.onPrinterSetup = [](QPrinter *printer) {
      printer->setPageOrientation(QPageLayout::Landscape);
      return true;
    };
    p->ToolButton10->click();
    QCOMPARE(p->pages()->orientation, QPageLayout::Landscape);
    QCOMPARE(p->pages()->paperSize, QSizeF(297, 210));
    QVERIFY(p->pageCount() > kPages);
    QCOMPARE(p->pageNumber(), 2);
    QCOMPARE(p->printer()->pageLayout().orientation(), QPageLayout::Landscape);
  }

  // "保存为PDF文件": the same pages, to the file chosen; cancel writes nothing.
  void saveAsPdf() {
    auto p = shown();
    QVERIFY(p);
    p->ToolButton12->click(); // cancelled
    QVERIFY(f->dialogs.messages.isEmpty());
    f->dialogs.files.enqueue(out(QStringLiteral("试表")));
    p->ToolButton12->click();
    QCOMPARE(f->dialogs.lastText(),
             QStringLiteral("PDF文件已保存。\n文件：") + out(QStringLiteral("试表.pdf")));
    QVERIFY(QFile::exists(out(QStringLiteral("试表.pdf"))));
    if (!reporttest::havePdfToText())
      QSKIP("pdftotext (poppler-utils) is not installed");
    const QStringList pages = reporttest::pdfPages(out(QStringLiteral("试表.pdf")));
    QCOMPARE(pages.size(), kPages);
    QVERIFY(pages[0].contains(u"试 表"_qs));
    QVERIFY(pages.last().contains(u"名称200 200"_qs));
  }

  // Saving shows its pages' progress; 取消 half-way writes nothing, keeps
  // an earlier file as it was and says nothing.
  void pdfProgressAndCancel() {
    auto p = shown();
    QVERIFY(p);
    const QString path = out(QStringLiteral("进度.pdf"));
    {
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("earlier");
    }
    QStringList stages;
    int lastPercent = -1;
    dialogs::Progress::setDelay(0);
    dialogs::Progress::setObserver([&](dialogs::Progress &pr) {
      stages << pr.title() + u'|' + pr.stage();
      lastPercent = pr.percent();
      if (pr.percent() >= 50 && pr.dialog()) {
        auto *button = pr.dialog()->findChild<QPushButton *>();
        if (button && button->isEnabled())
          button->click();
      }
    });
    f->dialogs.files.enqueue(path);
    p->ToolButton12->click();
    dialogs::Progress::setObserver({});
    dialogs::Progress::setDelay(500);
    QVERIFY(f->dialogs.messages.isEmpty());
    QVERIFY(stages.contains(QStringLiteral("保存为PDF文件|正在写入 %1 页……").arg(kPages)));
    QVERIFY(lastPercent >= 50 && lastPercent < 100);
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier"));
  }

  void closeButton() {
    auto p = shown();
    QVERIFY(p);
    p->BitBtn1->click();
    QVERIFY(!p->isVisible());
    QCOMPARE(p->result(), int(QDialog::Rejected));
  }
};

SCHOOLMS_TEST(PreviewTest)
#include "preview.moc"
