#include "platform/db/pgengine.h"

#include "platform/db/error.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>

namespace db {

namespace {

// Type identities of the server's built-in types.
enum : Oid {
  BoolOid = 16,
  ByteaOid = 17,
  Int8Oid = 20,
  Int2Oid = 21,
  Int4Oid = 23,
  OidOid = 26,
  Float4Oid = 700,
  Float8Oid = 701,
  DateOid = 1082,
  TimestampOid = 1114,
  TimestampTzOid = 1184,
  NumericOid = 1700,
};

enum class Wire { Integer, Real, Bool, Blob, Text };

Wire wireOf(Oid type) {
  switch (type) {
  case Int2Oid:
  case Int4Oid:
  case Int8Oid:
  case OidOid:
    return Wire::Integer;
  case Float4Oid:
  case Float8Oid:
  case NumericOid:
    return Wire::Real;
  case BoolOid:
    return Wire::Bool;
  case ByteaOid:
    return Wire::Blob;
  default:
    return Wire::Text;
  }
}

FieldKind kindOf(Oid type) {
  switch (type) {
  case Int2Oid:
  case Int4Oid:
  case Int8Oid:
  case OidOid:
    return FieldKind::Integer;
  case Float4Oid:
  case Float8Oid:
  case NumericOid:
    return FieldKind::Number;
  case BoolOid:
    return FieldKind::Bool;
  case ByteaOid:
    return FieldKind::Blob;
  case DateOid:
  case TimestampOid:
  case TimestampTzOid:
    return FieldKind::Date;
  default:
    return FieldKind::Text;
  }
}

QByteArray hexBytes(const char *p, qsizetype n) {
  return QByteArrayLiteral("\\x") + QByteArray(p, n).toHex();
}

// A parameter value in the server's text form; a null QByteArray is NULL.
QByteArray paramText(const QVariant &value) {
  if (value.typeId() == QMetaType::QString)
    return static_cast<const QString *>(value.constData())->toUtf8();
  const QVariant v = toStorage(value);
  if (!v.isValid())
    return {};
  switch (v.typeId()) {
  case QMetaType::LongLong:
    return QByteArray::number(v.toLongLong());
  case QMetaType::Double:
    return QByteArray::number(v.toDouble(), 'g', 17);
  case QMetaType::QByteArray: {
    const QByteArray b = v.toByteArray();
    return hexBytes(b.constData(), b.size());
  }
  default: {
    QByteArray t = v.toString().toUtf8();
    if (t.isNull())
      t = QByteArray("");
    return t;
  }
  }
}

QByteArray cellText(const Cell &c) {
  switch (c.tag) {
  case TagInt:
    return QByteArray::number(c.integer);
  case TagReal:
    return QByteArray::number(c.real, 'g', 17);
  case TagText:
    return c.length ? QByteArray(c.bytes, c.length) : QByteArray("");
  case TagBlob:
    return hexBytes(c.bytes, c.length);
  default:
    return {};
  }
}

// An integer in the server's text form ("-?[0-9]+"; the key, the row
// version and integer columns): read without the C library's locale and
// base handling.
qint64 wireInteger(const char *p) {
  const bool negative = *p == '-';
  if (negative)
    ++p;
  quint64 v = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    v = v * 10 + quint64(*p - '0');
  return negative ? qint64(0 - v) : qint64(v);
}

// A number in the server's text form ("-1.5", "1e+300", "NaN", "Infinity"):
// the decimal point is always a point, whatever the program's locale.
double wireReal(const char *p, int length) {
  double v = 0;
  if (std::from_chars(p, p + length, v).ec == std::errc::result_out_of_range)
    v = std::strtod(p, nullptr); // beyond a double (a numeric): infinite or 0, as it always read
  return v;
}

void encodeWire(RowEncoder &e, Wire w, const char *p, int length) {
  switch (w) {
  case Wire::Integer:
    e.integer(wireInteger(p));
    break;
  case Wire::Real:
    e.real(wireReal(p, length));
    break;
  case Wire::Bool:
    e.integer(p[0] == 't' ? 1 : 0);
    break;
  case Wire::Blob: {
    size_t n = 0;
    unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(p), &n);
    e.bytes(TagBlob, reinterpret_cast<const char *>(raw), qsizetype(n));
    PQfreemem(raw);
    break;
  }
  case Wire::Text:
    e.bytes(TagText, p, length);
    break;
  }
}

void ignoreNotice(void *, const char *) {}

} // namespace

