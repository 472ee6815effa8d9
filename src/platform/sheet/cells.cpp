/*
 * Reads a cell as display text, as a number or as a date, giving an empty result instead of an
 * error when it does not fit. Number cells are used directly, while typed text is normalised and
 * then parsed. Both date paths end in the same serial conversion, so the calendar limits are kept
 * in one place.
 */
#include "platform/sheet/cells.h"

#include "platform/text/width.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace sheet {

namespace {

// Integers a double holds exactly.
constexpr double kExactInteger = 9007199254740992.0;

// The finite and size tests come before the cast, which would be undefined for values qint64
// cannot hold. Fifteen digits hide binary noise: 0.1 + 0.2 prints as 0.3.
QString numberText(double d) {
  if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < kExactInteger)
    return QString::number(qint64(d));
  return QString::number(d, 'g', 15);
}

} // namespace

QString cellText(const Cell &cell) {
  switch (cell.type) {
  case Cell::Type::Empty:
    return {};
  case Cell::Type::Number:
    if (cell.dateStyle) {
      const QDate d = dateOfSerial(cell.number);
      // A date-styled number with no valid date, such as 60, falls through and prints as a plain
      // number.
      if (d.isValid())
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return numberText(cell.number);
  default:
    return cell.text.trimmed();
  }
}

std::optional<double> cellNumber(const Cell &cell) {
  if (cell.type == Cell::Type::Number)
    return cell.number;
  if (cell.type != Cell::Type::Text)
    return std::nullopt;
  const QString t = text::numberText(cell.text);
  if (t.isEmpty())
    return std::nullopt;
  bool ok = false;
  const double d = QLocale::c().toDouble(t, &ok);
  // The parser accepts words such as "inf" and "nan", which are not usable amounts.
  if (!ok || !std::isfinite(d))
    return std::nullopt;
  return d;
}

QDate dateOfSerial(double serial) {
  if (!std::isfinite(serial) || serial < 1 || serial >= 2958466)
    return {};
  // The fraction is the time of day and is dropped.
  const qint64 day = qint64(std::floor(serial));
  if (day == 60) // 1900-02-29, which the spreadsheet counts and the calendar has not
    return {};
  // Day 1 is 1900-01-01; from day 61 on the phantom day is skipped.
  return day < 60 ? QDate(1899, 12, 31).addDays(day) : QDate(1899, 12, 30).addDays(day);
}

std::optional<QDate> cellDate(const Cell &cell) {
  if (cell.type == Cell::Type::Number) {
    // The date style is not consulted, so a numeric 20240901 is out of range here, while the same
    // digits typed as text are read as a date.
    const QDate d = dateOfSerial(cell.number);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
  }
  if (cell.type != Cell::Type::Text)
    return std::nullopt;
  // Folding comes first because \d in these patterns matches ASCII digits only.
  const QString t = text::foldWidth(cell.text).trimmed();
  // yyyy-m-d, yyyy/m/d, yyyy.m.d, yyyy年m月d日, then an optional midnight time.
  static const QRegularExpression form(
      QStringLiteral(u"^(\\d{4})\\s*(?:[-/.]|年)\\s*(\\d{1,2})\\s*(?:[-/.]|月)\\s*(\\d{1,2})\\s*日?"
                     u"(?:[ T]+0{1,2}:00(?::00(?:\\.0+)?)?)?$"));
  static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
  // Five to seven digits cannot clash with the eight-digit form, and a lone year such as "2024" is
  // not taken for a day number.
  static const QRegularExpression serial(QStringLiteral("^\\d{5,7}(?:\\.\\d+)?$"));
  QRegularExpressionMatch m = form.match(t);
  if (!m.hasMatch())
    m = compact.match(t);
  if (m.hasMatch()) {
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // An impossible date such as 2024-02-30 ends here without being tried as a serial.
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
  }
  if (serial.match(t).hasMatch()) {
    const QDate d = dateOfSerial(QLocale::c().toDouble(t));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
  }
  return std::nullopt;
}

} // namespace sheet
