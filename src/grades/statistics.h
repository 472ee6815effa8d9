#pragma once
// The class statistics of one subject: who sat, who was absent, the highest,
// lowest and average score, failing and excellent counts and their rates,
// judged against the subject's pass and excellence marks; and the score
// bands of the chart. Absent rows count apart and their scores are ignored.
#include "grades/grademodel.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace grades {

struct Score {
  double score = 0;
  bool absent = false;
};

struct SubjectStats {
  int sat = 0, absent = 0, failing = 0, excellent = 0;
  double highest = 0, lowest = 0, average = 0; // rounded to two decimals
  QString failingRate, excellentRate;          // "37.50%"
};

// The figures of the rows: the highest never below 0 (it starts there),
// the lowest the least score not absent; average and rates 0 when nobody
// sat; two decimals, half up.
SubjectStats subjectStats(const QList<Score> &rows, Marks marks);

// The four bands of the chart: below the pass mark, the pass mark to the
// middle of the pass and excellence marks, the middle to the excellence
// mark, the excellence mark and above. Every score not absent falls in
// exactly one band (the pass and excellence rule decides the outer two).
constexpr int kBands = 4;
QList<int> bandCounts(const QList<Score> &rows, Marks marks);
// Named by their bounds: "60以下", "60-75", "75-90", "90以上" for 60 and 90.
QStringList bandNames(Marks marks);

} // namespace grades
