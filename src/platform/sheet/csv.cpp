// The .csv reader and the decoding of a text file's bytes.
#include "platform/sheet/reading.h"
#include "platform/sheet/sheet.h"

#include <QStringDecoder>

namespace sheet {

using namespace reading;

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
// Walks the bytes by their UTF-8 shape. Each step moves on by at least one byte, so the walk ends
// whatever the input; ASCII adds to neither count.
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
    // Tested before the loop below reads b[i + k]: a sequence cut off by the end of the bytes
    // counts as bad, and nothing past the end is read.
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
      // One byte is skipped, not the length the lead byte promised, so that a good sequence
      // starting right behind it is still counted.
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
    // Stateless makes a sequence cut off at the end an error; otherwise the decoder would keep it
    // for a next call that never comes.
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
  // The GB18030 character D6 D0 shows the other case: D0 is no continuation byte, so both bytes
  // count as bad, 0 > 2 is false and the text goes on to GB18030.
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

// Decodes the whole text, picks the separator, then splits the text in one pass. Rows reach `sink`
// before the rest is parsed, so a limit or an open quote found later returns false after earlier
// rows were delivered; the caller must discard them.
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
    // A comma wins every tie, and a tab wins over an equal count of semicolons. A first line
    // a;b;c,d counts 1, 0 and 2, so the separator is the semicolon.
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
      limit = tooManyCells(kMaxCells);
    // An empty field without quotes only moves the column on, while a quoted empty one is held as
    // a Text cell: a,,"" gives cells at columns 0 and 2.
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
      limit = tooManyRows(kMaxRows);
    if (limit.isEmpty() && !row.filled.isEmpty() && !sink(std::move(row)))
      stopped = true;
    row = {};
    // Numbers count records: a blank line takes a number though it is not sent, and a line break
    // inside quotes takes none.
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
      // A quote opens a field only as its first character; elsewhere it is plain text, as in 5"x.
      // Text behind the closing quote is joined on, so "a"b reads ab.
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
  // Line breaks inside quotes end no row, so this number is the record where the open quote began.
  if (quoted)
    return fail(error, QStringLiteral("第 %1 行的引号没有结束，文件可能不完整。").arg(row.number));
  // The last record of a file without a final line break. After a final line break all four tests
  // are false, so no extra row is made.
  if (!field.isEmpty() || wasQuoted || !row.filled.isEmpty() || column > 0)
    endRow();
  if (!limit.isEmpty())
    return fail(error, limit);
  return !stopped;
}

bool readCsv(const QByteArray &bytes, Sheet &out, QString *error) {
  out = {};
  const bool ok = readCsv(bytes, keepIn(out), &out.encoding, error);
  // Drops the rows kept before the failure; the encoding found stays.
  if (!ok)
    out.rows.clear();
  return ok;
}
} // namespace sheet
