#include "platform/sheet/sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <cstring>
#include <unzip.h>

namespace sheet {

namespace {

bool fail(QString *error, const QString &why) {
  if (error)
    *error = why;
  return false;
}

QString number(qint64 n) { return QLocale(QLocale::English).toString(n); }

QString megabytes(qint64 bytes) { return QString::number(bytes / (1024 * 1024)); }

// The parts of an .xlsx file, each read from its zip as a stream that its
// XML reader pulls: a part is never unpacked whole into memory. Every part
// is read to its end, so that its check code (CRC) is compared; the bytes
// unpacked are counted against the limit of the part and of the file.
class Zip {
public:
  explicit Zip(const QString &path) : m_zip(unzOpen64(QFile::encodeName(path).constData())) {}
  ~Zip() {
    if (m_zip)
      unzClose(m_zip);
  }
  Zip(const Zip &) = delete;
  Zip &operator=(const Zip &) = delete;
  bool isOpen() const { return m_zip != nullptr; }

  // A part being read.
  class Part : public QIODevice {
  public:
    Part(Zip &zip, const QString &name, qint64 limit, QString limitMessage)
        : m_zip(zip), m_name(name), m_limit(limit), m_limitMessage(std::move(limitMessage)) {}
    ~Part() override { close(); }
    // Opens the part; false when the zip has no such part.
    bool start() {
      if (unzLocateFile(m_zip.m_zip, m_name.toUtf8().constData(), 0) != UNZ_OK ||
          unzOpenCurrentFile(m_zip.m_zip) != UNZ_OK)
        return false;
      m_open = true;
      return QIODevice::open(QIODevice::ReadOnly);
    }
    // Reads what the XML reader left (to reach the check code) and closes
    // the part. Empty when the part was whole and within the limits;
    // otherwise the reason.
    QString finish() {
      char rest[16384];
      while (m_problem.isEmpty() && !m_ended)
        readData(rest, sizeof rest);
      close();
      return m_problem;
    }
    const QString &problem() const { return m_problem; }
    bool isSequential() const override { return true; }
    void close() override {
      if (m_open) {
        unzCloseCurrentFile(m_zip.m_zip);
        m_open = false;
      }
      QIODevice::close();
    }

