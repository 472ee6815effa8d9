#pragma once
// The student archive window "学生档案": a toolbar, the quick find by class
// and name, and the grid over ADODS_xsda. Its buttons lead to the basic
// information, the batch operations, the detail query and the report.
#include <QDialog>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class DatasetModel;
class Query;
} // namespace db
namespace widgets {
class DataGrid;
}

class TxsdaxxForm : public QDialog {
  Q_OBJECT
public:
  explicit TxsdaxxForm(QWidget *parent = nullptr);

  // What the function "学生档案基本信息" does: prepare(), shown modally.
  void open();
  // The class list refilled with "所有班级" chosen, the name emptied, every
  // student shown, the grid set up.
  void prepare();
  // Titles centred, columns 0 to 18 at their widths, [照片] hidden.
  void setUpGrid();
  // The quick-find filter of a class ("所有班级" or empty: none) and a name.
  static QString quickFilter(const QString &klass, const QString &name);
  // "删除"'s question for the row, naming the grade and event records that
  // stay under the student's number.
  static QString deleteQuestion(const db::Query &row);

  void SpeedButton1Click(); // 添加学生
  void SpeedButton2Click(); // 修改 (and a double click)
  void SpeedButton3Click(); // 删除
  void SpeedButton4Click(); // 批量操作
  void SpeedButton5Click(); // 详细查询
  void SpeedButton6Click(); // 打印
  void SpeedButton7Click(); // 导出
  void SpeedButton8Click(); // 退出
  void BitBtn1Click();      // 快速查找

  QFrame *Panel1;
  QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5,
      *SpeedButton6, *SpeedButton7, *SpeedButton8;
  QComboBox *ComboBox1;
  QLineEdit *Edit1;
  QPushButton *BitBtn1;
  widgets::DataGrid *DBGrid1;
  db::DatasetModel *DS_xsda;

protected:
  void done(int result) override;
  void closeEvent(QCloseEvent *event) override;

private:
  void closeList();
};
