#pragma once
// Grade entry: the operator picks a class, a subject, a time period and an
// exam type (a grade set), loads the class's current students with their
// stored scores into the scratch table [临时学生成绩], types the scores into
// the grid and saves the set back into [学生成绩].
//
// A save replaces, in one transaction, exactly the rows of the loaded grade
// set (class, subject, time period, exam type as they were at "确定录入")
// whose student number is one of the listed students'; rows of the set that
// belong to students no longer listed (left the school, moved class) stay.
// A save after a choice was changed is refused: the grid's scores are never
// filed under another grade set. A save stores finite scores not below 0
// only, and asks once before storing scores above the subject's usual
// highest. "确定录入" over entries not yet saved asks whether to save them.
#include "grades/grademodel.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QModelIndex;
class QPushButton;

namespace widgets {
class ComboBox;
class DataGrid;
} // namespace widgets
namespace grades {
class GradeGridKeys;
}

class TcjlrForm : public QDialog {
  Q_OBJECT
public:
  explicit TcjlrForm(QWidget *parent = nullptr);

  // The opening of "成绩录入": the four lists filled with nothing chosen, the
  // scratch table emptied and shown in the grid.
  void prepare();
  // prepare(), then shown modally.
  void run();

  // The grade set in the grid, as loaded; none before a load.
  const std::optional<grades::GradeSet> &loaded() const { return m_loaded; }

  widgets::ComboBox *ComboBox1; // 班级名称
  widgets::ComboBox *ComboBox2; // 考试科目
  widgets::ComboBox *ComboBox3; // 时间段
  widgets::ComboBox *ComboBox4; // 考试类型
  QPushButton *BitBtn1;         // 确定录入
  QPushButton *BitBtn2;         // 保存成绩
  QPushButton *BitBtn3;         // 退出
  widgets::DataGrid *DBGrid1;
  QLabel *Label5; // entered, absent, still zero
  grades::GradeGridKeys *gridKeys;

public Q_SLOTS:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void DBGrid1ColEnter(const QModelIndex &current, const QModelIndex &previous);
  void DBGrid1CellClick(const QModelIndex &index);

protected:
  // Only "退出" leaves: Esc and the close command do nothing.
  void reject() override;
  void closeEvent(QCloseEvent *event) override;
  void done(int result) override;

private:
  grades::GradeSet chosen() const;
  bool checkChoices();
  // Refuses a save when a choice differs from the loaded grade set.
  bool sameAsLoaded();
  // The rows of the grid (an edit in progress stored first).
  QList<grades::GradeRow> gridRows();
  // Saves the loaded set after checking its scores; false when refused or
  // declined, with nothing written.
  bool saveSet();
  // Before a new load: true to go on (saved, or discarded at the operator's
  // word, or nothing to save).
  bool settleEntries();
  void setupGrid();
  void leave();
  void showStatus();

  std::optional<grades::GradeSet> m_loaded;
  QList<grades::GradeRow> m_saved; // the rows as loaded or last saved
  int m_editTriggers = 0;
  bool m_leaving = false;
};