  protected:
    qint64 readData(char *data, qint64 maxSize) override {
      if (maxSize <= 0)
        return 0;
      if (!m_problem.isEmpty() || m_ended || !m_open)
        return m_problem.isEmpty() && m_ended ? 0 : -1;
      for (;;) {
        const int n =
            unzReadCurrentFile(m_zip.m_zip, data, unsigned(std::min<qint64>(maxSize, 1 << 20)));
        if (n < 0) {
          m_problem = QStringLiteral("工作簿中的 %1 已经损坏，无法解压。").arg(m_name);
          return -1;
        }
        if (n == 0) {
          m_ended = true;
          // unzCloseCurrentFile compares the check code of the whole part.
          const int rc = unzCloseCurrentFile(m_zip.m_zip);
          m_open = false;
          if (rc == UNZ_CRCERROR)
            m_problem = QStringLiteral("工作簿中的 %1 校验不符，文件已经损坏。").arg(m_name);
          else if (rc != UNZ_OK)
            m_problem = QStringLiteral("工作簿中的 %1 已经损坏，无法解压。").arg(m_name);
          return m_problem.isEmpty() ? 0 : -1;
        }
        m_read += n;
        m_zip.m_unpacked += n;
        // The file's limit first: a part (the sheet) may have the same.
        if (m_zip.m_unpacked > kMaxUnpackedBytes) {
          m_problem =
              QStringLiteral("工作簿解压后超过 %1 MB，超出本程序能读入的范围，文件没有读入。")
                  .arg(megabytes(kMaxUnpackedBytes));
          return -1;
        }
        if (m_read > m_limit) {
          m_problem = m_limitMessage;
          return -1;
        }
        const qint64 kept = boundRuns(data, n);
        if (kept != 0)
          return kept;
      }
    }
    // The XML reader holds a run of text between two marks of markup
    // whole: a run of blanks past what any cell holds is dropped (blanks
    // between elements mean nothing), any other run past 1 MB makes the
    // part damaged, so that no crafted run fills the memory. The bytes
    // kept, or -1.
    qint64 boundRuns(char *data, int n) {
      constexpr qint64 kMaxBlankRun = 32767, kMaxTextRun = 1 << 20;
      qint64 out = 0;
      for (int i = 0; i < n; ++i) {
        if (m_blank && m_run > kMaxBlankRun) {
          // Through the blanks being dropped at once: a file padded with
          // hundreds of MB of them costs little more than its unpacking.
          const int from = i;
          for (quint64 eight = 0; i + 8 <= n; i += 8) {
            std::memcpy(&eight, data + i, 8);
            if (eight != 0x2020202020202020ull)
              break;
          }
          while (i < n && isBlank(data[i]))
            ++i;
          m_run += i - from;
          if (i == n)
            break;
        }
        const char c = data[i];
        if (c == '<' || c == '>') {
          m_run = 0;
          m_blank = true;
        } else {
          ++m_run;
          if (!isBlank(c))
            m_blank = false;
          if (m_blank && m_run > kMaxBlankRun)
            continue;
          if (!m_blank && m_run > kMaxTextRun) {
            m_problem = QStringLiteral("工作簿中的 %1 有一段超过 1 MB 的文字，单元格容纳不下，"
                                       "文件可能已经损坏。")
                            .arg(m_name);
            return -1;
          }
        }
        data[out++] = c;
      }
      return out;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  private:
    Zip &m_zip;
    QString m_name;
    qint64 m_limit;
    QString m_limitMessage;
    qint64 m_read = 0, m_run = 0;
    bool m_open = false, m_ended = false, m_blank = true;
    QString m_problem;
  };

private:
  unzFile m_zip;
  qint64 m_unpacked = 0;
};

// The reason a part's XML could not be read: the part's own (damaged,
// past a limit) before the XML reader's.
QString partProblem(Zip::Part &part, const QXmlStreamReader &x, const QString &what) {
  if (!part.problem().isEmpty())
    return part.problem();
  if (x.hasError())
    return QStringLiteral("%1内容有误，文件可能已经损坏：%2").arg(what, x.errorString());
  return part.finish();
}

bool isName(const QXmlStreamReader &x, QLatin1StringView name) { return x.name() == name; }

// The text of an element with runs (<si>, <is>): every <t> but those of
// phonetic guides (<rPh>).
QString runText(QXmlStreamReader &x) {
  QString out;
  const QString end = x.name().toString();
  int phonetic = 0;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      if (isName(x, QLatin1StringView("rPh")))
        ++phonetic;
      else if (isName(x, QLatin1StringView("t")) && phonetic == 0)
        out += x.readElementText();
    } else if (x.isEndElement()) {
      if (isName(x, QLatin1StringView("rPh")))
        --phonetic;
      else if (x.name() == end)
        break;
    }
  }
  return out;
}

// The shared strings, at most one for each cell a sheet may hold.
bool sharedStrings(Zip::Part &part, QStringList &out, QString *error) {
  QXmlStreamReader x(&part);
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && isName(x, QLatin1StringView("si"))) {
      if (out.size() >= kMaxCells)
        return fail(error, QStringLiteral("工作簿的共享文本超过 %1 条，超出本程序能读入的范围，"
                                          "文件没有读入。")
                               .arg(number(kMaxCells)));
      out << runText(x);
    }
  }
  const QString problem = partProblem(part, x, QStringLiteral("工作簿的共享文本"));
  return problem.isEmpty() || fail(error, problem);
}

