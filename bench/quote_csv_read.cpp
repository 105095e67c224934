// Reads a quote CSV file with ReadQuoteCsv and prints what it read, for
// quote_csv_vs_pandas.py to time and to check against pandas:
//   rows N
//   read_s S                  the reading alone, wall clock
//   columns_bytes B           what the columns and labels take (TQuoteColumns::Bytes)
//   open|high|low|close C     sum over the bars of the value's bits x (bar + 1), mod 2^64
// With --labels also the labels' total length and the first and last label.
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <span>
#include <string>

#include "workbench/logic/QuoteCsv.h"

namespace {

std::uint64_t Checksum(std::span<const double> values) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < values.size(); ++i) sum += std::bit_cast<std::uint64_t>(values[i]) * (i + 1);
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: quote_csv_read FILE [--labels]\n");
    return 2;
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    const workbench::TQuoteColumns quotes = workbench::ReadQuoteCsv(argv[1]);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const std::size_t rows = quotes.size();
    std::printf("rows %zu\nread_s %.6f\ncolumns_bytes %zu\n", rows, took.count(), quotes.Bytes());
    std::printf("open %llu\nhigh %llu\nlow %llu\nclose %llu\n", static_cast<unsigned long long>(Checksum(quotes.Open())),
                static_cast<unsigned long long>(Checksum(quotes.High())),
                static_cast<unsigned long long>(Checksum(quotes.Low())),
                static_cast<unsigned long long>(Checksum(quotes.Close())));
    if (argc > 2 && std::string(argv[2]) == "--labels" && rows > 0) {
      std::uint64_t labelBytes = 0;
      for (std::size_t i = 0; i < rows; ++i) labelBytes += quotes.Label(i).size();
      std::printf("label_bytes %llu\nfirst %s\nlast %s\n", static_cast<unsigned long long>(labelBytes),
                  quotes.Label(0).c_str(), quotes.Label(rows - 1).c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
