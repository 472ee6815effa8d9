#include "grades/statistics.h"

#include <algorithm>
#include <cmath>

namespace grades {

double roundScore(double v) { return std::nearbyint(v * 100.0) / 100.0; }

QString rateText(int count, int sat) {
  const double rate = sat > 0 ? count * 100.0 / sat : 0.0;
  return QString::number(roundScore(rate), 'f', 2) + u'%';
}

SubjectStats subjectStats(const QList<Score> &rows, Marks marks) {
  Totals t;
  for (const Score &r : rows) {
    if (r.absent) {
      ++t.absent;
      continue;
    }
    if (r.score > t.highest)
      t.highest = r.score;
    if (t.sat == 0 || r.score < t.lowest)
      t.lowest = r.score;
    t.sum += r.score;
    if (r.score < marks.pass)
      ++t.failing;
    if (r.score >= marks.excellent)
      ++t.excellent;
    ++t.sat;
  }
  return subjectStats(t);
}

SubjectStats subjectStats(const Totals &t) {
  SubjectStats s;
  s.sat = t.sat;
  s.absent = t.absent;
  s.failing = t.failing;
  s.excellent = t.excellent;
  s.highest = roundScore(t.sat > 0 ? std::max(0.0, t.highest) : 0.0);
  s.lowest = roundScore(t.sat > 0 ? t.lowest : 0.0);
  s.average = roundScore(t.sat > 0 ? t.sum / t.sat : 0.0);
  s.failingRate = rateText(t.failing, t.sat);
  s.excellentRate = rateText(t.excellent, t.sat);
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
  return {QStringLiteral(u"%1以下").arg(pass), QStringLiteral(u"%1-70").arg(pass),
          QStringLiteral(u"70-80"), QStringLiteral(u"80-%1").arg(top),
          QStringLiteral(u"%1以上").arg(top)};
}

} // namespace grades