// Is a number format one of dates or times? Built-in ids by number, others by
// their code: y, m, d, h or s outside quotes, brackets and escapes.
bool isDateFormat(int id, const QString &code) {
  if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
      (id >= 50 && id <= 58))
    return true;
  if (code.isEmpty())
    return false;
  bool quoted = false;
  int bracket = 0;
  for (int i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    if (c == u'"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      ++i;
    } else if (c == u'[') {
      ++bracket;
    } else if (c == u']') {
      --bracket;
    } else if (bracket == 0 && QStringView(u"ymdhsYMDHS").contains(c)) {
      return true;
    }
  }
  return false;
}

// For each cell style (index of <cellXfs>): does it show a date? (At most
// the 65,536 styles a workbook can have.)
bool dateStyles(Zip::Part &part, QList<bool> &out, QString *error) {
  QHash<int, QString> codes;
  QXmlStreamReader x(&part);
  bool inXfs = false;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      if (isName(x, QLatin1StringView("numFmt"))) {
        if (codes.size() < 65536)
          codes.insert(x.attributes().value(QLatin1StringView("numFmtId")).toInt(),
                       x.attributes().value(QLatin1StringView("formatCode")).toString());
      } else if (isName(x, QLatin1StringView("cellXfs"))) {
        inXfs = true;
      } else if (inXfs && isName(x, QLatin1StringView("xf")) && out.size() < 65536) {
        const int id = x.attributes().value(QLatin1StringView("numFmtId")).toInt();
        out << isDateFormat(id, codes.value(id));
      }
    } else if (x.isEndElement() && isName(x, QLatin1StringView("cellXfs"))) {
      inXfs = false;
    }
  }
  const QString problem = partProblem(part, x, QStringLiteral("工作簿的格式"));
  return problem.isEmpty() || fail(error, problem);
}

// The column of a cell reference ("AB12" -> 27), -1 when it has none.
int columnOf(QStringView ref) {
  int col = 0, letters = 0;
  for (QChar c : ref) {
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
      col = col * 26 + (u - u'A' + 1);
    else if (u >= u'a' && u <= u'z')
      col = col * 26 + (u - u'a' + 1);
    else
      break;
    ++letters;
    if (col > 16384)
      return -1;
  }
  return letters ? col - 1 : -1;
}

// A part of the workbook's own (its list of sheets, their relations) is
// small; one past this is no workbook a spreadsheet program wrote.
constexpr qint64 kMaxSmallPart = 16ll * 1024 * 1024;

QString partTooLarge(const QString &name, qint64 limit) {
  return QStringLiteral("工作簿中的 %1 解压后超过 %2 MB，超出本程序能读入的范围，文件没有读入。")
      .arg(name, megabytes(limit));
}

