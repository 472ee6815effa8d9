#pragma once
// A select stepped through one row at a time without a dataset: each column
// read in the kind the engine holds it, no value made for it, nothing kept.
// For a caller that takes what it needs from each row and keeps nothing else
// (a build that ranks the rows and writes them back, a sum).
#include "platform/db/rowstore.h"
#include "platform/db/statement.h"

#include <QByteArrayView>
#include <functional>

namespace db {

class Connection;

// The row a scan stands on. Its texts are valid during the call only.
class ScanRow {
public:
  ScanRow(const Cell *cells, int count) : m_cells(cells), m_count(count) {}
  int count() const { return m_count; }
  const Cell &cell(int column) const { return m_cells[column]; }
  bool isNull(int column) const { return cell(column).tag == TagNull; }
  // A number as it stands, a text read as a number ("85"); 0 for NULL, a
  // blob or a text that is no number. integer() cuts a real's fraction off.
  double real(int column) const;
  qint64 integer(int column) const;
  // The UTF-8 bytes of a text (empty for NULL, numbers and blobs).
  QByteArrayView text(int column) const;

private:
  const Cell *m_cells;
  int m_count;
};

// Runs the select and hands every row to `row`, in the order the engine
// returns them. Throws db::Error (also what `row` throws goes through).
void scan(Connection &connection, const QString &sql, const Params &params,
          const std::function<void(const ScanRow &)> &row);

} // namespace db
