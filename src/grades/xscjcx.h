#pragma once
// The grade query: every grade of one student across time periods, subjects
// and exam types. The operator lists a class's current students in the
// roster and presses one; the window shows the student's number, name, sex
// and status and the student's grades ordered by time period. It only reads.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace widgets {
class ComboBox;
class DataGrid;
class StringGrid;
} // namespace widgets

class TxscjcxForm : public QDialog {
  Q_OBJECT
public:
  explicit TxscjcxForm(QWidget *parent = nullptr);

  // The opening of "成绩查询": classes filled with nothing chosen, the
  // details emptied, the roster one column of 8 empty cells, the grades of
  // no student shown.
  void prepare();
  void run();

  widgets::ComboBox *ComboBox1; // 班级名称
  QPushButton *BitBtn1;         // 查询
  widgets::StringGrid *StringGrid1;
  QLineEdit *Edit2, *Edit3, *Edit4, *Edit5; // 学籍号, 姓名, 性别, 在校状态
  widgets::DataGrid *DBGrid1;

public Q_SLOTS:
  void BitBtn1Click();
  void StringGrid1MouseDown(int column, int row);

protected:
  void done(int result) override;

private:
  void clearDetails();
  // The grades of the student with this number (the placeholder: none).
  void showGrades(const QString &number);
};
