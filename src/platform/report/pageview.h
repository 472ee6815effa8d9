#pragma once
// The page view of the preview: one page of a page store at a time, on a
// green background, at a zoom in per cent (100 % = the paper's real size at
// 96 design pixels per inch). A page is drawn only when it comes into view,
// and kept as a picture until the page or the zoom changes.
#include "platform/report/pagestore.h"

#include <QColor>
#include <QPixmap>
#include <QScrollArea>
#include <memory>

namespace report {

class PageView : public QScrollArea {
  Q_OBJECT
public:
  explicit PageView(QWidget *parent = nullptr);
  ~PageView() override;

  void setPages(std::shared_ptr<const PageStore> pages);
  const PageStore *pages() const { return m_pages.get(); }
  std::shared_ptr<const PageStore> sharedPages() const { return m_pages; }
  int pageCount() const { return m_pages ? m_pages->pageCount() : 0; }

  // The page shown, 1-based; limited to 1..page count.
  int pageNumber() const { return m_page; }
  void setPageNumber(int page);

  double zoom() const { return m_zoom; } // per cent
  void setZoom(double percent);          // limited to kMinZoom..kMaxZoom
  // The zooms at which a whole page, or the page's width, fits the view.
  double fitHeightZoom() const;
  double fitWidthZoom() const;

  // How many times a page has been drawn (for the preview's tests).
  int pagesDrawn() const { return m_drawn; }

  static constexpr double kMinZoom = 5;
  static constexpr double kMaxZoom = 400;
  static constexpr QColor kBackground{0, 128, 0}; // the green around the page
  static constexpr int kGap = 10;                 // pixels of background around the page

Q_SIGNALS:
  void pageChanged(int page);
  void zoomChanged(double percent);
  // A page has been drawn onto the screen.
  void pagePainted(int page);

protected:
  void resizeEvent(QResizeEvent *e) override;

private:
  class Canvas;
  QSize paperPixels() const;
  void relayout();

  Canvas *m_canvas;
  std::shared_ptr<const PageStore> m_pages;
  int m_page = 1;
  double m_zoom = 100;
  int m_drawn = 0;
};

} // namespace report
