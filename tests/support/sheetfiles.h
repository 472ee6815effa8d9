#pragma once
// Spreadsheet files written by the tests themselves: workbooks through
// libxlsxwriter and CSV text in a chosen encoding (copies in other formats:
// convertSheetFile in support/sheettext.h).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace testsupport {

// One sheet of cells: a QString is written as text, a number as a number, a
// QDate as a number shown "yyyy-mm-dd", a bool as a logical value, an
// invalid QVariant not at all. `inlineStrings` writes strings in the cells
// themselves instead of the shared-string table.
using SheetRows = QList<QList<QVariant>>;
bool writeXlsx(const QString &path, const SheetRows &rows, bool inlineStrings = false);

// A zip of the given parts (name, bytes), stored as they are (or deflated
// at the highest level): a workbook put together by hand, with content no
// spreadsheet program would write.
bool writeZip(const QString &path, const QList<std::pair<QString, QByteArray>> &parts,
              bool deflate = false);
// A deflated zip of the parts and a last one, `name`: `head`, `blanks`
// spaces, `tail`, written a piece at a time, so that a part of hundreds of
// MB is never held.
bool writePaddedZip(const QString &path, const QList<std::pair<QString, QByteArray>> &parts,
                    const QString &name, const QByteArray &head, qint64 blanks,
                    const QByteArray &tail);
// The workbook part naming one sheet, and that sheet's part around the
// given rows (<row> elements), as a workbook put together by hand has them.
QByteArray handWorkbook();
QByteArray handSheet(const QByteArray &rows);

enum class CsvEncoding { Utf8, Utf8Bom, Gb18030 };
// Rows of text joined by commas (a field with a comma, quote or line break
// quoted), lines ended by CR LF.
bool writeCsv(const QString &path, const QList<QStringList> &rows, CsvEncoding encoding);

// The texts of a workbook's cells, row by row, that are among `among` (the
// order an export wrote some known values in); empty when it cannot be read.
QStringList cellsAmong(const QString &xlsx, const QStringList &among);

} // namespace testsupport
