#include "platform/db/sqliteengine.h"

#include "platform/db/error.h"
#include "platform/db/filekey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <sqlcipher/sqlite3.h>
#include <vector>

namespace db {

namespace {

QString engineMessage(sqlite3 *h, int rc) { return SqliteEngine::messageOf(h, rc); }

void bindText(sqlite3_stmt *st, int idx, const QString &s) {
  // Short texts (numbers, names) are encoded on the stack; the engine copies
  // them at once.
  constexpr qsizetype kShort = 120;
  if (s.size() <= kShort) {
    char buffer[kShort * 3];
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const char *end = utf8.appendToBuffer(buffer, s);
    sqlite3_bind_text(st, idx, buffer, int(end - buffer), SQLITE_TRANSIENT);
    return;
  }
  const QByteArray t = s.toUtf8();
  sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void bindValue(sqlite3_stmt *st, int idx, const QVariant &value) {
  // The common cases, stored as they stand.
  switch (value.typeId()) {
  case QMetaType::QString:
    bindText(st, idx, *static_cast<const QString *>(value.constData()));
    return;
  case QMetaType::Int:
    sqlite3_bind_int64(st, idx, *static_cast<const int *>(value.constData()));
    return;
  case QMetaType::LongLong:
    sqlite3_bind_int64(st, idx, *static_cast<const qlonglong *>(value.constData()));
    return;
  case QMetaType::Double:
    sqlite3_bind_double(st, idx, *static_cast<const double *>(value.constData()));
    return;
  default:
    break;
  }
  const QVariant v = toStorage(value);
  if (!v.isValid()) {
    sqlite3_bind_null(st, idx);
    return;
  }
  switch (v.typeId()) {
  case QMetaType::LongLong:
    sqlite3_bind_int64(st, idx, v.toLongLong());
    break;
  case QMetaType::Double:
    sqlite3_bind_double(st, idx, v.toDouble());
    break;
  case QMetaType::QByteArray: {
    const QByteArray b = v.toByteArray();
    sqlite3_bind_blob(st, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    break;
  }
  default:
    bindText(st, idx, v.toString());
  }
}

// A stored cell bound as it was read. With `copy` off the engine binds the
// bytes where they stand: they must stay put until the statement is reset.
void bindCell(sqlite3_stmt *st, int idx, const Cell &c, bool copy = true) {
  switch (c.tag) {
  case TagInt:
    sqlite3_bind_int64(st, idx, c.integer);
    break;
  case TagReal:
    sqlite3_bind_double(st, idx, c.real);
    break;
  case TagText:
    sqlite3_bind_text(st, idx, c.bytes, int(c.length), copy ? SQLITE_TRANSIENT : SQLITE_STATIC);
    break;
  case TagBlob:
    sqlite3_bind_blob(st, idx, c.bytes, int(c.length), copy ? SQLITE_TRANSIENT : SQLITE_STATIC);
    break;
  default:
    sqlite3_bind_null(st, idx);
  }
}

FieldKind kindOfDecl(const char *decl) {
  if (!decl)
    return FieldKind::Text;
  const QByteArray d = QByteArray(decl).toUpper();
  if (d.startsWith("DATE") || d.startsWith("TIME"))
    return FieldKind::Date;
  if (d.startsWith("BOOL") || d == "BIT" || d == "YESNO")
    return FieldKind::Bool;
  if (d.contains("INT"))
    return FieldKind::Integer;
  if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUM") ||
      d.contains("DEC") || d.contains("MONEY") || d.contains("CURRENCY"))
    return FieldKind::Number;
  if (d.contains("BLOB") || d.contains("IMAGE"))
    return FieldKind::Blob;
  return FieldKind::Text;
}

// New files are written in pages of 4 KB, the file system's block: one system
// call, one encryption and one check code per 4 KB instead of four of each
// with the engine's default 1 KB pages. Files written with 1 KB pages (every
// file and backup of the earlier releases) keep them until compaction
// rewrites them.
constexpr int kPageSize = SqliteEngine::kPageSize;
constexpr int kOldPageSize = 1024;

// The page cache of a connection: 16 MB (4096 pages of 4 KB), which holds the
// whole database of a school of a few thousand students and the indexes and
// upper tree pages of a far larger one. It is filled only as pages are read,
// and costs at most about 17 MB (each cached page carries a few hundred bytes
// of the engine's own besides its 4 KB).
constexpr const char *kCacheSize = "PRAGMA cache_size=-16384;";

} // namespace

SqliteEngine::SqliteEngine(sqlite3 *handle) : m_db(handle) {}

QString SqliteEngine::messageOf(sqlite3 *h, int rc) {
  if (h)
    return QString::fromUtf8(sqlite3_errmsg(h));
  return QString::fromUtf8(sqlite3_errstr(rc));
}

// Finds the page size a keyed file was written with and reads its schema
// with it (which also proves the key). A file whose size is no multiple of
// 4 KB has 1 KB pages; an empty or new file gets 4 KB pages. The key is
// derived only once, so a second size costs one page read.
int SqliteEngine::usePageSize(sqlite3 *h, qint64 fileSize) {
  std::vector<int> sizes;
  if (fileSize % kPageSize != 0)
    sizes = {kOldPageSize};
  else if (fileSize == 0)
    sizes = {kPageSize};
  else
    sizes = {kPageSize, kOldPageSize};
  int rc = SQLITE_NOTADB;
  for (const int size : sizes) {
    const QByteArray sql = "PRAGMA cipher_page_size=" + QByteArray::number(size) +
                           "; SELECT count(*) FROM sqlite_master;";
    rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_NOTADB)
      break;
  }
  return rc;
}

int SqliteEngine::useKey(sqlite3 *h, const QString &path, const QString &password) {
  FileKey key(path, password);
  int rc = sqlite3_key(h, key.data(), key.size());
  if (rc == SQLITE_OK)
    rc = usePageSize(h, QFileInfo(path).size());
  if (rc == SQLITE_OK)
    key.opened();
  return rc;
}

SqliteEngine::~SqliteEngine() { close(); }

sqlite3 *SqliteEngine::openHandle(const QString &path, const QString &password, bool create) {
  if (!create && !QFileInfo(path).isFile()) {
    // The engine's own wording for a file it cannot open.
    throw Error(QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)) + QStringLiteral(": ") +
                QDir::toNativeSeparators(path));
  }
  sqlite3 *h = nullptr;
  // The create flag is always given (a missing file was refused above): the
  // compaction service attaches a new target file through this handle.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h, flags, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = engineMessage(h, rc);
    sqlite3_close(h);
    throw Error(msg);
  }
  rc = useKey(h, path, password);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(h, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(h, kCacheSize, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(h, "PRAGMA foreign_keys=OFF;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = engineMessage(h, rc);
    sqlite3_close(h);
    throw Error(msg);
  }
  sqlite3_busy_timeout(h, 2000);
  return h;
}

// A prepared statement in use, released on every path: reset for its next
// use, or finalized when it was prepared for this use alone.
class SqliteEngine::StatementUse {
public:
  StatementUse(SqliteEngine *engine, sqlite3_stmt *st) : m_engine(engine), m_st(st) {
    m_engine->m_inUse.insert(st);
  }
  ~StatementUse() {
    m_engine->m_inUse.remove(m_st);
    if (m_engine->m_uncached.remove(m_st)) {
      sqlite3_finalize(m_st);
      return;
    }
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
  }
  StatementUse(const StatementUse &) = delete;
  StatementUse &operator=(const StatementUse &) = delete;

private:
  SqliteEngine *m_engine;
  sqlite3_stmt *m_st;
};

void SqliteEngine::close() {
  for (sqlite3_stmt *st : std::as_const(m_statements))
    sqlite3_finalize(st);
  m_statements.clear();
  if (m_db) {
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
}

QString SqliteEngine::message() const { return engineMessage(m_db, SQLITE_ERROR); }

void SqliteEngine::execute(const QString &sql) {
  if (!m_db)
    throw Error(QStringLiteral("Connection is not open"));
  char *err = nullptr;
  const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    const QString msg = err ? QString::fromUtf8(err) : engineMessage(m_db, rc);
    sqlite3_free(err);
    throw Error(msg);
  }
}

sqlite3_stmt *SqliteEngine::prepare(const QString &sql) {
  if (!m_db)
    throw Error(QStringLiteral("Connection is not open"));
  sqlite3_stmt *cached = m_statements.value(sql);
  if (cached && !m_inUse.contains(cached))
    return cached;
  if (!cached && m_statements.size() >= 64) {
    for (auto it = m_statements.begin(); it != m_statements.end();) {
      if (m_inUse.contains(it.value())) {
        ++it;
        continue;
      }
      sqlite3_finalize(it.value());
      it = m_statements.erase(it);
    }
  }
  sqlite3_stmt *st = nullptr;
  const QByteArray text = sql.toUtf8();
  const char *tail = nullptr;
  const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, &tail);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    throw Error(engineMessage(m_db, rc));
  }
  if (!st) // an empty statement
    throw Error(QStringLiteral("Empty statement"));
  // One statement per text: whatever follows the first one is refused, so a
  // text can never smuggle in a second statement.
  for (; tail && *tail; ++tail) {
    if (*tail != ';' && !QChar::isSpace(uchar(*tail))) {
      sqlite3_finalize(st);
      throw Error(QStringLiteral("Only one statement may be run at a time"));
    }
  }
  if (cached)
    m_uncached.insert(st);
  else
    m_statements.insert(sql, st);
  return st;
}

