// A history of minute bars for the workbench's benchmarks, as a history file
// or a CSV quote file: a random walk of the close from the benchmarks' noise
// (bench/LcgNoise.h), 0.1 % a bar, from 2024-01-01 (10^6 bars span two
// years).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "workbench/logic/Classes_Remez.h"
#include "workbench/logic/testing/HistoryFileBuilder.h"

namespace orvel_bench {

inline workbench::testing::THistoryFileSpec SyntheticHistory(int bars) {
  workbench::testing::THistoryFileSpec spec;
  spec.Symbol = "SYNTH";
  spec.Period = 1;
  spec.Bars.reserve(static_cast<std::size_t>(bars));
  std::uint64_t s = 1;
  double close = 1.1;
  for (int i = 0; i < bars; ++i) {
    s = (1103515245u * s + 12345u) % (1u << 31);
    const double noise = static_cast<double>(s) / (1u << 30) - 1.0;
    workbench::THistoryBar bar;
    bar.Time = 1704067200 + i * 60;
    bar.Open = close;
    close *= 1 + 0.001 * noise;
    bar.Close = close;
    bar.High = std::max(bar.Open, bar.Close) + 0.0005;
    bar.Low = std::min(bar.Open, bar.Close) - 0.0005;
    bar.Volume = 1;
    spec.Bars.push_back(bar);
  }
  return spec;
}

inline void WriteSyntheticHistory(const std::string& fileName, int bars) {
  std::ofstream(fileName, std::ios::binary) << workbench::testing::HistoryFileBytes(SyntheticHistory(bars));
}

// The same bars as a quote file of the form traders export
// ("2024.01.01,00:00,1.10000,1.10050,1.09950,1.10010"), prices to five
// decimals, as a terminal writes them.
inline void WriteSyntheticQuoteCsv(const std::string& fileName, int bars) {
  std::ofstream out(fileName, std::ios::binary);
  std::string block;
  char line[96];
  for (const workbench::THistoryBar& bar : SyntheticHistory(bars).Bars) {
    const std::time_t time = bar.Time;
    std::tm t{};
    gmtime_r(&time, &t);
    const int n = std::snprintf(line, sizeof line, "%04d.%02d.%02d,%02d:%02d,%.5f,%.5f,%.5f,%.5f\n", t.tm_year + 1900,
                                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, bar.Open, bar.High, bar.Low, bar.Close);
    block.append(line, static_cast<std::size_t>(n));
    if (block.size() > (std::size_t{1} << 20)) {
      out << block;
      block.clear();
    }
  }
  out << block;
}

}  // namespace orvel_bench
