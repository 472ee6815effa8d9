#include "grades/statistics.h"

#include <cmath>

namespace grades {

double roundScore(double v) { return std::nearbyint(v * 100.0) / 100.0; }

QString rateText(int count, int sat) {
  const double rate = sat > 0 ? count * 100.0 / sat : 0.0;
  return QString::number(roundScore(rate), 'f', 2) + u'%';
}

SubjectStats subjectStats(const QList<Score> &rows, Marks marks) {
  SubjectStats s;
  double sum = 0;
  for (const Score &r : rows) {
    if (r.absent) {
      ++s.absent;
      continue;
    }
    if (r.score > s.highest)
      s.highest = r.score;
    if (s.sat == 0 || r.score < s.lowest)
      s.lowest = r.score;
    sum += r.score;
    if (r.score < marks.pass)
      ++s.failing;
    if (r.score >= marks.excellent)
      ++s.excellent;
    ++s.sat;
  }
  if (s.sat > 0)
    s.average = sum / s.sat;
  s.highest = roundScore(s.highest);
  s.lowest = roundScore(s.lowest);
  s.average = roundScore(s.average);
  s.failingRate = rateText(s.failing, s.sat);
  s.excellentRate = rateText(s.excellent, s.sat);
  return s;
}

QList<int> bandCounts(const QList<Score> &rows, Marks marks) {
  QList<int> counts(kBands, 0);
  for (const Score &r : rows) {
    if (r.absent)
      continue;
    int band = 4;
    if (r.score < marks.pass)
      band = 0;
    else if (r.score >= marks.excellent)
      band = 4;
    else if (r.score < 70)
      band = 1;
    else if (r.score < 80)
      band = 2;
    else
      band = 3;
    ++counts[band];
  }
  return counts;
}

QStringList bandNames(Marks marks) {
  const QString pass = QString::number(marks.pass), top = QString::number(marks.excellent);
  return {QStringLiteral(u"不及格(<%1)").arg(pass), QStringLiteral(u"%1-70").arg(pass),
          QStringLiteral(u"70-80"), QStringLiteral(u"80-%1").arg(top),
          QStringLiteral(u"优秀(≥%1)").arg(top)};
}

} // namespace grades