void SqliteEngine::bind(sqlite3_stmt *st, const Params &params) {
  const int n = sqlite3_bind_parameter_count(st);
  if (m_bindNames.size() < n)
    m_bindNames.resize(n);
  for (int i = 1; i <= n; ++i) {
    // The names of the last statement bound are kept, so that running the
    // same statement again converts none of them.
    const char *raw = sqlite3_bind_parameter_name(st, i);
    BindName &known = m_bindNames[i - 1];
    if (!raw || known.raw != raw + 1) {
      known.raw = raw ? QByteArray(raw + 1) : QByteArray();
      known.name = raw ? QString::fromUtf8(raw + 1) : QString();
    }
    const QVariant *value = findParam(params, known.name, i - 1);
    if (!value)
      throw Error(QStringLiteral("Parameter %1 has no value").arg(known.name));
    bindValue(st, i, *value);
  }
}

int SqliteEngine::run(const QString &sql, const Params &params) {
  sqlite3_stmt *st = prepare(sql);
  StatementUse use{this, st};
  bind(st, params);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE)
    throw Error(message());
  return sqlite3_changes(m_db);
}

void SqliteEngine::select(const QString &sql, const Params &params, ReadResult &out) {
  // A select from one table reads each row's rowid too, so that its rows can
  // be changed and deleted.
  out.table.clear();
  out.hasRowid = false;
  QString text = sql;
  SingleTableSelect single;
  if (singleTableSelect(sql, single)) {
    out.table = single.table;
    out.hasRowid = true;
    text = QStringLiteral("select _rowid_, ") + single.columns + QStringLiteral(" from ") +
           bracket(single.table) + single.rest;
  }

  sqlite3_stmt *st = nullptr;
  try {
    st = prepare(text);
  } catch (const Error &) {
    if (!out.hasRowid)
      throw;
    // A view or a table without rowid: read it as it stands.
    out.table.clear();
    out.hasRowid = false;
    st = prepare(sql);
  }
  StatementUse use{this, st};
  bind(st, params);

  const int first = out.hasRowid ? 1 : 0;
  const int n = sqlite3_column_count(st) - first;
  QVector<FieldInfo> &fields = out.fields;
  fields.clear();
  fields.reserve(n);
  QVector<bool> declared(n, false);
  for (int i = 0; i < n; ++i) {
    FieldInfo f;
    f.name = QString::fromUtf8(sqlite3_column_name(st, i + first));
    const char *decl = sqlite3_column_decltype(st, i + first);
    f.kind = kindOfDecl(decl);
    declared[i] = decl != nullptr;
    fields.push_back(f);
  }
  std::vector<Row> &rows = out.rows;
  rows.clear();
  // Each row is packed in two passes over its values: their sizes first, so
  // the row buffer is allocated once at its final size, then the bytes. The
  // values are read with the connection's mutex held for the whole row (they
  // are protected values then), instead of once per engine call.
  sqlite3_mutex *mutex = sqlite3_db_mutex(m_db);
  struct Value {
    sqlite3_value *value;
    int type;
    const void *bytes; // text and blobs
    int length;
  };
  std::vector<Value> cells(static_cast<size_t>(n));
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Row row;
    sqlite3_mutex_enter(mutex);
    if (out.hasRowid)
      row.rowid = sqlite3_column_int64(st, 0);
    qsizetype size = RowEncoder::headerSize(n);
    for (int i = 0; i < n; ++i) {
      Value &cell = cells[size_t(i)];
      cell.value = sqlite3_column_value(st, i + first);
      cell.type = sqlite3_value_type(cell.value);
      switch (cell.type) {
      case SQLITE_INTEGER:
      case SQLITE_FLOAT:
        size += RowEncoder::numberSize;
        break;
      case SQLITE_TEXT:
      case SQLITE_BLOB:
        // The bytes first, then their length, as the engine asks.
        cell.bytes = cell.type == SQLITE_TEXT
                         ? static_cast<const void *>(sqlite3_value_text(cell.value))
                         : sqlite3_value_blob(cell.value);
        cell.length = sqlite3_value_bytes(cell.value);
        size += RowEncoder::bytesSize(cell.length);
        break;
      default:
        size += RowEncoder::nullSize;
      }
    }
    RowEncoder e(n, size);
    for (int i = 0; i < n; ++i) {
      const Value &cell = cells[size_t(i)];
      switch (cell.type) {
      case SQLITE_INTEGER:
        e.integer(sqlite3_value_int64(cell.value));
        if (!declared[i] && rows.empty())
          fields[i].kind = FieldKind::Integer;
        break;
      case SQLITE_FLOAT:
        e.real(sqlite3_value_double(cell.value));
        if (!declared[i] && rows.empty())
          fields[i].kind = FieldKind::Number;
        break;
      case SQLITE_TEXT:
      case SQLITE_BLOB:
        e.bytes(cell.type == SQLITE_TEXT ? TagText : TagBlob, static_cast<const char *>(cell.bytes),
                cell.length);
        break;
      default:
        e.null();
      }
    }
    sqlite3_mutex_leave(mutex);
    row.data = e.take();
    rows.push_back(std::move(row));
    out.rowRead();
  }
  if (rc != SQLITE_DONE) {
    rows.clear();
    fields.clear();
    throw Error(message());
  }
}

