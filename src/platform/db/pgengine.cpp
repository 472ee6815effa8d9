/*
 * Speaks to a PostgreSQL server through libpq and keeps one user's changes from silently
 * overwriting another's. SQL with named parameters is translated once and cached, its values are
 * put in the order of the translated text, and exec sends both. Each row inserted or updated here
 * has its xmin, the id of the transaction that last wrote it, remembered per table. A later change
 * compares that number with the server's and throws the conflict message when they differ. Results
 * also pass through noteCommit, which counts the commits that wrote something.
 */
#include "platform/db/pgengine.h"

#include "platform/db/error.h"
#include "platform/db/pgwire.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>

namespace db {

using namespace pgwire;

namespace {

// libpq prints notices to stderr by default; this drops them.
void ignoreNotice(void *, const char *) {}

} // namespace

QString PgEngine::conflictMessage() {
  return QStringLiteral(u"该记录已被其他用户修改，请刷新后重试。");
}

// The connection text is parsed before it is used, so that one holding a password is refused
// before any connection is made. An empty password entry passes.
PgEngine::PgEngine(const QString &conninfo) {
  const QByteArray info = conninfo.toUtf8();
  char *err = nullptr;
  PQconninfoOption *options = PQconninfoParse(info.constData(), &err);
  if (!options) {
    const QString msg = err ? QString::fromUtf8(err).trimmed() : QStringLiteral("bad Server");
    PQfreemem(err);
    throw Error(msg);
  }
  bool password = false;
  // The option array ends with an entry whose keyword is null.
  for (PQconninfoOption *o = options; o->keyword; ++o)
    if (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val)
      password = true;
  PQconninfoFree(options);
  if (password)
    throw Error(QStringLiteral(u"数据库服务器的口令不能写在配置文件里。请使用口令文件"
                               u"（~/.pgpass 或 PGPASSFILE 所指的文件）或环境变量 PGPASSWORD。"));
  m_conn = PQconnectdb(info.constData());
  if (PQstatus(m_conn) != CONNECTION_OK) {
    // PQconnectdb hands back an object even when it fails. The message lives inside that object,
    // so it is copied before PQfinish frees it.
    const QString msg = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    PQfinish(m_conn);
    m_conn = nullptr;
    throw Error(msg);
  }
  PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
  // Two statements in one text work because execute uses PQexec. Results are decoded as UTF-8
  // throughout, which the first setting ensures.
  execute(QStringLiteral("SET client_encoding TO 'UTF8'; SET DateStyle TO ISO, YMD;"));
}

PgEngine::~PgEngine() { close(); }

// Clearing the pointer makes a second call harmless and lets exec, send and execute report a
// closed connection.
void PgEngine::close() {
  if (m_conn) {
    PQfinish(m_conn);
    m_conn = nullptr;
  }
}

PgEngine::Result::~Result() { PQclear(r); }
int PgEngine::Result::rows() const { return PQntuples(r); }
int PgEngine::Result::columns() const { return PQnfields(r); }
// PQcmdTuples gives an empty text for commands without a count, such as BEGIN, which atoi turns
// into 0.
int PgEngine::Result::changed() const { return std::atoi(PQcmdTuples(r)); }

// Runs exactly one statement, with values[0] as $1, values[1] as $2 and so on, all in text form. A
// null QByteArray is sent as SQL NULL, while an empty one that is not null is an empty string.
PgEngine::Result PgEngine::exec(const QString &text, const QList<QByteArray> &values,
                                const QList<bool> &isNull) {
  if (!m_conn)
    throw Error(QStringLiteral("Connection is not open"));
  const QByteArray sql = text.toUtf8();
  // These pointers look into the buffers of `values`, which must stay unchanged until the call
  // returns.
  std::vector<const char *> ptrs(size_t(values.size()));
  for (qsizetype i = 0; i < values.size(); ++i)
    ptrs[size_t(i)] =
        (isNull.value(i, false) || values[i].isNull()) ? nullptr : values[i].constData();
  // Asked before the statement runs, because a BEGIN or COMMIT changes the answer. Idle means that
  // the statement commits by itself.
  const bool wasIdle = PQtransactionStatus(m_conn) == PQTRANS_IDLE;
  Result r(PQexecParams(m_conn, sql.constData(), int(values.size()), nullptr, ptrs.data(), nullptr,
                        nullptr, 0));
  const ExecStatusType st = PQresultStatus(r.r);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
    throw Error(failureText(r.r));
  noteCommit(wasIdle, r.r);
  return r;
}

// Prefers the result's own message and falls back to the connection's, which is the one available
// when there is no result.
QString PgEngine::failureText(const pg_result *r) const {
  QString msg = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(m_conn));
  if (msg.trimmed().isEmpty())
    msg = QString::fromUtf8(PQerrorMessage(m_conn));
  msg = msg.trimmed();
  if (PQstatus(m_conn) == CONNECTION_BAD)
    msg = QStringLiteral(u"与数据库服务器的连接已中断，这一步没有完成，数据未作改动。\n") + msg;
  return msg;
}

