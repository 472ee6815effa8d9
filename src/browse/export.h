#pragma once
// Export of a list to an Excel workbook (.xlsx): the rows a grid shows, under
// its filter and in its order, the visible columns with their titles; dates
// as "yyyy-mm-dd" text, numbers as numbers, yes/no as logical values. The
// workbook is written to a temporary file beside the chosen one and renamed
// into place only when complete.
#include <QList>
#include <QString>

class QTableView;
class QWidget;

namespace db {
class Query;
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

// Writes the visible rows of the dataset; false with a reason on failure,
// leaving any earlier file at the path untouched.
bool exportRows(const QString &path, const db::Query *dataset, const QList<ExportColumn> &columns,
                QString *error = nullptr);

// "导出": asks for the file (save dialog), writes the grid's rows and tells the
// operator how it went. False when cancelled or failed.
bool exportGrid(QWidget *parent, QTableView *grid);
