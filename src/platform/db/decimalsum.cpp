#include "platform/db/decimalsum.h"

#include "platform/db/values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace db {

namespace {

using Wide = DecimalSum::Wide;

constexpr int kMaxScale = 18;
// Totals stay far inside the range of Wide (about 1.7e38).
constexpr Wide kLimit = Wide(1000000000000000000LL) * 1000000000000000000LL; // 1e36

// Powers of ten and the largest magnitude that may be scaled by each.
struct Tables {
  Wide power[39];
  Wide scalable[39]; // kLimit / 10^n
  Tables() {
    power[0] = 1;
    for (int n = 1; n < 39; ++n)
      power[n] = power[n - 1] * 10;
    for (int n = 0; n < 39; ++n)
      scalable[n] = kLimit / power[n];
  }
};
const Tables &tables() {
  static const Tables t;
  return t;
}

Wide magnitude(Wide w) { return w < 0 ? -w : w; }

} // namespace

bool DecimalSum::addUnits(Wide units, int scale) {
  const Tables &t = tables();
  if (scale == m_scale) {
    m_units += units;
  } else if (scale > m_scale) {
    if (magnitude(m_units) > t.scalable[scale - m_scale])
      return false;
    m_units = m_units * t.power[scale - m_scale] + units;
    m_scale = scale;
  } else {
    if (magnitude(units) > t.scalable[m_scale - scale])
      return false;
    m_units += units * t.power[m_scale - scale];
  }
  return magnitude(m_units) <= kLimit;
}

void DecimalSum::add(double v) {
  m_double += v;
  if (!m_exact || v == 0.0)
    return;
  if (!std::isfinite(v)) {
    m_exact = false;
    return;
  }
  // Amounts of cents (most of them): below 1e13 the unit of the 15th digit
  // divides a cent, so when v lies within less than half that unit of m/100,
  // m/100 is v to 15 digits. The unit is at least |v| * 1e-15, and 0.4 of
  // that leaves room for the rounding of m/100.
  if (std::abs(v) < 1e13) {
    const double cents = std::nearbyint(v * 100);
    if (std::abs(v - cents / 100) < 0.4e-15 * std::abs(v)) {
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
    digits *= tables().power[shift];
    shift = 0;
  }
  int scale = -shift;
  while (scale > 0 && digits % 10 == 0) {
    digits /= 10;
    --scale;
  }
  if (scale > kMaxScale) {
    // Digits below 1e-18 are rounded away (half away from zero).
    const Wide f = tables().power[std::min(scale - kMaxScale, 38)];
    digits = scale - kMaxScale > 38 ? 0 : (digits + f / 2) / f;
    scale = kMaxScale;
  }
  m_exact = addUnits(negative ? -digits : digits, scale);
}

QString DecimalSum::text() const {
  if (!m_exact)
    return displayText(m_double);
  const bool negative = m_units < 0;
  Wide units = magnitude(m_units);
  int scale = m_scale;
  // To 15 significant digits, as each amount counted: the noise an amount
  // of many decimals may carry below them stays out of the total.
  int length = 1;
  while (length < 39 && units >= tables().power[length])
    ++length;
  if (length > 15) {
    const int drop = length - 15;
    units = (units + tables().power[drop] / 2) / tables().power[drop];
    scale -= drop;
    if (scale < 0) {
      units *= tables().power[-scale];
      scale = 0;
    }
  }
  while (scale > 0 && units % 10 == 0) {
    units /= 10;
    --scale;
  }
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
  // In the form of a cell's number (digits up to 15 places, a power of ten
  // beyond): 15 digits go through a double and come back unchanged.
  return displayText((negative ? u'-' + digits : digits).toDouble());
}

} // namespace db
