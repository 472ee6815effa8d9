// The server's wire forms: what kind each of its types is read as, and values
// in its text form both ways.
#include "platform/db/pgwire.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace db::pgwire {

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

QByteArray hexBytes(const char *p, qsizetype n) {
  return QByteArrayLiteral("\\x") + QByteArray(p, n).toHex();
}

} // namespace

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

} // namespace db::pgwire
