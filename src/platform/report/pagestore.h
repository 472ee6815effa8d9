#pragma once
// The page store: every page of a built report as a list of drawn items in
// millimetres from the paper's top-left corner (text in a rectangle with a
// font and an alignment, line, rectangle, a recorded drawing scaled into a
// rectangle). Tests read the items; the preview,
// the printer and PDF output replay them onto a painter.
#include <QFont>
#include <QLineF>
#include <QPageLayout>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;

namespace report {

// Millimetres per design pixel (a design pixel is 1/96 inch).
constexpr double kMmPerPixel = 25.4 / 96.0;
inline double px(double designPixels) { return designPixels * kMmPerPixel; }

// The face that stands in for the serif faces the report layouts name.
QString serifFamily();
// A report font: family, size in points, bold.
QFont reportFont(double pointSize, bool bold = false, const QString &family = serifFamily());

struct Item {
  enum class Kind { Text, Line, Rect, Picture };
  Kind kind = Kind::Text;
  QRectF rect; // text and rectangle: the box; line: from topLeft to bottomRight
  QString text;
  int font = -1; // index into the store's fonts (text); into its pictures (picture)
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  bool wrap = false; // text: broken into lines at the box's width (and at line breaks)

  QLineF line() const { return {rect.topLeft(), rect.bottomRight()}; }
};

struct Page {
  QVector<Item> items;
};

class PageStore {
public:
  QString title; // the report's name, for the print job and the PDF
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QSizeF paperSize{210.0, 297.0}; // millimetres, as oriented
  QVector<Page> pages;
  QVector<QFont> fonts;
  QVector<QPicture> pictures;

  int pageCount() const { return int(pages.size()); }
  int fontIndex(const QFont &f); // adds the font when new
  const QFont &font(const Item &i) const { return fonts[i.font]; }
  int addPicture(const QPicture &p);

  // The texts of one page (0-based) in drawing order; all pages when -1.
  QStringList texts(int page = -1) const;
  // The text items of one page whose text equals the given one.
  QVector<Item> find(int page, const QString &text) const;

  // Draws one page (0-based) with its top-left corner at origin (device
  // pixels) at the given scale in device pixels per millimetre.
  void paint(QPainter *painter, int page, double pixelsPerMm, QPointF origin = {}) const;

  // The lowest edge of a page's items, in mm from the paper's top (0 for an
  // empty page).
  double contentBottom(int page) const;
  // Copies the items of a page of another store onto the last page of this
  // one (a new page when there is none), moved down by dy mm; the fonts and
  // pictures they use come along.
  void copyItems(const PageStore &from, int page, double dy = 0);
};

// The pages of several runs of one report as one store, each run starting
// on a sheet of its own; with twoPerSheet, a run of one page whose items keep
// to the upper half of the paper (less the bottom margin) shares its sheet
// with the next such run, which is moved down by half the paper.
PageStore combine(const QVector<PageStore> &runs, bool twoPerSheet, double bottomMargin = 10);

} // namespace report
