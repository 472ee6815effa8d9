#pragma once
// The in-memory row store of a dataset: each row is packed into one block of
// its own, a flag byte and a table of column offsets (two bytes each, four in
// a row of 64 KB or more) followed per column by a tag byte and its payload,
// as short as the value allows: integers in 1, 4 or 8 bytes, reals in 8 (4
// when a whole number), texts and blobs with a 1-byte length up to 255 bytes.
// RowEncoder and RowWriter write that format through one set of cell writers,
// cellAt() is its one reader, and cells read back in the canonical tags below
// whatever form they were stored in. A row of the demo's grade table takes about 110 bytes besides
// its 24-byte Row, against about 240 bytes all told in the former fixed-width format held in a
// QByteArray.
#include <QByteArray>
#include <QVariant>
#include <QVector>

namespace db {

// The bytes of one packed row: one heap block holding its size and the bytes,
// held by one pointer.
class RowData {
public:
  RowData() = default;
  RowData(const char *bytes, qsizetype size);
  RowData(const QByteArray &bytes) // NOLINT: rows are often given as byte arrays
      : RowData(bytes.constData(), bytes.size()) {}
  RowData(const RowData &other) : RowData(other.constData(), other.size()) {}
  RowData(RowData &&other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
  RowData &operator=(const RowData &other);
  RowData &operator=(RowData &&other) noexcept;
  ~RowData();

  const char *constData() const { return m_block ? m_block + sizeof(quint32) : nullptr; }
  qsizetype size() const;
  bool isEmpty() const { return size() == 0; }

private:
  friend class RowWriter;
  // A block of that many bytes, to be filled by the writer.
  static RowData uninitialized(qsizetype size);
  char *data() { return m_block + sizeof(quint32); }
  char *m_block = nullptr; // the size (quint32), then the bytes
};

struct Row {
  enum class Status : quint8 { Clean, Modified, Inserted };
  qint64 rowid = 0;
  // The row version the engine reported when the row was read (0 where the
  // engine keeps none); a change is refused when the stored row has moved on.
  quint32 version = 0;
  Status status = Status::Clean;
  bool deleted = false; // deleted or cancelled; kept so that row indexes stay
  RowData data;
  void drop() {
    deleted = true;
    data = RowData();
  }
};

enum Tag : char { TagNull = 0, TagInt = 1, TagReal = 2, TagText = 3, TagBlob = 4 };

class RowEncoder {
public:
  // Upper bounds of the bytes a row of that many columns needs besides its
  // cells, and of the bytes of each kind of cell: callers that know their
  // values beforehand add them up so that the encoder's room is made once.
  static constexpr qsizetype headerSize(int columns) { return 1 + qsizetype(columns) * 4; }
  static constexpr qsizetype nullSize = 1;
  static constexpr qsizetype numberSize = 9;
  static constexpr qsizetype bytesSize(qsizetype length) { return 5 + length; }

  // size: the bytes the row may need, or a first guess; the room grows when
  // the guess was short. The cells are written into room the encoders of a
  // thread share, and take() copies them into the row's own block at its
  // final size.
  RowEncoder(int columns, qsizetype size);
  void null();
  void integer(qint64 v);
  void real(double v);
  void bytes(Tag tag, const char *p, qsizetype n);
  // A cell of another row, as it stands.
  void cell(const struct Cell &c);
  RowData take();

private:
  char *cell(qsizetype size);
  int m_columns;
  QByteArray &m_room; // offsets (4 bytes each, from the first cell), then the cells
  qsizetype m_pos;
  int m_next = 0;
};

// A row whose cells' stored sizes are known before it is written (a read that
// holds every value of the row at hand): the cells go straight into the row's
// own block, without the shared room and the copies RowEncoder makes. The
// bytes are the ones RowEncoder writes for the same cells.
class RowWriter {
public:
  // The bytes each cell takes as stored.
  static constexpr qsizetype nullSize = 1;
  static qsizetype integerSize(qint64 v);
  static qsizetype realSize(double v);
  static constexpr qsizetype bytesSize(qsizetype n) { return n <= 255 ? 2 + n : 5 + n; }

  // cells: the sum of the sizes of the row's cells, written in column order
  // by exactly that many calls below.
  RowWriter(int columns, qsizetype cells);
  void null();
  void integer(qint64 v);
  void real(double v);
  void bytes(Tag tag, const char *p, qsizetype n);
  RowData take();

private:
  char *cell(qsizetype size);
  RowData m_row;
  int m_columns;
  bool m_wide;
  qsizetype m_header;
  qsizetype m_pos;
  int m_next = 0;
};

// One cell of a packed row.
struct Cell final {
  Tag tag = TagNull;
  qint64 integer = 0;
  double real = 0;
  const char *bytes = nullptr; // text (UTF-8) and blobs
  qsizetype length = 0;
};
Cell cellAt(const RowData &data, int column);
// A byte array would be turned into a temporary block that the cell's bytes
// point into: refused.
Cell cellAt(const QByteArray &data, int column) = delete;

// A row of n NULL cells.
RowData encodeNulls(int n);

} // namespace db
