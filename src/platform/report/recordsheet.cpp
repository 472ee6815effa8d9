/*
 * Turns a caption-value description into a three-band report that prints one dataset row per page.
 * Heights are settled first: the detail band gets what title and footer leave, and lines without a
 * height split what the sized ones leave. A running y then stacks caption, value and underline for
 * each line. The report only names columns; rows are read when it is built.
 */
#include "platform/report/recordsheet.h"

#include <cmath>

namespace report {

namespace {
// The rule that opens the detail band and the gap under it, design pixels.
constexpr double kRuleGap = 8;
} // namespace

Report RecordSheet::make(QPageLayout::Orientation orientation) const {
  Report r;
  r.title = name.isEmpty() ? title : name;
  r.setup = {orientation, QMarginsF(leftMargin, topMargin, rightMargin, bottomMargin)};
  const double width = r.setup.printableWidth();
  // Whole design pixels, so that rounding never pushes the band off the page.
  const double pageHeight = std::floor(r.setup.printableHeight());
  // With the default margins and portrait A4 the printable height is 1046.9, floored to 1046, so
  // the detail band gets 1046 - 40 - 30 = 976.
  const double detailHeight = pageHeight - titleHeight - footerHeight;

  Element t;
  t.kind = Element::Kind::Label;
  t.rect = QRectF(0, 0, width, titleHeight);
  t.text = title;
  t.font = reportFont(titlePoints, true, titleFamily);
  t.align = Qt::AlignCenter;
  r.bands << Band{Band::Kind::Title, titleHeight, {t}};

  Band detail{Band::Kind::Detail, detailHeight, {}};
  detail.pagePerRow = true;
  Element rule;
  rule.kind = Element::Kind::Line;
  rule.rect = QRectF(0, kRuleGap / 2, width, 0);
  detail.elements << rule;

  double sized = 0;
  int shared = 0;
  for (const SheetLine &l : lines) {
    sized += l.height;
    shared += l.height > 0 ? 0 : 1;
  }
  const double room = detailHeight - kRuleGap - sized;
  // Flooring keeps the shared lines within the band: 878 left for three lines gives 292 each and
  // leaves 2 unused.
  const double each = shared > 0 ? std::floor(room / shared) : 0;
  const QFont font = reportFont(linePoints);
  const double single = std::ceil(linePoints * 96.0 / 72.0 * 1.6); // one text line
  double y = kRuleGap;
  for (const SheetLine &l : lines) {
    const double h = l.height > 0 ? l.height : each;
    // At 11 points `single` is 24, so a line above 48 wraps and may carry on to further pages; a
    // lower one stays on one line and shrinks to fit.
    const bool tall = h > 2 * single;
    Element caption;
    caption.kind = Element::Kind::Label;
    caption.text = l.caption + QStringLiteral(u"：");
    caption.rect = QRectF(0, y, captionWidth, tall ? single : h);
    caption.font = font;
    caption.align = Qt::AlignLeft | Qt::AlignVCenter;
    Element value;
    value.kind = Element::Kind::Field;
    value.text = l.field;
    value.rect = QRectF(captionWidth, y, width - captionWidth, h - 2);
    value.font = font;
    value.align = Qt::AlignLeft | (tall ? Qt::AlignTop : Qt::AlignVCenter);
    value.wrap = tall;
    if (tall)
      value.continued = l.caption + QStringLiteral(u"（续）：");
    // Only the top edge moves, by (24 - 14.67) / 2 = 4.67 at 11 points, which levels the first
    // value line with the caption centred in its one-line box.
    if (tall)
      value.rect.adjust(0, (single - linePoints * 96.0 / 72.0) / 2, 0, 0);
    Element underline;
    underline.kind = Element::Kind::Line;
    underline.rect = QRectF(captionWidth, y + h - 2, width - captionWidth, 0);
    detail.elements << caption << value << underline;
    y += h;
  }
  r.bands << detail;

  Element f;
  f.kind = Element::Kind::PageNumber;
  f.rect = QRectF(0, 0, width, footerHeight);
  f.text = footer;
  f.font = reportFont(9);
  f.align = Qt::AlignCenter;
  r.bands << Band{Band::Kind::PageFooter, footerHeight, {f}};
  return r;
}

} // namespace report