// The path of the first worksheet inside the zip, and whether the workbook
// counts dates from 1904.
bool firstSheet(Zip &zip, QString &path, bool &date1904, QString *error) {
  const QString workbookName = QStringLiteral("xl/workbook.xml");
  Zip::Part workbook(zip, workbookName, kMaxSmallPart, partTooLarge(workbookName, kMaxSmallPart));
  if (!workbook.start())
    return fail(error, QStringLiteral("文件不是 Excel 工作簿（.xlsx），或已经损坏。"));
  QString rid;
  date1904 = false;
  {
    QXmlStreamReader x(&workbook);
    while (!x.atEnd()) {
      x.readNext();
      if (!x.isStartElement())
        continue;
      if (isName(x, QLatin1StringView("workbookPr"))) {
        const auto v = x.attributes().value(QLatin1StringView("date1904"));
        date1904 = v == QLatin1StringView("1") || v == QLatin1StringView("true");
      } else if (isName(x, QLatin1StringView("sheet")) && rid.isEmpty()) {
        for (const QXmlStreamAttribute &a : x.attributes())
          if (a.name() == QLatin1StringView("id"))
            rid = a.value().toString();
      }
    }
    const QString problem = partProblem(workbook, x, QStringLiteral("工作簿的工作表清单"));
    if (!problem.isEmpty())
      return fail(error, problem);
  }
  if (rid.isEmpty())
    return fail(error, QStringLiteral("工作簿中没有工作表。"));
  path.clear();
  const QString relsName = QStringLiteral("xl/_rels/workbook.xml.rels");
  Zip::Part rels(zip, relsName, kMaxSmallPart, partTooLarge(relsName, kMaxSmallPart));
  if (rels.start()) {
    QXmlStreamReader r(&rels);
    while (!r.atEnd()) {
      r.readNext();
      if (r.isStartElement() && isName(r, QLatin1StringView("Relationship")) &&
          r.attributes().value(QLatin1StringView("Id")) == rid)
        path = r.attributes().value(QLatin1StringView("Target")).toString();
    }
    const QString problem = partProblem(rels, r, QStringLiteral("工作簿的关系清单"));
    if (!problem.isEmpty())
      return fail(error, problem);
  }
  if (path.isEmpty())
    path = QStringLiteral("worksheets/sheet1.xml");
  path = path.startsWith(u'/') ? path.mid(1) : QStringLiteral("xl/") + path;
  path = QDir::cleanPath(path);
  return true;
}

} // namespace

bool Row::isBlank() const {
  for (const Cell &c : filled)
    if (!c.isEmpty())
      return false;
  return true;
}

const Cell &Row::cell(int column) const {
  static const Cell none;
  const auto it = std::lower_bound(filled.cbegin(), filled.cend(), column,
                                   [](const Cell &c, int col) { return c.column < col; });
  return it != filled.cend() && it->column == column ? *it : none;
}

void Row::put(Cell cell) {
  if (filled.isEmpty() || filled.last().column < cell.column) {
    filled.push_back(std::move(cell));
    return;
  }
  const auto it = std::lower_bound(filled.begin(), filled.end(), cell.column,
                                   [](const Cell &c, int col) { return c.column < col; });
  if (it != filled.end() && it->column == cell.column)
    *it = std::move(cell);
  else
    filled.insert(it, std::move(cell));
}

namespace {

QString tooManyCells() {
  return QStringLiteral("工作表的单元格超过 %1 个，超出本程序能读入的范围，文件没有读入。"
                        "请把数据分成几个文件导入。")
      .arg(number(kMaxCells));
}
QString tooManyRows() {
  return QStringLiteral("工作表超过 %1 行，超出本程序能读入的范围，文件没有读入。")
      .arg(number(kMaxRows));
}

} // namespace

