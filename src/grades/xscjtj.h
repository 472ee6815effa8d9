#pragma once
// The class statistics: for one class, time period and exam type, per
// subject of [课程] the counts of who sat and who was absent, the highest,
// lowest and average score, failing and excellent counts with their rates,
// written to [班级成绩统计表] and shown in the grid; beside it the score-band
// chart of a chosen subject. "打印预览" prints both, "分值设置" opens the marks.
#include "grades/scorechart.h"

#include "grades/gradewindow.h"

class QChartView;
namespace db {
class Query;
}
class TbjcjtjreportForm;
class QLineEdit;
class QPushButton;

namespace widgets {
class ComboBox;
class DataGrid;
} // namespace widgets

namespace dialogs {
class Progress;
}

class TxscjtjForm : public grades::ClassSetDialog {
  Q_OBJECT
public:
  explicit TxscjtjForm(QWidget *parent = nullptr);

  // The opening of "成绩统计": lists filled with nothing chosen, the edits
  // emptied, the result table emptied and shown.
  void prepare();
  void run();

  // The statistics of the class, period and exam type in Edit1 to Edit3,
  // written to the result table in one transaction (the grid is left
  // without rows); showResults() shows the table in the grid.
  // With a progress, its stages and the share of the subjects counted.
  void compute(dialogs::Progress *progress = nullptr);
  void showResults();

  // The report with the shown class, period and exam type and the chart,
  // ready to run.
  TbjcjtjreportForm *prepareReport() const;

  // The chart as last drawn (empty before a run).
  const grades::BandChart &chart() const { return m_chart; }

  widgets::DataGrid *DBGrid1;
  widgets::ComboBox *ComboBox4; // the chart's subject
  QChartView *ChartView1;
  QPushButton *BitBtn1; // 确定
  QPushButton *BitBtn2; // 打印预览
  QPushButton *BitBtn3; // 分值设置

public Q_SLOTS:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void ComboBox4Change();

protected:
  void done(int result) override;

private:
  void setupGrid();

  grades::BandChart m_chart;
};