// Starts a query without waiting for its rows. Returns whether the connection was idle beforehand,
// which noteCommit needs and which can no longer be asked once the query is under way.
bool PgEngine::send(const QString &text, const QList<QByteArray> &values) {
  if (!m_conn)
    throw Error(QStringLiteral("Connection is not open"));
  const QByteArray sql = text.toUtf8();
  std::vector<const char *> ptrs(size_t(values.size()));
  for (qsizetype i = 0; i < values.size(); ++i)
    ptrs[size_t(i)] = values[i].isNull() ? nullptr : values[i].constData();
  const bool wasIdle = PQtransactionStatus(m_conn) == PQTRANS_IDLE;
  if (!PQsendQueryParams(m_conn, sql.constData(), int(values.size()), nullptr, ptrs.data(), nullptr,
                         nullptr, 0)) {
    // The text is taken first, since reading the remaining results can change the connection's
    // message.
    const QString msg = failureText(nullptr);
    discardResults();
    throw Error(msg);
  }
  // libpq accepts this mode only right after the send, before the first PQgetResult.
  PQsetSingleRowMode(m_conn); // where it cannot, the rows come in one answer
  return wasIdle;
}

// libpq takes no new command until PQgetResult has returned null, so the results are read to the
// end.
void PgEngine::discardResults() {
  while (PGresult *r = PQgetResult(m_conn))
    PQclear(r);
}

// Counts by the first word of the command status, so "INSERT 0 3" is an INSERT. BEGIN, UPDATE,
// UPDATE, COMMIT adds one; a lone UPDATE on an idle connection adds one; BEGIN, SELECT, COMMIT
// adds none. The server answers the COMMIT of a failed transaction with ROLLBACK, so that is not
// counted.
void PgEngine::noteCommit(bool wasIdle, const pg_result *r) {
  const QByteArray status(PQcmdStatus(const_cast<pg_result *>(r)));
  const QByteArray word = status.split(' ').value(0);
  static const QList<QByteArray> writes{"INSERT", "UPDATE", "DELETE",  "CREATE",
                                        "DROP",   "ALTER",  "TRUNCATE"};
  if (word == "COMMIT") {
    if (m_wrote)
      ++m_commits;
    m_wrote = false;
  } else if (word == "ROLLBACK" || word == "BEGIN") {
    m_wrote = false;
  } else if (writes.contains(word)) {
    if (wasIdle)
      ++m_commits;
    else
      m_wrote = true;
  }
}

// The reference is good only until another text is added, which may move the entries or, at 256 of
// them, clear them all.
const pg::Translated &PgEngine::translated(const QString &sql) {
  auto it = m_translated.constFind(sql);
  if (it != m_translated.cend())
    return *it;
  if (m_translated.size() >= 256)
    m_translated.clear();
  return *m_translated.insert(sql, pg::translate(sql));
}

