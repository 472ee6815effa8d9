#include "platform/db/insertrows.h"

#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/error.h"
#include "platform/db/statement.h"

#include <QHash>
#include <algorithm>

namespace db {

namespace {
// The engines bind at most 999 values per statement; a full statement writes
// up to 128 rows (fewer when the rows are wide) and the rest goes in
// statements of 64, 32, ... 1 rows, so few texts are ever prepared.
constexpr int kMaxBound = 999;
constexpr int kMaxRows = 128;

// The parameter names p0, p1, ... made once.
const QString &paramName(int i) {
  static const QStringList names = [] {
    QStringList out;
    out.reserve(kMaxBound);
    for (int n = 0; n < kMaxBound; ++n)
      out << QStringLiteral("p%1").arg(n);
    return out;
  }();
  return names[i];
}

QString makeInsertText(const QString &table, const QStringList &columns, int rows) {
  QString head = QStringLiteral("insert into ") + bracket(table) + QStringLiteral(" (");
  for (int c = 0; c < columns.size(); ++c)
    head += (c ? QStringLiteral(",") : QString()) + bracket(columns[c]);
  head += QStringLiteral(") values ");
  int n = 0;
  for (int r = 0; r < rows; ++r) {
    head += r ? QStringLiteral(",(") : QStringLiteral("(");
    for (int c = 0; c < columns.size(); ++c, ++n)
      head += (c ? QStringLiteral(",:") : QStringLiteral(":")) + paramName(n);
    head += u')';
  }
  return head;
}
// The texts made before, so that a statement's text is made only once.
const QString &insertText(const QString &key, const QString &table, const QStringList &columns,
                          int rows) {
  thread_local QHash<QString, QHash<int, QString>> made;
  auto it = made.find(key);
  if (it == made.end()) {
    if (made.size() >= 64)
      made.clear();
    it = made.insert(key, {});
  }
  QString &text = (*it)[rows];
  if (text.isEmpty())
    text = makeInsertText(table, columns, rows);
  return text;
}

// Writes `total` rows of `width` values in statements of a few sizes:
// write(text, first, count) runs one statement text with the values from
// index `first` on, `count` of them.
template <class Write>
int writeInChunks(Connection &connection, const QString &table, const QStringList &columns,
                  qsizetype valueCount, Write write) {
  const int width = int(columns.size());
  if (width <= 0 || width > kMaxBound || valueCount % width != 0)
    throw Error(QStringLiteral("Rows do not match the columns of %1").arg(table));
  const int total = int(valueCount / width);
  const int most = std::min(kMaxRows, kMaxBound / width);
  if (!connection.isOpen())
    throw Error(QStringLiteral("Connection is not open"));
  const QString key = table + u'\n' + columns.join(u'\n');
  int done = 0;
  while (done < total) {
    int rows = most;
    while (rows > total - done)
      rows /= 2;
    write(insertText(key, table, columns, rows), qsizetype(done) * width, qsizetype(rows) * width);
    done += rows;
  }
  return total;
}
} // namespace

int insertRows(Connection &connection, const QString &table, const QStringList &columns,
               const QVariantList &values) {
  Params params;
  return writeInChunks(connection, table, columns, values.size(),
                       [&](const QString &text, qsizetype first, qsizetype count) {
                         if (params.size() != count) {
                           params.resize(count);
                           for (qsizetype i = 0; i < count; ++i)
                             params[i].name = paramName(int(i));
                         }
                         for (qsizetype i = 0; i < count; ++i)
                           params[i].value = values[first + i];
                         connection.engine().run(text, params);
                       });
}

int insertRows(Connection &connection, const QString &table, const QStringList &columns,
               std::span<const Cell> values) {
  return writeInChunks(connection, table, columns, qsizetype(values.size()),
                       [&](const QString &text, qsizetype first, qsizetype count) {
                         connection.engine().runCells(text, values.data() + first, count);
                       });
}

} // namespace db
