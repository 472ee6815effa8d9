#pragma once
// Export of a list to an Excel workbook (.xlsx): the rows a grid shows, under
// its filter and in its order, the visible columns with their titles; dates
// as spreadsheet dates shown "yyyy-mm-dd", numbers as numbers, yes/no as
// logical values; the sheet is named after the list's caption. The
// workbook is written to a temporary file beside the chosen one and renamed
// into place only when complete.
#include <QList>
#include <QString>
#include <functional>

struct lxw_workbook;
class QTableView;
class QWidget;

namespace db {
class Query;
}
namespace dialogs {
class Progress;
}

struct ExportColumn {
  int field = -1; // the dataset column
  QString title;  // the heading written above it
  int width = 0;  // screen pixels, 0 for the default width
};

// The columns a grid shows, in the order shown, with its titles and widths.
// Empty when the grid does not show a dataset.
QList<ExportColumn> gridColumns(const QTableView *grid);
db::Query *gridDataset(const QTableView *grid);

// Writes the visible rows of the dataset, in the dataset's order, on a sheet
// named `sheet` (characters a sheet name cannot hold become "_", at most 31
// characters kept); false with a reason on failure, leaving any earlier file
// at the path untouched. The rows are streamed to the file (memory does not
// grow with them); with `progress`, each share of the rows is reported there
// and 取消 stops the export with nothing written.
bool exportRows(const QString &path, const db::Query *dataset, const QList<ExportColumn> &columns,
                QString *error = nullptr, const QString &sheet = {},
                dialogs::Progress *progress = nullptr);
// Writes a workbook: `fill` adds its sheets and cells (returning an
// lxw_error); the workbook goes to a temporary file beside `path` and is
// renamed into place only when complete. `streamed` writes each row to the
// file as it comes (rows in order, as libxlsxwriter's constant-memory mode
// requires).
bool writeWorkbookFile(const QString &path, const std::function<int(lxw_workbook *)> &fill,
                       QString *error = nullptr, bool streamed = false);
// The sheet name made of a caption.
QString sheetName(const QString &caption);

// "导出": asks for the file (save dialog), writes the grid's rows and tells the
// operator how it went. False when cancelled or failed.
bool exportGrid(QWidget *parent, QTableView *grid);
