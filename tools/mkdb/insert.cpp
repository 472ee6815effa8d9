/*
 * Prepares one INSERT per table from the schema description and feeds it row after row, together
 * with small helpers for running SQL and for loading in bulk. The value setters all take their
 * placeholder from next(), which advances m_bound, so values must come in the schema's column
 * order. row() accepts the row only when m_bound equals m_columns, then sets it back to zero for
 * the next one. Failures reported by preparing, stepping or executing a statement leave as
 * db::Error carrying the engine's own message.
 */
#include "mkdb/insert.h"

#include "app/schema.h"
#include "platform/db/error.h"

#include <QStringList>
#include <cstdio>
#include <sqlcipher/sqlite3.h>

namespace mkdb {

namespace {

QString engineMessage(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

} // namespace

Insert::Insert(sqlite3 *db, const QString &table) : m_db(db), m_table(table) {
  const schema::Table *t = schema::table(table);
  if (!t)
    throw db::Error(QStringLiteral("Unknown table: ") + table);
  QStringList names, marks;
  for (const schema::Column &c : t->columns) {
    if (c.kind == schema::Kind::AutoNumber)
      continue;
    names << u'[' + c.name + u']';
    marks << QStringLiteral("?");
  }
  m_columns = int(names.size());
  // One slot for each placeholder, so the buffers bound by text() have a fixed home for the life
  // of the statement.
  m_kept.resize(size_t(m_columns));
  const QByteArray sql = (QStringLiteral("INSERT INTO [") + table + QStringLiteral("] (") +
                          names.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')')
                             .toUtf8();
  if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
    // The message is copied before any further engine call can replace it. The statement is
    // finalized here because a constructor that throws never reaches the destructor.
    const QString msg = engineMessage(db);
    sqlite3_finalize(m_stmt);
    throw db::Error(msg);
  }
}

Insert::~Insert() { sqlite3_finalize(m_stmt); }

// Returns the engine's placeholder number, which counts from 1: a table with three columns yields
// 1, 2, 3, and a fourth call throws before anything is bound.
int Insert::next() {
  if (m_bound >= m_columns)
    throw db::Error(QStringLiteral("Too many values for [") + m_table + u']');
  return ++m_bound;
}

Insert &Insert::text(const QByteArray &utf8) {
  // Holding a shared copy until the row is written spares the engine a copy of
  // its own for every value.
  const int column = next();
  QByteArray &kept = m_kept[size_t(column - 1)];
  kept = utf8;
  // SQLITE_STATIC means the engine reads this buffer during the step, so the slot must stay
  // unchanged until row() has run.
  sqlite3_bind_text(m_stmt, column, kept.constData(), int(kept.size()), SQLITE_STATIC);
  return *this;
}

Insert &Insert::text(const char *utf8) {
  // No slot keeps this pointer, so SQLITE_TRANSIENT makes the engine take its own copy at once.
  sqlite3_bind_text(m_stmt, next(), utf8, -1, SQLITE_TRANSIENT);
  return *this;
}

Insert &Insert::integer(qint64 value) {
  sqlite3_bind_int64(m_stmt, next(), value);
  return *this;
}

Insert &Insert::number(double value) {
  sqlite3_bind_double(m_stmt, next(), value);
  return *this;
}

Insert &Insert::date(const QDate &value) {
  // An invalid date still uses up its placeholder, which keeps the later values in their columns.
  if (!value.isValid())
    return null();
  return text(isoDate(value));
}

Insert &Insert::null() {
  sqlite3_bind_null(m_stmt, next());
  return *this;
}

void Insert::row() {
  if (m_bound != m_columns)
    throw db::Error(
        QStringLiteral("%1 of %2 values given for [%3]").arg(m_bound).arg(m_columns).arg(m_table));
  const int rc = sqlite3_step(m_stmt);
  // Reset comes before the error check, so the statement can be filled again even after a refused
  // row.
  sqlite3_reset(m_stmt);
  m_bound = 0;
  if (rc != SQLITE_DONE)
    throw db::Error(engineMessage(m_db));
}

QByteArray isoDate(const QDate &date) {
  char buf[16];
  const int len =
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year(), date.month(), date.day());
  return QByteArray(buf, len);
}

void execute(sqlite3 *db, const QByteArray &sql) {
  if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
    throw db::Error(engineMessage(db));
}

std::vector<QByteArray> columnValues(sqlite3 *db, const char *sql) {
  std::vector<QByteArray> out;
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    throw db::Error(engineMessage(db));
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    // Both NULL and empty text are skipped, so the result may be shorter than the row count. The
    // text is copied because the engine's pointer ends with the next step.
    if (text && *text)
      out.emplace_back(text);
  }
  sqlite3_finalize(st);
  return out;
}

// Indexes the engine makes for UNIQUE or PRIMARY KEY have no SQL text and cannot be dropped, hence
// the null test. Names are gathered first and the select finalized, since dropping an index while
// it still reads the schema table would be refused.
DeferredIndexes::DeferredIndexes(sqlite3 *db, const char *table) : m_db(db) {
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db,
                         "select [name],[sql] from sqlite_master where type='index' and "
                         "tbl_name=?1 and sql is not null",
                         -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    throw db::Error(engineMessage(db));
  }
  sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
  std::vector<QByteArray> names;
  while (sqlite3_step(st) == SQLITE_ROW) {
    names.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    m_create.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
  }
  sqlite3_finalize(st);
  for (const QByteArray &name : names)
    execute(db, "DROP INDEX [" + name + "]");
}

// Must be called by the owner after the load, as destroying the object does not restore the
// indexes. The list is emptied at the end, so a second call does nothing.
void DeferredIndexes::rebuild() {
  for (const QByteArray &sql : m_create)
    execute(m_db, sql);
  m_create.clear();
}

} // namespace mkdb
