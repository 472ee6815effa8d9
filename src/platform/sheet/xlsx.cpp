// The .xlsx reader: the workbook's zip, its shared strings, its cell styles
// and its first worksheet, each part streamed through an XML reader.
#include "platform/sheet/reading.h"
#include "platform/sheet/sheet.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <cstring>
#include <unzip.h>

namespace sheet {

using namespace reading;

namespace {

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
        return fail(error, tooManyRows(kMaxRows));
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
        return fail(error, tooManyRows(kMaxRows));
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
        return fail(error, tooManyCells(kMaxCells));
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

bool readXlsx(const QString &path, Sheet &out, QString *error) {
  out = {};
  const bool ok = readXlsx(path, keepIn(out), error);
  if (!ok)
    out.rows.clear();
  return ok;
}

} // namespace sheet
