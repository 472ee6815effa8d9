/*
 * Writes a whole Jet 3 or Jet 4 database file, page by page. write() reserves the first three
 * pages for the header, the usage maps and the catalogue, then streams each table's rows through a
 * TableWriter, which packs them into data pages and moves long memos to pages of their own. Page
 * numbers are handed out before their contents exist, so the catalogue, usage maps, table
 * definitions and header can follow once row counts and page lists are known. The Format chosen
 * from the version steers each layout difference, and setCodePage later patches the header of a
 * finished file.
 */
#include "support/jetwriter.h"

#include <QFile>
#include <cmath>
#include <iconv.h>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace testsupport::jetw {

namespace {

// A memo's field in the row starts with these bytes: length and placement flags at 0, page and row
// of the data at 4, the rest zero.
constexpr int kMemoHeader = 12;
// Row pointers are built as page << 8 | row, so a row number has to fit in one byte.
constexpr int kMaxRowsPerPage = 255;

// What differs between the two formats: Jet 4 has 4 KB pages and counts a
// row's columns in two bytes; Jet 3 has 2 KB pages, one-byte counts and
// offsets (with a jump table past 256 bytes) and its text in the code page
// of the Windows that wrote it (936 here, a Chinese Windows).
struct Format {
  int version = 4;
  int page = 4096;
  int rowCount = 0x0c;    // where a data page counts its rows; their offsets follow
  int inlineMemo = 1000;  // memos up to this many bytes stay in the row
  int codePage = 1252;    // recorded in the header
};
// Any version other than 3 gets the Jet 4 defaults.
Format formatOf(int version) {
  if (version == 3)
    return {3, 2048, 0x08, 400, 936};
  return {};
}

// Text in a Jet 3 file: the bytes of code page 936.
QByteArray codePageText(const QString &text) {
  const QByteArray utf8 = text.toUtf8();
  iconv_t cd = iconv_open("CP936", "UTF-8");
  if (cd == iconv_t(-1))
    throw std::runtime_error("no converter to code page 936");
  // Ample room: a character takes at most two bytes in the code page and never more than in UTF-8,
  // so iconv cannot stop for lack of output space.
  QByteArray out(utf8.size() * 2 + 4, '\0');
  char *in = const_cast<char *>(utf8.constData());
  char *to = out.data();
  size_t inLeft = size_t(utf8.size()), outLeft = size_t(out.size());
  const size_t r = iconv(cd, &in, &inLeft, &to, &outLeft);
  iconv_close(cd);
  if (r == size_t(-1))
    throw std::runtime_error("text that code page 936 cannot hold");
  // outLeft is the part of the buffer iconv did not use, so the size less outLeft is the converted
  // length.
  out.truncate(out.size() - qsizetype(outLeft));
  return out;
}

// Stores the low byte first, over bytes that must already exist: 0x1234 becomes 34 12. The
// append16 variant grows the array instead.
void put16(QByteArray &b, int at, int v) {
  b[at] = char(v & 0xff);
  b[at + 1] = char((v >> 8) & 0xff);
}
// Takes a 64-bit value so that flags in the top bit, such as 0x80000000, pass without a sign
// problem; only the low 32 bits are stored.
void put32(QByteArray &b, int at, qint64 v) {
  for (int i = 0; i < 4; ++i)
    b[at + i] = char((v >> (8 * i)) & 0xff);
}
void append16(QByteArray &b, int v) {
  b.append(char(v & 0xff));
  b.append(char((v >> 8) & 0xff));
}

// RC4, with which the database definition page is masked from 0x18.
void rc4(const unsigned char *key, int keyLength, unsigned char *data, int length) {
  unsigned char s[256];
  for (int i = 0; i < 256; ++i)
    s[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % keyLength]) & 0xff;
    std::swap(s[i], s[j]);
  }
  for (int n = 0, i = 0, j = 0; n < length; ++n) {
    i = (i + 1) & 0xff;
    j = (j + s[i]) & 0xff;
    std::swap(s[i], s[j]);
    data[n] ^= s[(s[i] + s[j]) & 0xff];
  }
}

