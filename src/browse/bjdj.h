#pragma once
// The browse window of the list functions: a read-only grid over the bound
// data-module dataset and seven buttons. The window knows no table: each
// button finds the bound dataset (by identity) among the registered list
// tables and opens that table's entry window, query window or report.
#include "browse/listtable.h"

#include <QDialog>
#include <functional>

class QFrame;
class QToolButton;

namespace db {
class DatasetModel;
class Query;
} // namespace db
namespace widgets {
class DataGrid;
}

class TbjdjForm : public QDialog {
  Q_OBJECT
public:
  explicit TbjdjForm(QWidget *parent = nullptr);

  // The tables the window can show (registered once per run).
  void addList(browse::ListTable *list);
  const QList<browse::ListTable *> &lists() const { return m_lists; }
  // The table of the bound dataset, or nullptr when it is none of them.
  browse::ListTable *boundList() const;

  // Binds the dataset to DS_sjb (the grid follows).
  void bind(db::Query *dataset);
  db::Query *bound() const;
  // Titles centred, column 0 hidden, the widths for columns 1, 2, ...
  void SetupBrowseGrid(const QList<int> &widths);

  void SpeedButton1Click(); // 增加
  void SpeedButton2Click(); // 修改 (and a double click on the grid)
  void SpeedButton3Click(); // 删除
  void SpeedButton4Click(); // 查询
  void SpeedButton5Click(); // 打印
  void SpeedButton7Click(); // 导出
  void SpeedButton6Click(); // 退出

  // "导出": writes out the bound dataset (by default the grid's rows to a
  // workbook); nothing when empty.
  std::function<void(db::Query *)> exportHandler;

  QFrame *Panel2;
  QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5,
      *SpeedButton7, *SpeedButton6;
  widgets::DataGrid *DBGrid1;
  db::DatasetModel *DS_sjb;

protected:
  void closeEvent(QCloseEvent *event) override;
  void done(int result) override;

private:
  // Every list dataset's filter off, then every one closed.
  void closeLists();
  QList<browse::ListTable *> m_lists;
};

namespace browse {
// What the main window does for a list function: open the dataset, bind it,
// set up the grid with the function's widths, caption = function name, show.
void openList(ListTable &list);
} // namespace browse
