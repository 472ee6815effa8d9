/*
 * Shows a laid-out report in a preview window where the operator can zoom, turn pages, print and
 * save a PDF. The page view holds the pages, the current page and the zoom; the tool bar acts on
 * that view, and the view's signals lead to showState(), which refreshes the label and the paging
 * buttons. One printer object, made on first need, serves both the set-up dialog and printing.
 * When the set-up dialog turns the paper, the rebuild function handed over with the pages lays the
 * report out again.
 */
#include "browse/quonpreview.h"

#include "app/guarded.h"
#include "browse/savefile.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/progress.h"
#include "platform/report/output.h"
#include "platform/report/pageview.h"
#include "platform/widgets/keymap.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Pictures for the buttons the style has none for: a page with arrows, 1:1,
// a printer, a printer with a page set-up sheet, a page marked PDF.
enum class Picture { FitHeight, FitWidth, Actual, Setup, Print, Pdf };

// Coordinates are pixels of a 48 by 48 square, which toolButton() shows at 20 by 20; pen strokes
// must therefore be thick enough to survive the reduction.
QIcon picture(Picture kind) {
  QPixmap pm(48, 48);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(40, 60, 90), 3);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  auto arrow = [&](QPointF a, QPointF b) {
    p.drawLine(a, b);
    // d is the arrow's direction scaled to length 7 and n its perpendicular. From (24, 9) to (24,
    // 39) d is (0, 7) and n is (-7, 0), so the strokes at the tip run to (19.1, 32) and (28.9,
    // 32). The two ends must differ, as their distance is the divisor.
    const QPointF d = (b - a) / std::hypot((b - a).x(), (b - a).y()) * 7;
    const QPointF n(-d.y(), d.x());
    p.drawLine(b, b - d + n * 0.7);
    p.drawLine(b, b - d - n * 0.7);
    // The same head at the other end, with d added instead of subtracted.
    p.drawLine(a, a + d + n * 0.7);
    p.drawLine(a, a + d - n * 0.7);
  };
  // Later shapes cover earlier ones: the sheet at the back, the body over it, the printed page
  // over the body's lower edge.
  auto printer = [&] {
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(14, 4, 20, 14));
    p.setBrush(QColor(120, 140, 170));
    p.drawRoundedRect(QRectF(4, 18, 40, 18), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 30, 24, 14));
  };
  switch (kind) {
  case Picture::FitHeight:
  case Picture::FitWidth:
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 4, 24, 40));
    if (kind == Picture::FitHeight)
      arrow({24, 9}, {24, 39});
    else
      arrow({15, 24}, {33, 24});
    break;
  case Picture::Actual: {
    QFont f = p.font();
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, QStringLiteral("1:1"));
    break;
  }
  case Picture::Setup:
    printer();
    p.setBrush(QColor(250, 220, 120));
    p.drawEllipse(QPointF(36, 12), 9, 9);
    break;
  case Picture::Print:
    printer();
    break;
  case Picture::Pdf: {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 4, 32, 40));
    QFont f = p.font();
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(190, 30, 30));
    p.drawText(QRectF(8, 4, 32, 40), Qt::AlignCenter, QStringLiteral("PDF"));
    break;
  }
  }
  // Painting ends before the icon takes its copy of the pixmap.
  p.end();
  return QIcon(pm);
}

QToolButton *toolButton(QWidget *parent, QHBoxLayout *row, const char *name, const QString &tip,
                        const QIcon &icon) {
  auto *b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(tip);
  b->setAccessibleName(tip); // the picture says nothing to a screen reader
  b->setIcon(icon);
  b->setIconSize(QSize(20, 20));
  b->setAutoRaise(true);
  row->addWidget(b);
  return b;
}

void divider(QWidget *parent, QHBoxLayout *row) {
  auto *d = new QFrame(parent);
  d->setFrameShape(QFrame::VLine);
  d->setFrameShadow(QFrame::Sunken);
  row->addWidget(d);
}

// The printer settings the page dialog can change, to undo a cancelled one.
struct PrinterSettings {
  explicit PrinterSettings(const QPrinter &p)
      : name(p.printerName()), copies(p.copyCount()), collate(p.collateCopies()),
        layout(p.pageLayout()), range(p.printRange()), from(p.fromPage()), to(p.toPage()),
        output(p.outputFileName()) {}
  // The name and the output file go first, since they decide which device the printer object
  // stands for; the copies, layout and range are then set on that device.
  void restore(QPrinter &p) const {
    p.setPrinterName(name);
    p.setOutputFileName(output);
    p.setCopyCount(copies);
    p.setCollateCopies(collate);
    p.setPageLayout(layout);
    p.setPrintRange(range);
    p.setFromTo(from, to);
  }
  QString name;
  int copies;
  bool collate;
  QPageLayout layout;
  QPrinter::PrintRange range;
  int from, to;
  QString output;
};

} // namespace

