#pragma once
// Shared pieces of the benchmark programs.
#include <algorithm>
#include <vector>

namespace benchsupport {

// The median of the measured times (0 when none were taken).
inline double median(std::vector<double> v) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

} // namespace benchsupport
