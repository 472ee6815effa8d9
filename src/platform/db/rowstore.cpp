/*
 * Packs the cells of a row into one heap block and reads single cells back out of it. Both writers
 * take the cells in column order and end with take(); they share the put functions, so equal cells
 * give equal bytes. RowEncoder first writes into a buffer shared by its thread and settles the
 * offset width at the end, while RowWriter is told the cell total beforehand and fills the final
 * block directly. Because of that shared buffer, one RowEncoder must reach take() before the next
 * one on the same thread starts writing. cellAt() goes from the flag byte to the column's offset,
 * then to the tag that tells how to read the payload.
 */
#include "platform/db/rowstore.h"


#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace db {

namespace {

// The stored forms besides the canonical tags; cellAt() reads them back as
// TagInt, TagReal, TagText and TagBlob.
enum StoredTag : char {
  // These values continue after those of Tag, because both kinds share the one tag byte that
  // cellAt() switches on.
  TagInt8 = 5,    // 1 byte
  TagInt32 = 6,   // 4 bytes
  TagRealInt = 7, // a whole number in 4 bytes
  TagText8 = 8,   // 1-byte length
  TagBlob8 = 9,   // 1-byte length
};

constexpr char kWideOffsets = 1; // flag: offsets of 4 bytes

// Payloads follow a one-byte tag and so may lie at any address; copying the bytes avoids an
// unaligned read through a cast pointer.
template <typename T> T load(const char *p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

} // namespace

// A size of zero or less allocates nothing: the null block then stands for the empty row, with
// size() 0 and constData() null.
RowData::RowData(const char *bytes, qsizetype size) {
  if (size <= 0)
    return;
  m_block = static_cast<char *>(std::malloc(sizeof(quint32) + size_t(size)));
  if (!m_block)
    throw std::bad_alloc();
  const quint32 n = quint32(size);
  std::memcpy(m_block, &n, sizeof n);
  std::memcpy(m_block + sizeof n, bytes, size_t(size));
}

RowData &RowData::operator=(const RowData &other) {
  // The copy is made before the old block is released, so this row keeps its bytes if the
  // allocation throws.
  if (this != &other)
    *this = RowData(other);
  return *this;
}

RowData &RowData::operator=(RowData &&other) noexcept {
  if (this != &other) {
    std::free(m_block);
    m_block = other.m_block;
    other.m_block = nullptr;
  }
  return *this;
}

RowData::~RowData() { std::free(m_block); }

// Only the size prefix is set; the bytes after it are indeterminate until the writer fills them.
RowData RowData::uninitialized(qsizetype size) {
  RowData d;
  if (size <= 0)
    return d;
  d.m_block = static_cast<char *>(std::malloc(sizeof(quint32) + size_t(size)));
  if (!d.m_block)
    throw std::bad_alloc();
  const quint32 n = quint32(size);
  std::memcpy(d.m_block, &n, sizeof n);
  return d;
}

qsizetype RowData::size() const { return m_block ? qsizetype(load<quint32>(m_block)) : 0; }

namespace {

// The cell writers of both encoders: each cell in its shortest stored form.
// out has room for the size the matching *Size() gives.
bool smallInt(qint64 v) { return v >= -128 && v <= 127; }
bool int32(qint64 v) {
  return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}
// A whole number (not -0) that fits 4 bytes reads back exactly.
bool wholeReal(double v) {
  // The range test comes first because converting an out-of-range double to qint32 is undefined;
  // it also turns away NaN. For example, 3.0 passes, while 2.5 converts to 2 and fails the
  // comparison. Negative zero equals 0 and would lose its sign, hence the last test.
  return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max() &&
         double(qint32(v)) == v && !(v == 0 && std::signbit(v));
}

// 100 takes 2 bytes with its tag, 300 takes 5 and 3000000000 takes 9. The branches must agree with
// RowWriter::integerSize(), from which the room is reckoned.
void putInteger(char *out, qint64 v) {
  if (smallInt(v)) {
    out[0] = char(TagInt8);
    out[1] = char(qint8(v));
  } else if (int32(v)) {
    out[0] = char(TagInt32);
    const qint32 x = qint32(v);
    std::memcpy(out + 1, &x, 4);
  } else {
    out[0] = char(TagInt);
    std::memcpy(out + 1, &v, 8);
  }
}

void putReal(char *out, double v) {
  if (wholeReal(v)) {
    out[0] = char(TagRealInt);
    const qint32 x = qint32(v);
    std::memcpy(out + 1, &x, 4);
  } else {
    out[0] = char(TagReal);
    std::memcpy(out + 1, &v, 8);
  }
}

void putBytes(char *out, Tag tag, const char *p, qsizetype n) {
  if (n <= 255) {
    out[0] = char(tag == TagText ? TagText8 : TagBlob8);
    out[1] = char(quint8(n));
    out += 2;
  } else {
    out[0] = char(tag);
    const quint32 len = quint32(n);
    std::memcpy(out + 1, &len, 4);
    out += 5;
  }
  // An empty value may come with a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (n)
    std::memcpy(out, p, size_t(n));
}

// The room the encoders of this thread write into: it keeps its capacity, so
// reading many rows allocates only each row's own block.
QByteArray &encoderRoom() {
  thread_local QByteArray room;
  return room;
}
} // namespace

RowEncoder::RowEncoder(int columns, qsizetype size)
    : m_columns(columns), m_room(encoderRoom()), m_pos(qsizetype(columns) * 4) {
  if (m_room.size() < qMax(size, m_pos))
    m_room.resize(qMax(size, m_pos));
}

// The base pointer is fetched after the resize, which may move the buffer; for the same reason the
// returned pointer holds only until the next call. Call it at most once per column, or the offset
// slot would overlap the first cell.
char *RowEncoder::cell(qsizetype size) {
  if (m_pos + size > m_room.size())
    m_room.resize(qMax(m_room.size() * 2, m_pos + size));
  char *base = m_room.data();
  // Counted from the first cell, since the header's final length is unknown until take().
  const quint32 off = quint32(m_pos - qsizetype(m_columns) * 4);
  std::memcpy(base + qsizetype(m_next) * 4, &off, 4);
  ++m_next;
  char *out = base + m_pos;
  m_pos += size;
  return out;
}

void RowEncoder::null() { *cell(nullSize) = char(TagNull); }

void RowEncoder::integer(qint64 v) { putInteger(cell(RowWriter::integerSize(v)), v); }

void RowEncoder::real(double v) { putReal(cell(RowWriter::realSize(v)), v); }

void RowEncoder::bytes(Tag tag, const char *p, qsizetype n) {
  putBytes(cell(RowWriter::bytesSize(n)), tag, p, n);
}

void RowEncoder::cell(const Cell &c) {
  switch (c.tag) {
  case TagInt:
    integer(c.integer);
    break;
  case TagReal:
    real(c.real);
    break;
  case TagText:
  case TagBlob:
    bytes(c.tag, c.bytes, c.length);
    break;
  default:
    null();
  }
}

RowData RowEncoder::take() {
  // The flag byte, the offsets in their final width (counted from the start
  // of the row), then the cells as written.
  const qsizetype cells = m_pos - qsizetype(m_columns) * 4;
  // The whole row's length decides: up to 65535 bytes every offset fits 16 bits. Three columns
  // with 20 bytes of cells make 1 + 6 + 20 = 27, so offsets are narrow, the header is 7 bytes and
  // the first cell lies at 7.
  const bool wide = 1 + qsizetype(m_columns) * 2 + cells > 0xFFFF;
  const qsizetype width = wide ? 4 : 2;
  const qsizetype header = 1 + qsizetype(m_columns) * width;
  QByteArray &room = m_room;
  // The finished row is put together behind the cells, then copied out.
  const qsizetype total = header + cells;
  if (m_pos + total > room.size())
    room.resize(m_pos + total);
  char *base = room.data();
  char *out = base + m_pos;
  out[0] = wide ? kWideOffsets : 0;
  for (int i = 0; i < m_columns; ++i) {
    const quint32 at = quint32(header) + load<quint32>(base + qsizetype(i) * 4);
    if (wide) {
      std::memcpy(out + 1 + qsizetype(i) * 4, &at, 4);
    } else {
      const quint16 narrow = quint16(at);
      std::memcpy(out + 1 + qsizetype(i) * 2, &narrow, 2);
    }
  }
  std::memcpy(out + header, base + qsizetype(m_columns) * 4, size_t(cells));
  return RowData(out, total);
}

qsizetype RowWriter::integerSize(qint64 v) { return smallInt(v) ? 2 : int32(v) ? 5 : 9; }

qsizetype RowWriter::realSize(double v) { return wholeReal(v) ? 5 : 9; }

// Members are initialized in their declared order, so m_wide is ready for m_header, and that for
// m_pos.
RowWriter::RowWriter(int columns, qsizetype cells)
    : m_columns(columns),
      // The offsets' width as RowEncoder::take() chooses it.
      m_wide(1 + qsizetype(columns) * 2 + cells > 0xFFFF),
      m_header(1 + qsizetype(columns) * (m_wide ? 4 : 2)), m_pos(m_header) {
  m_row = RowData::uninitialized(m_header + cells);
  m_row.data()[0] = m_wide ? kWideOffsets : 0;
}

// Nothing grows here: the block was sized from the announced total, so the cells must not exceed
// it.
char *RowWriter::cell(qsizetype size) {
  char *base = m_row.data();
  const quint32 at = quint32(m_pos);
  if (m_wide) {
    std::memcpy(base + 1 + qsizetype(m_next) * 4, &at, 4);
  } else {
    const quint16 narrow = quint16(at);
    std::memcpy(base + 1 + qsizetype(m_next) * 2, &narrow, 2);
  }
  ++m_next;
  char *out = base + m_pos;
  m_pos += size;
  return out;
}

void RowWriter::null() { *cell(nullSize) = char(TagNull); }
void RowWriter::integer(qint64 v) { putInteger(cell(integerSize(v)), v); }
void RowWriter::real(double v) { putReal(cell(realSize(v)), v); }
void RowWriter::bytes(Tag tag, const char *p, qsizetype n) {
  putBytes(cell(bytesSize(n)), tag, p, n);
}

RowData RowWriter::take() {
  // The assertion vanishes in builds without debug checks, where keeping the count and sizes right
  // rests with the caller alone.
  Q_ASSERT(m_next == m_columns && m_pos == m_row.size());
  // A member is not moved implicitly on return. The writer is left without a block, so take()
  // serves once.
  return std::move(m_row);
}

// The row must not be empty and the column must be one it was written with; neither is tested.
// Text and blob cells point into the row's block and last only as long as it does.
Cell cellAt(const RowData &data, int column) {
  const char *base = data.constData();
  const quint32 off = base[0] & kWideOffsets ? load<quint32>(base + 1 + qsizetype(column) * 4)
                                             : load<quint16>(base + 1 + qsizetype(column) * 2);
  const char *p = base + off;
  Cell c;
  switch (*p) {
  case TagInt:
    c.tag = TagInt;
    c.integer = load<qint64>(p + 1);
    break;
  case TagInt8:
    c.tag = TagInt;
    // Going through qint8 restores the sign: the byte 0xFF reads as -1.
    c.integer = qint8(p[1]);
    break;
  case TagInt32:
    c.tag = TagInt;
    c.integer = load<qint32>(p + 1);
    break;
  case TagReal:
    c.tag = TagReal;
    c.real = load<double>(p + 1);
    break;
  case TagRealInt:
    c.tag = TagReal;
    c.real = load<qint32>(p + 1);
    break;
  case TagText:
  case TagBlob:
    c.tag = Tag(*p);
    c.length = qsizetype(load<quint32>(p + 1));
    c.bytes = p + 5;
    break;
  case TagText8:
  case TagBlob8:
    c.tag = *p == TagText8 ? TagText : TagBlob;
    // Plain char may be signed, so without quint8 a length of 200 could come out negative.
    c.length = qsizetype(quint8(p[1]));
    c.bytes = p + 2;
    break;
  default:
    // A NULL cell has no payload; the defaults of Cell already describe it.
    break;
  }
  return c;
}

// For n = 3 the row takes 10 bytes: the flag, three 2-byte offsets holding 7, 8 and 9, and three
// tags.
RowData encodeNulls(int n) {
  RowEncoder e(n, RowEncoder::headerSize(n) + n * RowEncoder::nullSize);
  for (int i = 0; i < n; ++i)
    e.null();
  return e.take();
}

} // namespace db
