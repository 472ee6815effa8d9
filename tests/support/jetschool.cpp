/*
 * Builds Jet tables from the application's schema and, on request, fills them from a live
 * database. jetSchoolTables turns schema columns into Jet columns through jetColumn, and jetSchool
 * reads rows into those tables in the same column order. jetTable and jetRow then let a caller
 * pick a table and add rows by column name.
 */
#include "support/jetschool.h"

#include "app/schema.h"
#include "platform/db/query.h"

#include <stdexcept>

namespace testsupport {

jetw::Column jetColumn(const QString &table, const QString &column) {
  const schema::Table *tb = schema::table(table);
  const schema::Column *col = nullptr;
  for (const schema::Column &c : tb->columns)
    if (c.name == column)
      col = &c;
  if (!col)
    throw std::runtime_error("no such column");
  jetw::Column j{column, jetw::Type::Text, 50, false};
  switch (col->kind) {
  case schema::Kind::AutoNumber:
    j.type = jetw::Type::Long;
    j.autoNumber = true;
    break;
  case schema::Kind::Text:
    // The schema has a single text kind, so the long-text columns are told apart by name.
    if (column == u"备注" || column == u"简历")
      j.type = jetw::Type::Memo;
    else
      j.length = 255;
    break;
  case schema::Kind::Integer:
    j.type = jetw::Type::Long;
    break;
  case schema::Kind::Number:
    // Number covers both money and measures; the table decides which, for all its Number columns.
    j.type = (table == u"支出费用" || table == u"学生报名") ? jetw::Type::Money
                                                           : jetw::Type::Double;
    break;
  case schema::Kind::Date:
    j.type = jetw::Type::DateTime;
    break;
  case schema::Kind::Bool:
    j.type = jetw::Type::Bool;
    break;
  }
  return j;
}

QList<jetw::Table> jetSchoolTables() {
  QList<jetw::Table> out;
  for (const schema::Table &tb : schema::tables()) {
    if (tb.scratch)
      continue;
    jetw::Table t;
    t.name = tb.name;
    for (const schema::Column &c : tb.columns)
      t.columns << jetColumn(tb.name, c.name);
    out << t;
  }
  return out;
}

QList<jetw::Table> jetSchool(db::Connection &c) {
  QList<jetw::Table> out = jetSchoolTables();
  for (jetw::Table &t : out) {
    db::Query q(&c, QStringLiteral("read"));
    QStringList names;
    for (const jetw::Column &col : t.columns)
      names << u'[' + col.name + u']';
    q.setSQL(QStringLiteral("select %1 from [%2]").arg(names.join(u','), t.name));
    q.open();
    for (int r = 0; r < q.recordCount(); ++r) {
      jetw::Row row;
      for (int k = 0; k < t.columns.size(); ++k) {
        QVariant v = q.value(r, k);
        // A yes/no column has no third state here: NULL becomes false, and any nonzero number
        // true.
        if (t.columns[k].type == jetw::Type::Bool)
          v = v.isValid() && v.toLongLong() != 0;
        row << v;
      }
      // This goes by position, name first and password second, so it depends on the schema's
      // column order.
      if (t.name == u"操作人员")
        row[1] = row[0].toString() == u"cpei" ? QStringLiteral("9742") : QStringLiteral("1234");
      t.rows << row;
    }
  }
  return out;
}

jetw::Table &jetTable(QList<jetw::Table> &tables, const QString &name) {
  for (jetw::Table &t : tables)
    if (t.name == name)
      return t;
  throw std::runtime_error("no such table");
}

jetw::Row jetRow(const jetw::Table &table, const QVariantMap &values) {
  jetw::Row row;
  for (const jetw::Column &c : table.columns)
    row << values.value(c.name);
  // A name missing from values gives an invalid QVariant, written as NULL; names that match no
  // column are ignored.
  return row;
}

} // namespace testsupport
