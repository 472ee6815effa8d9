#pragma once
// Shared pieces of the report tests: a small table of every kind of value,
// and reading PDF files back with pdftotext.
#include "platform/report/pagestore.h"
#include "support/pdftext.h"

#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace reporttest {

// Creates [试表] ([编号] key, [名称] text, [数量] integer, [金额] number,
// [日期] date, [在校] yes/no) with rows 1..n: 名称 "名称<i>", 数量 i,
// 金额 i * 1.5, 日期 2024-01-01 plus i days, 在校 odd i.
void makeSampleTable(db::Connection *c, int rows);

// PDF files read back as text.
using testsupport::havePdfToText;
using testsupport::pdfPages;

// Text measured apart from the report layer, at 300 dots an inch (which
// the layer does not measure at): widths and heights in mm.
constexpr double kMeasureDpi = 300;
QFontMetricsF measured(const QFont &font);

// The rectangles of a page, in drawing order.
QVector<QRectF> rects(const report::PageStore &s, int page);

} // namespace reporttest
