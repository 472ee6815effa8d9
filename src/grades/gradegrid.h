#pragma once
// What the grade grids share beyond the standard grid: the message for text
// that is no number, the keys teachers know from spreadsheets (Ctrl+V pastes
// a column of scores from the current row down, Ctrl+D copies the top cell
// of a selection down the selected cells of its column) and the status line
// of a grade set being entered.
#include <QList>
#include <QObject>
#include <QString>

class QWidget;

namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

namespace grades {

// Shows the refusal of a number cell: the column, the row (1-based, 0 for
// none) and the text that is no number.
void refuseNumber(QWidget *parent, const QString &column, int row, const QString &text);
// Shows every refusal of the grid's number cells that way, over `parent`.
void showRefusals(widgets::DataGrid *grid, QWidget *parent);

class GradeGridKeys : public QObject {
  Q_OBJECT
public:
  // pasteColumns: the columns a paste may go into; fillColumns: those
  // Ctrl+D fills; nameColumn: the column that names a row in messages.
  GradeGridKeys(widgets::DataGrid *grid, QList<int> pasteColumns, QList<int> fillColumns,
                int nameColumn);

  // Pastes tab and newline separated text into the current column from the
  // current row down (the first cell of each line). A cell that is no number,
  // or more lines than rows, refuses the whole paste with a message. True
  // when the paste was applied.
  bool paste(const QString &text);
  // Ctrl+D: true when cells were filled.
  bool fillDown();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // Writes the values into the rows of a column as one step.
  void apply(int column, const QList<std::pair<int, QVariant>> &values);

  widgets::DataGrid *m_grid;
  QList<int> m_pasteColumns, m_fillColumns;
  int m_nameColumn;
};

// The status line of a grade set: how many rows are entered, absent and
// still zero (score column 成绩, absence column 缺考标志).
QString gradeStatus(const db::Query &scratch);

} // namespace grades
