/*
 * Fills a new database, file or server, inside one transaction, and copies a whole school through
 * that same path. copyDatabase opens the source, then fillNewDatabase prepares the target and
 * calls back to copy each table and compare the counts. An exception before the commit leaves the
 * transaction uncommitted, and a file target is deleted.
 */
#include "mkdb/copy.h"

#include "app/schema.h"
#include "mkdb/database.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QFile>
#include <QFileInfo>

namespace mkdb {

namespace {

qint64 countRows(db::Connection &c, const QString &table) {
  db::Query q(&c, QStringLiteral("count"));
  q.setSQL(QStringLiteral("select count(*) from [%1]").arg(table));
  q.open();
  return q.field(0).toLongLong();
}

// Every row of one table, written in statements of many rows each.
void copyTable(db::Connection &from, db::Connection &to, const schema::Table &tb) {
  db::Query src(&from, QStringLiteral("source"));
  src.setSQL(QStringLiteral("select * from [%1]").arg(tb.name));
  src.open();
  QStringList names;
  QList<int> columns;
  for (const schema::Column &c : tb.columns) {
    // Columns are found by name and inserted by name, so the source may hold them in another
    // order.
    const int i = src.fieldIndex(c.name);
    if (i < 0)
      throw db::Error(QStringLiteral("%1 has no column %2").arg(tb.name, c.name));
    names << u'[' + c.name + u']';
    columns << i;
  }
  // Keeps a statement to 900 bound values: 20 columns give 45 rows. A table wider than that still
  // moves one row at a time.
  const int perStatement = qMax(1, 900 / int(columns.size()));
  const int rows = src.recordCount();
  db::Query ins(&to, QStringLiteral("insert"));
  for (int start = 0; start < rows; start += perStatement) {
    const int end = qMin(rows, start + perStatement);
    QStringList tuples;
    db::Params params;
    for (int r = start; r < end; ++r) {
      QStringList marks;
      for (int k = 0; k < columns.size(); ++k) {
        // Numbered by the values gathered so far, so names stay unique within a statement: with 3
        // columns the second row starts at v3.
        const QString name = QStringLiteral("v%1").arg(params.size());
        marks << u':' + name;
        params.push_back({name, src.value(r, columns[k])});
      }
      tuples << u'(' + marks.join(u',') + u')';
    }
    // Built anew for each batch because the last one may hold fewer rows.
    ins.setSQL(QStringLiteral("insert into [%1] (%2) values %3")
                   .arg(tb.name, names.join(u','), tuples.join(u',')));
    for (const db::Param &p : std::as_const(params))
      ins.setParam(p.name, p.value);
    ins.execSQL();
  }
}

} // namespace

bool namesServer(const QString &name) {
  return name.startsWith(QStringLiteral("postgresql://")) ||
         name.startsWith(QStringLiteral("postgres://")) || name.contains(u'=');
}

QString connectionTextFor(const QString &name, const QString &password) {
  if (namesServer(name))
    return db::ConnectionText::buildServer(name);
  return db::ConnectionText::build(QFileInfo(name).absoluteFilePath(), password);
}

void fillNewDatabase(const QString &toText, const std::function<void(db::Connection &)> &fill) {
  const db::ConnectionText target = db::ConnectionText::parse(toText);
  // Stands outside the try: if this throws, the handler that deletes the target file does not run.
  if (!target.isServer())
    createEmptyDatabase(target.dataSource, target.password);
  try {
    db::Connection to;
    to.setConnectionString(toText);
    to.open();
    db::Transaction tx(to);
    if (target.isServer()) {
      db::Query probe(&to, QStringLiteral("probe"));
      probe.setSQL(QStringLiteral("select count(*) from pg_tables where schemaname = "
                                  "current_schema() and tablename = :t"));
      probe.setParam(QStringLiteral("t"), schema::tables().first().name);
      probe.open();
      if (probe.field(0).toLongLong() != 0)
        throw db::Error(QStringLiteral("the server database already holds a school; copy into "
                                       "an empty database"));
      schema::create(to);
    }
    fill(to);
    // Has to follow the fill: inserting explicit numbers, as copyTable does, does not advance a
    // PostgreSQL sequence.
    if (target.isServer())
      for (const QString &sql : schema::autonumberResetStatements())
        to.execute(sql);
    tx.commit();
  } catch (...) {
    // The connection and the transaction belong to the try block, so both are already destroyed
    // when the file is removed.
    if (!target.isServer()) {
      QFile::remove(target.dataSource);
      QFile::remove(target.dataSource + QStringLiteral("-journal"));
    }
    throw;
  }
}

void copyDatabase(const QString &fromText, const QString &toText) {
  db::Connection from;
  from.setConnectionString(fromText);
  from.open();
  fillNewDatabase(toText, [&](db::Connection &to) {
    for (const schema::Table &tb : schema::tables())
      if (!tb.scratch)
        copyTable(from, to, tb);
    for (const schema::Table &tb : schema::tables()) {
      if (tb.scratch)
        continue;
      // The target is counted through the connection that holds the open transaction, so its
      // uncommitted rows are seen and a mismatch can still undo them.
      const qint64 a = countRows(from, tb.name), b = countRows(to, tb.name);
      if (a != b)
        throw db::Error(
            QStringLiteral("%1: %2 rows read but %3 written").arg(tb.name).arg(a).arg(b));
    }
  });
}

void createServerDatabase(const QString &conninfo, const QString &sourceFileText) {
  copyDatabase(sourceFileText, db::ConnectionText::buildServer(conninfo));
}

} // namespace mkdb