// The database definition page is masked from 0x18 with RC4 under a fixed
// key: 126 bytes in Jet 3, 128 in Jet 4.
void maskHeader(QByteArray &page, int version) {
  // The page must reach at least 0x18 + 128 = 152 bytes, which is also how much setCodePage reads.
  const unsigned char key[4] = {0xC7, 0xDA, 0x39, 0x6B};
  rc4(key, 4, reinterpret_cast<unsigned char *>(page.data()) + 0x18, version == 3 ? 126 : 128);
}

// Days since 30 December 1899, with the time as a fraction of a day: noon on 1 January 1900 gives
// 2.5.
double jetDays(const QDateTime &dt) {
  static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  const qint64 days = epoch.date().daysTo(dt.date());
  return double(days) + double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
}

// Bytes a column takes in the fixed part of a row. Bool gives 0 because its value lives in the
// null mask alone; the variable types give 0 because their data follows the fixed part.
int fixedSize(Type t) {
  switch (t) {
  case Type::Byte:
    return 1;
  case Type::Int:
    return 2;
  case Type::Long:
  case Type::Single:
    return 4;
  case Type::Money:
  case Type::Double:
  case Type::DateTime:
    return 8;
  default:
    return 0;
  }
}
bool isVariable(Type t) { return t == Type::Text || t == Type::Memo || t == Type::Ole; }

// A data page (or a long-value page, whose owner field says "LVAL") filled
// from its end.
struct DataPage {
  Format f;
  QByteArray bytes;
  // Rows grow down from the page's end while their two-byte offsets grow up after the row count;
  // end is where the lowest row starts.
  int rows = 0, end = 0;
  DataPage(const Format &format, quint32 owner, bool lval = false)
      : f(format), bytes(format.page, '\0'), end(format.page) {
    bytes[0] = 0x01;
    bytes[1] = 0x01;
    if (lval)
      std::memcpy(bytes.data() + 4, "LVAL", 4);
    else
      put32(bytes, 4, owner);
    update();
  }
  int offsets() const { return f.rowCount + 2; }
  // Counts the offset entry the next row will need as well. An empty Jet 4 page has 4096 - (14 +
  // 2) = 4080 bytes for its first row.
  int room() const { return end - (offsets() + 2 * (rows + 1)); }
  bool fits(int size) const { return rows < kMaxRowsPerPage && size <= room(); }
  // The caller checks fits() first, as nothing here stops a row from running into the offsets.
  // Returns the row's number on the page, which long-value and usage-map pointers need.
  int add(const QByteArray &row) {
    end -= int(row.size());
    std::memcpy(bytes.data() + end, row.constData(), size_t(row.size()));
    put16(bytes, offsets() + 2 * rows, end);
    ++rows;
    update();
    return rows - 1;
  }
  // The free space recorded in the page is the gap between offsets and rows, without setting aside
  // an entry for a next row as room() does.
  void update() {
    put16(bytes, f.rowCount, rows);
    put16(bytes, 2, end - (offsets() + 2 * rows));
  }
};

class Writer {
public:
  Writer(const QString &path, int page) : m_file(path), m_size(page) {
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw std::runtime_error("cannot write the Jet file");
  }
  // Only hands out the next number; nothing reaches the file until writePage. Whoever takes a
  // number must write that page, or the file keeps a gap there.
  quint32 allocate() { return m_pages++; }
  // Seeks by number, so pages may be written in any order. The page must be exactly m_size bytes
  // long.
  void writePage(quint32 number, const QByteArray &page) {
    m_file.seek(qint64(number) * m_size);
    m_file.write(page);
  }
  quint32 pages() const { return m_pages; }

private:
  QFile m_file;
  int m_size;
  quint32 m_pages = 0;
};

// Where a table's rows went: its data pages, in order.
struct Placed {
  quint32 tdef = 0;
  // Ascending, since numbers are drawn in rising order and pages are flushed in turn; usageMap
  // relies on the first and last being the lowest and highest.
  std::vector<quint32> dataPages;
  qint64 rows = 0;
};

// Where each column's value goes in a row. Both lists run parallel to columns, with 0 where an
// entry does not apply.
struct Layout {
  QList<Column> columns;
  QList<int> fixedOffset, varIndex;
  int fixedBytes = 0, variables = 0;
};

