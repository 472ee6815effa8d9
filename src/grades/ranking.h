#pragma once
// The order and the places of a ranking. The highest score comes first;
// equal scores follow each other by student number (then by the class they
// were ranked under), so every build gives the same order. Places run 1, 2,
// 3 ... without gaps; with shared places, equal scores take the place of the
// first of them and the next score the place after all of them (1, 2, 2, 4).
#include <string>
#include <string_view>
#include <vector>

namespace grades {

// A ranked row as it was read and as it is written: the texts in UTF-8
// (short ones need no allocation of their own).
struct Ranked {
  std::string number, name, className;
  double score = 0;   // the subject's score, or the total
  double average = 0; // total ranking only
  int place = 0;
};

// Sorts the rows and numbers them.
void rank(std::vector<Ranked> &rows, bool sharedPlaces);

// UTF-8 texts in the order of their UTF-16 code units, the order in which
// QString::compare puts the same texts: < 0, 0 or > 0.
int compareTexts(std::string_view a, std::string_view b);

// A student's total and average over the scores not marked absent, two
// decimals each (decimal, half up); 0 and 0 without any.
struct Total {
  double total = 0, average = 0;
};
Total totalOf(double sum, int counted);

} // namespace grades