void SqliteEngine::scan(const QString &sql, const Params &params, const CellRow &row) {
  sqlite3_stmt *st = prepare(sql);
  StatementUse use{this, st};
  bind(st, params);
  const int n = sqlite3_column_count(st);
  std::vector<Cell> cells(static_cast<size_t>(n));
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    for (int i = 0; i < n; ++i) {
      Cell &c = cells[size_t(i)];
      switch (sqlite3_column_type(st, i)) {
      case SQLITE_INTEGER:
        c.tag = TagInt;
        c.integer = sqlite3_column_int64(st, i);
        break;
      case SQLITE_FLOAT:
        c.tag = TagReal;
        c.real = sqlite3_column_double(st, i);
        break;
      case SQLITE_TEXT:
        // The bytes first, then their length, as the engine asks.
        c.tag = TagText;
        c.bytes = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        c.length = sqlite3_column_bytes(st, i);
        break;
      case SQLITE_BLOB:
        c.tag = TagBlob;
        c.bytes = static_cast<const char *>(sqlite3_column_blob(st, i));
        c.length = sqlite3_column_bytes(st, i);
        break;
      default:
        c.tag = TagNull;
      }
    }
    row(cells.data(), n);
  }
  if (rc != SQLITE_DONE)
    throw Error(message());
}

