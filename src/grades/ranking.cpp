#include "grades/ranking.h"

#include "grades/grademodel.h"

#include <algorithm>

namespace grades {

int compareTexts(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == y)
      continue;
    // Both stand at the start of a character here. UTF-16 writes the
    // characters beyond U+FFFF (UTF-8 lead bytes F0 to F4) with surrogates
    // (D800 to DBFF), so they come before U+E000 to U+FFFF (lead bytes EE and
    // EF); every other pair is in the same order in both forms.
    if (x >= 0xEE && y >= 0xEE && (x >= 0xF0) != (y >= 0xF0))
      return x >= 0xF0 ? -1 : 1;
    return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

void rank(std::vector<Ranked> &rows, bool sharedPlaces) {
  // The rows are sorted by reference and then moved once into their order.
  std::vector<Ranked *> order;
  order.reserve(rows.size());
  for (Ranked &r : rows)
    order.push_back(&r);
  std::stable_sort(order.begin(), order.end(), [](const Ranked *a, const Ranked *b) {
    if (a->score != b->score)
      return a->score > b->score;
    if (const int c = compareTexts(a->number, b->number); c != 0)
      return c < 0;
    return compareTexts(a->className, b->className) < 0;
  });
  std::vector<Ranked> sorted;
  sorted.reserve(rows.size());
  for (Ranked *r : order)
    sorted.push_back(std::move(*r));
  rows = std::move(sorted);
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i].place = sharedPlaces && i > 0 && rows[i].score == rows[i - 1].score ? rows[i - 1].place
                                                                                : int(i) + 1;
}

Total totalOf(double sum, int counted) {
  if (counted <= 0)
    return {};
  return {roundScore(sum), roundScore(sum / counted)};
}

} // namespace grades
