#pragma once
// A record sheet exists only as data: a title and caption-value lines. It
// becomes a band report that prints one row of the dataset per page: a title
// band with the title centred, a detail band filling the rest of the page,
// opened by a horizontal rule and listing the lines top to bottom (each
// caption with the row's value beside it on a ruled line), and a page footer
// with the page number. A value of several lines that its box cannot hold
// goes on to further pages, after its caption and "（续）".
#include "platform/report/report.h"

namespace report {

struct SheetLine {
  QString caption; // "员工编号"
  QString field;   // the column printed
  // Design pixels; 0 shares the room the sized lines leave. A line of more
  // than one text line wraps its value (a résumé).
  double height = 0;
};

struct RecordSheet {
  QString name;  // the report's name (print job, PDF title)
  QString title; // printed title
  QList<SheetLine> lines;
  double leftMargin = 10, rightMargin = 10, topMargin = 10, bottomMargin = 10; // mm
  double titleHeight = 40, footerHeight = 30;                                  // design pixels
  double titlePoints = 22, linePoints = 11;
  QString titleFamily = serifFamily();
  double captionWidth = 120; // design pixels
  // Page footer text (%1 page, %2 page count).
  QString footer = QStringLiteral(u"第 %1 页");

  // The band report; the detail band takes what the title and the footer
  // leave of the page as oriented.
  Report make(QPageLayout::Orientation orientation = QPageLayout::Portrait) const;
};

} // namespace report
