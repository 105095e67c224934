// A history file of minute bars for the workbench's benchmarks: a random
// walk of the close from the benchmarks' noise (bench/LcgNoise.h), 0.1 % a
// bar, from 2024-01-01 (10^6 bars span two years).
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "workbench/logic/Classes_Remez.h"
#include "workbench/logic/testing/HistoryFileBuilder.h"

namespace orvel_bench {

inline void WriteSyntheticHistory(const std::string& fileName, int bars) {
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
  std::ofstream(fileName, std::ios::binary) << workbench::testing::HistoryFileBytes(spec);
}

}  // namespace orvel_bench
