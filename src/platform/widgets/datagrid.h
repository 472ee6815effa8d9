#pragma once
// The data grid of every list: a table view over a db::DatasetModel with the
// standard cell painting. Cells that are not selected are painted as usual and
// then edged bottom and right in orange; the selected cells (the current row
// in grids with whole-row selection, else the current cell) are filled light
// green and written in red. The variants of the grade and permission grids are
// options of the painting.
#include <QColor>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

namespace db {
class DatasetModel;
class Query;
} // namespace db

namespace widgets {

struct GridPainting {
  static QColor edgeColour() { return {255, 150, 50}; }
  static QColor selectedText() { return {255, 50, 50}; }
  static QColor standardFill() { return {100, 255, 100}; }
  static QColor strongFill() { return {50, 255, 50}; }

  QColor selectedFill = standardFill();
  // Yes/no cells drawn as a check-box button covering the cell.
  bool boolAsCheckBox = false;
  // Columns (counted from 0) given the button-face colour, as read-only
  // (the grade-entry grid: 0 to 3; the threshold grid: 0 and 1).
  QList<int> buttonFaceColumns;
};

class GridDelegate : public QStyledItemDelegate {
public:
  explicit GridDelegate(QTableView *view);
  GridPainting painting;
  void paint(QPainter *p, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override;
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override;
  void setEditorData(QWidget *editor, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model,
                    const QModelIndex &index) const override;
  // The cell editor open now, if any.
  QWidget *openEditor() const { return m_editor; }

protected:
  // Enter in a cell editor stores what was typed and goes on to the cell
  // below, as in a spreadsheet; a value the model refuses keeps the cell.
  bool eventFilter(QObject *editor, QEvent *event) override;

private:
  bool isSelectedCell(const QModelIndex &index) const;
  QTableView *m_view;
  mutable QPointer<QWidget> m_editor;
  mutable bool m_stored = true; // the last value handed to the model was taken
};

class DataGrid : public QTableView {
  Q_OBJECT
public:
  explicit DataGrid(QWidget *parent = nullptr);

  // Titles, row indicator, resizable columns, lines, tab navigation (Tab
  // goes from cell to cell, Ctrl+Tab and Ctrl+Shift+Tab leave the grid),
  // whole-row selection, no editing in the cell.
  void setRowSelect(bool on);
  // Editing in the cell (the setting grids); the model follows. Enter then
  // goes on to the cell below, whether a value was being typed or not.
  void setCellEditing(bool on);
  // The current cell moved one row down, same column (nothing on the last).
  void nextRow();
  // The focus on to the window's next (or previous) control.
  void leave(bool forward);
  // Hands what is typed in an open cell editor to the dataset's row.
  void commitEditing();

  GridPainting &painting() { return m_delegate->painting; }

  // The model the grid shows (its data source); bind a dataset through it.
  db::DatasetModel *source() const { return m_model; }
  void setDataset(db::Query *dataset);

  // Every title centred, column 0 hidden, then the widths for columns 1, 2, ...
  // (columns beyond the list keep their width); with column 0 shown the
  // widths are those of columns 0, 1, ...
  void setupColumns(const QList<int> &widths, bool hideFirst = true);

  // The list grids: several rows may be selected (Shift, Ctrl, Ctrl+A) and
  // clicking a column heading orders the shown rows by that column, a second
  // click on it reverses the order. The dataset's order is set (so whatever
  // reads the dataset follows it); the table is not touched.
  void setListBehaviour(bool on);
  // The selected rows (the current row when none is selected) as text ready
  // to paste into a spreadsheet: the headings of the shown columns, then one
  // line per row, cells separated by tabs. Ctrl+C puts it on the clipboard.
  QString selectedRowsText() const;

protected:
  void keyPressEvent(QKeyEvent *event) override;
  // The arrows and page keys move from the current row even when the current
  // cell is in a hidden column (the key column after a reopen), where the
  // table view would not move at all.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  // Ctrl+Home and Ctrl+End go to the first and the last row and select it
  // alone, as the other moves do (a list of several selected rows would keep
  // the old selection and light two rows).
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                       const QEvent *event) const override;

private:
  // The current cell moved off a hidden column to the first shown one of
  // its row.
  void leaveHiddenColumn();
  void headingClicked(int column);
  void showSortIndicator();

  GridDelegate *m_delegate;
  db::DatasetModel *m_model;
  bool m_cellEditing = false;
};

} // namespace widgets