// For Long, Text, Bool, Double the fixed offsets are 0, 0, 4, 4 and fixedBytes is 12: Text and
// Bool take no fixed bytes, so the Double follows the Long directly. The Text is variable column
// 0.
Layout layoutOf(const QList<Column> &columns) {
  Layout l;
  l.columns = columns;
  for (const Column &c : columns) {
    l.fixedOffset << (isVariable(c.type) ? 0 : l.fixedBytes);
    l.varIndex << (isVariable(c.type) ? l.variables++ : 0);
    l.fixedBytes += fixedSize(c.type);
  }
  return l;
}

// Packs one table's rows into pages: add() for each row, then finish() once. It keeps references
// to the format, writer and layout, which must outlive its use.
class TableWriter {
public:
  TableWriter(const Format &f, Writer &w, const Layout &layout, quint32 tdef)
      : m_f(f), m_w(w), m_layout(layout), m_tdef(tdef), m_page(f, tdef), m_lval(f, 0, true) {}

  void add(const Row &values) {
    // Encoding comes first because it may itself draw and write long-value pages, and because the
    // size decides whether the current page is full.
    const QByteArray row = encode(values);
    if (!m_page.fits(int(row.size()))) {
      flushData();
      if (!m_page.fits(int(row.size())))
        throw std::runtime_error("a row longer than a page");
    }
    // The page number is drawn with the first row, so a table without rows takes no data page.
    if (m_page.rows == 0)
      m_pageNumber = m_w.allocate();
    m_page.add(row);
    ++m_placed.rows;
  }
  // Writes the last, partly filled data and long-value pages; without this call their rows would
  // be missing from the file.
  Placed finish() {
    flushData();
    if (m_lval.rows)
      m_w.writePage(m_lvalNumber, m_lval.bytes);
    m_placed.tdef = m_tdef;
    return m_placed;
  }

private:
  void flushData() {
    if (m_page.rows == 0)
      return;
    m_w.writePage(m_pageNumber, m_page.bytes);
    m_placed.dataPages.push_back(m_pageNumber);
    m_page = DataPage(m_f, m_tdef);
  }

  QByteArray text(const QString &t, bool compress = true) const {
    return m_f.version == 3 ? codePageText(t) : encodeText(t, compress);
  }

  // Returns the field for the row and picks one of three places by encoded size: in the row
  // itself, on a long-value page shared with other memos of the table, or in a chain of pages. For
  // Jet 4 the limits are 1000 and 4064 bytes, for Jet 3 400 and 2020.
  QByteArray memo(const QString &t) {
    const QByteArray data = text(t, t.size() <= 1024);
    QByteArray field(kMemoHeader, '\0');
    if (data.size() <= m_f.inlineMemo) {
      // The top bit says the data follows in the row; 0x40000000 marks a single long-value row,
      // and neither flag a chain.
      put32(field, 0, qint64(data.size()) | 0x80000000LL);
      field += data;
      return field;
    }
    const int onePage = m_f.page - (m_f.rowCount + 2) - 2 - 16;
    if (data.size() > onePage) {
      // Longer than a page: pieces on pages of their own, each row starting
      // with the place of the next piece (none after the last).
      const int piece = onePage - 4;
      std::vector<quint32> pages;
      // All numbers are drawn before any piece is written, because each piece names the page after
      // it. In Jet 4 a memo of 9000 bytes becomes pieces of 4060, 4060 and 880.
      for (qsizetype at = 0; at < data.size(); at += piece)
        pages.push_back(m_w.allocate());
      for (size_t i = 0; i < pages.size(); ++i) {
        DataPage page(m_f, 0, true);
        QByteArray row(4, '\0');
        // The low byte, the row number, is 0 because each of these pages holds one row.
        put32(row, 0, i + 1 < pages.size() ? qint64(pages[i + 1]) << 8 : 0);
        row += data.mid(qsizetype(i) * piece, piece);
        page.add(row);
        m_w.writePage(pages[i], page.bytes);
      }
      put32(field, 0, qint64(data.size()));
      put32(field, 4, qint64(pages.front()) << 8);
      return field;
    }
    // The open long-value page gathers memos until one does not fit; it is then written out and a
    // new one begun.
    if (m_lval.rows == 0 || !m_lval.fits(int(data.size()))) {
      if (m_lval.rows)
        m_w.writePage(m_lvalNumber, m_lval.bytes);
      m_lval = DataPage(m_f, 0, true);
      m_lvalNumber = m_w.allocate();
    }
    const int row = m_lval.add(data);
    put32(field, 0, qint64(data.size()) | 0x40000000LL);
    put32(field, 4, (qint64(m_lvalNumber) << 8) | row);
    return field;
  }

