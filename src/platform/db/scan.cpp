/*
 * Wraps the cells of each row the engine steps through in a ScanRow and converts them by their tag
 * on request, without copying text.
 */
#include "platform/db/scan.h"

#include "platform/db/connection.h"
#include "platform/db/engine.h"

namespace db {

double ScanRow::real(int column) const {
  const Cell &c = cell(column);
  switch (c.tag) {
  case TagInt:
    return double(c.integer);
  case TagReal:
    return c.real;
  case TagText:
    return QByteArrayView(c.bytes, c.length).trimmed().toDouble();
  default:
    return 0;
  }
}

qint64 ScanRow::integer(int column) const {
  const Cell &c = cell(column);
  switch (c.tag) {
  case TagInt:
    return c.integer;
  case TagReal:
  case TagText: {
    // Beyond the range of an integer (or no number at all): 0.
    const double v = real(column);
    // Casting a double outside the qint64 range is undefined, so the bounds stop just short of
    // 2^63 (about 9.223e18); NaN fails both comparisons. Text goes through double too:
    // "9007199254740993" gives 9007199254740992.
    return v > -9.2e18 && v < 9.2e18 ? qint64(v) : 0;
  }
  default:
    return 0;
  }
}

QByteArrayView ScanRow::text(int column) const {
  const Cell &c = cell(column);
  return c.tag == TagText ? QByteArrayView(c.bytes, c.length) : QByteArrayView();
}

void scan(Connection &connection, const QString &sql, const Params &params,
          const std::function<void(const ScanRow &)> &row) {
  // SqliteEngine::scan calls the lambda only before it returns, so capturing row by reference is
  // enough.
  connection.engine().scan(sql, params,
                           [&row](const Cell *cells, int count) { row(ScanRow(cells, count)); });
}

} // namespace db
