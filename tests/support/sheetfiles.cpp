/*
 * Writes spreadsheet files for tests at three levels: workbooks through libxlsxwriter, CSV text
 * built by hand, and bare zip archives whose parts the caller supplies. handWorkbook() and
 * handSheet() make two of those parts, to be passed to writeZip() or writePaddedZip(). The writers
 * report failure by returning false, which can leave an unfinished file at the path. cellsAmong()
 * goes the other way and reads a workbook back through the program's own reader.
 */
#include "support/sheetfiles.h"

#include "platform/sheet/sheet.h"

#include <QDate>
#include <QFile>
#include <QStringEncoder>
#include <xlsxwriter.h>
#include <zip.h>

namespace testsupport {

bool writeXlsx(const QString &path, const SheetRows &rows, bool inlineStrings) {
  lxw_workbook_options options{};
  // In constant-memory mode libxlsxwriter puts strings into the cells themselves. It then needs
  // the cells in row order, which the loops below keep to.
  options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
  const QByteArray name = QFile::encodeName(path);
  lxw_workbook *wb = workbook_new_opt(name.constData(), &options);
  if (!wb)
    return false;
  lxw_worksheet *ws = workbook_add_worksheet(wb, "名单");
  lxw_format *date = workbook_add_format(wb);
  format_set_num_format(date, "yyyy-mm-dd");
  lxw_error err = LXW_NO_ERROR;
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) {
      const QVariant &v = rows[r][c];
      const lxw_row_t row = lxw_row_t(r);
      const lxw_col_t col = lxw_col_t(c);
      switch (v.typeId()) {
      case QMetaType::UnknownType:
        // An invalid value writes nothing but still takes up its column, so the values after it do
        // not move left.
        break;
      case QMetaType::QDate: {
        lxw_datetime d{};
        d.year = v.toDate().year();
        d.month = v.toDate().month();
        d.day = v.toDate().day();
        err = worksheet_write_datetime(ws, row, col, &d, date);
        break;
      }
      case QMetaType::Bool:
        err = worksheet_write_boolean(ws, row, col, v.toBool(), nullptr);
        break;
      case QMetaType::Int:
      case QMetaType::LongLong:
      case QMetaType::Double:
        // Spreadsheet numbers are doubles, so a whole number beyond 2^53 may lose its last digits.
        err = worksheet_write_number(ws, row, col, v.toDouble(), nullptr);
        break;
      default:
        // Types without a case of their own arrive here too and are written as whatever toString()
        // makes of them.
        err = worksheet_write_string(ws, row, col, v.toString().toUtf8().constData(), nullptr);
      }
      if (err != LXW_NO_ERROR)
        break;
    }
  // The close stands first so that it runs even after a failed cell: it writes the file and also
  // frees the workbook with its sheets and formats.
  return workbook_close(wb) == LXW_NO_ERROR && err == LXW_NO_ERROR;
}

bool writeCsv(const QString &path, const QList<QStringList> &rows, CsvEncoding encoding) {
  QString text;
  for (const QStringList &row : rows) {
    QStringList fields;
    for (QString f : row) {
      if (f.contains(u',') || f.contains(u'"') || f.contains(u'\n')) {
        // Quotes inside the field are doubled before the outer pair is added, or that pair would
        // be doubled as well: a"b becomes "a""b".
        f.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        f = u'"' + f + u'"';
      }
      fields << f;
    }
    text += fields.join(u',') + QStringLiteral("\r\n");
  }
  QByteArray bytes;
  if (encoding == CsvEncoding::Gb18030) {
    QStringEncoder gb("GB18030");
    // Whether Qt has this encoding depends on how it was built. Without it the function gives up
    // before the file is touched.
    if (!gb.isValid())
      return false;
    bytes = gb(text);
  } else {
    bytes = text.toUtf8();
    if (encoding == CsvEncoding::Utf8Bom)
      bytes.prepend("\xEF\xBB\xBF");
  }
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray handWorkbook() {
  // The sheet is found through rId1, so the caller's parts must include a relationships part that
  // ties this id to the sheet.
  return "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"a\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

QByteArray handSheet(const QByteArray &rows) {
  // The rows go in exactly as given, without escaping, so a test can also supply markup that is
  // malformed.
  return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>" +
         rows + "</sheetData></worksheet>";
}

bool writeZip(const QString &path, const QList<std::pair<QString, QByteArray>> &parts,
              bool deflate) {
  zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  if (!zf)
    return false;
  bool ok = true;
  for (const auto &[name, bytes] : parts) {
    zip_fileinfo info{};
    // After the first failure the remaining parts are skipped, but the loop runs out normally so
    // that zipClose() below still releases the archive.
    ok = ok &&
         zipOpenNewFileInZip(zf, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                             deflate ? Z_DEFLATED : 0, deflate ? 9 : 0) == ZIP_OK &&
         zipWriteInFileInZip(zf, bytes.constData(), unsigned(bytes.size())) == ZIP_OK &&
         zipCloseFileInZip(zf) == ZIP_OK;
  }
  return zipClose(zf, nullptr) == ZIP_OK && ok;
}

bool writePaddedZip(const QString &path, const QList<std::pair<QString, QByteArray>> &parts,
                    const QString &name, const QByteArray &head, qint64 blanks,
                    const QByteArray &tail) {
  if (!writeZip(path, parts, true))
    return false;
  // writeZip() has closed its archive, so it is opened again in the mode that adds an entry behind
  // the existing ones.
  zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_ADDINZIP);
  if (!zf)
    return false;
  zip_fileinfo info{};
  bool ok = zipOpenNewFileInZip(zf, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0,
                                nullptr, Z_DEFLATED, 1) == ZIP_OK &&
            zipWriteInFileInZip(zf, head.constData(), unsigned(head.size())) == ZIP_OK;
  const QByteArray piece(1 << 20, ' ');
  // The last piece is cut to what remains: 2621440 blanks go out as 1048576, 1048576 and 524288,
  // after which left is negative and the loop ends. With 0 blanks the tail follows the head
  // directly.
  for (qint64 left = blanks; ok && left > 0; left -= piece.size())
    ok = zipWriteInFileInZip(zf, piece.constData(), unsigned(std::min<qint64>(left, piece.size()))) ==
         ZIP_OK;
  ok = ok && zipWriteInFileInZip(zf, tail.constData(), unsigned(tail.size())) == ZIP_OK &&
       zipCloseFileInZip(zf) == ZIP_OK;
  return zipClose(zf, nullptr) == ZIP_OK && ok;
}

QStringList cellsAmong(const QString &xlsx, const QStringList &among) {
  sheet::Sheet read;
  if (!sheet::readXlsx(xlsx, read, nullptr))
    return {};
  QStringList out;
  for (const sheet::Row &row : read.rows)
    for (const sheet::Cell &cell : row.filled)
      if (among.contains(cell.text))
        out << cell.text;
  return out;
}

} // namespace testsupport
