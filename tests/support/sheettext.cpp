/*
 * Runs LibreOffice headless to turn a workbook into another format and hands back a path, text or
 * parsed cells. convertSheetFile does the conversion, convertSheet reads its output as UTF-8, and
 * readSheet passes a CSV conversion on to parseCsv. A failed step gives an empty path or text,
 * which travels down the chain and ends as an empty row list instead of an error.
 */
#include "support/sheettext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace testsupport {

char *toString(const SheetCell &c) {
  return QTest::toString(c.quoted ? u'"' + c.text + u'"' : c.text);
}

bool haveSpreadsheetReader() {
  return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
}

QString convertSheetFile(const QString &file, const QString &filter, const QString &suffix,
                         const QString &work) {
  const QString out = QDir(work).filePath(suffix);
  QDir().mkpath(out);
  QProcess p;
  // The profile folder lies under work, so the run does not depend on the user's own profile or on
  // a copy of the program that has it open.
  p.start(
      QStringLiteral("soffice"),
      {QStringLiteral("--headless"),
       QStringLiteral("-env:UserInstallation=file://%1/lo-profile").arg(QDir(work).absolutePath()),
       QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), out,
       QFileInfo(file).absoluteFilePath()});
  if (!p.waitForFinished(120000))
    return {};
  // completeBaseName drops only the last suffix: a.b.xlsx becomes a.b.csv.
  const QString converted = out + u'/' + QFileInfo(file).completeBaseName() + u'.' + suffix;
  return QFileInfo::exists(converted) ? converted : QString();
}

QString convertSheet(const QString &xlsx, const QString &filter, const QString &suffix,
                     const QString &work) {
  QFile file(convertSheetFile(xlsx, filter, suffix, work));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll());
}

QList<QList<SheetCell>> readSheet(const QString &xlsx, const QString &work) {
  return parseCsv(
      convertSheet(xlsx, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,false"),
                   QStringLiteral("csv"), work));
}

QList<QList<SheetCell>> parseCsv(const QString &csv) {
  QList<QList<SheetCell>> rows;
  QList<SheetCell> row;
  SheetCell cell;
  bool inQuotes = false, any = false;
  for (int i = 0; i < csv.size(); ++i) {
    const QChar ch = csv[i];
    if (inQuotes) {
      if (ch == u'"' && i + 1 < csv.size() && csv[i + 1] == u'"')
        cell.text += u'"', ++i;
      else if (ch == u'"')
        inQuotes = false;
      else
        cell.text += ch;
    } else if (ch == u'"') {
      // quoted outlives the closing quote, so "" gives an empty text cell that differs from an
      // empty unquoted one.
      inQuotes = cell.quoted = any = true;
    } else if (ch == u',') {
      row << cell, cell = {}, any = true;
    } else if (ch == u'\n' || ch == u'\r') {
      if (ch == u'\r' && i + 1 < csv.size() && csv[i + 1] == u'\n')
        ++i;
      row << cell, rows << row, row = {}, cell = {}, any = false;
    } else {
      cell.text += ch, any = true;
    }
  }
  // Input that ends without a line break still owes its last row; after a break any is false and
  // no extra row appears.
  if (any)
    row << cell, rows << row;
  return rows;
}

} // namespace testsupport