bool readXlsx(const QString &path, const RowSink &sink, QString *error) {
  Zip zip(path);
  if (!zip.isOpen())
    return fail(error, QStringLiteral("文件不是 Excel 工作簿（.xlsx），或已经损坏。"));
  QString sheetPath;
  bool date1904 = false;
  if (!firstSheet(zip, sheetPath, date1904, error))
    return false;
  QStringList strings;
  {
    const QString name = QStringLiteral("xl/sharedStrings.xml");
    Zip::Part part(zip, name, kMaxSharedStringBytes,
                   QStringLiteral("工作簿的共享文本解压后超过 %1 MB，超出本程序能读入的范围，"
                                  "文件没有读入。")
                       .arg(megabytes(kMaxSharedStringBytes)));
    if (part.start() && !sharedStrings(part, strings, error))
      return false;
  }
  QList<bool> styles;
  {
    const QString name = QStringLiteral("xl/styles.xml");
    Zip::Part part(zip, name, kMaxSmallPart, partTooLarge(name, kMaxSmallPart));
    if (part.start() && !dateStyles(part, styles, error))
      return false;
  }
  Zip::Part part(zip, sheetPath, kMaxUnpackedBytes, QString());
  if (!part.start())
    return fail(error, QStringLiteral("工作簿的第一个工作表读不出来，文件可能已经损坏。"));

  QXmlStreamReader x(&part);
  Row row;
  int nextRow = 1, nextCol = 0, rows = 0;
  qint64 cells = 0;
  bool inRow = false;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && isName(x, QLatin1StringView("row"))) {
      // Every row counts, with its number or without.
      if (++rows > kMaxRows)
        return fail(error, tooManyRows());
      const auto r = x.attributes().value(QLatin1StringView("r"));
      row = {};
      row.number = nextRow;
      if (!r.isEmpty()) {
        // A sheet has rows 1 to 1,048,576; any other number is a damaged file.
        bool ok = false;
        row.number = r.toInt(&ok);
        if (!ok || row.number < 1 || row.number > kMaxRows)
          return fail(error, QStringLiteral("工作表的行号 %1 无法识别。").arg(r.toString()));
      } else if (row.number > kMaxRows) {
        return fail(error, tooManyRows());
      }
      nextRow = row.number + 1;
      nextCol = 0;
      inRow = true;
    } else if (x.isEndElement() && isName(x, QLatin1StringView("row"))) {
      row.filled.squeeze(); // a row kept holds its cells, no room for more
      if (!row.filled.isEmpty() && !sink(std::move(row)))
        return false;
      row = {};
      inRow = false;
    } else if (inRow && x.isStartElement() && isName(x, QLatin1StringView("c"))) {
      if (++cells > kMaxCells)
        return fail(error, tooManyCells());
      const QXmlStreamAttributes a = x.attributes();
      const auto ref = a.value(QLatin1StringView("r"));
      const int col = ref.isEmpty() ? nextCol : columnOf(ref);
      if (col < 0 || col >= 16384)
        return fail(error, QStringLiteral("工作表的单元格 %1 无法识别。")
                               .arg(ref.isEmpty() ? QStringLiteral("XFD%1").arg(row.number)
                                                  : ref.toString()));
      nextCol = col + 1;
      const QString t = a.value(QLatin1StringView("t")).toString();
      const int style = a.value(QLatin1StringView("s")).toInt();
      Cell cell;
      cell.column = col;
      QString v;
      bool hasV = false;
      while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && isName(x, QLatin1StringView("v"))) {
          v = x.readElementText();
          hasV = true;
        } else if (x.isStartElement() && isName(x, QLatin1StringView("is"))) {
          cell.type = Cell::Type::Text;
          cell.text = runText(x);
        } else if (x.isEndElement() && isName(x, QLatin1StringView("c"))) {
          break;
        }
      }
      // A cell that names a shared string or a style the workbook lacks is
      // a damaged file (a part lost), never read as an empty or plain cell.
      const auto damaged = [&](const QString &what) {
        return fail(error, QStringLiteral("工作表第 %1 行第 %2 列的单元格引用的%3不存在，"
                                          "文件可能已经损坏。")
                               .arg(row.number)
                               .arg(col + 1)
                               .arg(what));
      };
      if (style != 0 && style >= styles.size())
        return damaged(QStringLiteral("单元格格式"));
      if (t == QLatin1StringView("s") && hasV) {
        bool ok = false;
        const int i = v.trimmed().toInt(&ok);
        if (!ok || i < 0 || i >= strings.size())
          return damaged(QStringLiteral("共享文本"));
        cell.type = Cell::Type::Text;
        cell.text = strings.value(i);
      } else if ((t == QLatin1StringView("str") || t == QLatin1StringView("inlineStr")) &&
                 cell.type == Cell::Type::Empty && hasV) {
        cell.type = Cell::Type::Text;
        cell.text = v;
      } else if (t == QLatin1StringView("b") && hasV) {
        cell.type = Cell::Type::Bool;
        cell.number = v.trimmed() == QLatin1StringView("1") ? 1 : 0;
        cell.text = cell.number ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
      } else if (t == QLatin1StringView("e")) {
        cell.type = Cell::Type::Error;
        cell.text = v;
      } else if (hasV && cell.type == Cell::Type::Empty) {
        bool ok = false;
        const double d = v.trimmed().toDouble(&ok);
        if (ok) {
          cell.type = Cell::Type::Number;
          cell.text = v.trimmed();
          cell.dateStyle = styles.value(style, false);
          cell.number = cell.dateStyle && date1904 ? d + 1462 : d;
        } else {
          cell.type = Cell::Type::Text;
          cell.text = v;
        }
      }
      if (cell.type == Cell::Type::Empty)
        continue;
      row.put(std::move(cell));
    }
  }
  const QString problem = partProblem(part, x, QStringLiteral("工作表"));
  return problem.isEmpty() || fail(error, problem);
}