// Gives one value for each entry of t.params, in that order, so the list fits the $1, $2 ... of
// the text. A missing value throws before anything is sent.
QList<QByteArray> PgEngine::paramValues(const pg::Translated &t, const Params &params) {
  QList<QByteArray> values;
  values.reserve(t.params.size());
  for (qsizetype i = 0; i < t.params.size(); ++i) {
    const QString &name = t.params[i];
    const QVariant *v = findParam(params, name, i);
    if (!v)
      throw Error(QStringLiteral("Parameter %1 has no value").arg(name));
    values << paramText(*v);
  }
  return values;
}

PgEngine::Result PgEngine::execTranslated(const pg::Translated &t, const Params &params) {
  return exec(t.text, paramValues(t, params));
}

void PgEngine::execute(const QString &sql) {
  if (!m_conn)
    throw Error(QStringLiteral("Connection is not open"));
  // Several statements may follow each other here (schema, settings); they
  // carry no parameters.
  const bool wasIdle = PQtransactionStatus(m_conn) == PQTRANS_IDLE;
  // PQexec returns the result of the last statement only, so noteCommit judges a whole script by
  // its last command.
  Result r(PQexec(m_conn, pg::translate(sql).text.toUtf8().constData()));
  const ExecStatusType st = PQresultStatus(r.r);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    QString msg = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    if (PQstatus(m_conn) == CONNECTION_BAD)
      msg = QStringLiteral(u"与数据库服务器的连接已中断，这一步没有完成，数据未作改动。\n") + msg;
    throw Error(msg);
  }
  noteCommit(wasIdle, r.r);
}

// Finds the primary key's column. The answer is empty when the table is missing, has no primary
// key or has one of several columns. Only a found name is cached, so a table created later is
// looked up again.
QString PgEngine::keyOf(const QString &table) {
  if (const auto it = m_keys.constFind(table); it != m_keys.cend())
    return *it;
  // to_regclass reads its argument as an identifier and would fold capitals to lower case, hence
  // the quoted name.
  const Result r = exec(QStringLiteral("select a.attname from pg_index i join pg_attribute a on "
                                       "a.attrelid = i.indrelid and a.attnum = any(i.indkey) "
                                       "where i.indrelid = to_regclass($1) and i.indisprimary"),
                        {pg::quoteIdent(table).toUtf8()});
  if (r.rows() != 1)
    return {};
  const QString key = QString::fromUtf8(PQgetvalue(r.r, 0, 0));
  m_keys.insert(table, key);
  return key;
}

// Small keys live in an array indexed by key, others in a hash. With an empty array the limit is
// 65536: key 100 makes 101 slots, key 101 then doubles them to 202, while key 70000 would go to
// the hash.
void RowVersions::insert(qint64 key, quint32 version) {
  if (!dense(key) && key >= 0 && key < 2 * qint64(m_dense.size()) + 65536) {
    // Grows with the rows read: a lone huge key goes to the hash instead.
    m_dense.resize(size_t(std::max<qint64>(key + 1, 2 * qint64(m_dense.size()))), 0);
    // Keys that now fall inside the array must leave the hash, because find looks in one place
    // only.
    for (auto it = m_sparse.begin(); it != m_sparse.end();)
      if (dense(it.key())) {
        m_dense[size_t(it.key())] = it.value();
        it = m_sparse.erase(it);
      } else {
        ++it;
      }
  }
  if (dense(key))
    m_dense[size_t(key)] = version;
  else
    m_sparse.insert(key, version);
}

// Zero stands for "not known" in the array; it is never the id of a real transaction.
void RowVersions::remove(qint64 key) {
  if (dense(key))
    m_dense[size_t(key)] = 0;
  else
    m_sparse.remove(key);
}

quint32 RowVersions::find(qint64 key) const {
  return dense(key) ? m_dense[size_t(key)] : m_sparse.value(key, 0);
}

// The table's entry in m_versions, made here if absent, is also what makes run check later changes
// of that table.
void PgEngine::remember(const QString &table, qint64 key, quint32 version) {
  m_versions[table].insert(key, version);
}

