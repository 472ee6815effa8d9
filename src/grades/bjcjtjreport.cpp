/*
 * Prints the class statistics as a ruled list read from ADODS_cjtj, with three captioned values
 * under the title. The base class lays out the list, then layout adds the captions and, when
 * setChart has supplied a chart, one closing band with the drawing and a two-row table of counts.
 * The chart is kept between runs, so it has to be set before each layout that should show a
 * different one.
 */
#include "grades/bjcjtjreport.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "grades/gradereport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Each string serves as both the heading and the field name of its column, so rewording a heading
// here also changes the field that is read.
const QStringList kColumns = {u"科目"_s,     u"考试人次"_s, u"缺考人次"_s,   u"最高分"_s,
                              u"最低分"_s,   u"平均成绩"_s, u"不及格人数"_s, u"不及格率"_s,
                              u"优秀人数"_s, u"优秀率"_s};
// Captions of the value labels under the title, in order.
const QStringList kCaptions = {u"班级名称："_s, u"时间段："_s, u"考试类型："_s};
constexpr double kCaptionWidth = 70;
// The chart band: the drawing, then a ruled line of band names over counts.
constexpr double kChartHeight = 300, kCountRow = 22;

report::ListReport declaration() {
  report::ListReport d;
  d.name = QStringLiteral(u"班级成绩统计表");
  d.title = QStringLiteral(u"班级成绩统计表");
  d.leftMargin = 8;
  d.rightMargin = 8;
  d.titleHeight = 90;
  d.titlePoints = 18;
  d.placeholders = {u"QRLabel3"_s, u"QRLabel5"_s, u"QRLabel7"_s};
  for (int i = 0; i < kColumns.size(); ++i) {
    // Positions 0, 7 and 9 are 科目, 不及格率 and 优秀率 in kColumns; reordering that list means changing
    // these numbers too.
    const bool text = i == 0 || i == 7 || i == 9;
    d.columns.push_back({kColumns[i], kColumns[i], i == 0 ? 103 : 70, false,
                         (text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter});
  }
  return d;
}

} // namespace

TbjcjtjreportForm::TbjcjtjreportForm(QWidget *parent)
    : TreportForm(QStringLiteral(u"班级成绩统计表"), declaration(), &TschoolmsDMForm::ADODS_cjtj,
                  parent) {}

report::Report TbjcjtjreportForm::layout(QPageLayout::Orientation orientation) const {
  report::Report r = TreportForm::layout(orientation);
  grades::captionValueLabels(r, QuickRep1.placeholders, kCaptions, kCaptionWidth);
  if (m_chart.isEmpty())
    return r;

  // The chart is as wide as the list: 103 + 9 * 70 = 733 with the declared columns.
  double width = 0;
  for (const report::ListColumn &c : QuickRep1.columns)
    width += c.width;
  // The height is the 10 gap, the drawing and two table rows: 10 + 300 + 2 * 22 = 354.
  report::Band band{report::Band::Kind::Summary, 10 + kChartHeight + 2 * kCountRow, {}};
  report::Element pic;
  pic.kind = report::Element::Kind::Picture;
  pic.rect = QRectF(0, 10, width, kChartHeight);
  pic.picture = grades::chartPicture(m_chart, QSizeF(width, kChartHeight));
  band.elements << pic;
  const double cell = width / m_chart.bands.size();
  const QFont font = report::reportFont(QuickRep1.cellPoints);
  for (int i = 0; i < m_chart.bands.size(); ++i) {
    for (int row = 0; row < 2; ++row) {
      report::Element e;
      e.rect = QRectF(i * cell, 10 + kChartHeight + row * kCountRow, cell, kCountRow);
      // A band without a matching count prints 0.
      e.text = row == 0 ? m_chart.bands[i] : QString::number(m_chart.counts.value(i));
      e.font = font;
      e.align = Qt::AlignCenter;
      e.frame = true;
      band.elements << e;
    }
  }
  r.bands << band;
  return r;
}
