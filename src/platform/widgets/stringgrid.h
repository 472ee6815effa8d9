#pragma once
// A plain text grid (cells addressed by column and row, no fixed rows or
// columns): every cell is edged bottom and right in orange, and a mouse
// button pressed on the grid tells which cell lies under it (Enter or Space
// tells the current cell, for the keyboard).
#include <QTableWidget>

namespace widgets {

class StringGrid : public QTableWidget {
  Q_OBJECT
public:
  explicit StringGrid(QWidget *parent = nullptr);

  // Columns and rows; new cells are empty.
  void setSize(int columns, int rows);
  // Every cell emptied, the size kept.
  void clearCells();
  QString cell(int column, int row) const;
  void setCell(int column, int row, const QString &text);
  void setColumnWidths(int width);
  // Every row this high, now and after the style has been applied.
  void setRowHeights(int height);

Q_SIGNALS:
  // The cell under a pressed mouse button (-1, -1 when none), or the
  // current cell on Enter or Space.
  void mouseDown(int column, int row);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void applyRowHeights();

  int m_columnWidth = 64;
  int m_rowHeight = 0; // 0: the style's
};

} // namespace widgets
