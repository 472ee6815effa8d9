#pragma once
// The class statistics of one subject: who sat, who was absent, the highest,
// lowest and average score, failing and excellent counts and their rates,
// judged against the subject's pass and excellence marks; and the score
// bands of the chart. Absent rows count apart and their scores are ignored.
#include <QList>
#include <QString>
#include <QStringList>

namespace grades {

struct Marks {
  double pass = 60;      // a score below it fails
  double excellent = 90; // a score at or above it is excellent
};

struct Score {
  double score = 0;
  bool absent = false;
};

struct SubjectStats {
  int sat = 0, absent = 0, failing = 0, excellent = 0;
  double highest = 0, lowest = 0, average = 0; // rounded to two decimals
  QString failingRate, excellentRate;          // "37.50%"
};

// Two decimals: times 100, to the nearest integer with exact halves to the
// even neighbour, divided by 100.
double roundScore(double v);
// count of sat in per cent with two decimals and "%"; "0.00%" when none sat.
QString rateText(int count, int sat);

// What the figures are made of: the counts, the highest and lowest score not
// absent (none: 0) and their sum.
struct Totals {
  int sat = 0, absent = 0, failing = 0, excellent = 0;
  double highest = 0, lowest = 0, sum = 0;
};

SubjectStats subjectStats(const QList<Score> &rows, Marks marks);
// The figures from the totals: the highest never below 0 (it starts there),
// average and rates 0 when nobody sat, two decimals.
SubjectStats subjectStats(const Totals &totals);

// The five bands of the chart: below the pass mark, pass to 70, 70 to 80,
// 80 to the excellence mark, excellent. Every score not absent falls in
// exactly one band.
constexpr int kBands = 5;
QList<int> bandCounts(const QList<Score> &rows, Marks marks);
// "60以下", "60-70", "70-80", "80-90", "90以上" for the marks 60 and 90.
QStringList bandNames(Marks marks);

} // namespace grades
