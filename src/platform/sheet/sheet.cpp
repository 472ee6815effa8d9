#include "platform/sheet/sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <unzip.h>

namespace sheet {

namespace {

bool fail(QString *error, const QString &why) {
  if (error)
    *error = why;
  return false;
}

// The parts of an .xlsx file, read whole from its zip.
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

  // The part's bytes; false when the zip has no such part or it is damaged.
  bool read(const QString &name, QByteArray &out) {
    out.clear();
    if (unzLocateFile(m_zip, name.toUtf8().constData(), 0) != UNZ_OK)
      return false;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
      return false;
    // A part larger than any sheet a school keeps is refused, not unpacked.
    constexpr quint64 kMaxPart = 256ull * 1024 * 1024;
    if (info.uncompressed_size > kMaxPart)
      return false;
    if (unzOpenCurrentFile(m_zip) != UNZ_OK)
      return false;
    out.resize(qsizetype(info.uncompressed_size));
    qsizetype got = 0;
    bool ok = true;
    while (got < out.size()) {
      const int n = unzReadCurrentFile(m_zip, out.data() + got,
                                       unsigned(std::min<qsizetype>(out.size() - got, 1 << 20)));
      if (n <= 0) {
        ok = false;
        break;
      }
      got += n;
    }
    // unzCloseCurrentFile checks the part's CRC.
    if (unzCloseCurrentFile(m_zip) != UNZ_OK)
      ok = false;
    return ok;
  }

private:
  unzFile m_zip;
};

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

QStringList sharedStrings(const QByteArray &xml) {
  QStringList out;
  QXmlStreamReader x(xml);
  while (x.readNextStartElement() || !x.atEnd()) {
    if (x.isStartElement() && isName(x, QLatin1StringView("si")))
      out << runText(x);
    else if (!x.isStartElement())
      x.readNext();
  }
  return out;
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

// For each cell style (index of <cellXfs>): does it show a date?
QList<bool> dateStyles(const QByteArray &xml) {
  QHash<int, QString> codes;
  QList<bool> out;
  QXmlStreamReader x(xml);
  bool inXfs = false;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      if (isName(x, QLatin1StringView("numFmt")))
        codes.insert(x.attributes().value(QLatin1StringView("numFmtId")).toInt(),
                     x.attributes().value(QLatin1StringView("formatCode")).toString());
      else if (isName(x, QLatin1StringView("cellXfs")))
        inXfs = true;
      else if (inXfs && isName(x, QLatin1StringView("xf"))) {
        const int id = x.attributes().value(QLatin1StringView("numFmtId")).toInt();
        out << isDateFormat(id, codes.value(id));
      }
    } else if (x.isEndElement() && isName(x, QLatin1StringView("cellXfs"))) {
      inXfs = false;
    }
  }
  return out;
}

// The rows a worksheet can have.
constexpr int kMaxRows = 1048576;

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

// The path of the first worksheet inside the zip, and whether the workbook
// counts dates from 1904.
bool firstSheet(Zip &zip, QString &path, bool &date1904, QString *error) {
  QByteArray workbook, rels;
  if (!zip.read(QStringLiteral("xl/workbook.xml"), workbook))
    return fail(error, QStringLiteral("文件不是 Excel 工作簿（.xlsx），或已经损坏。"));
  QString rid;
  date1904 = false;
  QXmlStreamReader x(workbook);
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
  if (rid.isEmpty())
    return fail(error, QStringLiteral("工作簿中没有工作表。"));
  path.clear();
  if (zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"), rels)) {
    QXmlStreamReader r(rels);
    while (!r.atEnd()) {
      r.readNext();
      if (r.isStartElement() && isName(r, QLatin1StringView("Relationship")) &&
          r.attributes().value(QLatin1StringView("Id")) == rid)
        path = r.attributes().value(QLatin1StringView("Target")).toString();
    }
  }
  if (path.isEmpty())
    path = QStringLiteral("worksheets/sheet1.xml");
  path = path.startsWith(u'/') ? path.mid(1) : QStringLiteral("xl/") + path;
  path = QDir::cleanPath(path);
  return true;
}

} // namespace

bool Row::isBlank() const {
  for (const Cell &c : cells)
    if (!c.isEmpty())
      return false;
  return true;
}

