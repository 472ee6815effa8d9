/*
 * Turns a spreadsheet file into rows, choosing the reader by the file's extension, and lets a row
 * be searched and filled by column. The bytes of a .csv go to readCsv and an .xlsx goes to
 * readXlsx; .xls and .ods files first become an .xlsx copy in a temporary folder. Row lookups
 * search by halves, so they depend on `filled` staying in ascending column order, which put keeps.
 */
#include "platform/sheet/sheet.h"

#include "platform/sheet/reading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace sheet {

using namespace reading;

bool Row::isBlank() const {
  for (const Cell &c : filled)
    if (!c.isEmpty())
      return false;
  return true;
}

// The result is a reference: into `filled`, good until the row changes, or to one shared empty
// cell whose own column is 0, not the column asked for.
const Cell &Row::cell(int column) const {
  static const Cell none;
  const auto it = std::lower_bound(filled.cbegin(), filled.cend(), column,
                                   [](const Cell &c, int col) { return c.column < col; });
  return it != filled.cend() && it->column == column ? *it : none;
}

void Row::put(Cell cell) {
  // Cells that come in column order are appended without a search. With columns 0, 2 and 5 held, a
  // cell for 2 replaces the old one and a cell for 3 goes in before 5.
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

QString convertToXlsx(const QString &path, const QString &folder, QString *error) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) {
    fail(error, QStringLiteral("读取 .xls 和 .ods 文件需要 LibreOffice（libreoffice-calc），"
                               "本机没有安装。请在表格程序中将文件另存为 .xlsx 后再导入。"));
    return {};
  }
  const QFileInfo source(path);
  // The profile inside `folder` keeps this run apart from a LibreOffice the user already has open,
  // which could otherwise take the request over.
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
  // Blocks the calling thread, up to 30 seconds for the start and 3 minutes for the conversion.
  if (!p.waitForStarted(30000) || !p.waitForFinished(180000)) {
    p.kill();
    p.waitForFinished(5000);
    fail(error,
         QStringLiteral("LibreOffice 没能转换文件 %1。").arg(QDir::toNativeSeparators(path)));
    return {};
  }
  // Only the last extension is replaced: a.b.xls becomes a.b.xlsx.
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
    // One byte past the limit is asked for, so that a file that grew after the size test above is
    // refused by readCsv and not cut short unnoticed.
    return readCsv(f.read(kMaxCsvBytes + 1), sink, encoding, error);
  }
  if (suffix == QLatin1StringView("xlsx"))
    return readXlsx(path, sink, error);
  if (suffix == QLatin1StringView("xls") || suffix == QLatin1StringView("ods")) {
    // Deleted with the converted copy when this block is left, so the copy must be read to its end
    // before the return.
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
