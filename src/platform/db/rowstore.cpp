#include "platform/db/rowstore.h"

#include "platform/db/values.h"

#include <cstring>

namespace db {

RowEncoder::RowEncoder(int columns, qsizetype size)
    : m_data(qMax(size, headerSize(columns)), Qt::Uninitialized), m_pos(headerSize(columns)) {}

char *RowEncoder::cell(qsizetype size) {
  if (m_pos + size > m_data.size())
    m_data.resize(qMax(m_data.size() * 2, m_pos + size));
  char *base = m_data.data();
  const quint32 off = quint32(m_pos);
  std::memcpy(base + qsizetype(m_next) * 4, &off, 4);
  ++m_next;
  char *out = base + m_pos;
  m_pos += size;
  return out;
}

void RowEncoder::null() { *cell(nullSize) = char(TagNull); }

void RowEncoder::integer(qint64 v) {
  char *out = cell(numberSize);
  *out = char(TagInt);
  std::memcpy(out + 1, &v, 8);
}

void RowEncoder::real(double v) {
  char *out = cell(numberSize);
  *out = char(TagReal);
  std::memcpy(out + 1, &v, 8);
}

void RowEncoder::bytes(Tag tag, const char *p, qsizetype n) {
  char *out = cell(bytesSize(n));
  *out = char(tag);
  const quint32 len = quint32(n);
  std::memcpy(out + 1, &len, 4);
  if (n)
    std::memcpy(out + 5, p, size_t(n));
}

QByteArray RowEncoder::take() {
  m_data.truncate(m_pos);
  return std::move(m_data);
}

Cell cellAt(const QByteArray &data, int column) {
  const char *base = data.constData();
  quint32 off;
  std::memcpy(&off, base + column * 4, 4);
  const char *p = base + off;
  Cell c;
  c.tag = Tag(*p);
  switch (c.tag) {
  case TagInt:
    std::memcpy(&c.integer, p + 1, 8);
    break;
  case TagReal:
    std::memcpy(&c.real, p + 1, 8);
    break;
  case TagText:
  case TagBlob: {
    quint32 len;
    std::memcpy(&len, p + 1, 4);
    c.bytes = p + 5;
    c.length = qsizetype(len);
    break;
  }
  default:
    break;
  }
  return c;
}

QByteArray encodeValues(const QVector<QVariant> &values) {
  const int n = int(values.size());
  RowEncoder e(n, RowEncoder::headerSize(n) + 16 * n);
  for (const QVariant &raw : values) {
    const QVariant v = toStorage(raw);
    if (!v.isValid()) {
      e.null();
      continue;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
      e.integer(v.toLongLong());
      break;
    case QMetaType::Double:
      e.real(v.toDouble());
      break;
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      e.bytes(TagBlob, b.constData(), b.size());
      break;
    }
    default: {
      const QByteArray t = v.toString().toUtf8();
      e.bytes(TagText, t.constData(), t.size());
    }
    }
  }
  return e.take();
}

QByteArray encodeNulls(int n) {
  RowEncoder e(n, RowEncoder::headerSize(n) + n * RowEncoder::nullSize);
  for (int i = 0; i < n; ++i)
    e.null();
  return e.take();
}

} // namespace db