  // Turns one row of values into the bytes of a data row. Values beyond the end of a short row
  // count as NULL, and extra ones are ignored.
  QByteArray encode(const Row &values) {
    const int n = int(m_layout.columns.size());
    QByteArray fixed(m_layout.fixedBytes, '\0');
    QByteArray mask((n + 7) / 8, '\0');
    QList<QByteArray> vars(m_layout.variables);
    for (int c = 0; c < n; ++c) {
      const Column &col = m_layout.columns[c];
      const QVariant v = c < values.size() ? values[c] : QVariant();
      // A set mask bit means the column has a value. For Bool the bit is the value itself, so
      // false and NULL look the same in the file.
      const bool present = v.isValid() && !(col.type == Type::Bool && !v.toBool());
      if (present)
        mask[c / 8] = char(mask[c / 8] | (1 << (c % 8)));
      // A NULL leaves zeros in the fixed part or an empty variable entry; the clear mask bit tells
      // it from a real 0 or empty text.
      if (!v.isValid())
        continue;
      char *at = fixed.data() + m_layout.fixedOffset[c];
      switch (col.type) {
      case Type::Bool:
        break;
      case Type::Byte:
        *at = char(v.toInt());
        break;
      case Type::Int: {
        const qint16 x = qint16(v.toInt());
        std::memcpy(at, &x, 2);
        break;
      }
      case Type::Long: {
        const qint32 x = qint32(v.toLongLong());
        std::memcpy(at, &x, 4);
        break;
      }
      case Type::Single: {
        const float x = v.toFloat();
        std::memcpy(at, &x, 4);
        break;
      }
      case Type::Double: {
        const double x = v.toDouble();
        std::memcpy(at, &x, 8);
        break;
      }
      case Type::Money: {
        // Ten-thousandths, exactly, from the decimal text.
        const QString t = v.toString();
        // Working on the text avoids binary rounding: "12.5" gives 12 * 10000 + 5000 = 125000.
        // Decimals past the fourth are cut, not rounded. The sign is read from the text because
        // "-0" as an integer loses it, so "-0.25" still gives -2500.
        const qsizetype dot = t.indexOf(u'.');
        QString frac = dot < 0 ? QString() : t.mid(dot + 1);
        frac = (frac + QStringLiteral("0000")).left(4);
        const QString whole = dot < 0 ? t : t.left(dot);
        const bool negative = whole.startsWith(u'-');
        qint64 x = whole.toLongLong() * 10000 + (negative ? -1 : 1) * frac.toLongLong();
        if (negative && whole.toLongLong() == 0)
          x = -frac.toLongLong();
        std::memcpy(at, &x, 8);
        break;
      }
      case Type::DateTime: {
        double x = 0;
        // A double is taken as a day count already in Jet's form; a plain date means midnight.
        if (v.typeId() == QMetaType::Double)
          x = v.toDouble();
        else if (v.typeId() == QMetaType::QDate)
          x = jetDays(QDateTime(v.toDate(), QTime(0, 0)));
        else
          x = jetDays(v.toDateTime());
        std::memcpy(at, &x, 8);
        break;
      }
      case Type::Text:
        vars[m_layout.varIndex[c]] = text(v.toString());
        break;
      case Type::Memo:
        vars[m_layout.varIndex[c]] = memo(v.toString());
        break;
      case Type::Ole:
        break;
      }
    }
    if (m_f.version == 3)
      return row3(n, fixed, vars, mask);
    // The row: column count, fixed columns, variable columns, their offsets
    // (last first, after the end of the data), their count, the null mask.
    QByteArray row;
    append16(row, n);
    row += fixed;
    // Offsets count from the row's start. With one Long and a four-byte text, the text starts at 6
    // and ends at 10, so 10, 6 and the count 1 follow it. An empty column shares its offset with
    // the next one.
    QList<int> offsets;
    for (const QByteArray &v : std::as_const(vars)) {
      offsets << int(row.size());
      row += v;
    }
    offsets << int(row.size());
    if (m_layout.variables > 0) {
      for (qsizetype i = offsets.size() - 1; i >= 0; --i)
        append16(row, offsets[i]);
      append16(row, m_layout.variables);
    }
    row += mask;
    return row;
  }