struct PgEngine::Result {
  PGresult *r = nullptr;
  Result() = default;
  explicit Result(PGresult *res) : r(res) {}
  Result(Result &&o) noexcept : r(o.r) { o.r = nullptr; }
  Result &operator=(Result &&o) noexcept {
    std::swap(r, o.r);
    return *this;
  }
  ~Result() { PQclear(r); }
  int rows() const { return PQntuples(r); }
  int columns() const { return PQnfields(r); }
  int changed() const { return std::atoi(PQcmdTuples(r)); }
};

QString PgEngine::conflictMessage() {
  return QStringLiteral(u"该记录已被其他用户修改，请刷新后重试。");
}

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
  for (PQconninfoOption *o = options; o->keyword; ++o)
    if (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val)
      password = true;
  PQconninfoFree(options);
  if (password)
    throw Error(QStringLiteral(u"数据库服务器的口令不能写在配置文件里。请使用口令文件"
                               u"（~/.pgpass 或 PGPASSFILE 所指的文件）或环境变量 PGPASSWORD。"));
  m_conn = PQconnectdb(info.constData());
  if (PQstatus(m_conn) != CONNECTION_OK) {
    const QString msg = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    PQfinish(m_conn);
    m_conn = nullptr;
    throw Error(msg);
  }
  PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
  execute(QStringLiteral("SET client_encoding TO 'UTF8'; SET DateStyle TO ISO, YMD;"));
}

PgEngine::~PgEngine() { close(); }

void PgEngine::close() {
  if (m_conn) {
    PQfinish(m_conn);
    m_conn = nullptr;
  }
}

PgEngine::Result PgEngine::exec(const QString &text, const QList<QByteArray> &values,
                                const QList<bool> &isNull) {
  if (!m_conn)
    throw Error(QStringLiteral("Connection is not open"));
  const QByteArray sql = text.toUtf8();
  std::vector<const char *> ptrs(size_t(values.size()));
  for (qsizetype i = 0; i < values.size(); ++i)
    ptrs[size_t(i)] =
        (isNull.value(i, false) || values[i].isNull()) ? nullptr : values[i].constData();
  const bool wasIdle = PQtransactionStatus(m_conn) == PQTRANS_IDLE;
  Result r(PQexecParams(m_conn, sql.constData(), int(values.size()), nullptr, ptrs.data(), nullptr,
                        nullptr, 0));
  const ExecStatusType st = PQresultStatus(r.r);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
    throw Error(failureText(r.r));
  noteCommit(wasIdle, r.r);
  return r;
}

QString PgEngine::failureText(const pg_result *r) const {
  QString msg = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(m_conn));
  if (msg.trimmed().isEmpty())
    msg = QString::fromUtf8(PQerrorMessage(m_conn));
  msg = msg.trimmed();
  if (PQstatus(m_conn) == CONNECTION_BAD)
    msg = QStringLiteral(u"与数据库服务器的连接已中断，这一步没有完成，数据未作改动。\n") + msg;
  return msg;
}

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
    const QString msg = failureText(nullptr);
    discardResults();
    throw Error(msg);
  }
  PQsetSingleRowMode(m_conn); // where it cannot, the rows come in one answer
  return wasIdle;
}

void PgEngine::discardResults() {
  while (PGresult *r = PQgetResult(m_conn))
    PQclear(r);
}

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

const pg::Translated &PgEngine::translated(const QString &sql) {
  auto it = m_translated.constFind(sql);
  if (it != m_translated.cend())
    return *it;
  if (m_translated.size() >= 256)
    m_translated.clear();
  return *m_translated.insert(sql, pg::translate(sql));
}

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