// The printer is made when a report first needs it: making one asks the
// system for its printers, which the preview window made at start-up must
// not wait for.
QPrinter *TQuonPreview::printer() const {
  // Later calls return the same object, so a printer picked in the set-up dialog is the one the
  // print button uses. It stays owned by the window.
  if (!m_printer)
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return m_printer.get();
}

// The controls come first because the connections and the key map take pointers to them; the
// opening zoom comes last, when the slider and the page view exist.
TQuonPreview::TQuonPreview(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("打印预览"));
  // These flags replace the dialog's own and give the preview a maximise button.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(1024, 720); // the size when the operator restores it
  setWindowState(Qt::WindowMaximized);

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("CoolBar1"));
  bar->setFrameShape(QFrame::StyledPanel);
  bar->setFixedHeight(30);
  auto *row = new QHBoxLayout(bar);
  row->setContentsMargins(4, 0, 4, 0);
  row->setSpacing(2);

  // toolButton() and divider() append to the row, so the order of the calls is the order on the
  // bar.
  ToolButton1 = toolButton(bar, row, "ToolButton1", QStringLiteral("按页面高度显示"),
                           picture(Picture::FitHeight));
  ToolButton2 = toolButton(bar, row, "ToolButton2", QStringLiteral("按页面宽度显示"),
                           picture(Picture::FitWidth));
  ToolButton3 = toolButton(bar, row, "ToolButton3", QStringLiteral("按实际大小显示"),
                           picture(Picture::Actual));
  TrackBar1 = new QSlider(Qt::Horizontal, bar);
  TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
  TrackBar1->setToolTip(QStringLiteral("任意比例调节"));
  TrackBar1->setAccessibleName(QStringLiteral("任意比例调节"));
  TrackBar1->setRange(0, 100);
  TrackBar1->setFixedWidth(150);
  row->addWidget(TrackBar1);
  divider(bar, row);
  ToolButton5 = toolButton(bar, row, "ToolButton5", QStringLiteral("第一页"),
                           style()->standardIcon(QStyle::SP_MediaSkipBackward));
  ToolButton6 = toolButton(bar, row, "ToolButton6", QStringLiteral("前一页"),
                           style()->standardIcon(QStyle::SP_MediaSeekBackward));
  ToolButton7 = toolButton(bar, row, "ToolButton7", QStringLiteral("后一页"),
                           style()->standardIcon(QStyle::SP_MediaSeekForward));
  ToolButton8 = toolButton(bar, row, "ToolButton8", QStringLiteral("最后一页"),
                           style()->standardIcon(QStyle::SP_MediaSkipForward));
  divider(bar, row);
  ToolButton10 = toolButton(bar, row, "ToolButton10", QStringLiteral("打印机和页面设置"),
                            picture(Picture::Setup));
  ToolButton11 =
      toolButton(bar, row, "ToolButton11", QStringLiteral("打印"), picture(Picture::Print));
  ToolButton12 =
      toolButton(bar, row, "ToolButton12", QStringLiteral("保存为PDF文件"), picture(Picture::Pdf));
  divider(bar, row);
  BitBtn1 = new QPushButton(QStringLiteral("关闭"), bar);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  // A push button in a QDialog otherwise answers Enter, which would close the preview.
  BitBtn1->setAutoDefault(false);
  row->addWidget(BitBtn1);
  row->addSpacing(12);
  Label1 = new QLabel(bar);
  Label1->setObjectName(QStringLiteral("Label1"));
  row->addWidget(Label1);
  row->addStretch(1);
  outer->addWidget(bar);

  QRPreview1 = new report::PageView(this);
  QRPreview1->setAccessibleName(QStringLiteral(u"报表页面"));
  QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
  outer->addWidget(QRPreview1, 1);

  app::connectGuarded(ToolButton1, &QToolButton::clicked, this, &TQuonPreview::ToolButton1Click);
  app::connectGuarded(ToolButton2, &QToolButton::clicked, this, &TQuonPreview::ToolButton2Click);
  app::connectGuarded(ToolButton3, &QToolButton::clicked, this, &TQuonPreview::ToolButton3Click);
  app::connectGuarded(TrackBar1, &QSlider::valueChanged, this, &TQuonPreview::TrackBar1Change);
  app::connectGuarded(ToolButton5, &QToolButton::clicked, this, &TQuonPreview::ToolButton5Click);
  app::connectGuarded(ToolButton6, &QToolButton::clicked, this, &TQuonPreview::ToolButton6Click);
  app::connectGuarded(ToolButton7, &QToolButton::clicked, this, &TQuonPreview::ToolButton7Click);
  app::connectGuarded(ToolButton8, &QToolButton::clicked, this, &TQuonPreview::ToolButton8Click);
  app::connectGuarded(ToolButton10, &QToolButton::clicked, this, &TQuonPreview::ToolButton10Click);
  app::connectGuarded(ToolButton11, &QToolButton::clicked, this, &TQuonPreview::ToolButton11Click);
  app::connectGuarded(ToolButton12, &QToolButton::clicked, this, &TQuonPreview::ToolButton12Click);
  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TQuonPreview::BitBtn1Click);
  connect(QRPreview1, &report::PageView::pageChanged, this, &TQuonPreview::showState);
  connect(QRPreview1, &report::PageView::zoomChanged, this, &TQuonPreview::showState);

  // Paging, printing and saving from the keyboard; the page view would
  // scroll on PageUp and PageDown itself.
  auto *keys = new widgets::KeyMap(this);
  keys->watch(QRPreview1);
  keys->press(Qt::Key_PageUp, ToolButton6);
  keys->press(Qt::Key_PageDown, ToolButton7);
  keys->press(Qt::Key_Home, ToolButton5);
  keys->press(Qt::Key_End, ToolButton8);
  keys->press(Qt::CTRL | Qt::Key_P, ToolButton11);
  keys->press(Qt::CTRL | Qt::Key_S, ToolButton12);

  // A third of the track bar (100 / 3 = 33) gives the opening zoom of 66 %.
  TrackBar1->setValue(TrackBar1->maximum() / 3);
  // setValue() signals only when the position changes; the direct call sets the zoom without
  // relying on that.
  TrackBar1Change();
}