// Null cells are left out so that their columns take the server's defaults. With fields a, b, c
// and b null, the text names a and c with $1 and $2: the marks count values, not fields.
void PgEngine::insertRow(const QString &table, const QVector<FieldInfo> &fields, Row &row) {
  const QString key = keyOf(table);
  QStringList cols, marks;
  QList<QByteArray> values;
  for (int i = 0; i < fields.size(); ++i) {
    const Cell c = cellAt(row.data, i);
    if (c.tag == TagNull)
      continue;
    cols << pg::quoteIdent(fields[i].name);
    values << cellText(c);
    marks << u'$' + QString::number(values.size());
  }
  // The key and xmin come ahead of the table's own columns, the same layout that updateRow hands
  // to fillRow.
  const QString returning =
      QStringLiteral(" returning ") + pg::quoteIdent(key) + QStringLiteral(", xmin::text, *");
  const QString sql =
      cols.isEmpty()
          ? QStringLiteral("insert into %1 default values").arg(pg::quoteIdent(table)) + returning
          : QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(pg::quoteIdent(table), cols.join(u','), marks.join(u',')) +
                returning;
  const Result r = exec(sql, values);
  fillRow(r, 0, fields, row);
  remember(table, row.rowid, row.version);
}

// Writes every field, nulls included, but only if the row still has the version it was read with.
// With three fields the values are $1 to $3, the key is $4 and the version $5.
void PgEngine::updateRow(const QString &table, const QVector<FieldInfo> &fields, Row &row) {
  const QString key = keyOf(table);
  QStringList sets;
  QList<QByteArray> values;
  for (int i = 0; i < fields.size(); ++i) {
    values << cellText(cellAt(row.data, i));
    sets << pg::quoteIdent(fields[i].name) + QStringLiteral("=$") + QString::number(values.size());
  }
  values << QByteArray::number(row.rowid) << QByteArray::number(row.version);
  const QString sql = QStringLiteral("update %1 set %2 where %3=$%4 and xmin::text=$%5 "
                                     "returning %3, xmin::text, *")
                          .arg(pg::quoteIdent(table), sets.join(u','), pg::quoteIdent(key))
                          .arg(values.size() - 1)
                          .arg(values.size());
  const Result r = exec(sql, values);
  // A row changed or deleted meanwhile is no error to the server; it just matches nothing, so the
  // row count has to be tested.
  if (r.rows() != 1)
    throw Error(conflictMessage());
  fillRow(r, 0, fields, row);
  remember(table, row.rowid, row.version);
}

void PgEngine::deleteRow(const QString &table, const Row &row) {
  const QString key = keyOf(table);
  const Result r = exec(QStringLiteral("delete from %1 where %2=$1 and xmin::text=$2")
                            .arg(pg::quoteIdent(table), pg::quoteIdent(key)),
                        {QByteArray::number(row.rowid), QByteArray::number(row.version)});
  if (r.changed() != 1)
    throw Error(conflictMessage());
  // A version left behind would make runChecked take a later change by this key for a row deleted
  // by another seat.
  m_versions[table].remove(row.rowid);
}