namespace {

// A sink that keeps every row.
RowSink keepIn(Sheet &out) {
  return [&out](Row &&row) {
    out.rows.push_back(std::move(row));
    return true;
  };
}

} // namespace

bool readXlsx(const QString &path, Sheet &out, QString *error) {
  out = {};
  const bool ok = readXlsx(path, keepIn(out), error);
  if (!ok)
    out.rows.clear();
  return ok;
}

namespace {

// The line (from 1) of a byte offset.
qsizetype lineOf(const QByteArray &bytes, qsizetype offset) {
  return QByteArrayView(bytes).first(offset).count('\n') + 1;
}

// Where bytes are not UTF-8: the number of well-formed multi-byte
// sequences, of bytes that fit none, and the offset of the first such.
struct Utf8Scan {
  qsizetype multiByte = 0, bad = 0, firstBad = -1;
};
Utf8Scan scanUtf8(QByteArrayView b) {
  Utf8Scan out;
  const qsizetype n = b.size();
  for (qsizetype i = 0; i < n;) {
    const uchar c = uchar(b[i]);
    int len = c < 0x80                   ? 1
              : (c >= 0xC2 && c <= 0xDF) ? 2
              : (c >= 0xE0 && c <= 0xEF) ? 3
              : (c >= 0xF0 && c <= 0xF4) ? 4
                                         : 0;
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k)
      ok = (uchar(b[i + k]) & 0xC0) == 0x80;
    if (ok && len > 1) {
      ++out.multiByte;
      i += len;
    } else if (ok) {
      ++i;
    } else {
      if (out.firstBad < 0)
        out.firstBad = i;
      ++out.bad;
      ++i;
    }
  }
  return out;
}

// The text, and the reason when the bytes are not valid in the encoding
// found.
QString decodeChecked(const QByteArray &bytes, QString *encoding, QString *problem) {
  const auto decode = [&](QStringConverter::Encoding e, const QString &name, qsizetype skip) {
    if (encoding)
      *encoding = name + QStringLiteral("（带BOM）");
    QStringDecoder d(e, QStringConverter::Flag::Stateless);
    QString text = d(QByteArrayView(bytes).sliced(skip));
    if (d.hasError() && problem)
      *problem =
          QStringLiteral("文件开头的标记（BOM）表明是 %1 编码，但其中有不是 %1 的字节，"
                         "文件没有读入。请在表格程序中把文件另存为 UTF-8 编码的 CSV 后再导入。")
              .arg(name);
    return text;
  };
  if (bytes.startsWith("\xEF\xBB\xBF"))
    return decode(QStringConverter::Utf8, QStringLiteral("UTF-8"), 3);
  if (bytes.startsWith("\xFF\xFE"))
    return decode(QStringConverter::Utf16LE, QStringLiteral("UTF-16LE"), 2);
  if (bytes.startsWith("\xFE\xFF"))
    return decode(QStringConverter::Utf16BE, QStringLiteral("UTF-16BE"), 2);
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) {
    if (encoding)
      *encoding = QStringLiteral("UTF-8");
    return text;
  }
  // Text that is mostly well-formed UTF-8 with a few bytes that are not
  // (lines pasted from a file in another encoding) is in no one encoding:
  // read as GB18030 its Chinese would come out garbled.
  const Utf8Scan scan = scanUtf8(bytes);
  if (scan.multiByte > scan.bad) {
    if (encoding)
      *encoding = QStringLiteral("UTF-8");
    if (problem)
      *problem = QStringLiteral("文件的编码不一致：文件是 UTF-8 编码，但第 %1 行有不是 UTF-8 的字节"
                                "（可能混入了其他编码的文字），文件没有读入。"
                                "请在表格程序中把文件另存为 UTF-8 编码的 CSV 后再导入。")
                     .arg(lineOf(bytes, scan.firstBad));
    return text;
  }
  QStringDecoder gb("GB18030", QStringConverter::Flag::Stateless);
  if (encoding)
    *encoding = QStringLiteral("GB18030");
  if (!gb.isValid()) // no converter: the text as UTF-8, bad bytes replaced
    return text;
  text = gb(bytes);
  if (gb.hasError() && problem)
    *problem =
        QStringLiteral("文件既不是有效的 UTF-8 编码，也不是有效的 GB18030 编码，文件没有读入。"
                       "请在表格程序中把文件另存为 UTF-8 编码的 CSV 后再导入。");
  return text;
}

} // namespace