  // A Jet 3 row: the column count, fixed and variable columns, the end of
  // the data and the variable columns' offsets (last first), one byte each:
  // the low byte of each offset, and a jump table saying at which offset
  // each further 256 bytes begin (the first entry nearest the count); then
  // the count of variable columns and the null mask.
  QByteArray row3(int n, const QByteArray &fixed, const QList<QByteArray> &vars,
                  const QByteArray &mask) const {
    if (n > 255)
      throw std::runtime_error("more than 255 columns in a Jet 3 row");
    QByteArray row;
    row.append(char(n));
    row += fixed;
    QList<int> offsets;
    for (const QByteArray &v : vars) {
      offsets << int(row.size());
      row += v;
    }
    offsets << int(row.size());
    if (m_layout.variables == 0)
      return row + mask;
    const int data = int(row.size());
    // The reader takes (length - 1) / 256 bytes of jumps, the length taking
    // them in; of those, the ones past the data's last 256 are not used.
    const int rest = int(offsets.size()) + 1 + int(mask.size());
    // The jump bytes lengthen the row and may thereby call for one more, so the count is repeated
    // until it settles. With 254 bytes of data and a rest of 4, the total passes 256 and one jump
    // byte is needed.
    int jumps = 0;
    while ((data + rest + jumps - 1) / 256 != jumps)
      jumps = (data + rest + jumps - 1) / 256;
    const int used = data / 256;
    if (jumps - used > 1)
      throw std::runtime_error("a Jet 3 row the jump table cannot describe");
    for (qsizetype i = offsets.size() - 1; i >= 0; --i)
      row.append(char(offsets[i] & 0xff));
    // Entries the data does not reach keep 0xff, such as the single one when the data ends at 254.
    QByteArray table(jumps, char(0xff));
    for (int j = 0; j < used; ++j) {
      int first = 0;
      // Finds the first offset at or beyond this 256-byte step. Offsets 5, 120, 300 are stored as
      // 5, 120, 44, and the entry 2 says that 256 is to be added from the third on. The last
      // offset is the data's end, so the search stops.
      while (offsets[first] < 256 * (j + 1))
        ++first;
      table[jumps - 1 - j] = char(first);
    }
    row += table;
    row.append(char(m_layout.variables));
    return row + mask;
  }

  const Format &m_f;
  Writer &m_w;
  const Layout &m_layout;
  quint32 m_tdef;
  DataPage m_page;
  quint32 m_pageNumber = 0;
  DataPage m_lval;
  quint32 m_lvalNumber = 0;
  Placed m_placed;
};

