#include "support/jetwriter.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace testsupport::jetw {

namespace {

constexpr int kPage = 4096;
constexpr int kMemoHeader = 12;
constexpr int kMaxRowsPerPage = 255;
constexpr int kInlineMemo = 1000; // memos up to this many bytes stay in the row

void put16(QByteArray &b, int at, int v) {
  b[at] = char(v & 0xff);
  b[at + 1] = char((v >> 8) & 0xff);
}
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
  const unsigned char key[4] = {0xC7, 0xDA, 0x39, 0x6B};
  rc4(key, 4, reinterpret_cast<unsigned char *>(page.data()) + 0x18, version == 3 ? 126 : 128);
}

double jetDays(const QDateTime &dt) {
  static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  const qint64 days = epoch.date().daysTo(dt.date());
  return double(days) + double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
}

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
  QByteArray bytes = QByteArray(kPage, '\0');
  int rows = 0, end = kPage;
  explicit DataPage(quint32 owner, bool lval = false) {
    bytes[0] = 0x01;
    bytes[1] = 0x01;
    if (lval)
      std::memcpy(bytes.data() + 4, "LVAL", 4);
    else
      put32(bytes, 4, owner);
    update();
  }
  int room() const { return end - (14 + 2 * (rows + 1)); }
  bool fits(int size) const { return rows < kMaxRowsPerPage && size <= room(); }
  int add(const QByteArray &row) {
    end -= int(row.size());
    std::memcpy(bytes.data() + end, row.constData(), size_t(row.size()));
    put16(bytes, 14 + 2 * rows, end);
    ++rows;
    update();
    return rows - 1;
  }
  void update() {
    put16(bytes, 12, rows);
    put16(bytes, 2, end - (14 + 2 * rows));
  }
};

class Writer {
public:
  explicit Writer(const QString &path) : m_file(path) {
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw std::runtime_error("cannot write the Jet file");
  }
  quint32 allocate() { return m_pages++; }
  void writePage(quint32 number, const QByteArray &page) {
    m_file.seek(qint64(number) * kPage);
    m_file.write(page);
  }
  quint32 pages() const { return m_pages; }

private:
  QFile m_file;
  quint32 m_pages = 0;
};

// Where a table's rows went: its data pages, in order.
struct Placed {
  quint32 tdef = 0;
  std::vector<quint32> dataPages;
  qint64 rows = 0;
};

struct Layout {
  QList<Column> columns;
  QList<int> fixedOffset, varIndex;
  int fixedBytes = 0, variables = 0;
};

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

class TableWriter {
public:
  TableWriter(Writer &w, const Layout &layout, quint32 tdef)
      : m_w(w), m_layout(layout), m_tdef(tdef), m_page(tdef) {}

  void add(const Row &values) {
    const QByteArray row = encode(values);
    if (!m_page.fits(int(row.size()))) {
      flushData();
      if (!m_page.fits(int(row.size())))
        throw std::runtime_error("a row longer than a page");
    }
    if (m_page.rows == 0)
      m_pageNumber = m_w.allocate();
    m_page.add(row);
    ++m_placed.rows;
  }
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
    m_page = DataPage(m_tdef);
  }

  QByteArray memo(const QString &text) {
    const QByteArray data = encodeText(text, text.size() <= 1024);
    QByteArray field(kMemoHeader, '\0');
    if (data.size() <= kInlineMemo) {
      put32(field, 0, qint64(data.size()) | 0x80000000LL);
      field += data;
      return field;
    }
    if (data.size() > kPage - 14 - 2 - 16)
      throw std::runtime_error("a memo longer than one page");
    if (m_lval.rows == 0 || !m_lval.fits(int(data.size()))) {
      if (m_lval.rows)
        m_w.writePage(m_lvalNumber, m_lval.bytes);
      m_lval = DataPage(0, true);
      m_lvalNumber = m_w.allocate();
    }
    const int row = m_lval.add(data);
    put32(field, 0, qint64(data.size()) | 0x40000000LL);
    put32(field, 4, (qint64(m_lvalNumber) << 8) | row);
    return field;
  }

  QByteArray encode(const Row &values) {
    const int n = int(m_layout.columns.size());
    QByteArray fixed(m_layout.fixedBytes, '\0');
    QByteArray mask((n + 7) / 8, '\0');
    QList<QByteArray> vars(m_layout.variables);
    for (int c = 0; c < n; ++c) {
      const Column &col = m_layout.columns[c];
      const QVariant v = c < values.size() ? values[c] : QVariant();
      const bool present = v.isValid() && !(col.type == Type::Bool && !v.toBool());
      if (present)
        mask[c / 8] = char(mask[c / 8] | (1 << (c % 8)));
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
        vars[m_layout.varIndex[c]] = encodeText(v.toString());
        break;
      case Type::Memo:
        vars[m_layout.varIndex[c]] = memo(v.toString());
        break;
      case Type::Ole:
        break;
      }
    }
    // The row: column count, fixed columns, variable columns, their offsets
    // (last first, after the end of the data), their count, the null mask.
    QByteArray row;
    append16(row, n);
    row += fixed;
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

  Writer &m_w;
  const Layout &m_layout;
  quint32 m_tdef;
  DataPage m_page;
  quint32 m_pageNumber = 0;
  DataPage m_lval = DataPage(0, true);
  quint32 m_lvalNumber = 0;
  Placed m_placed;
};

