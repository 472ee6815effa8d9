/*
 * Converts values between the QVariants the program works with, the few types that are stored and
 * the text that is shown. Writing goes through encodeValues(), which reduces each value with
 * toStorage() and packs the result as a tagged cell. Reading goes through decodeCell(), which
 * looks at the cell's tag first and at the column's kind second. Dates are stored as text, so the
 * form written by isoDate() and isoDateTime() and the patterns read by decodeText() have to change
 * together.
 */
#include "platform/db/values.h"

namespace db {

QString isoDate(const QDate &d) {
  const int y = d.year();
  // The digit arithmetic below has room for four year digits and no sign, so other years are left
  // to Qt, as is an invalid date, which becomes empty text.
  if (!d.isValid() || y < 1 || y > 9999)
    return d.toString(QStringLiteral("yyyy-MM-dd"));
  const int m = d.month(), day = d.day();
  const char text[10] = {char('0' + y / 1000),
                         char('0' + y / 100 % 10),
                         char('0' + y / 10 % 10),
                         char('0' + y % 10),
                         '-',
                         char('0' + m / 10),
                         char('0' + m % 10),
                         '-',
                         char('0' + day / 10),
                         char('0' + day % 10)};
  return QString::fromLatin1(text, 10);
}

QString isoDateTime(const QDateTime &dt) {
  // 2024-05-01 00:00:00 is written as 2024-05-01 and therefore reads back from a Date column as a
  // QDate, not a QDateTime.
  if (dt.time() == QTime(0, 0))
    return isoDate(dt.date());
  return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QVariant toStorage(const QVariant &v) {
  if (!v.isValid() || v.isNull())
    return {};
  switch (v.typeId()) {
  case QMetaType::Bool:
    return qint64(v.toBool() ? 1 : 0);
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Long:
  case QMetaType::Short:
  case QMetaType::UShort:
    return v.toLongLong();
  case QMetaType::Double:
  case QMetaType::Float:
    return v.toDouble();
  case QMetaType::QDate:
    return isoDate(v.toDate());
  case QMetaType::QDateTime:
    return isoDateTime(v.toDateTime());
  case QMetaType::QByteArray:
    return v;
  default:
    return v.toString();
  }
}

namespace {

// Year, month and day of ten bytes of the form "dddd-dd-dd"; false for any
// other form.
bool isoDateParts(const char *p, int &y, int &m, int &d) {
  // There is no length to check against here: the caller must guarantee ten readable bytes, as
  // decodeText() does by testing len first.
  auto digit = [p](int i) { return p[i] >= '0' && p[i] <= '9'; };
  if (p[4] != '-' || p[7] != '-')
    return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!digit(i))
      return false;
  auto num = [p](int i, int count) {
    int v = 0;
    for (int k = 0; k < count; ++k)
      v = v * 10 + (p[i + k] - '0');
    return v;
  };
  y = num(0, 4);
  m = num(5, 2);
  d = num(8, 2);
  return true;
}

QVariant decodeText(const char *p, qsizetype len, FieldKind kind) {
  if (kind == FieldKind::Date && len == 10) {
    // The stored form: read without building the text first.
    int y, m, d;
    if (isoDateParts(p, y, m, d)) {
      const QDate date(y, m, d);
      if (date.isValid())
        return date;
      // The form is right but the day does not exist, as in 2023-02-30; the text is returned so
      // that the content still shows.
      return QString::fromUtf8(p, len);
    }
  }
  const QString s = QString::fromUtf8(p, len);
  // Eight is the length of the shortest date accepted, such as 2024-1-5. Lengths other than ten
  // are tried with a time first, then as a date without padding, and fall through as text if
  // neither fits.
  if (kind == FieldKind::Date && len >= 8) {
    if (len == 10) {
      const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
      if (d.isValid())
        return d;
    } else {
      QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
      if (dt.isValid())
        return dt;
      const QDate d = QDate::fromString(s, QStringLiteral("yyyy-M-d"));
      if (d.isValid())
        return d;
    }
  }
  // Text stored in a number column by another program stays text.
  return s;
}

} // namespace

QVariant decodeCell(const Cell &cell, FieldKind kind) {
  switch (cell.tag) {
  case TagInt:
    if (kind == FieldKind::Bool)
      return cell.integer != 0;
    if (kind == FieldKind::Number)
      return double(cell.integer);
    return cell.integer;
  case TagReal:
    if (kind == FieldKind::Bool)
      return cell.real != 0.0;
    return cell.real;
  case TagText:
    return decodeText(cell.bytes, cell.length, kind);
  case TagBlob:
    return QByteArray(cell.bytes, cell.length);
  default:
    return {};
  }
}

QString displayText(const QVariant &v) {
  if (!v.isValid() || v.isNull())
    return {};
  switch (v.typeId()) {
  case QMetaType::QDate:
    return isoDate(v.toDate());
  case QMetaType::QDateTime:
    return isoDateTime(v.toDateTime());
  case QMetaType::Double:
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3 instead of
    // 0.30000000000000004.
    return QString::number(v.toDouble(), 'g', 15);
  case QMetaType::Bool:
    return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  default:
    return v.toString();
  }
}

RowData encodeValues(const QVector<QVariant> &values) {
  const int n = int(values.size());
  RowEncoder e(n, RowEncoder::headerSize(n) + 16 * n);
  for (const QVariant &raw : values) {
    // After this call only qint64, double, QByteArray, QString or an invalid value remain, so the
    // branches below suffice: true arrives as the integer 1, a date as text in the default branch.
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

} // namespace db
