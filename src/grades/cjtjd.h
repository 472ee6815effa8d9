#pragma once
// The grade notification slips: the operator lists a class's current
// students in the roster (through [成绩通知单名单]) and presses one; the slip
// grid shows the student's score in every subject of the chosen time period
// and exam type. "打印" prints that slip, "打印全班" the slips of every listed
// student in one preview and one print job.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TcjtzdreportForm;

namespace widgets {
class ComboBox;
class DataGrid;
class StringGrid;
} // namespace widgets

class TcjtzdForm : public QDialog {
  Q_OBJECT
public:
  explicit TcjtzdForm(QWidget *parent = nullptr);

  // The opening of "成绩通知单": lists filled with nothing chosen, the
  // student fields emptied, the roster one column of 8 empty cells, the slip
  // of no student shown.
  void prepare();
  void run();

  // The students listed by the last "查看" (number and name), and their class.
  const QList<std::pair<QString, QString>> &listed() const { return m_listed; }
  const QString &listedClass() const { return m_listedClass; }

  // The slip report headed with the class, period and exam type the shown
  // rows were read for and the selected student, ready to run.
  TcjtzdreportForm *prepareReport() const;

  widgets::ComboBox *ComboBox1; // 班级名称
  widgets::ComboBox *ComboBox2; // 时间段
  widgets::ComboBox *ComboBox3; // 考试类型
  QPushButton *BitBtn1;         // 查看
  widgets::StringGrid *StringGrid1;
  QLineEdit *Edit1, *Edit2; // 学籍号, 姓名
  QPushButton *BitBtn3;     // 打印
  QPushButton *BitBtn4;     // 打印全班
  widgets::DataGrid *DBGrid1;

public Q_SLOTS:
  void BitBtn1Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void StringGrid1MouseDown(int column, int row);

protected:
  void done(int result) override;

private:
  // The slip rows of a student for the period and exam type (the
  // placeholder for all three: none).
  void showSlip(const QString &number, const QString &period, const QString &examType);
  void clearRoster();

  QList<std::pair<QString, QString>> m_listed;
  QString m_listedClass;
  // What the slip rows on screen were read for.
  QString m_slipPeriod, m_slipExamType;
};
