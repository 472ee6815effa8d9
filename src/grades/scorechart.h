#pragma once
// The score-band chart: how many scores of one subject fall in each band
// (below the pass mark, pass to 70, 70 to 80, 80 to the excellence mark,
// excellent), drawn with Qt Charts on screen and into report pages.
#include <QList>
#include <QPicture>
#include <QString>
#include <QStringList>

class QChart;

namespace grades {

struct BandChart {
  QString title; // "语文 成绩分段"
  QStringList bands;
  QString axisTitle; // "及格分60，优秀分90"
  QList<int> counts;
  bool isEmpty() const { return counts.isEmpty(); }
};

// A bar chart of the bands (the caller owns it).
QChart *makeChart(const BandChart &data);
// The chart drawn at the given size in pixels, for a report page.
QPicture chartPicture(const BandChart &data, QSizeF size);

} // namespace grades
