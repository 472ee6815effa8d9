#pragma once
// What a spreadsheet cell says as text, number or date, whichever way it was
// typed: full-width digits and letters count as their ASCII forms, numbers
// may be typed as text, dates may be spreadsheet serials or text in the
// usual forms (2024-09-01, 2024/9/1, 2024.9.1, 2024年9月1日, 20240901).
#include "platform/sheet/sheet.h"

#include <QDate>
#include <optional>

namespace sheet {

// The cell's text as a person reads it, trimmed (full-width forms kept): a
// number without a needless ".0" or exponent (an integer below 2^53 with all
// its digits), a date-styled number as "yyyy-mm-dd".
QString cellText(const Cell &cell);

// A number: a Number cell, or text that reads as one ("12", " ３.５ ",
// "-1e3"). Nothing for an empty cell or other text.
std::optional<double> cellNumber(const Cell &cell);

// A date: a Number cell or numeric text as a spreadsheet serial day (1900
// system, 1 = 1900-01-01, the spreadsheet's phantom 1900-02-29 refused), or
// text in the usual forms, a midnight time after it allowed. Nothing when the
// cell holds no valid date.
std::optional<QDate> cellDate(const Cell &cell);

// The date of a serial day of the 1900 system; an invalid date outside
// 1900-01-01 to 9999-12-31 and for the phantom day 60.
QDate dateOfSerial(double serial);

} // namespace sheet
