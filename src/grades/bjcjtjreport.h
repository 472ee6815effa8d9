#pragma once
// The class statistics report "班级成绩统计表": the class, time period and
// exam type under the title, one ruled line per subject of the last run, and
// after the lines the score-band chart of the chosen subject with its counts.
#include "browse/reportform.h"
#include "grades/scorechart.h"

class TbjcjtjreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TbjcjtjreportForm(QWidget *parent = nullptr);
  report::Report layout(QPageLayout::Orientation orientation) const override;

  // The chart printed after the lines (none when empty).
  void setChart(const grades::BandChart &chart) { m_chart = chart; }
  const grades::BandChart &chart() const { return m_chart; }

private:
  grades::BandChart m_chart;
};
