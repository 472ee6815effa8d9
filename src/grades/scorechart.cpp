#include "grades/scorechart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>

namespace grades {

QChart *makeChart(const BandChart &data) {
  auto *chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setTitle(data.title);
  chart->legend()->hide();
  auto *set = new QBarSet(QStringLiteral(u"人数"));
  for (int c : data.counts)
    *set << c;
  set->setColor(QColor(70, 130, 180));
  auto *series = new QBarSeries;
  series->append(set);
  series->setLabelsVisible(true);
  series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
  chart->addSeries(series);
  auto *x = new QBarCategoryAxis;
  x->append(data.bands);
  chart->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  auto *y = new QValueAxis;
  const int top =
      data.counts.isEmpty() ? 0 : *std::max_element(data.counts.begin(), data.counts.end());
  // Whole numbers of students, with room above the tallest bar for its label.
  y->setRange(0, std::max(5, top + top / 5 + 1));
  y->setLabelFormat(QStringLiteral("%d"));
  y->setTickCount(6);
  y->setTitleText(QStringLiteral(u"人数"));
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
  return chart;
}

QPicture chartPicture(const BandChart &data, QSizeF size) {
  QGraphicsScene scene;
  QChart *chart = makeChart(data);
  scene.addItem(chart); // the scene owns it
  chart->setGeometry(QRectF(QPointF(0, 0), size));
  chart->setBackgroundRoundness(0);
  QPicture picture;
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  scene.render(&p, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
  p.end();
  return picture;
}

} // namespace grades