namespace {
// A change of rows picked by one column: update or delete ... where [c]=:p.
QRegularExpressionMatch changeByColumn(const QString &sql) {
  // Capture 2 is the table of an update, 3 that of a delete, 4 the column and 5 the parameter.
  // "update [t] set [a]=:a where [id]=:k" gives t, id and k. The whole text must fit, so a further
  // condition after the parameter means no match.
  static const QRegularExpression shape(
      QStringLiteral(R"(^\s*(update\s+\[([^\]]+)\]\s+set\s+.+|delete\s+from\s+\[([^\]]+)\])\s+)"
                     R"(where\s+\[([^\]]+)\]\s*=\s*:(\w+)\s*$)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  return shape.match(sql);
}
} // namespace

int PgEngine::run(const QString &sql, const Params &params) {
  // The rows this seat read must still be as it read them.
  const auto m = changeByColumn(sql);
  if (m.hasMatch()) {
    const QString table = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
    // Without an entry no row of the table has been remembered and there is nothing to compare, so
    // the statement runs directly.
    if (m_versions.contains(table))
      return runChecked(sql, params);
  }
  return execTranslated(translated(sql), params).changed();
}

// Locks the rows the statement will touch, compares their versions with those remembered, makes
// the change and notes the new versions, all as one unit. If row 7 was read at version 500 and now
// stands at 520, nothing is changed and the conflict is thrown.
int PgEngine::runChecked(const QString &sql, const Params &params) {
  const auto m = changeByColumn(sql);
  const bool isDelete = m.captured(2).isEmpty();
  const QString table = isDelete ? m.captured(3) : m.captured(2);
  const QString column = m.captured(4);
  const QVariant *value = findParam(params, m.captured(5));
  const QString key = keyOf(table);
  // Versions are kept by a single key column, so without one no check is possible. A missing value
  // is reported by paramValues.
  if (key.isEmpty() || !value)
    return execTranslated(translated(sql), params).changed();

  // With no transaction open, this one is begun and ended here. Inside the caller's transaction a
  // savepoint is used, because a failed statement would otherwise leave that whole transaction
  // unusable.
  const bool outer = PQtransactionStatus(m_conn) == PQTRANS_IDLE;
  const QString point = QStringLiteral("checked_change");
  execute(outer ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT ") + point);
  try {
    // The reference is held to the end of the block; none of the calls made there adds a table to
    // m_versions.
    RowVersions &known = m_versions[table];
    // "for update" keeps others from changing these rows between the comparison and the change.
    const Result current =
        exec(QStringLiteral("select %1, xmin::text from %2 where %3=$1 for update")
                 .arg(pg::quoteIdent(key), pg::quoteIdent(table), pg::quoteIdent(column)),
             {paramText(*value)});
    for (int i = 0; i < current.rows(); ++i) {
      const qint64 k = wireInteger(PQgetvalue(current.r, i, 0));
      const quint32 v = quint32(wireInteger(PQgetvalue(current.r, i, 1)));
      // Zero means that this row was never read here, so there is no version to contradict.
      const quint32 read = known.find(k);
      if (read != 0 && read != v)
        throw Error(conflictMessage());
    }
    // Only a search by key tells which row is gone; by another column, no rows may simply mean no
    // match.
    if (current.rows() == 0 && column == key && known.contains(value->toLongLong()))
      throw Error(conflictMessage()); // deleted by another seat since it was read
    // A copy, so that the added returning clause does not end up in the cached text.
    pg::Translated t = translated(sql);
    t.text += QStringLiteral(" returning ") + pg::quoteIdent(key) + QStringLiteral(", xmin::text");
    const Result r = execTranslated(t, params);
    // The update gave the rows a new xmin. Unless it is noted, the next change from here would
    // look like a conflict with another seat.
    for (int i = 0; i < r.rows(); ++i) {
      const qint64 k = wireInteger(PQgetvalue(r.r, i, 0));
      if (isDelete)
        known.remove(k);
      else
        known.insert(k, quint32(wireInteger(PQgetvalue(r.r, i, 1))));
    }
    execute(outer ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + point);
    return r.changed();
  } catch (...) {
    // A failure while undoing must not replace the error that led here. ROLLBACK TO leaves the
    // savepoint in place, so it is released as well.
    try {
      if (outer)
        execute(QStringLiteral("ROLLBACK"));
      else
        execute(QStringLiteral("ROLLBACK TO ") + point + QStringLiteral("; RELEASE ") + point);
    } catch (const Error &) {
      // The connection is gone; the server dropped the transaction itself.
    }
    throw;
  }
}

// These go through execute, so that noteCommit sees where each transaction starts and ends.
void PgEngine::begin() { execute(QStringLiteral("BEGIN")); }
void PgEngine::commit() { execute(QStringLiteral("COMMIT")); }
void PgEngine::rollback() { execute(QStringLiteral("ROLLBACK")); }
// The name is put into the text unquoted here and in the two methods below, so it must be a plain
// identifier.
void PgEngine::savepoint(const QString &name) { execute(QStringLiteral("SAVEPOINT ") + name); }
void PgEngine::releaseSavepoint(const QString &name) { execute(QStringLiteral("RELEASE ") + name); }
void PgEngine::rollbackToSavepoint(const QString &name) {
  execute(QStringLiteral("ROLLBACK TO ") + name);
}

// Temporary tables belong to this connection and vanish with it. The pattern looks only at the
// start of each string, so every table needs a string of its own; other statements run as they
// are.
void PgEngine::createScratchTables(const QStringList &createStatements) {
  static const QRegularExpression create(QStringLiteral(R"(^\s*create\s+table\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
  for (QString s : createStatements) {
    s.replace(create, QStringLiteral("CREATE TEMPORARY TABLE"));
    execute(s);
  }
}

// The schema version is kept in a table of its own, which no statement of
// the program names.
StoredSchema PgEngine::storedSchema() {
  StoredSchema s;
  const Result columns =
      exec(QStringLiteral("select table_name, column_name from information_schema.columns "
                          "where table_schema = current_schema()"),
           {});
  for (int i = 0; i < columns.rows(); ++i)
    s.columns[QString::fromUtf8(PQgetvalue(columns.r, i, 0))].insert(
        QString::fromUtf8(PQgetvalue(columns.r, i, 1)));
  const Result indexes = exec(
      QStringLiteral("select indexname from pg_indexes where schemaname = current_schema()"), {});
  for (int i = 0; i < indexes.rows(); ++i)
    s.indexes.insert(QString::fromUtf8(PQgetvalue(indexes.r, i, 0)));
  // Looked up in the list just read, because a select from a missing table would be an error and
  // would spoil an open transaction.
  if (s.columns.contains(QStringLiteral("schoolms_schema"))) {
    const Result v = exec(QStringLiteral("select max(version) from schoolms_schema"), {});
    // max over an empty table still gives one row, holding null; the version then keeps its
    // initial value.
    if (v.rows() == 1 && !PQgetisnull(v.r, 0, 0))
      s.version = int(wireInteger(PQgetvalue(v.r, 0, 0)));
  }
  return s;
}

// Deleting before inserting leaves one row. The three statements are separate because exec takes
// one at a time, so they are a single step only inside a caller's transaction.
void PgEngine::setSchemaVersion(int version) {
  exec(QStringLiteral("create table if not exists schoolms_schema (version integer not null)"), {});
  exec(QStringLiteral("delete from schoolms_schema"), {});
  exec(QStringLiteral("insert into schoolms_schema (version) values ($1)"),
       {QByteArray::number(version)});
}

int PgEngine::pageSize() {
  const Result r = exec(QStringLiteral("show block_size"), {});
  return r.rows() == 1 ? int(wireInteger(PQgetvalue(r.r, 0, 0))) : 0;
}

// Values are matched by position with t.params, so the counts must agree before anything is bound.
int PgEngine::runCells(const QString &sql, const Cell *values, qsizetype count) {
  const pg::Translated &t = translated(sql);
  if (t.params.size() != count)
    throw Error(
        QStringLiteral("The statement takes %1 values, not %2").arg(t.params.size()).arg(count));
  if (changeByColumn(sql).hasMatch()) {
    // A change of rows this seat may have read goes through the check of
    // their versions, which takes named values.
    Params params;
    params.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
      const Cell &c = values[i];
      QVariant v;
      // A null cell falls to the default and leaves the QVariant invalid.
      switch (c.tag) {
      case TagInt:
        v = c.integer;
        break;
      case TagReal:
        v = c.real;
        break;
      case TagText:
        v = QString::fromUtf8(c.bytes, c.length);
        break;
      case TagBlob:
        v = QByteArray(c.bytes, c.length);
        break;
      default:
        break;
      }
      params.push_back({t.params[i], v});
    }
    // run matches the text again and decides whether the versions need checking.
    return run(sql, params);
  }
  // Other statements, such as multi-row inserts, skip the QVariant step and bind the cells' texts
  // directly.
  QList<QByteArray> texts;
  texts.reserve(count);
  for (qsizetype i = 0; i < count; ++i)
    texts << cellText(values[i]);
  return exec(t.text, texts).changed();
}

} // namespace db