// The definition page of a table.
QByteArray tdefPage(const QString &name, const Layout &l, qint64 rows, quint32 usedMap,
                    quint32 freeMap, bool system, qint64 nextNumber) {
  Q_UNUSED(name);
  QByteArray p(kPage, '\0');
  p[0] = 0x02;
  p[1] = 0x01;
  put32(p, 16, rows);
  put32(p, 20, nextNumber);
  p[24] = 0x01;
  p[40] = char(system ? 0x53 : 0x4e);
  const int n = int(l.columns.size());
  put16(p, 41, n);
  put16(p, 43, l.variables);
  put16(p, 45, n);
  put32(p, 47, 0);
  put32(p, 51, 0);
  put32(p, 55, usedMap);
  put32(p, 59, freeMap);
  int at = 63;
  for (int c = 0; c < n; ++c) {
    const Column &col = l.columns[c];
    QByteArray e(25, '\0');
    e[0] = char(int(col.type));
    put16(e, 5, c);
    put16(e, 7, l.varIndex[c]);
    put16(e, 9, c);
    if (col.type == Type::Text || col.type == Type::Memo)
      put16(e, 11, 0x0409);
    int flags = 0x02; // may be empty
    if (!isVariable(col.type))
      flags |= 0x01;
    if (col.autoNumber)
      flags |= 0x04;
    e[15] = char(flags);
    if (col.type == Type::Text || col.type == Type::Memo)
      e[16] = 0x01; // compressed unicode
    put16(e, 21, l.fixedOffset[c]);
    put16(e, 23, col.type == Type::Text ? col.length * 2 : fixedSize(col.type));
    std::memcpy(p.data() + at, e.constData(), 25);
    at += 25;
  }
  for (const Column &col : l.columns) {
    const QByteArray utf16(reinterpret_cast<const char *>(col.name.utf16()),
                           col.name.size() * 2);
    put16(p, at, int(utf16.size()));
    std::memcpy(p.data() + at + 2, utf16.constData(), size_t(utf16.size()));
    at += 2 + int(utf16.size());
  }
  put16(p, at, 0xffff);
  at += 2;
  if (at > kPage)
    throw std::runtime_error("a table definition longer than a page");
  put32(p, 8, at - 8);
  put16(p, 2, kPage - at - 8);
  return p;
}

} // namespace

