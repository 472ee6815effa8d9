#include "platform/db/decimalsum.h"

#include <charconv>
#include <cmath>

namespace db {

namespace {

using Wide = DecimalSum::Wide;

constexpr int kMaxScale = 18;
// Totals stay far inside the range of Wide (about 1.7e38).
constexpr Wide kLimit = Wide(1000000000000000000LL) * 1000000000000000000LL; // 1e36

Wide power10(int n) {
  Wide p = 1;
  while (n-- > 0)
    p *= 10;
  return p;
}

} // namespace

bool DecimalSum::addUnits(Wide units, int scale) {
  if (scale > m_scale) {
    const Wide f = power10(scale - m_scale);
    if ((m_units < 0 ? -m_units : m_units) > kLimit / f)
      return false;
    m_units *= f;
    m_scale = scale;
  } else if (scale < m_scale) {
    const Wide f = power10(m_scale - scale);
    if ((units < 0 ? -units : units) > kLimit / f)
      return false;
    units *= f;
  }
  m_units += units;
  return (m_units < 0 ? -m_units : m_units) <= kLimit;
}

void DecimalSum::add(double v) {
  m_double += v;
  if (!m_exact || v == 0.0)
    return;
  if (!std::isfinite(v)) {
    m_exact = false;
    return;
  }
  // Amounts of cents: v is the double nearest to the decimal m/100, and no
  // other decimal of two places reads back as v below 1e13.
  if (std::abs(v) < 1e13) {
    const double cents = std::nearbyint(v * 100);
    if (cents / 100 == v) {
      m_exact = addUnits(static_cast<Wide>(cents), 2);
      return;
    }
  }
  // Otherwise its text to 15 significant digits, "d.dddddddddddddde±x": the
  // digits a double holds for certain (and the digits a cell shows).
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  const char *p = buf;
  const bool negative = *p == '-';
  if (negative)
    ++p;
  Wide digits = 0;
  int count = 0;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') {
      digits = digits * 10 + (*p - '0');
      ++count;
    }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exponent);
  // value = digits * 10^(exponent - (count - 1))
  int shift = exponent - (count - 1);
  if (shift > 0) {
    if (shift > 20) {
      m_exact = false;
      return;
    }
    digits *= power10(shift);
    shift = 0;
  }
  int scale = -shift;
  while (scale > 0 && digits % 10 == 0) {
    digits /= 10;
    --scale;
  }
  if (scale > kMaxScale) {
    // Digits below 1e-18 are rounded away (half away from zero).
    const Wide f = power10(std::min(scale - kMaxScale, 38));
    digits = scale - kMaxScale > 38 ? 0 : (digits + f / 2) / f;
    scale = kMaxScale;
  }
  m_exact = addUnits(negative ? -digits : digits, scale);
}

QString DecimalSum::text() const {
  if (!m_exact) {
    if (std::abs(m_double) < 1e15 && m_double == std::floor(m_double))
      return QString::number(qint64(m_double));
    return QString::number(m_double, 'g', 15);
  }
  Wide units = m_units;
  int scale = m_scale;
  while (scale > 0 && units % 10 == 0) {
    units /= 10;
    --scale;
  }
  const bool negative = units < 0;
  if (negative)
    units = -units;
  QString digits;
  do {
    digits.prepend(QChar(u'0' + int(units % 10)));
    units /= 10;
  } while (units > 0);
  if (scale > 0) {
    if (digits.size() <= scale)
      digits = QString(scale - digits.size() + 1, u'0') + digits;
    digits.insert(digits.size() - scale, u'.');
  }
  return negative ? u'-' + digits : digits;
}

} // namespace db
