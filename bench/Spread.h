// The median and quartiles that the benchmarks report of their runs.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvel_bench {

// Median and quartiles by linear interpolation between order statistics.
struct TSpread {
  double Q1, Median, Q3;
};

inline TSpread SpreadOf(std::vector<double> v) {
  if (v.empty()) return {std::nan(""), std::nan(""), std::nan("")};
  std::sort(v.begin(), v.end());
  const auto at = [&](double q) {
    const double pos = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(pos);
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
  };
  return {at(0.25), at(0.5), at(0.75)};
}

}  // namespace orvel_bench
