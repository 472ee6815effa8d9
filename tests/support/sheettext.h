#pragma once
// Reading exported workbooks back through a real spreadsheet program:
// LibreOffice (libreoffice-calc-nogui, which scripts/test installs) converts
// them headless, as CSV for the cells or as another format for the test to
// inspect.
#include <QList>
#include <QString>

namespace testsupport {

// A cell as LibreOffice writes it to CSV: text cells quoted, numbers, dates
// and logical values not.
struct SheetCell {
  QString text;
  bool quoted = false;
  bool operator==(const SheetCell &o) const { return text == o.text && quoted == o.quoted; }
};
inline SheetCell textCell(const QString &t) { return {t, true}; }
inline SheetCell numberCell(const QString &t) { return {t, false}; }
char *toString(const SheetCell &c);

bool haveSpreadsheetReader();
// The file converted (filter as --convert-to takes it: "xls", "ods", a CSV
// filter) into a file of the suffix in a folder under `work`: its path, empty
// when it could not.
QString convertSheetFile(const QString &file, const QString &filter, const QString &suffix,
                         const QString &work);
// The workbook converted (filter as --convert-to takes it) into a file of
// the suffix in a folder under `work`, as text; empty when it could not.
QString convertSheet(const QString &xlsx, const QString &filter, const QString &suffix,
                     const QString &work);
// The first sheet's cells, row by row; empty when it could not be read.
QList<QList<SheetCell>> readSheet(const QString &xlsx, const QString &work);
// CSV with "" for a quote inside a quoted field.
QList<QList<SheetCell>> parseCsv(const QString &csv);

} // namespace testsupport
