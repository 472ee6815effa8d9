/*
 * Turns the scores of one subject into class figures and into chart bands. Both go through the
 * same Marks rules, so the failing and excellent counts equal the first and last band for the same
 * rows.
 */
#include "grades/statistics.h"

#include <algorithm>

namespace grades {

SubjectStats subjectStats(const QList<Score> &rows, Marks marks) {
  SubjectStats s;
  double highest = 0, lowest = 0, sum = 0;
  for (const Score &r : rows) {
    if (r.absent) {
      ++s.absent;
      continue;
    }
    highest = std::max(highest, r.score);
    // The first score counted sets the lowest; compared with the initial 0, a class of 55 and 80
    // would report 0.
    if (s.sat == 0 || r.score < lowest)
      lowest = r.score;
    sum += r.score;
    s.failing += marks.fails(r.score);
    s.excellent += marks.excels(r.score);
    ++s.sat;
  }
  s.highest = roundScore(highest);
  s.lowest = roundScore(lowest);
  s.average = roundScore(s.sat > 0 ? sum / s.sat : 0.0);
  s.failingRate = rateText(s.failing, s.sat);
  s.excellentRate = rateText(s.excellent, s.sat);
  return s;
}

namespace {
double middle(Marks marks) { return (marks.pass + marks.excellent) / 2; }
} // namespace

QList<int> bandCounts(const QList<Score> &rows, Marks marks) {
  QList<int> counts(kBands, 0);
  for (const Score &r : rows) {
    if (r.absent)
      continue;
    // The outer bands are tested first. With marks 60 and 90 the middle is 75, so 74.5 falls in
    // band 1 and 75 in band 2.
    const int band = marks.fails(r.score)    ? 0
                     : marks.excels(r.score) ? 3
                     : r.score < middle(marks) ? 1
                                               : 2;
    ++counts[band];
  }
  return counts;
}

// The names follow the index order of bandCounts.
QStringList bandNames(Marks marks) {
  const QString pass = scoreText(marks.pass), mid = scoreText(roundScore(middle(marks))),
                top = scoreText(marks.excellent);
  return {QStringLiteral(u"%1以下").arg(pass), QStringLiteral(u"%1-%2").arg(pass, mid),
          QStringLiteral(u"%1-%2").arg(mid, top), QStringLiteral(u"%1以上").arg(top)};
}

} // namespace grades
