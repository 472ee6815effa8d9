#pragma once
// The class choice of the rankings: the classes not chosen ([选择班级1]) on
// the left, the chosen ones ([选择班级2]) on the right; a click on a class
// moves it to the other side. The choice stays in [选择班级2].
#include <QDialog>

class QModelIndex;

namespace widgets {
class DataGrid;
}

class TxzbjForm : public QDialog {
  Q_OBJECT
public:
  explicit TxzbjForm(QWidget *parent = nullptr);

  // Every class of [班级] not chosen, none chosen, both grids shown.
  void startChoice();

  widgets::DataGrid *DBGrid1; // not chosen
  widgets::DataGrid *DBGrid2; // chosen

public Q_SLOTS:
  void DBGrid1CellClick(const QModelIndex &index);
  void DBGrid2CellClick(const QModelIndex &index);

protected:
  void done(int result) override;

private:
  // Moves the class of a row from one choice table to the other in one step.
  void move(widgets::DataGrid *from, int row, const QString &fromTable, const QString &toTable);
  void showBoth();
};
