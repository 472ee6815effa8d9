/*
 * Builds the table the report tests print from, picks the rectangles out of a laid-out page, and
 * measures text at its own resolution, so that a layout can be checked against figures it did not
 * produce itself.
 */
#include "reportsupport.h"

#include <QImage>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace reporttest {

void makeSampleTable(db::Connection *c, int rows) {
  c->execute(
      QStringLiteral("create table [试表] ([编号] integer primary key autoincrement, [名称] text, "
                     "[数量] integer, [金额] real, [日期] date, [在校] boolean)"));
  // Zero or a negative count leaves the table created but empty.
  if (rows <= 0)
    return;
  db::Transaction tx(*c);
  db::Query ins(c, QStringLiteral("ins"));
  for (int i = 1; i <= rows; ++i) {
    ins.setSQL(QStringLiteral("insert into [试表] ([名称],[数量],[金额],[日期],[在校]) "
                              "values (:mc,:sl,:je,:rq,:zx)"));
    ins.setParam(QStringLiteral("mc"), QStringLiteral("名称%1").arg(i));
    ins.setParam(QStringLiteral("sl"), i);
    ins.setParam(QStringLiteral("je"), i * 1.5);
    // Days are added to 1 January, so row 1 holds 2024-01-02, with 1.5 as its amount and true as
    // its flag.
    ins.setParam(QStringLiteral("rq"), QDate(2024, 1, 1).addDays(i));
    ins.setParam(QStringLiteral("zx"), i % 2 == 1);
    ins.execSQL();
  }
  tx.commit();
}

QVector<QRectF> rects(const report::PageStore &s, int page) {
  QVector<QRectF> out;
  for (const report::Item &i : s.pages[page].items)
    if (i.kind == report::Item::Kind::Rect)
      out << i.rect;
  return out;
}

QFontMetricsF measured(const QFont &font) {
  // Only the resolution of this one-pixel image matters: 300 / 0.0254 rounds to 11811 dots a
  // metre. It is static because the metrics are built from its address.
  static const QImage device = [] {
    QImage i(1, 1, QImage::Format_Mono);
    i.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
    i.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
    return i;
  }();
  return QFontMetricsF(font, &device);
}

} // namespace reporttest
