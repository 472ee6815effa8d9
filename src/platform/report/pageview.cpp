/*
 * Displays a page store in a scroll area, with PageView holding the store, page and zoom and a
 * child canvas doing the painting. The setters change that state first, then have the canvas laid
 * out or repainted, and emit their signal last. On each paint the canvas compares the view's page
 * and zoom with those of its cached pixmap and redraws from the store only when they differ.
 * relayout alone decides the canvas size, from the paper, the zoom and the room the scroll bars
 * leave.
 */
#include "platform/report/pageview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace report {

namespace {
// Screen pixels per millimetre at 100 %.
constexpr double kScreenPerMm = 96.0 / 25.4;
} // namespace

class PageView::Canvas : public QWidget {
public:
  explicit Canvas(PageView *view) : QWidget(view), m_view(view) {
    // Painting covers only the sheet and its shadow, so Qt must still fill the background
    // beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
  }
  // The cache is keyed by page and zoom alone, which may both stay the same when another store is
  // set; a null pixmap forces the redraw.
  void forget() { m_cache = QPixmap(); }

protected:
  void paintEvent(QPaintEvent *) override {
    const PageView *v = m_view;
    if (!v->m_pages || v->pageCount() == 0)
      return;
    const QSize paper = v->paperPixels();
    // relayout keeps the canvas at least two gaps wider than the paper, so the left edge never
    // falls below kGap.
    const QRect sheet((width() - paper.width()) / 2, kGap, paper.width(), paper.height());
    QPainter p(this);
    p.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 90));
    if (m_cache.isNull() || m_cachePage != v->m_page || m_cacheZoom != v->m_zoom) {
      // The pixmap holds physical pixels while the drawing stays in logical ones: A4 at 100 % is
      // 794 x 1123, and at a ratio of 2 the pixmap is 1588 x 2246.
      const qreal dpr = devicePixelRatioF();
      QPixmap pm(paper * dpr);
      pm.setDevicePixelRatio(dpr);
      pm.fill(Qt::white);
      QPainter pp(&pm);
      pp.setRenderHint(QPainter::TextAntialiasing);
      v->m_pages->paint(&pp, v->m_page - 1, kScreenPerMm * v->m_zoom / 100.0);
      pp.end();
      m_cache = pm;
      m_cachePage = v->m_page;
      m_cacheZoom = v->m_zoom;
      ++m_view->m_drawn;
      // Emitted from within the paint event, so a directly connected slot runs while the canvas is
      // still being painted.
      Q_EMIT m_view->pagePainted(v->m_page);
    }
    p.drawPixmap(sheet.topLeft(), m_cache);
  }

private:
  PageView *m_view;
  QPixmap m_cache;
  int m_cachePage = 0;
  double m_cacheZoom = 0;
};

PageView::PageView(QWidget *parent) : QScrollArea(parent), m_canvas(new Canvas(this)) {
  setWidget(m_canvas);
  setWidgetResizable(false);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // The pages lie on green: the canvas always covers the whole view (the
  // style sheet governs the viewport's own background) and is filled green.
  QPalette pal = m_canvas->palette();
  pal.setColor(QPalette::Window, kBackground);
  m_canvas->setPalette(pal);
  m_canvas->setAutoFillBackground(true);
  viewport()->setProperty("unskinned", true);
  setProperty("unskinned", true);
  relayout();
}

PageView::~PageView() = default;

// Returns to page 1 but keeps the zoom. The signal goes out even if page 1 was already shown, as
// the page count may have changed.
void PageView::setPages(std::shared_ptr<const PageStore> pages) {
  m_pages = std::move(pages);
  m_canvas->forget();
  m_page = 1;
  relayout();
  Q_EMIT pageChanged(m_page);
}

void PageView::setPageNumber(int page) {
  // With 3 pages, 9 becomes 3 and 0 becomes 1; without pages the number stays 1.
  page = std::clamp(page, 1, std::max(1, pageCount()));
  if (page == m_page)
    return;
  m_page = page;
  m_canvas->update();
  verticalScrollBar()->setValue(0);
  Q_EMIT pageChanged(m_page);
}

void PageView::setZoom(double percent) {
  percent = std::clamp(percent, kMinZoom, kMaxZoom);
  if (percent == m_zoom)
    return;
  m_zoom = percent;
  relayout();
  Q_EMIT zoomChanged(m_zoom);
}

QSize PageView::paperPixels() const {
  const QSizeF mm = m_pages ? m_pages->paperSize : QSizeF(210, 297);
  const double s = kScreenPerMm * m_zoom / 100.0;
  return {int(std::lround(mm.width() * s)), int(std::lround(mm.height() * s))};
}

double PageView::fitHeightZoom() const {
  const QSizeF mm = m_pages ? m_pages->paperSize : QSizeF(210, 297);
  const QSize area = maximumViewportSize();
  const double h = (area.height() - 2.0 * kGap) / (mm.height() * kScreenPerMm);
  const double w = (area.width() - 2.0 * kGap) / (mm.width() * kScreenPerMm);
  // The tighter direction wins: for A4 portrait in an 820 x 582 view the height gives 562 /
  // 1122.5, about 50 %, and the width about 101 %, so the result is about 50.
  return std::clamp(std::min(h, w) * 100.0, kMinZoom, kMaxZoom);
}

double PageView::fitWidthZoom() const {
  const QSizeF mm = m_pages ? m_pages->paperSize : QSizeF(210, 297);
  // Leave room for the vertical scroll bar the taller page will need.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
  // The 2 spare pixels absorb the rounding in paperPixels, which could otherwise make the page a
  // little too wide and bring up a horizontal bar.
  const double w =
      (maximumViewportSize().width() - bar - 2.0 * kGap - 2) / (mm.width() * kScreenPerMm);
  return std::clamp(w * 100.0, kMinZoom, kMaxZoom);
}

void PageView::resizeEvent(QResizeEvent *e) {
  QScrollArea::resizeEvent(e);
  relayout();
}

void PageView::relayout() {
  const QSize paper = paperPixels();
  const QSize area = maximumViewportSize();
  const QSize need(paper.width() + 2 * kGap, paper.height() + 2 * kGap);
  // A scroll bar comes with a page larger than the view and takes its room
  // from the other direction; the canvas fills what is left.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
  bool vertical = need.height() > area.height();
  const bool horizontal = need.width() > area.width() - (vertical ? bar : 0);
  // One bar can call for the other. With a bar of 15 and a need of 814 x 1143, a view of 800 x
  // 1150 is too narrow; the horizontal bar leaves 1135 of height, so the vertical one appears too.
  if (horizontal && !vertical)
    vertical = need.height() > area.height() - bar;
  m_canvas->resize(std::max(need.width(), area.width() - (vertical ? bar : 0)),
                   std::max(need.height(), area.height() - (horizontal ? bar : 0)));
  // Resizing to an unchanged size repaints nothing, yet a new store on the same paper must still
  // be drawn.
  m_canvas->update();
}

} // namespace report
