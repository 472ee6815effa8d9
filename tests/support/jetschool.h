#pragma once
// A school as the earlier Windows release held it: every table of this
// system's catalogue (the grade functions' result tables aside) as Jet 4
// tables with the column types that release used (text, memo for the notes
// and the staff résumé, long integers, money for fees and expenses, doubles
// for scores and measures, dates, yes/no), the operators' passwords as typed.
#include "support/jetwriter.h"

namespace db {
class Connection;
}

namespace testsupport {

// The Jet column of a column of this schema.
jetw::Column jetColumn(const QString &table, const QString &column);
// The empty tables of the catalogue.
QList<jetw::Table> jetSchoolTables();
// The same, with every row of the database of `c`; operators' passwords are
// the demo's as typed ("9742" for cpei, "1234" for the academic office).
QList<jetw::Table> jetSchool(db::Connection &c);
// The table of that name in the list.
jetw::Table &jetTable(QList<jetw::Table> &tables, const QString &name);
// A row of a table with the named values, the rest NULL.
jetw::Row jetRow(const jetw::Table &table, const QVariantMap &values);

} // namespace testsupport