QString decodeText(const QByteArray &bytes, QString *encoding, bool *valid) {
  QString problem;
  QString text = decodeChecked(bytes, encoding, &problem);
  if (valid)
    *valid = problem.isEmpty();
  return text;
}

bool readCsv(const QByteArray &bytes, const RowSink &sink, QString *encoding, QString *error) {
  if (bytes.size() > kMaxCsvBytes)
    return fail(error, QStringLiteral("文件超过 %1 MB，超出本程序能读入的范围，文件没有读入。")
                           .arg(megabytes(kMaxCsvBytes)));
  QString problem;
  const QString text = decodeChecked(bytes, encoding, &problem);
  if (!problem.isEmpty())
    return fail(error, problem);
  // The separator: the one the first line holds most of, outside quotes.
  QChar sep = u',';
  {
    int counts[3] = {0, 0, 0};
    bool quoted = false;
    for (QChar c : text) {
      if (c == u'"')
        quoted = !quoted;
      else if (!quoted && (c == u'\n' || c == u'\r'))
        break;
      else if (!quoted)
        counts[0] += c == u',', counts[1] += c == u'\t', counts[2] += c == u';';
    }
    if (counts[1] > counts[0] && counts[1] >= counts[2])
      sep = u'\t';
    else if (counts[2] > counts[0] && counts[2] > counts[1])
      sep = u';';
  }
  Row row;
  row.number = 1;
  QString field;
  bool quoted = false, wasQuoted = false, stopped = false;
  int record = 1, column = 0;
  qint64 cells = 0;
  QString limit;
  const auto endField = [&] {
    // Every field counts, empty or not.
    if (++cells > kMaxCells && limit.isEmpty())
      limit = tooManyCells();
    if (!field.isEmpty() || wasQuoted) {
      Cell c;
      c.type = Cell::Type::Text;
      c.text = field;
      c.column = column;
      row.filled.push_back(std::move(c));
    }
    ++column;
    field.clear();
    wasQuoted = false;
  };
  const auto endRow = [&] {
    endField();
    if (record > kMaxRows && limit.isEmpty())
      limit = tooManyRows();
    if (limit.isEmpty() && !row.filled.isEmpty() && !sink(std::move(row)))
      stopped = true;
    row = {};
    row.number = ++record;
    column = 0;
  };
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n && limit.isEmpty() && !stopped; ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == u'"') {
        if (i + 1 < n && text[i + 1] == u'"') {
          field += u'"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
    } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == sep) {
      endField();
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
        ++i;
      endRow();
    } else {
      field += c;
    }
  }
  if (stopped)
    return false;
  if (!limit.isEmpty())
    return fail(error, limit);
  if (quoted)
    return fail(error, QStringLiteral("第 %1 行的引号没有结束，文件可能不完整。").arg(row.number));
  if (!field.isEmpty() || wasQuoted || !row.filled.isEmpty() || column > 0)
    endRow();
  if (!limit.isEmpty())
    return fail(error, limit);
  return !stopped;
}