// Defined here, where QPrinter is a complete type, which the owning pointer needs in order to
// delete it.
TQuonPreview::~TQuonPreview() = default;

// Pages may be null: then the printer is neither made nor touched. The rebuild function may be
// empty too, in which case a change of orientation does not lay the report out again.
void TQuonPreview::setPages(std::shared_ptr<const report::PageStore> pages, Rebuild rebuild) {
  m_rebuild = std::move(rebuild);
  if (pages)
    report::setUpPrinter(printer(), *pages);
  // The move comes after the printer was set up, because it leaves the local pointer empty.
  QRPreview1->setPages(std::move(pages));
  showState();
}

// Null when setPages() was given no pages; set-up, printing and saving check this and return at
// once.
const report::PageStore *TQuonPreview::pages() const { return QRPreview1->pages(); }

// The pages are moved into shared, constant storage, so they are not copied for the view. The
// window is deleted when showModal() returns or throws, even though it has a parent.
void TQuonPreview::run(report::PageStore pages, Rebuild rebuild, QWidget *parent) {
  auto preview = std::make_unique<TQuonPreview>(parent);
  preview->setObjectName(QStringLiteral("TQuonPreview"));
  preview->setPages(std::make_shared<const report::PageStore>(std::move(pages)),
                    std::move(rebuild));
  dialogs::showModal(preview.get());
}

int TQuonPreview::pageNumber() const { return QRPreview1->pageNumber(); }
int TQuonPreview::pageCount() const { return QRPreview1->pageCount(); }
double TQuonPreview::zoom() const { return QRPreview1->zoom(); }

void TQuonPreview::setZoom(double percent) {
  QRPreview1->setZoom(percent);
  // The track bar follows, without zooming again.
  const QSignalBlocker block(TrackBar1);
  // The position is half the zoom the view reports, rounded: 75 % gives 37.5 and so 38. Without
  // the blocked signal TrackBar1Change() would then turn 75 % into 76 %. A zoom above 200 % leaves
  // the bar at its end, 100.
  TrackBar1->setValue(int(std::lround(QRPreview1->zoom() / 2)));
}

void TQuonPreview::showState() {
  Label1->setText(QStringLiteral("第 %1 页，共 %2 页    %3%")
                      .arg(pageNumber())
                      .arg(pageCount())
                      .arg(std::lround(zoom())));
  // On page 1 of 3 only the two forward buttons are enabled, on page 3 only the two backward ones,
  // and on a single page none of the four.
  ToolButton5->setEnabled(pageNumber() > 1);
  ToolButton6->setEnabled(pageNumber() > 1);
  ToolButton7->setEnabled(pageNumber() < pageCount());
  ToolButton8->setEnabled(pageNumber() < pageCount());
}

// The three fixed zooms go through setZoom() so that the track bar follows; the bar's own handler
// talks to the view directly, as the bar already stands right.
void TQuonPreview::ToolButton1Click() { setZoom(QRPreview1->fitHeightZoom()); }
void TQuonPreview::ToolButton2Click() { setZoom(QRPreview1->fitWidthZoom()); }
void TQuonPreview::ToolButton3Click() { setZoom(100); }

