#pragma once
// A list report exists only as data: a title, ruled columns (heading, field,
// width), the page setup and optionally a page footer and a summary. The
// declaration becomes a band report: a title band with the spaced title
// centred and the empty placeholder labels, a column-header band of bordered
// headings, a detail band of bordered cells of the same widths, edge to edge.
#include "platform/report/report.h"

namespace report {

struct ListColumn {
  QString caption;    // the heading
  QString field;      // the column printed
  int width = 80;     // design pixels
  bool total = false; // the summary band prints this column's total
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

struct ListReport {
  QString name;  // the report's name (print job, PDF title)
  QString title; // printed title
  QList<ListColumn> columns;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  double leftMargin = 10, rightMargin = 10, topMargin = 10, bottomMargin = 10; // mm
  // Labels of the title band that the form empties; they print only when a
  // window fills them.
  QStringList placeholders{QStringLiteral("QRLabel2"), QStringLiteral("QRLabel3")};
  // Page footer text (%1 page, %2 page count), empty for no footer band.
  QString footer;
  // Summary band: the text in the first cell (%1 = number of rows), totals
  // under the columns marked total; empty for no summary band.
  QString summary;
  // Or a summary of running text without boxes: each caption followed by
  // the total of its column ("学费合计：" 1200 "考核费合计：" 300).
  struct Total {
    QString caption;
    QString field;
  };
  QList<Total> summaryLine;

  double titleHeight = 70, headerHeight = 25, detailHeight = 25, footerHeight = 30,
         summaryHeight = 25; // design pixels
  double titlePoints = 16, cellPoints = 9;
  QString titleFamily = serifFamily();

  // The band report this declaration stands for.
  Report make() const;
};

} // namespace report