int SqliteEngine::runCells(const QString &sql, const Cell *values, qsizetype count) {
  sqlite3_stmt *st = prepare(sql);
  StatementUse use{this, st};
  if (sqlite3_bind_parameter_count(st) != count)
    throw Error(QStringLiteral("The statement takes %1 values, not %2")
                    .arg(sqlite3_bind_parameter_count(st))
                    .arg(count));
  for (int i = 0; i < int(count); ++i) {
    const Cell &c = values[i];
    // An empty text or blob given without bytes stays empty, never NULL.
    if ((c.tag == TagText || c.tag == TagBlob) && !c.bytes)
      bindCell(st, i + 1, Cell{c.tag, 0, 0, "", 0}, false);
    else
      bindCell(st, i + 1, c, false);
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE)
    throw Error(message());
  return sqlite3_changes(m_db);
}

void SqliteEngine::insertRow(const QString &table, const QVector<FieldInfo> &fields, Row &row) {
  QStringList cols, marks;
  for (int i = 0; i < fields.size(); ++i) {
    if (cellAt(row.data, i).tag != TagNull) {
      cols << bracket(fields[i].name);
      marks << QStringLiteral("?");
    }
  }
  const QString sql = cols.isEmpty()
                          ? QStringLiteral("insert into %1 default values").arg(bracket(table))
                          : QStringLiteral("insert into %1 (%2) values (%3)")
                                .arg(bracket(table), cols.join(u','), marks.join(u','));
  sqlite3_stmt *st = prepare(sql);
  {
    StatementUse use{this, st};
    int k = 1;
    for (int i = 0; i < fields.size(); ++i) {
      const Cell c = cellAt(row.data, i);
      if (c.tag != TagNull)
        bindCell(st, k++, c);
    }
    if (sqlite3_step(st) != SQLITE_DONE)
      throw Error(message());
  }
  row.rowid = sqlite3_last_insert_rowid(m_db);
  readBack(table, fields, row);
}

