#pragma once
// The order and the places of a ranking. The highest score comes first;
// equal scores follow each other by student number (then by the class they
// were ranked under), so every build gives the same order. Places run 1, 2,
// 3 ... without gaps; with shared places, equal scores take the place of the
// first of them and the next score the place after all of them (1, 2, 2, 4).
#include <QList>
#include <QString>

namespace grades {

struct Ranked {
  QString number, name, className;
  double score = 0;   // the subject's score, or the total
  double average = 0; // total ranking only
  int place = 0;
};

// Sorts the rows and numbers them.
void rank(QList<Ranked> &rows, bool sharedPlaces);

// A student's total and average over the scores not marked absent, two
// decimals each (halves to the even neighbour); 0 and 0 without any.
struct Total {
  double total = 0, average = 0;
};
Total totalOf(double sum, int counted);

} // namespace grades
