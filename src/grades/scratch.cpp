/*
 * Builds work tables from the column names and types in the schema, so their layout is not
 * repeated here.
 */
#include "grades/scratch.h"

#include "app/context.h"
#include "app/schema.h"
#include "app/schoolmsDM.h"

#include <QStringList>

namespace grades {

QString workTableStatement(const QString &table) {
  QStringList columns;
  if (const schema::Table *t = schema::table(table))
    for (const schema::Column &c : t->columns)
      columns << u'[' + c.name + QStringLiteral("] ") + schema::sqlType(c.kind);
  return QStringLiteral("create temporary table if not exists [%1] (%2)")
      .arg(table, columns.join(QStringLiteral(", ")));
}

// The create comes first, so that the delete finds the temporary table and not a permanent one of
// that name.
void emptyWorkTable(const QString &table) {
  app::dm().change(workTableStatement(table));
  app::dm().change(QStringLiteral("delete from [%1]").arg(table));
}

} // namespace grades
