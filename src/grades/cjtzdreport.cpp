/*
 * Lays out the slip and builds it for one student or for a whole class. layout() serves both: it
 * takes the base class's list report and rearranges its title band into the title and two lines of
 * captioned values. A single slip gets its heading from setHeading and its rows from ADOQ_cjtzd,
 * named in the constructor. prepareClass instead writes the headings into its own local report and
 * reads through m_rows, so a class run leaves the heading and rows of the single slip as they
 * were.
 */
#include "grades/cjtzdreport.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "browse/quonpreview.h"
#include "grades/grademodel.h"
#include "grades/gradereport.h"
#include "grades/gradewindow.h"
#include "platform/db/query.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

// The value labels of the two heading lines, with their captions.
const QStringList kFirstLine = {u"QRLabel3"_s, u"QRLabel5"_s, u"QRLabel7"_s};
const QStringList kSecondLine = {u"QRLabel9"_s, u"QRLabel11"_s};
// Captions, placeholders and the value lists in setHeading and prepareClass are matched by
// position alone: index 3 is the student number in each, shown in QRLabel9. A new order has to be
// made in all of them.
const QStringList kCaptions = {u"班级名称："_s, u"时间段："_s, u"考试类型："_s, u"学籍号："_s,
                               u"姓名："_s};
constexpr double kLineHeight = 22, kTitleHeight = 120;
// Columns of 600 design pixels in all, centred on the paper by the margins.
constexpr double kLineWidth = 600;
const double kSideMargin = (210.0 - kLineWidth * report::kMmPerPixel) / 2;

report::ListReport declaration() {
  report::ListReport d;
  d.name = u"成绩通知单"_s;
  d.title = u"成绩通知单"_s;
  d.titleHeight = kTitleHeight;
  d.titlePoints = 18;
  d.leftMargin = d.rightMargin = kSideMargin;
  d.placeholders = kFirstLine + kSecondLine;
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  // The widths must add up to kLineWidth, here 240 + 130 + 130 + 100 = 600, or the side margins no
  // longer centre the table.
  d.columns = {{u"科    目"_s, u"科目"_s, 240},
               {u"成    绩"_s, u"成绩"_s, 130, false, right},
               {u"补考成绩"_s, u"补考成绩"_s, 130, false, right},
               {u"备    注"_s, u"备注"_s, 100, false, Qt::AlignCenter}};
  return d;
}

} // namespace

TcjtzdreportForm::TcjtzdreportForm(QWidget *parent)
    : TreportForm(u"成绩通知单"_s, declaration(), &TschoolmsDMForm::ADOQ_cjtzd, parent) {}

report::Report TcjtzdreportForm::layout(QPageLayout::Orientation orientation) const {
  report::Report r = TreportForm::layout(orientation);
  report::Band *title = r.band(report::Band::Kind::Title);
  if (!title)
    return r;
  // The title over two heading lines: the class, period and exam type in
  // three columns (the period, the longest text, in the widest), the number
  // and name under the first two.
  const double width = r.setup.printableWidth();
  // 120 - 2 * 22 - 6 = 70: the first line covers 70 to 92, the second 92 to 114, and 6 stay free
  // below.
  const double firstTop = kTitleHeight - 2 * kLineHeight - 6;
  // Four edges for three columns, since column i ends at left[i + 1]. A width of 600 gives 0, 180,
  // 420 and 600, so the columns are 180, 240 and 180 wide.
  const double left[] = {0, 0.3 * width, 0.7 * width, width};
  for (report::Element &e : title->elements) {
    // The element without a name is taken for the title text; its height is cut to end where the
    // first heading line begins.
    if (e.name.isEmpty()) {
      e.rect.setHeight(firstTop);
      continue;
    }
    if (const int i = int(kFirstLine.indexOf(e.name)); i >= 0)
      e.rect = QRectF(left[i], firstTop, left[i + 1] - left[i], kLineHeight);
    else if (const int k = int(kSecondLine.indexOf(e.name)); k >= 0)
      e.rect = QRectF(left[k], firstTop + kLineHeight, left[k + 1] - left[k], kLineHeight);
  }
  grades::captionValueLabels(r, QuickRep1.placeholders, kCaptions);
  return r;
}

void TcjtzdreportForm::setHeading(const QString &className, const QString &period,
                                  const QString &examType, const QString &number,
                                  const QString &name) {
  const QStringList values = {className, period, examType, number, name};
  for (int i = 0; i < values.size(); ++i)
    setLabel(QuickRep1.placeholders[i], values[i]);
}

// Created at the first class run and reused after that; the SQL stays and only the parameters
// change. In a const method this is const, hence the const_cast for the parent argument and the
// mutable m_rows.
db::Query *TcjtzdreportForm::slipRows() const {
  if (!m_rows) {
    m_rows =
        new db::Query(app::dm().mainADOC, u"classslips"_s, const_cast<TcjtzdreportForm *>(this));
    m_rows->setSQL(grades::slipSql());
  }
  return m_rows;
}

report::PageStore TcjtzdreportForm::prepareClass(const QString &className, const QString &period,
                                                 const QString &examType,
                                                 const QList<std::pair<QString, QString>> &students,
                                                 QPageLayout::Orientation orientation) const {
  report::Report r = layout(orientation);
  db::Query *q = slipRows();
  QVector<report::PageStore> slips;
  slips.reserve(students.size());
  // One report and one query serve all students, so each slip must be built before the labels and
  // parameters are set for the next. A class of 40 opens the query 40 times per build.
  for (const auto &[number, name] : students) {
    const QStringList values = {className, period, examType, number, name};
    for (int i = 0; i < values.size(); ++i)
      r.setLabel(QuickRep1.placeholders[i], values[i]);
    // A student listed without a number gets the slip of no student: the
    // heading alone, as when printing one.
    const bool known = !number.isEmpty();
    q->close();
    q->setParam(u"xjh"_s, known ? number : grades::kNobody);
    q->setParam(u"sjd"_s, known ? period : grades::kNobody);
    q->setParam(u"kslx"_s, known ? examType : grades::kNobody);
    q->open();
    slips.push_back(r.build(q));
  }
  q->close();
  report::PageStore pages = report::combine(slips, true, r.setup.margins.bottom());
  // Set from the layout rather than from a slip, so they are filled in even when the student list
  // is empty.
  pages.title = r.title;
  pages.orientation = r.setup.orientation;
  pages.paperSize = r.setup.paperSize();
  return pages;
}

void TcjtzdreportForm::previewClass(const QString &className, const QString &period,
                                    const QString &examType,
                                    const QList<std::pair<QString, QString>> &students) {
  // Captured by value: the builder holds its own copy of the texts and the student list,
  // independent of the caller's, for as long as the preview keeps it.
  const auto build = [=, this](QPageLayout::Orientation o) {
    return prepareClass(className, period, examType, students, o);
  };
  // The first pages are built before the preview opens; the builder goes along so that pages can
  // be made for another orientation, which reads the scores again.
  TQuonPreview::run(build(orientation()), build, QApplication::activeWindow());
}