QString PgEngine::keyOf(const QString &table) {
  if (const auto it = m_keys.constFind(table); it != m_keys.cend())
    return *it;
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

void RowVersions::insert(qint64 key, quint32 version) {
  if (!dense(key) && key >= 0 && key < 2 * qint64(m_dense.size()) + 65536) {
    // Grows with the rows read: a lone huge key goes to the hash instead.
    m_dense.resize(size_t(std::max<qint64>(key + 1, 2 * qint64(m_dense.size()))), 0);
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

void RowVersions::remove(qint64 key) {
  if (dense(key))
    m_dense[size_t(key)] = 0;
  else
    m_sparse.remove(key);
}

quint32 RowVersions::find(qint64 key) const {
  return dense(key) ? m_dense[size_t(key)] : m_sparse.value(key, 0);
}

void PgEngine::remember(const QString &table, qint64 key, quint32 version) {
  m_versions[table].insert(key, version);
}

void PgEngine::select(const QString &sql, const Params &params, ReadResult &out) {
  out.table.clear();
  out.hasRowid = false;
  QString text = sql;
  SingleTableSelect single;
  if (singleTableSelect(sql, single)) {
    const QString key = keyOf(single.table);
    if (!key.isEmpty()) {
      out.table = single.table;
      out.hasRowid = true;
      text = QStringLiteral("select ") + bracket(key) + QStringLiteral(", xmin::text, ") +
             single.columns + QStringLiteral(" from ") + bracket(single.table) + single.rest;
      // Without an order of their own, rows come in the order they were
      // added, as from the file, not in the order the server last stored
      // them (a changed row would move to the end of every list).
      static const QRegularExpression ordered(QStringLiteral(R"(\border\s+by\b|\blimit\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
      if (!single.rest.contains(ordered))
        text += QStringLiteral(" order by ") + bracket(key);
    }
  }
  // The rows are taken one at a time as they arrive (single-row mode), each
  // written into the row store while the server still sends the next ones;
  // every value is looked at once, straight from the server's text.
  const pg::Translated &t = translated(text);
  const bool wasIdle = send(t.text, paramValues(t, params));
  const int first = out.hasRowid ? 2 : 0;
  QVector<FieldInfo> &fields = out.fields;
  std::vector<Row> &rows = out.rows;
  fields.clear();
  rows.clear();
  std::vector<int> source;
  std::vector<Wire> wires;
  bool described = false;
  struct Value {
    const char *p;
    qsizetype length;
    qint64 integer;
    double real;
  };
  std::vector<Value> values;
  // The unescaped blobs of the row being written.
  struct Blobs {
    std::vector<unsigned char *> raw;
    ~Blobs() { release(); }
    void release() {
      for (unsigned char *p : raw)
        PQfreemem(p);
      raw.clear();
    }
  } blobs;
  QString failure;
  const auto describe = [&](const PGresult *r) {
    for (int c = first; c < PQnfields(r); ++c) {
      FieldInfo f;
      f.name = QString::fromUtf8(PQfname(r, c));
      if (f.name == pg::hiddenRowid())
        continue;
      f.kind = kindOf(PQftype(r, c));
      fields.push_back(f);
      source.push_back(c);
      wires.push_back(wireOf(PQftype(r, c)));
    }
    values.resize(source.size());
    described = true;
  };
  const auto take = [&](const PGresult *r, int i) {
    Row row;
    if (out.hasRowid) {
      row.rowid = wireInteger(PQgetvalue(r, i, 0));
      row.version = quint32(wireInteger(PQgetvalue(r, i, 1)));
    }
    const int n = int(source.size());
    qsizetype size = 0;
    for (int k = 0; k < n; ++k) {
      Value &v = values[size_t(k)];
      const int c = source[size_t(k)];
      if (PQgetisnull(r, i, c)) {
        v.p = nullptr;
        size += RowWriter::nullSize;
        continue;
      }
      v.p = PQgetvalue(r, i, c);
      v.length = PQgetlength(r, i, c);
      switch (wires[size_t(k)]) {
      case Wire::Integer:
        v.integer = wireInteger(v.p);
        size += RowWriter::integerSize(v.integer);
        break;
      case Wire::Bool:
        v.integer = v.p[0] == 't' ? 1 : 0;
        size += RowWriter::integerSize(v.integer);
        break;
      case Wire::Real:
        v.real = wireReal(v.p, int(v.length));
        size += RowWriter::realSize(v.real);
        break;
      case Wire::Blob: {
        size_t bytes = 0;
        unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(v.p), &bytes);
        if (!raw)
          throw std::bad_alloc();
        blobs.raw.push_back(raw);
        v.p = reinterpret_cast<const char *>(raw);
        v.length = qsizetype(bytes);
        size += RowWriter::bytesSize(v.length);
        break;
      }
      case Wire::Text:
        size += RowWriter::bytesSize(v.length);
        break;
      }
    }
    RowWriter w(n, size);
    for (int k = 0; k < n; ++k) {
      const Value &v = values[size_t(k)];
      if (!v.p) {
        w.null();
        continue;
      }
      switch (wires[size_t(k)]) {
      case Wire::Integer:
      case Wire::Bool:
        w.integer(v.integer);
        break;
      case Wire::Real:
        w.real(v.real);
        break;
      case Wire::Blob:
        w.bytes(TagBlob, v.p, v.length);
        break;
      case Wire::Text:
        w.bytes(TagText, v.p, v.length);
        break;
      }
    }
    row.data = w.take();
    blobs.release();
    rows.push_back(std::move(row));
  };
  try {
    while (PGresult *res = PQgetResult(m_conn)) {
      const Result r(res);
      const ExecStatusType st = PQresultStatus(res);
      if (st == PGRES_SINGLE_TUPLE || st == PGRES_TUPLES_OK) {
        if (!failure.isEmpty())
          continue;
        if (!described)
          describe(res);
        const int count = PQntuples(res);
        for (int i = 0; i < count; ++i)
          take(res, i);
        if (st == PGRES_TUPLES_OK)
          noteCommit(wasIdle, res);
      } else if (st == PGRES_COMMAND_OK) {
        noteCommit(wasIdle, res);
      } else if (failure.isEmpty()) {
        // The rows before a failure are dropped; the rest of the answer is
        // still read, so that the connection is free for the next statement.
        failure = failureText(res);
      }
    }
  } catch (...) {
    discardResults();
    throw;
  }
  if (!failure.isEmpty()) {
    rows.clear();
    fields.clear();
    throw Error(failure);
  }
  if (out.hasRowid) {
    RowVersions &versions = m_versions[out.table];
    for (const Row &row : rows)
      versions.insert(row.rowid, row.version);
  }
}

void PgEngine::scan(const QString &sql, const Params &params, const CellRow &row) {
  const Result r = execTranslated(translated(sql), params);
  const int n = r.columns();
  QVector<Wire> wires(n);
  for (int c = 0; c < n; ++c)
    wires[c] = wireOf(PQftype(r.r, c));
  std::vector<Cell> cells(static_cast<size_t>(n));
  QByteArray blobs; // the unescaped blobs of the row, one after the other
  QVector<qsizetype> blobAt(n, -1);
  const int count = r.rows();
  for (int i = 0; i < count; ++i) {
    blobs.clear();
    for (int c = 0; c < n; ++c) {
      Cell &cell = cells[size_t(c)];
      cell = Cell();
      if (PQgetisnull(r.r, i, c))
        continue;
      const char *p = PQgetvalue(r.r, i, c);
      switch (wires[c]) {
      case Wire::Integer:
        cell.tag = TagInt;
        cell.integer = wireInteger(p);
        break;
      case Wire::Real:
        cell.tag = TagReal;
        cell.real = wireReal(p, PQgetlength(r.r, i, c));
        break;
      case Wire::Bool:
        cell.tag = TagInt;
        cell.integer = p[0] == 't' ? 1 : 0;
        break;
      case Wire::Blob: {
        size_t size = 0;
        unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(p), &size);
        blobAt[c] = blobs.size();
        blobs.append(reinterpret_cast<const char *>(raw), qsizetype(size));
        PQfreemem(raw);
        cell.tag = TagBlob;
        cell.length = qsizetype(size);
        break;
      }
      case Wire::Text:
        cell.tag = TagText;
        cell.bytes = p;
        cell.length = PQgetlength(r.r, i, c);
        break;
      }
    }
    // The blobs' bytes stay put once the row is complete.
    for (int c = 0; c < n; ++c)
      if (cells[size_t(c)].tag == TagBlob)
        cells[size_t(c)].bytes = blobs.constData() + blobAt[c];
    row(cells.data(), n);
  }
}

// Takes the key, the version and the stored values of a row a write returned
// ("returning key, xmin, *"); values of fields the table does not have keep
// what was written.
void PgEngine::fillRow(const Result &r, int i, const QVector<FieldInfo> &fields, Row &out) const {
  out.rowid = wireInteger(PQgetvalue(r.r, i, 0));
  out.version = quint32(wireInteger(PQgetvalue(r.r, i, 1)));
  const int n = int(fields.size());
  RowEncoder e(n, RowEncoder::headerSize(n) + 16 * n);
  for (int k = 0; k < n; ++k) {
    const QByteArray name = fields[k].name.toUtf8();
    int c = -1;
    for (int j = 2; j < r.columns() && c < 0; ++j)
      if (name == PQfname(r.r, j))
        c = j;
    if (c < 0) {
      e.cell(cellAt(out.data, k));
      continue;
    }
    if (PQgetisnull(r.r, i, c))
      e.null();
    else
      encodeWire(e, wireOf(PQftype(r.r, c)), PQgetvalue(r.r, i, c), PQgetlength(r.r, i, c));
  }
  out.data = e.take();
}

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
  m_versions[table].remove(row.rowid);
}

namespace {
// A change of rows picked by one column: update or delete ... where [c]=:p.
QRegularExpressionMatch changeByColumn(const QString &sql) {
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
    if (m_versions.contains(table))
      return runChecked(sql, params);
  }
  return execTranslated(translated(sql), params).changed();
}

int PgEngine::runChecked(const QString &sql, const Params &params) {
  const auto m = changeByColumn(sql);
  const bool isDelete = m.captured(2).isEmpty();
  const QString table = isDelete ? m.captured(3) : m.captured(2);
  const QString column = m.captured(4);
  const QVariant *value = findParam(params, m.captured(5));
  const QString key = keyOf(table);
  if (key.isEmpty() || !value)
    return execTranslated(translated(sql), params).changed();

  const bool outer = PQtransactionStatus(m_conn) == PQTRANS_IDLE;
  const QString point = QStringLiteral("checked_change");
  execute(outer ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT ") + point);
  try {
    RowVersions &known = m_versions[table];
    const Result current =
        exec(QStringLiteral("select %1, xmin::text from %2 where %3=$1 for update")
                 .arg(pg::quoteIdent(key), pg::quoteIdent(table), pg::quoteIdent(column)),
             {paramText(*value)});
    for (int i = 0; i < current.rows(); ++i) {
      const qint64 k = wireInteger(PQgetvalue(current.r, i, 0));
      const quint32 v = quint32(wireInteger(PQgetvalue(current.r, i, 1)));
      const quint32 read = known.find(k);
      if (read != 0 && read != v)
        throw Error(conflictMessage());
    }
    if (current.rows() == 0 && column == key && known.contains(value->toLongLong()))
      throw Error(conflictMessage()); // deleted by another seat since it was read
    pg::Translated t = translated(sql);
    t.text += QStringLiteral(" returning ") + pg::quoteIdent(key) + QStringLiteral(", xmin::text");
    const Result r = execTranslated(t, params);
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

void PgEngine::begin() { execute(QStringLiteral("BEGIN")); }
void PgEngine::commit() { execute(QStringLiteral("COMMIT")); }
void PgEngine::rollback() { execute(QStringLiteral("ROLLBACK")); }
void PgEngine::savepoint(const QString &name) { execute(QStringLiteral("SAVEPOINT ") + name); }
void PgEngine::releaseSavepoint(const QString &name) { execute(QStringLiteral("RELEASE ") + name); }
void PgEngine::rollbackToSavepoint(const QString &name) {
  execute(QStringLiteral("ROLLBACK TO ") + name);
}

void PgEngine::createScratchTables(const QStringList &createStatements) {
  static const QRegularExpression create(QStringLiteral(R"(^\s*create\s+table\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
  for (QString s : createStatements) {
    s.replace(create, QStringLiteral("CREATE TEMPORARY TABLE"));
    execute(s);
  }
}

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
    return run(sql, params);
  }
  QList<QByteArray> texts;
  texts.reserve(count);
  for (qsizetype i = 0; i < count; ++i)
    texts << cellText(values[i]);
  return exec(t.text, texts).changed();
}

} // namespace db
