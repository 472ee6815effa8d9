/*
 * Turns a declared list into a band report in a single call that changes nothing in the
 * declaration. One pass over the columns places the heading, the detail cell and the summary cell
 * at the same x and width, so their frames line up down the page. The bands are appended in the
 * order title, column header, detail, page footer, summary; the last two only when they have text.
 * A running x in design pixels carries the position from one column to the next.
 */
#include "platform/report/listreport.h"

namespace report {

Report ListReport::make() const {
  Report r;
  r.title = name.isEmpty() ? title : name;
  r.setup = {orientation, QMarginsF(leftMargin, topMargin, rightMargin, bottomMargin)};
  const double width = r.setup.printableWidth();
  const QFont cell = reportFont(cellPoints);

  Band titleBand{Band::Kind::Title, titleHeight, {}};
  Element t;
  t.kind = Element::Kind::Label;
  // The lowest 20 pixels of the band belong to the placeholders: at the default height of 70 the
  // title takes 0 to 50 and they take 50 to 68.
  t.rect = QRectF(0, 0, width, titleHeight - 20);
  t.text = title;
  t.font = reportFont(titlePoints, true, titleFamily);
  t.align = Qt::AlignCenter;
  titleBand.elements << t;
  // The placeholders share the strip under the title, left to right.
  const int n = int(placeholders.size());
  // Two placeholders on a width of 700 start at 0 and 350, the first aligned left and the last
  // right. A single one counts as the first and goes left; with none the loop never divides by n.
  for (int i = 0; i < n; ++i) {
    Element l;
    l.kind = Element::Kind::Label;
    l.name = placeholders[i];
    l.rect = QRectF(width * i / n, titleHeight - 20, width / n, 18);
    l.font = cell;
    l.align = (i == 0       ? Qt::AlignLeft
               : i == n - 1 ? Qt::AlignRight
                            : Qt::AlignHCenter) |
              Qt::AlignVCenter;
    titleBand.elements << l;
  }
  r.bands << titleBand;

  Band header{Band::Kind::ColumnHeader, headerHeight, {}};
  Band detail{Band::Kind::Detail, detailHeight, {}};
  Band summaryBand{Band::Kind::Summary, summaryHeight, {}};
  double x = 0;
  for (int i = 0; i < columns.size(); ++i) {
    const ListColumn &c = columns[i];
    Element h;
    h.kind = Element::Kind::Label;
    h.rect = QRectF(x, 0, c.width, headerHeight);
    h.text = c.caption;
    h.font = cell;
    h.align = Qt::AlignCenter;
    h.frame = true;
    header.elements << h;

    Element d;
    d.kind = Element::Kind::Field;
    d.rect = QRectF(x, 0, c.width, detailHeight);
    // Here the text is the name of the column to print; in a label it is the printed text itself.
    d.text = c.field;
    d.font = cell;
    d.align = c.align;
    d.frame = true;
    detail.elements << d;

    Element s;
    s.rect = QRectF(x, 0, c.width, summaryHeight);
    s.font = cell;
    s.frame = true;
    // A total takes precedence over the row count: if the first column is marked total, its cell
    // prints the sum and the summary text has no cell.
    if (c.total) {
      s.kind = Element::Kind::Sum;
      s.text = c.field;
      s.align = c.align;
    } else if (i == 0) {
      s.kind = Element::Kind::Count;
      s.text = summary;
    } else {
      s.kind = Element::Kind::Frame;
    }
    summaryBand.elements << s;
    x += c.width;
  }
  r.bands << header << detail;

  if (!footer.isEmpty()) {
    Element f;
    f.kind = Element::Kind::PageNumber;
    f.rect = QRectF(0, 0, width, footerHeight);
    f.text = footer;
    f.font = cell;
    f.align = Qt::AlignCenter;
    r.bands << Band{Band::Kind::PageFooter, footerHeight, {f}};
  }
  if (!summaryLine.isEmpty()) {
    Band line{Band::Kind::Summary, summaryHeight, {}};
    double at = 0;
    // At 9 points a character is allowed 9 * 4 / 3 = 12 pixels, so a five-character caption is 64
    // wide. Its total then runs from 64 to 184, where the next caption begins.
    for (const Total &line_total : summaryLine) {
      Element caption;
      caption.kind = Element::Kind::Label;
      caption.text = line_total.caption;
      caption.font = cell;
      // Wide enough for the caption in the cell font, a little air after it.
      caption.rect =
          QRectF(at, 0, cellPoints * 4.0 / 3.0 * line_total.caption.size() + 4, summaryHeight);
      Element total;
      total.kind = Element::Kind::Sum;
      total.text = line_total.field;
      total.font = cell;
      total.rect = QRectF(caption.rect.right(), 0, 120, summaryHeight);
      line.elements << caption << total;
      at = total.rect.right();
    }
    r.bands << line;
  } else if (!summary.isEmpty()) {
    r.bands << summaryBand;
  }
  for (const QString &p : placeholders)
    r.setLabel(p, QString());
  return r;
}

} // namespace report
