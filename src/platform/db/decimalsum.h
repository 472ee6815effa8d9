#pragma once
// The total of a column of floating-point amounts as the amounts read: each
// value is taken to 15 significant digits (as a cell shows it: "0.1" for
// 0.1, "214.14" for a 214.14 that arithmetic left as 214.14000000000001)
// and these decimals are added exactly, so a total never shows the drift of
// binary arithmetic (0.1 + 0.2 gives "0.3", not "0.30000000000000004"); the
// total prints to 15 significant digits as well, in the form of a cell's
// number (a row's 1e+21 totals as 2e+21, never as 22 digits).
// Values beyond the exact range (magnitudes over about 1e20, more than 18
// decimals) fall back to a double sum printed with 15 significant digits.
#include <QString>

namespace db {

class DecimalSum {
public:
  __extension__ typedef __int128 Wide;

  void add(double value);
  // The total without a display format, to 15 significant digits, as a
  // cell shows a number: no thousands separator, no trailing zeros
  // ("1234.5", "-12", "0"), a power of ten from 1e+15 on.
  QString text() const;
  double value() const { return m_double; }

private:
  bool addUnits(Wide units, int scale);

  Wide m_units = 0; // the total in units of 10^-m_scale
  int m_scale = 0;
  bool m_exact = true;
  double m_double = 0; // the same total in double arithmetic
};

} // namespace db
