#pragma once
// The rankings across the chosen classes for a time period and exam type:
// by the score in one subject (subject mode, [单科成绩名次表]) or by the
// total of every subject with its average (total mode, [总分成绩名次表]).
// Each build runs in one transaction and replaces the result table only when
// it is complete; a failed build leaves the previous ranking. "并列名次"
// gives equal scores a shared place (1, 2, 2, 4).
#include "grades/ranking.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class TreportForm;

namespace db {
class Query;
}
namespace widgets {
class ComboBox;
class DataGrid;
} // namespace widgets

class TdkmcForm : public QDialog {
  Q_OBJECT
public:
  enum class Mode { Subject, Total };
  explicit TdkmcForm(QWidget *parent = nullptr);

  // The opening of "学生单科名次" or "学生总分名次": lists filled with nothing
  // chosen, no class chosen, the mode's result table emptied and shown.
  void prepare(Mode mode);
  void run(Mode mode);
  Mode mode() const { return m_mode; }

  // The ranking of the chosen classes for the chosen period, exam type (and
  // subject), written to the mode's result table in one transaction.
  void build();
  // The rows of a build, ranked, before they are written.
  std::vector<grades::Ranked> subjectRows() const;
  std::vector<grades::Ranked> totalRows() const;
  // The mode's report (the subject of the ranking in the table in its
  // title), ready to run.
  TreportForm *prepareReport() const;

  widgets::ComboBox *ComboBox1; // 时间段
  widgets::ComboBox *ComboBox2; // 考试类型
  widgets::ComboBox *ComboBox3; // 科目 (subject mode)
  QLabel *Label3;
  QCheckBox *CheckBox1; // 并列名次
  QPushButton *BitBtn3; // 选择班级
  QPushButton *BitBtn1; // 开始统计
  QPushButton *BitBtn4; // 导出Execl
  QPushButton *BitBtn2; // 打印预览
  widgets::DataGrid *DBGrid1;

public Q_SLOTS:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();

protected:
  void done(int result) override;

private:
  db::Query *results() const;
  QString resultTable() const;
  QStringList chosenClasses() const;
  void showResults();
  // A new stage of a build (total 0: unknown), and how far it is.
  void report(const QString &stage, qint64 total = 0) const;
  void reportDone(qint64 done) const;

  Mode m_mode = Mode::Subject;
  // Set while 开始统计 runs: the progress of its build.
  std::function<void(const QString &stage, qint64 done, qint64 total)> m_progress;
  QString m_builtSubject; // the subject of the ranking in the table
};
