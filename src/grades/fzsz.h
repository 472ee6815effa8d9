#pragma once
// The pass and excellence marks per subject, [及格分优秀分设置], edited in
// place: 科目 is grey and cannot be entered, the marks must be numbers. Rows
// are neither added nor deleted here.
#include <QDialog>

class QModelIndex;

namespace widgets {
class DataGrid;
}

class TfzszForm : public QDialog {
  Q_OBJECT
public:
  explicit TfzszForm(QWidget *parent = nullptr);

  // Opens the marks and sets up the grid: titles centred, column 0 hidden,
  // widths 150, 80 and 80.
  void openMarks();

  widgets::DataGrid *DBGrid1;

public Q_SLOTS:
  void DBGrid1ColEnter(const QModelIndex &current, const QModelIndex &previous);

protected:
  void closeEvent(QCloseEvent *event) override;
  void done(int result) override;

private:
  // A pending change is stored, then the marks are closed.
  void storeAndClose();
};

namespace grades {

// "分值设置": every subject of [课程] without a marks row gets one with 60
// and 90 (in one transaction), then the marks window is shown modally.
void editMarks();

} // namespace grades
