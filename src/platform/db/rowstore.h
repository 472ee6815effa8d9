#pragma once
// The in-memory row store of a dataset: each row is packed into a single
// buffer, a table of column offsets followed per column by a tag byte and its
// payload (8 bytes for integers and reals, a 4-byte length and the bytes for
// text and blobs). RowEncoder is the one writer of that format, cellAt() its
// one reader.
#include <QByteArray>
#include <QVariant>
#include <QVector>

namespace db {

struct Row {
  enum class Status : quint8 { Clean, Modified, Inserted };
  qint64 rowid = 0;
  // The row version the engine reported when the row was read (0 where the
  // engine keeps none); a change is refused when the stored row has moved on.
  quint32 version = 0;
  Status status = Status::Clean;
  bool deleted = false; // deleted or cancelled; kept so that row indexes stay
  QByteArray data;
  void drop() {
    deleted = true;
    data = QByteArray();
  }
};

enum Tag : char { TagNull = 0, TagInt = 1, TagReal = 2, TagText = 3, TagBlob = 4 };

class RowEncoder {
public:
  // The bytes a row of that many columns needs besides its cells, and the
  // bytes of each kind of cell: callers that know their values beforehand add
  // them up so that the row is allocated once at its final size.
  static constexpr qsizetype headerSize(int columns) { return qsizetype(columns) * 4; }
  static constexpr qsizetype nullSize = 1;
  static constexpr qsizetype numberSize = 9;
  static constexpr qsizetype bytesSize(qsizetype length) { return 5 + length; }

  // size: the row's final size when known, or a first guess; the buffer grows
  // when the guess was short.
  RowEncoder(int columns, qsizetype size);
  void null();
  void integer(qint64 v);
  void real(double v);
  void bytes(Tag tag, const char *p, qsizetype n);
  QByteArray take();

private:
  char *cell(qsizetype size);
  QByteArray m_data;
  qsizetype m_pos;
  int m_next = 0;
};

// One cell of a packed row.
struct Cell {
  Tag tag = TagNull;
  qint64 integer = 0;
  double real = 0;
  const char *bytes = nullptr; // text (UTF-8) and blobs
  qsizetype length = 0;
};
Cell cellAt(const QByteArray &data, int column);

// Packs values as they are stored (see toStorage()).
QByteArray encodeValues(const QVector<QVariant> &values);
// A row of n NULL cells.
QByteArray encodeNulls(int n);

} // namespace db
