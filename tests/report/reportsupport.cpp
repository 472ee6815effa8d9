#include "reportsupport.h"

#include "platform/db/connection.h"

namespace reporttest {

void makeSampleTable(db::Connection *c, int rows) {
  c->execute(
      QStringLiteral("create table [试表] ([编号] integer primary key autoincrement, [名称] text, "
                     "[数量] integer, [金额] real, [日期] date, [在校] boolean)"));
  if (rows <= 0)
    return;
  c->execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                            "where i < %1) insert into [试表] ([名称],[数量],[金额],[日期],[在校]) "
                            "select '名称' || i, i, i * 1.5, date('2024-01-01', '+' || i || "
                            "' days'), i % 2 from n")
                 .arg(rows));
}

QVector<QRectF> rects(const report::PageStore &s, int page) {
  QVector<QRectF> out;
  for (const report::Item &i : s.pages[page].items)
    if (i.kind == report::Item::Kind::Rect)
      out << i.rect;
  return out;
}

} // namespace reporttest