// The definition page of a table.
QByteArray tdefPage(const Format &f, const Layout &l, qint64 rows, quint32 usedMap,
                    quint32 freeMap, bool system, qint64 nextNumber) {
  const bool jet3 = f.version == 3;
  QByteArray p(f.page, '\0');
  p[0] = 0x02;
  p[1] = 0x01;
  // Jet 3 lacks four bytes after the length, and fourteen before the type.
  const int head = jet3 ? 4 : 0, more = jet3 ? 20 : 0;
  put32(p, 16 - head, rows);
  put32(p, 20 - head, nextNumber);
  if (!jet3)
    p[24] = 0x01;
  p[40 - more] = char(system ? 0x53 : 0x4e);
  const int n = int(l.columns.size());
  put16(p, 41 - more, n);
  put16(p, 43 - more, l.variables);
  put16(p, 45 - more, n);
  put32(p, 47 - more, 0);
  put32(p, 51 - more, 0);
  put32(p, 55 - more, usedMap);
  put32(p, 59 - more, freeMap);
  int at = 63 - more;
  for (int c = 0; c < n; ++c) {
    const Column &col = l.columns[c];
    int flags = 0x02; // may be empty
    if (!isVariable(col.type))
      flags |= 0x01;
    if (col.autoNumber)
      flags |= 0x04;
    const bool text = col.type == Type::Text || col.type == Type::Memo;
    // A text column's declared length is in characters but stored doubled, 50 as 100; memos store
    // 0.
    const int size = col.type == Type::Text ? col.length * 2 : fixedSize(col.type);
    QByteArray e(jet3 ? 18 : 25, '\0');
    e[0] = char(int(col.type));
    if (jet3) {
      put16(e, 1, c);
      put16(e, 3, l.varIndex[c]);
      put16(e, 5, c);
      if (text)
        put16(e, 7, 0x0804); // the Chinese (PRC) sort order
      e[13] = char(flags);
      put16(e, 14, l.fixedOffset[c]);
      put16(e, 16, size);
    } else {
      put16(e, 5, c);
      put16(e, 7, l.varIndex[c]);
      put16(e, 9, c);
      if (text)
        put16(e, 11, 0x0409);
      e[15] = char(flags);
      if (text)
        e[16] = 0x01; // compressed unicode
      put16(e, 21, l.fixedOffset[c]);
      put16(e, 23, size);
    }
    std::memcpy(p.data() + at, e.constData(), size_t(e.size()));
    at += int(e.size());
  }
  for (const Column &col : l.columns) {
    const QByteArray name =
        jet3 ? codePageText(col.name)
             : QByteArray(reinterpret_cast<const char *>(col.name.utf16()), col.name.size() * 2);
    if (jet3) {
      p[at] = char(name.size());
      at += 1;
    } else {
      // Name lengths are in bytes, so a Jet 4 name of three UTF-16 units records 6.
      put16(p, at, int(name.size()));
      at += 2;
    }
    std::memcpy(p.data() + at, name.constData(), size_t(name.size()));
    at += int(name.size());
  }
  put16(p, at, 0xffff);
  at += 2;
  if (at > f.page)
    throw std::runtime_error("a table definition longer than a page");
  put32(p, 8, at - 8);
  put16(p, 2, f.page - at - 8);
  return p;
}

} // namespace

