#include "grades/ranking.h"

#include "grades/statistics.h"

#include <algorithm>

namespace grades {

void rank(QList<Ranked> &rows, bool sharedPlaces) {
  std::stable_sort(rows.begin(), rows.end(), [](const Ranked &a, const Ranked &b) {
    if (a.score != b.score)
      return a.score > b.score;
    if (const int c = QString::compare(a.number, b.number); c != 0)
      return c < 0;
    return QString::compare(a.className, b.className) < 0;
  });
  for (int i = 0; i < rows.size(); ++i)
    rows[i].place =
        sharedPlaces && i > 0 && rows[i].score == rows[i - 1].score ? rows[i - 1].place : i + 1;
}

Total totalOf(double sum, int counted) {
  if (counted <= 0)
    return {};
  return {roundScore(sum), roundScore(sum / counted)};
}

} // namespace grades