bool readCsv(const QByteArray &bytes, Sheet &out, QString *error) {
  out = {};
  const bool ok = readCsv(bytes, keepIn(out), &out.encoding, error);
  if (!ok)
    out.rows.clear();
  return ok;
}

QString convertToXlsx(const QString &path, const QString &folder, QString *error) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) {
    fail(error, QStringLiteral("读取 .xls 和 .ods 文件需要 LibreOffice（libreoffice-calc），"
                               "本机没有安装。请在表格程序中将文件另存为 .xlsx 后再导入。"));
    return {};
  }
  const QFileInfo source(path);
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  // The file by its absolute path, so that no name reads as an option.
  p.start(
      soffice,
      {QStringLiteral("--headless"), QStringLiteral("--norestore"),
       QStringLiteral("-env:UserInstallation=%1")
           .arg(QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("profile"))).toString()),
       QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"), folder,
       source.absoluteFilePath()});
  if (!p.waitForStarted(30000) || !p.waitForFinished(180000)) {
    p.kill();
    p.waitForFinished(5000);
    fail(error,
         QStringLiteral("LibreOffice 没能转换文件 %1。").arg(QDir::toNativeSeparators(path)));
    return {};
  }
  const QString converted =
      QDir(folder).filePath(source.completeBaseName() + QStringLiteral(".xlsx"));
  if (p.exitStatus() != QProcess::NormalExit || !QFileInfo::exists(converted)) {
    fail(error, QStringLiteral("LibreOffice 没能读出文件 %1，文件可能已经损坏。")
                    .arg(QDir::toNativeSeparators(path)));
    return {};
  }
  return converted;
}

bool readFile(const QString &path, const RowSink &sink, QString *encoding, QString *error) {
  const QFileInfo info(path);
  if (!info.isFile())
    return fail(error, QStringLiteral("找不到文件：%1").arg(QDir::toNativeSeparators(path)));
  const QString suffix = info.suffix().toLower();
  if (suffix == QLatin1StringView("csv")) {
    if (info.size() > kMaxCsvBytes)
      return fail(error, QStringLiteral("文件超过 %1 MB，超出本程序能读入的范围，文件没有读入。")
                             .arg(megabytes(kMaxCsvBytes)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
      return fail(error, QStringLiteral("文件打不开：%1").arg(f.errorString()));
    return readCsv(f.read(kMaxCsvBytes + 1), sink, encoding, error);
  }
  if (suffix == QLatin1StringView("xlsx"))
    return readXlsx(path, sink, error);
  if (suffix == QLatin1StringView("xls") || suffix == QLatin1StringView("ods")) {
    QTemporaryDir folder;
    if (!folder.isValid())
      return fail(error, QStringLiteral("无法建立临时文件夹。"));
    const QString converted = convertToXlsx(path, folder.path(), error);
    return !converted.isEmpty() && readXlsx(converted, sink, error);
  }
  return fail(error, QStringLiteral("只能导入 .xlsx、.xls、.ods 和 .csv 文件。"));
}

bool readFile(const QString &path, Sheet &out, QString *error) {
  out = {};
  const bool ok = readFile(path, keepIn(out), &out.encoding, error);
  if (!ok)
    out.rows.clear();
  return ok;
}

QString fileFilter() {
  return QStringLiteral("表格文件 (*.xlsx *.xls *.ods *.csv);;Excel 工作簿 (*.xlsx *.xls);;"
                        "OpenDocument 表格 (*.ods);;CSV 文本 (*.csv)");
}

} // namespace sheet