bool readXlsx(const QString &path, Sheet &out, QString *error) {
  out = {};
  Zip zip(path);
  if (!zip.isOpen())
    return fail(error, QStringLiteral("文件不是 Excel 工作簿（.xlsx），或已经损坏。"));
  QString sheetPath;
  bool date1904 = false;
  if (!firstSheet(zip, sheetPath, date1904, error))
    return false;
  QByteArray part;
  QStringList strings;
  if (zip.read(QStringLiteral("xl/sharedStrings.xml"), part))
    strings = sharedStrings(part);
  QList<bool> styles;
  if (zip.read(QStringLiteral("xl/styles.xml"), part))
    styles = dateStyles(part);
  if (!zip.read(sheetPath, part))
    return fail(error, QStringLiteral("工作簿的第一个工作表读不出来，文件可能已经损坏。"));

  QXmlStreamReader x(part);
  Row row;
  int nextRow = 1, nextCol = 0;
  bool inRow = false;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && isName(x, QLatin1StringView("row"))) {
      const auto r = x.attributes().value(QLatin1StringView("r"));
      row = {};
      row.number = nextRow;
      if (!r.isEmpty()) {
        // A sheet has rows 1 to 1,048,576; any other number is a damaged file.
        bool ok = false;
        row.number = r.toInt(&ok);
        if (!ok || row.number < 1 || row.number > kMaxRows)
          return fail(error, QStringLiteral("工作表的行号 %1 无法识别。").arg(r.toString()));
      }
      nextRow = row.number + 1;
      nextCol = 0;
      inRow = true;
    } else if (x.isEndElement() && isName(x, QLatin1StringView("row"))) {
      if (!row.cells.isEmpty())
        out.rows.push_back(std::move(row));
      inRow = false;
    } else if (inRow && x.isStartElement() && isName(x, QLatin1StringView("c"))) {
      const QXmlStreamAttributes a = x.attributes();
      const auto ref = a.value(QLatin1StringView("r"));
      const int col = ref.isEmpty() ? nextCol : columnOf(ref);
      if (col < 0)
        return fail(error, QStringLiteral("工作表的单元格 %1 无法识别。").arg(ref.toString()));
      nextCol = col + 1;
      const QString t = a.value(QLatin1StringView("t")).toString();
      const int style = a.value(QLatin1StringView("s")).toInt();
      Cell cell;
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
      if (t == QLatin1StringView("s") && hasV) {
        const int i = v.toInt();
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
      while (row.cells.size() < col)
        row.cells.push_back({});
      row.cells.push_back(std::move(cell));
    }
  }
  if (x.hasError())
    return fail(error, QStringLiteral("工作表内容有误，文件可能已经损坏：%1").arg(x.errorString()));
  return true;
}

QString decodeText(const QByteArray &bytes, QString *encoding) {
  const auto decode = [&](QStringConverter::Encoding e, const QString &name, qsizetype skip) {
    if (encoding)
      *encoding = name;
    QStringDecoder d(e);
    return QString(d(QByteArrayView(bytes).sliced(skip)));
  };
  if (bytes.startsWith("\xEF\xBB\xBF"))
    return decode(QStringConverter::Utf8, QStringLiteral("UTF-8（带BOM）"), 3);
  if (bytes.startsWith("\xFF\xFE"))
    return decode(QStringConverter::Utf16LE, QStringLiteral("UTF-16LE（带BOM）"), 2);
  if (bytes.startsWith("\xFE\xFF"))
    return decode(QStringConverter::Utf16BE, QStringLiteral("UTF-16BE（带BOM）"), 2);
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) {
    if (encoding)
      *encoding = QStringLiteral("UTF-8");
    return text;
  }
  QStringDecoder gb("GB18030");
  if (encoding)
    *encoding = QStringLiteral("GB18030");
  if (!gb.isValid()) // no converter: the text as UTF-8, bad bytes replaced
    return text;
  return gb(bytes);
}

bool readCsv(const QByteArray &bytes, Sheet &out, QString *error) {
  out = {};
  QString encoding;
  const QString text = decodeText(bytes, &encoding);
  out.encoding = encoding;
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
  bool quoted = false, wasQuoted = false;
  int record = 1;
  const auto endField = [&] {
    Cell c;
    if (!field.isEmpty() || wasQuoted) {
      c.type = Cell::Type::Text;
      c.text = field;
    }
    row.cells.push_back(std::move(c));
    field.clear();
    wasQuoted = false;
  };
  const auto endRow = [&] {
    endField();
    while (!row.cells.isEmpty() && row.cells.last().type == Cell::Type::Empty)
      row.cells.removeLast();
    if (!row.cells.isEmpty())
      out.rows.push_back(std::move(row));
    row = {};
    row.number = ++record;
  };
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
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
  if (quoted)
    return fail(error, QStringLiteral("第 %1 行的引号没有结束，文件可能不完整。").arg(row.number));
  if (!field.isEmpty() || wasQuoted || !row.cells.isEmpty())
    endRow();
  return true;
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

bool readFile(const QString &path, Sheet &out, QString *error) {
  out = {};
  const QFileInfo info(path);
  if (!info.isFile())
    return fail(error, QStringLiteral("找不到文件：%1").arg(QDir::toNativeSeparators(path)));
  const QString suffix = info.suffix().toLower();
  if (suffix == QLatin1StringView("csv")) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
      return fail(error, QStringLiteral("文件打不开：%1").arg(f.errorString()));
    return readCsv(f.readAll(), out, error);
  }
  if (suffix == QLatin1StringView("xlsx"))
    return readXlsx(path, out, error);
  if (suffix == QLatin1StringView("xls") || suffix == QLatin1StringView("ods")) {
    QTemporaryDir folder;
    if (!folder.isValid())
      return fail(error, QStringLiteral("无法建立临时文件夹。"));
    const QString converted = convertToXlsx(path, folder.path(), error);
    return !converted.isEmpty() && readXlsx(converted, out, error);
  }
  return fail(error, QStringLiteral("只能导入 .xlsx、.xls、.ods 和 .csv 文件。"));
}

QString fileFilter() {
  return QStringLiteral("表格文件 (*.xlsx *.xls *.ods *.csv);;Excel 工作簿 (*.xlsx *.xls);;"
                        "OpenDocument 表格 (*.ods);;CSV 文本 (*.csv)");
}

} // namespace sheet