QByteArray encodeText(const QString &text, bool compress) {
  bool compressible = compress;
  // In packed text a zero byte switches between one- and two-byte characters. A character whose
  // low byte is zero, such as U+4E00, would be taken for that switch, so such text stays plain.
  for (QChar ch : text)
    if ((ch.unicode() & 0xff) == 0)
      compressible = false;
  QByteArray plain(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  if (!compressible)
    return plain;
  // Packed text opens with this two-byte mark and starts in one-byte mode.
  QByteArray packed("\xff\xfe", 2);
  bool narrow = true;
  for (QChar ch : text) {
    const bool fits = ch.unicode() < 0x100;
    if (fits != narrow) {
      packed.append('\0');
      narrow = fits;
    }
    if (narrow)
      packed.append(char(ch.unicode()));
    else
      append16(packed, ch.unicode());
  }
  // Packing has to win outright: "abc" shrinks from 6 bytes to 5, while "ab" takes 4 either way
  // and stays plain.
  return packed.size() < plain.size() ? packed : plain;
}

void write(const QString &path, const QList<Table> &tables, const Options &options) {
  const Format f = formatOf(options.version);
  Writer w(path, f.page);
  // The order of these calls fixes the numbers: header 0, first map page 1, catalogue 2.
  const quint32 header = w.allocate(), mapPage = w.allocate(), catalogue = w.allocate();
  Q_UNUSED(header);
  Q_ASSERT(catalogue == 2);

  struct Done {
    QString name;
    Layout layout;
    Placed placed;
    qint64 nextNumber = 0;
  };
  std::vector<Done> done;
  for (const Table &t : tables) {
    Done d{t.name, layoutOf(t.columns), {}, 0};
    // Drawn before any row is placed, since each data page names its table's definition page as
    // owner.
    const quint32 tdef = w.allocate();
    TableWriter tw(f, w, d.layout, tdef);
    // Also tracks the number after the highest autonumber: 3, 7, 5 leave 8. Without such a column
    // or any rows it stays 0.
    const auto place = [&](const Row &r) {
      tw.add(r);
      for (int c = 0; c < t.columns.size(); ++c)
        if (t.columns[c].autoNumber && c < r.size())
          d.nextNumber = std::max(d.nextNumber, r[c].toLongLong() + 1);
    };
    for (const Row &r : t.rows)
      place(r);
    Row made;
    // Rows from the generator follow the listed ones and are placed one at a time, so a large
    // table need not sit in memory. The same row object goes back to each call.
    while (t.more && t.more(made))
      place(made);
    d.placed = tw.finish();
    // Only now may d be moved, as the TableWriter refers to its layout until finish() returns.
    done.push_back(std::move(d));
  }

  // The catalogue: one row per table (and one for itself).
  const QList<Column> catalogueColumns = {
      {QStringLiteral("Id"), Type::Long},         {QStringLiteral("ParentId"), Type::Long},
      {QStringLiteral("Name"), Type::Text, 128},  {QStringLiteral("Type"), Type::Int},
      {QStringLiteral("DateCreate"), Type::DateTime}, {QStringLiteral("DateUpdate"), Type::DateTime},
      {QStringLiteral("Flags"), Type::Long},      {QStringLiteral("LvProp"), Type::Ole}};
  const Layout catalogueLayout = layoutOf(catalogueColumns);
  TableWriter cw(f, w, catalogueLayout, catalogue);
  const QDateTime when = options.created;
  cw.add({qint64(catalogue), qint64(0x0F000001), QStringLiteral("MSysObjects"), 1, when, when,
          qint64(0x80000000), QVariant()});
  // The Id is the table's definition page, which leads a reader from the name to the table.
  for (const Done &d : done)
    cw.add({qint64(d.placed.tdef), qint64(0x0F000001), d.name, 1, when, when, qint64(0), QVariant()});
  const Placed cataloguePlaced = cw.finish();

  // The usage maps: one row per map on the map pages. A table's data pages
  // in one stretch take a bitmap from its first page (type 0); a longer
  // stretch points to whole bitmap pages (type 1).
  std::vector<DataPage> mapPages;
  std::vector<quint32> mapNumbers;
  mapPages.emplace_back(f, 0);
  mapNumbers.push_back(mapPage);
  // Returns page << 8 | row, the form the definition pages store. A full map page stays in memory,
  // and a further one gets the next free number.
  const auto addMapRow = [&](const QByteArray &row) -> quint32 {
    if (!mapPages.back().fits(int(row.size()))) {
      mapPages.emplace_back(f, 0);
      mapNumbers.push_back(w.allocate());
    }
    const int r = mapPages.back().add(row);
    return (mapNumbers.back() << 8) | quint32(r);
  };
  const int bitsPerMapPage = (f.page - 4) * 8;
  const auto usageMap = [&](const std::vector<quint32> &pages) -> quint32 {
    QByteArray row;
    // A bitmap has to fit in one row, which limits the stretch to (4096 - 100) * 8 = 31968 pages
    // in Jet 4.
    if (pages.empty() || pages.back() - pages.front() < quint32(f.page - 100) * 8) {
      const quint32 first = pages.empty() ? 0 : pages.front();
      const int bytes = pages.empty() ? 1 : int((pages.back() - first) / 8 + 1);
      row = QByteArray(5 + bytes, '\0');
      put32(row, 1, first);
      // One bit per page, counted from the first: pages 5, 7 and 12 set bits 0, 2 and 7, giving
      // the byte 0x85.
      for (quint32 p : pages)
        row[5 + int((p - first) / 8)] = char(row[5 + int((p - first) / 8)] | (1 << ((p - first) % 8)));
    } else {
      const int entries = int(pages.back() / quint32(bitsPerMapPage)) + 1;
      row = QByteArray(1 + 4 * entries, '\0');
      row[0] = 0x01;
      std::vector<QByteArray> bitmaps(static_cast<size_t>(entries));
      // Here bits count from page 0 of the file, 32736 to a bitmap page in Jet 4. Page 40000 falls
      // in the second bitmap at bit 7264.
      for (quint32 p : pages) {
        QByteArray &b = bitmaps[p / quint32(bitsPerMapPage)];
        if (b.isEmpty()) {
          b = QByteArray(f.page, '\0');
          b[0] = 0x05;
          b[1] = 0x01;
        }
        const quint32 bit = p % quint32(bitsPerMapPage);
        b[4 + int(bit / 8)] = char(b[4 + int(bit / 8)] | (1 << (bit % 8)));
      }
      // A stretch without any of the table's pages gets no bitmap page, and its entry stays 0.
      for (int i = 0; i < entries; ++i)
        if (!bitmaps[size_t(i)].isEmpty()) {
          const quint32 number = w.allocate();
          w.writePage(number, bitmaps[size_t(i)]);
          put32(row, 1 + 4 * i, number);
        }
    }
    return addMapRow(row);
  };
  // A type 0 map with no bits; each table, the catalogue included, gets its own row of it.
  QByteArray noFreePages(5, '\0');
  const quint32 catalogueUsed = usageMap(cataloguePlaced.dataPages);
  const quint32 catalogueFree = addMapRow(noFreePages);
  w.writePage(catalogue, tdefPage(f, catalogueLayout,
                                  cataloguePlaced.rows, catalogueUsed, catalogueFree, true, 0));
  for (const Done &d : done) {
    const quint32 used = usageMap(d.placed.dataPages);
    const quint32 free = addMapRow(noFreePages);
    w.writePage(d.placed.tdef,
                tdefPage(f, d.layout, d.placed.rows, used, free, false, d.nextNumber));
  }
  // Map pages are written after the last table, because addMapRow keeps adding rows to them until
  // then.
  for (size_t i = 0; i < mapPages.size(); ++i)
    w.writePage(mapNumbers[i], mapPages[i].bytes);

  // The database definition page.
  QByteArray h(f.page, '\0');
  h[1] = 0x01;
  std::memcpy(h.data() + 4, "Standard Jet DB", 15);
  // This byte lies before 0x18 and so stays unmasked, which lets setCodePage read the version
  // first.
  h[0x14] = char(f.version == 3 ? 0x00 : 0x01);
  put16(h, 0x3c, f.codePage);
  put32(h, 0x3e, 0); // no page is encrypted
  if (f.version == 3) {
    // The password as text of the code page; only the header's mask on it.
    const QByteArray password = codePageText(options.password).left(20);
    std::memcpy(h.data() + 0x42, password.constData(), size_t(password.size()));
    maskHeader(h, 3);
    w.writePage(0, h);
    return;
  }
  put16(h, 0x6e, 0x0409);
  const double created = jetDays(options.created);
  std::memcpy(h.data() + 0x72, &created, 8);
  const qint32 days = qint32(created);
  unsigned char mask[4];
  for (int i = 0; i < 4; ++i)
    mask[i] = (quint32(days) >> (8 * i)) & 0xff;
  // Twenty UTF-16 units, longer passwords being cut, each byte XORed with the whole days of the
  // creation date stored above. Past the password's end the mask bytes alone remain.
  for (int i = 0; i < 40; ++i) {
    const int ch = i / 2 < options.password.size() ? options.password.at(i / 2).unicode() : 0;
    const int byte = (i % 2 == 0) ? (ch & 0xff) : (ch >> 8);
    h[0x42 + i] = char(byte ^ mask[i % 4]);
  }
  // The mask goes on last, once each field from 0x18 on is in place.
  maskHeader(h, 4);
  w.writePage(0, h);
}

// Changes the code page of an existing file in place. Returns false if the file cannot be opened,
// is shorter than 152 bytes, or cannot be written back in full.
bool setCodePage(const QString &path, int codePage) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite))
    return false;
  QByteArray h = f.read(0x80 + 0x18);
  if (h.size() < 0x80 + 0x18)
    return false;
  const int version = h[0x14] == 0 ? 3 : 4;
  maskHeader(h, version); // the mask undoes itself
  put16(h, 0x3c, codePage);
  maskHeader(h, version);
  return f.seek(0) && f.write(h) == h.size();
}

} // namespace testsupport::jetw
