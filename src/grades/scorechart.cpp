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

namespace {
// Fonts in pixels: a recorded drawing replayed on a printer or into a PDF
// scales with the page, whatever the device's resolution.
QFont chartFont(int pixels, bool bold = false) {
  QFont f(QStringLiteral("Noto Sans CJK SC"));
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}
} // namespace

QChart *makeChart(const BandChart &data) {
  auto *chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setTitle(data.title);
  chart->setTitleFont(chartFont(13, true));
  chart->legend()->hide();
  auto *set = new QBarSet(QStringLiteral(u"人数"));
  for (int c : data.counts)
    *set << c;
  set->setColor(QColor(70, 130, 180));
  set->setLabelColor(Qt::black);
  set->setLabelFont(chartFont(12, true));
  auto *series = new QBarSeries;
  series->append(set);
  series->setLabelsVisible(true);
  series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
  chart->addSeries(series);
  auto *x = new QBarCategoryAxis;
  x->append(data.bands);
  x->setLabelsFont(chartFont(12));
  x->setTitleFont(chartFont(12));
  x->setTitleText(data.axisTitle);
  chart->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  auto *y = new QValueAxis;
  const int top =
      data.counts.isEmpty() ? 0 : *std::max_element(data.counts.begin(), data.counts.end());
  // Whole numbers of students on every tick, with room above the tallest bar
  // for its label.
  const int step = std::max(1, (top + top / 5 + 5) / 5);
  y->setRange(0, 5 * step);
  y->setTickCount(6);
  y->setLabelFormat(QStringLiteral("%d"));
  y->setLabelsFont(chartFont(12));
  y->setTitleFont(chartFont(12));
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
  picture.setBoundingRect(QRectF(QPointF(0, 0), size).toAlignedRect());
  return picture;
}

} // namespace grades