QByteArray encodeText(const QString &text, bool compress) {
  bool compressible = compress;
  for (QChar ch : text)
    if ((ch.unicode() & 0xff) == 0)
      compressible = false;
  QByteArray plain(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  if (!compressible)
    return plain;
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
  return packed.size() < plain.size() ? packed : plain;
}

void write(const QString &path, const QList<Table> &tables, const Options &options) {
  Writer w(path);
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
    const quint32 tdef = w.allocate();
    TableWriter tw(w, d.layout, tdef);
    const auto place = [&](const Row &r) {
      tw.add(r);
      for (int c = 0; c < t.columns.size(); ++c)
        if (t.columns[c].autoNumber && c < r.size())
          d.nextNumber = std::max(d.nextNumber, r[c].toLongLong() + 1);
    };
    for (const Row &r : t.rows)
      place(r);
    Row made;
    while (t.more && t.more(made))
      place(made);
    d.placed = tw.finish();
    done.push_back(std::move(d));
  }

  // The catalogue: one row per table (and one for itself).
  const QList<Column> catalogueColumns = {
      {QStringLiteral("Id"), Type::Long},         {QStringLiteral("ParentId"), Type::Long},
      {QStringLiteral("Name"), Type::Text, 128},  {QStringLiteral("Type"), Type::Int},
      {QStringLiteral("DateCreate"), Type::DateTime}, {QStringLiteral("DateUpdate"), Type::DateTime},
      {QStringLiteral("Flags"), Type::Long},      {QStringLiteral("LvProp"), Type::Ole}};
  const Layout catalogueLayout = layoutOf(catalogueColumns);
  TableWriter cw(w, catalogueLayout, catalogue);
  const QDateTime when = options.created;
  cw.add({qint64(catalogue), qint64(0x0F000001), QStringLiteral("MSysObjects"), 1, when, when,
          qint64(0x80000000), QVariant()});
  for (const Done &d : done)
    cw.add({qint64(d.placed.tdef), qint64(0x0F000001), d.name, 1, when, when, qint64(0), QVariant()});
  const Placed cataloguePlaced = cw.finish();

  // The usage maps: one row per map on the map pages. A table's data pages
  // in one stretch take a bitmap from its first page (type 0); a longer
  // stretch points to whole bitmap pages (type 1).
  std::vector<DataPage> mapPages;
  std::vector<quint32> mapNumbers;
  mapPages.emplace_back(0);
  mapNumbers.push_back(mapPage);
  const auto addMapRow = [&](const QByteArray &row) -> quint32 {
    if (!mapPages.back().fits(int(row.size()))) {
      mapPages.emplace_back(0);
      mapNumbers.push_back(w.allocate());
    }
    const int r = mapPages.back().add(row);
    return (mapNumbers.back() << 8) | quint32(r);
  };
  const int bitsPerMapPage = (kPage - 4) * 8;
  const auto usageMap = [&](const std::vector<quint32> &pages) -> quint32 {
    QByteArray row;
    if (pages.empty() || pages.back() - pages.front() < 3000 * 8) {
      const quint32 first = pages.empty() ? 0 : pages.front();
      const int bytes = pages.empty() ? 1 : int((pages.back() - first) / 8 + 1);
      row = QByteArray(5 + bytes, '\0');
      put32(row, 1, first);
      for (quint32 p : pages)
        row[5 + int((p - first) / 8)] = char(row[5 + int((p - first) / 8)] | (1 << ((p - first) % 8)));
    } else {
      const int entries = int(pages.back() / quint32(bitsPerMapPage)) + 1;
      row = QByteArray(1 + 4 * entries, '\0');
      row[0] = 0x01;
      std::vector<QByteArray> bitmaps(static_cast<size_t>(entries));
      for (quint32 p : pages) {
        QByteArray &b = bitmaps[p / quint32(bitsPerMapPage)];
        if (b.isEmpty()) {
          b = QByteArray(kPage, '\0');
          b[0] = 0x05;
          b[1] = 0x01;
        }
        const quint32 bit = p % quint32(bitsPerMapPage);
        b[4 + int(bit / 8)] = char(b[4 + int(bit / 8)] | (1 << (bit % 8)));
      }
      for (int i = 0; i < entries; ++i)
        if (!bitmaps[size_t(i)].isEmpty()) {
          const quint32 number = w.allocate();
          w.writePage(number, bitmaps[size_t(i)]);
          put32(row, 1 + 4 * i, number);
        }
    }
    return addMapRow(row);
  };
  QByteArray noFreePages(5, '\0');
  const quint32 catalogueUsed = usageMap(cataloguePlaced.dataPages);
  const quint32 catalogueFree = addMapRow(noFreePages);
  w.writePage(catalogue, tdefPage(QStringLiteral("MSysObjects"), catalogueLayout,
                                  cataloguePlaced.rows, catalogueUsed, catalogueFree, true, 0));
  for (const Done &d : done) {
    const quint32 used = usageMap(d.placed.dataPages);
    const quint32 free = addMapRow(noFreePages);
    w.writePage(d.placed.tdef,
                tdefPage(d.name, d.layout, d.placed.rows, used, free, false, d.nextNumber));
  }
  for (size_t i = 0; i < mapPages.size(); ++i)
    w.writePage(mapNumbers[i], mapPages[i].bytes);

  // The database definition page.
  QByteArray h(kPage, '\0');
  h[1] = 0x01;
  std::memcpy(h.data() + 4, "Standard Jet DB", 15);
  h[0x14] = 0x01; // Jet 4
  put16(h, 0x3c, 1252);
  put32(h, 0x3e, 0); // no page is encrypted
  put16(h, 0x6e, 0x0409);
  const double created = jetDays(options.created);
  std::memcpy(h.data() + 0x72, &created, 8);
  const qint32 days = qint32(created);
  unsigned char mask[4];
  for (int i = 0; i < 4; ++i)
    mask[i] = (quint32(days) >> (8 * i)) & 0xff;
  for (int i = 0; i < 40; ++i) {
    const int ch = i / 2 < options.password.size() ? options.password.at(i / 2).unicode() : 0;
    const int byte = (i % 2 == 0) ? (ch & 0xff) : (ch >> 8);
    h[0x42 + i] = char(byte ^ mask[i % 4]);
  }
  maskHeader(h, 4);
  w.writePage(0, h);
}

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
