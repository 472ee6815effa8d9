#pragma once
// Band reports. A report is a page setup (A4, orientation, margins in mm) and
// bands of elements laid out in design pixels (1/96 inch): a title band on the
// first page, a column-header band on every page, a detail band once per row
// of the bound dataset (or one whole page per row for a record sheet), a page
// footer on every page and a summary after the last row. Building reads the
// dataset's visible rows as they stand (order and filter) and writes the page
// store; it never moves the dataset's current row. No text is cut: a line
// wider than its box prints in a smaller font that fits it, wrapped text
// that overflows its box carries on to further pages.
#include "platform/report/pagestore.h"

#include <QHash>
#include <QList>
#include <QMarginsF>

namespace db {
class Query;
}

namespace report {

struct PageSetup {
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  // Millimetres: left, top, right, bottom.
  QMarginsF margins{10, 10, 10, 10};
  QSizeF paperSize() const; // A4 as oriented, in mm
  // The room inside the margins, in design pixels.
  double printableWidth() const;
  double printableHeight() const;
};

struct Element {
  enum class Kind {
    Label,      // fixed text; a named label can be filled before a run
    Field,      // the text of a column of the current row
    PageNumber, // text with %1 = page number, %2 = page count
    Count,      // text with %1 = number of rows printed
    Sum,        // the total of a numeric column over the rows printed
    Frame,      // a bordered rectangle
    Line,       // from the rectangle's top-left to its bottom-right
    Picture,    // a recorded drawing scaled into the rectangle
  };
  Kind kind = Kind::Label;
  QRectF rect;  // design pixels within the band
  QString text; // label text, field name (Field, Sum) or format
  QString name; // the label's name, for Report::setLabel
  QFont font;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  bool frame = false; // draw the rectangle around a text element
  // Text of several lines, broken at the width; what does not fit the box
  // goes on at the top of further pages, after the caption `continued` (when
  // given) set to the left of the box.
  bool wrap = false;
  QString continued;
  QPicture picture;   // Picture only
};

struct Band {
  enum class Kind { Title, ColumnHeader, Detail, PageFooter, Summary };
  Kind kind = Kind::Detail;
  double height = 25; // design pixels
  QList<Element> elements;
  // Detail only: every row starts a page of its own (record sheets).
  bool pagePerRow = false;
};

// Inner margin between a cell's border and its text, in mm.
constexpr double kCellPadding = 1.0;

class Report {
public:
  QString title; // the report's name (print job, PDF title)
  PageSetup setup;
  QList<Band> bands;

  // Placeholder labels: filled before a run; a label never filled prints
  // nothing when its design text is empty.
  void setLabel(const QString &name, const QString &text);
  QString label(const QString &name) const;
  const QHash<QString, QString> &labels() const { return m_labels; }
  Band *band(Band::Kind kind);

  // Builds every page from the visible rows of the dataset (none: an empty
  // report, which still prints its frame).
  PageStore build(const db::Query *dataset) const;

private:
  QHash<QString, QString> m_labels;
};

} // namespace report
