// The server engine's reading: a select's rows into the row store, a scan's
// rows one at a time, and the row a write returned.
#include "platform/db/error.h"
#include "platform/db/pgengine.h"
#include "platform/db/pgwire.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>

namespace db {

using namespace pgwire;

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
        for (int i = 0; i < count; ++i) {
          take(res, i);
          out.rowRead();
        }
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

} // namespace db
