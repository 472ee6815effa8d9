#pragma once
// The permission window "操作人员权限设置": the operators other than the
// super user on the left, the permission rows of the operator last clicked
// on the right, one per function, each toggled by a click on its check box.
// Toggles are held in ADOQ_czqx (batch mode) and written in one batch at the
// next click on an operator, the next addition or the window's close. "增加"
// opens the operator entry window; "删除" removes an operator together with
// its permission rows.
#include <QDialog>

class QToolButton;
namespace widgets {
class DataGrid;
}
namespace db {
class DatasetModel;
}

class TczszForm : public QDialog {
  Q_OBJECT
public:
  explicit TczszForm(QWidget *parent = nullptr);

  // What the main window does for "操作权限": the operators opened and, when
  // there is one, the permission list of the first; then the window shown.
  void run();

  // The permission list of the current operator of ADODS_gzry, both grids
  // set up again.
  void reloadPermissions();
  // Writes the toggles held in ADOQ_czqx (when it is open).
  void writeToggles();

  void DBGrid1CellClick(); // a click on an operator
  void DBGrid2CellClick(); // a click on a permission cell
  void BitBtn1Click();     // 增加
  void BitBtn2Click();     // 删除

  widgets::DataGrid *DBGrid1, *DBGrid2;
  db::DatasetModel *DS_gzry, *DS_czsz;
  QToolButton *BitBtn1, *BitBtn2;

protected:
  void closeEvent(QCloseEvent *event) override;
  void done(int result) override;

private:
  void setupGrids();
  // Whatever is held is written, then both lists are closed.
  void storeAndClose();
  bool m_closing = false;
};