void SqliteEngine::updateRow(const QString &table, const QVector<FieldInfo> &fields, Row &row) {
  QStringList sets;
  for (const FieldInfo &f : fields)
    sets << bracket(f.name) + QStringLiteral("=?");
  const QString sql =
      QStringLiteral("update %1 set %2 where _rowid_=?").arg(bracket(table), sets.join(u','));
  sqlite3_stmt *st = prepare(sql);
  {
    StatementUse use{this, st};
    int k = 1;
    for (int i = 0; i < fields.size(); ++i)
      bindCell(st, k++, cellAt(row.data, i));
    sqlite3_bind_int64(st, k, row.rowid);
    if (sqlite3_step(st) != SQLITE_DONE)
      throw Error(message());
  }
  readBack(table, fields, row);
}

// Reads the row back so that defaults and the autonumber show.
void SqliteEngine::readBack(const QString &table, const QVector<FieldInfo> &fields, Row &row) {
  if (fields.isEmpty())
    return;
  sqlite3_stmt *st =
      prepare(QStringLiteral("select * from %1 where _rowid_=?").arg(bracket(table)));
  StatementUse use{this, st};
  sqlite3_bind_int64(st, 1, row.rowid);
  if (sqlite3_step(st) != SQLITE_ROW)
    return;
  const int n = int(fields.size());
  QVector<int> source(n, -1);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      if (fields[i].name == QString::fromUtf8(sqlite3_column_name(st, c))) {
        source[i] = c;
        break;
      }
  RowEncoder e(n, RowEncoder::headerSize(n) + 16 * n);
  for (int i = 0; i < n; ++i) {
    const int c = source[i];
    if (c < 0) { // not a column of the table (an expression): keep what was written
      e.cell(cellAt(row.data, i));
      continue;
    }
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
      e.integer(sqlite3_column_int64(st, c));
      break;
    case SQLITE_FLOAT:
      e.real(sqlite3_column_double(st, c));
      break;
    case SQLITE_NULL:
      e.null();
      break;
    case SQLITE_BLOB:
      e.bytes(TagBlob, static_cast<const char *>(sqlite3_column_blob(st, c)),
              sqlite3_column_bytes(st, c));
      break;
    default:
      e.bytes(TagText, reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
              sqlite3_column_bytes(st, c));
    }
  }
  row.data = e.take();
}

void SqliteEngine::deleteRow(const QString &table, const Row &row) {
  sqlite3_stmt *st = prepare(QStringLiteral("delete from %1 where _rowid_=?").arg(bracket(table)));
  StatementUse use{this, st};
  sqlite3_bind_int64(st, 1, row.rowid);
  if (sqlite3_step(st) != SQLITE_DONE)
    throw Error(message());
}

StoredSchema SqliteEngine::storedSchema() {
  StoredSchema s;
  const auto text = [](const Cell &c) { return QString::fromUtf8(c.bytes, c.length); };
  scan(QStringLiteral("PRAGMA user_version"), {},
       [&s](const Cell *c, int) { s.version = int(c[0].integer); });
  QStringList tables;
  scan(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table','index')"), {},
       [&](const Cell *c, int) {
         if (text(c[0]) == u"index")
           s.indexes.insert(text(c[1]));
         else
           tables << text(c[1]);
       });
  for (const QString &table : std::as_const(tables)) {
    QSet<QString> &columns = s.columns[table];
    scan(QStringLiteral("PRAGMA table_info(") + bracket(table) + u')', {},
         [&](const Cell *c, int) { columns.insert(text(c[1])); });
  }
  return s;
}

void SqliteEngine::setSchemaVersion(int version) {
  execute(QStringLiteral("PRAGMA user_version=%1").arg(version));
}

void SqliteEngine::begin() { execute(QStringLiteral("BEGIN IMMEDIATE")); }
void SqliteEngine::commit() { execute(QStringLiteral("COMMIT")); }
void SqliteEngine::rollback() { execute(QStringLiteral("ROLLBACK")); }
void SqliteEngine::savepoint(const QString &name) { execute(QStringLiteral("SAVEPOINT ") + name); }
void SqliteEngine::releaseSavepoint(const QString &name) {
  execute(QStringLiteral("RELEASE ") + name);
}
void SqliteEngine::rollbackToSavepoint(const QString &name) {
  execute(QStringLiteral("ROLLBACK TO ") + name);
}

} // namespace db