// Zoom is twice the track bar position, in per cent (0 to 200 %).
void TQuonPreview::TrackBar1Change() { QRPreview1->setZoom(2.0 * TrackBar1->value()); }

void TQuonPreview::ToolButton5Click() { QRPreview1->setPageNumber(1); }
// showState() disables the paging buttons at either end, but the handlers keep to the bounds
// themselves and do not depend on it.
void TQuonPreview::ToolButton6Click() { QRPreview1->setPageNumber(std::max(1, pageNumber() - 1)); }
void TQuonPreview::ToolButton7Click() {
  if (pageNumber() < pageCount())
    QRPreview1->setPageNumber(pageNumber() + 1);
}
void TQuonPreview::ToolButton8Click() { QRPreview1->setPageNumber(pageCount()); }

// The dialog changes the live printer, so a cancelled one has to be undone. After an accepted one
// the order matters: the chosen orientation is read, the pages are rebuilt for it, and only then
// is the printer set up from the pages. Without a rebuild function the pages keep their
// orientation and the printer returns to it.
void TQuonPreview::ToolButton10Click() {
  if (!pages())
    return;
  // The range offered runs from page 1 to the last page.
  if (printer()->printRange() != QPrinter::PageRange)
    printer()->setFromTo(1, pageCount());
  // Taken after the range was filled in, so cancelling returns to the settings the dialog opened
  // with. A page range chosen earlier is kept, not overwritten with the full one.
  const PrinterSettings before(*printer());
  if (!dialogs::provider().printerSetup(this, printer(), pageCount())) {
    before.restore(*printer());
    return;
  }
  // Another orientation lays the report out again for the turned paper.
  const auto orientation = printer()->pageLayout().orientation();
  if (orientation != pages()->orientation && m_rebuild) {
    // Read before the view receives the new pages, then asked for again, so the operator stays at
    // the same page number. The turned layout may have another number of pages.
    const int page = pageNumber();
    // The new pages are complete before the view lets go of the old ones; if the rebuild throws,
    // the view still shows the old report.
    auto rebuilt = std::make_shared<const report::PageStore>(m_rebuild(orientation));
    QRPreview1->setPages(rebuilt);
    QRPreview1->setPageNumber(page);
  }
  // The paper follows the pages (A4, their orientation, used whole: the
  // items carry their own margins).
  report::setUpPrinter(printer(), *pages());
  showState();
}

void TQuonPreview::ToolButton11Click() {
  if (!pages())
    return;
  QString why;
  bool printed = false;
  {
    // A print job half sent cannot be taken back: no 取消 here.
    dialogs::Progress progress(this, QStringLiteral("打印"));
    progress.setStage(QStringLiteral("正在打印 %1 页……").arg(pageCount()), pageCount());
    // The callback ignores its second argument because setStage() already has the total, and it
    // passes the answer of advance() back to the print loop.
    printed = report::print(*pages(), printer(), &why,
                            [&progress](int done, int) { return progress.advance(done); });
  }
  // Checked outside the block, so the progress window is gone before the error message appears.
  if (!printed)
    dialogs::error(this, QStringLiteral("打印失败：%1").arg(why));
}

void TQuonPreview::ToolButton12Click() {
  if (!pages())
    return;
  const QString path =
      browse::askSavePath(this, browse::pdfFiles(), pages()->title + QStringLiteral(".pdf"));
  // No path means there is nothing to save to, and the operator gets no message.
  if (path.isEmpty())
    return;
  QString why;
  bool written = false;
  {
    // The last argument makes this progress cancellable, unlike the one for printing.
    dialogs::Progress progress(this, QStringLiteral("保存为PDF文件"), true);
    progress.setStage(QStringLiteral("正在写入 %1 页……").arg(pageCount()), pageCount());
    // The result of advance() goes back to the writer, which is how it learns while writing
    // whether to go on.
    written = report::writePdf(*pages(), path, &why,
                               [&progress](int done, int) { return progress.advance(done); });
    // Asked before the result is looked at, so that a cancelled save ends quietly instead of being
    // reported as a failure.
    if (progress.wasCancelled())
      return; // nothing written: an earlier file, if any, is as it was
  }
  if (!written) {
    dialogs::error(this, QStringLiteral("PDF文件保存失败：%1").arg(why));
    return;
  }
  dialogs::notice(this, browse::savedMessage(QStringLiteral("PDF文件已保存。"), path));
}

// run() does not use the dialog's result, so rejecting simply closes the preview.
void TQuonPreview::BitBtn1Click() { reject(); }
