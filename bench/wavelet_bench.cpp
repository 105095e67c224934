// The wavelet response's side of wavelet_vs_pywt.py: a block rebuilt from
// its approximation or its details (dsp::WaveletFilter, as the signal
// filter runs it per block, the state set up once), timed in turns that the
// script asks for one by one, so that they alternate with the peer's.
//
// Usage: wavelet_bench <block.f64>, then lines on standard input:
//   check <family> <p1> <p2> <level> <part> <out.f64>   writes the output, answers "ok"
//   time <family> <p1> <p2> <level> <part> <calls>      answers the seconds per call
// (family: the TWaveletType ordinal; part: 0 approximation, 1 detail).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "dsp/SignalUtils.h"

namespace {

std::vector<double> ReadDoubles(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<double> v(bytes.size() / sizeof(double));
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(v.size() * sizeof(double)),
            reinterpret_cast<char*>(v.data()));
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: wavelet_bench <block.f64>\n";
    return 2;
  }
  numeric::TVec src, dst;
  src.SetIt(false, ReadDoubles(argv[1]));
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command, target;
    int family = 0, p1 = 0, p2 = 0, level = 0, part = 0;
    words >> command >> family >> p1 >> p2 >> level >> part >> target;
    try {
      spl::WtState state;
      dsp::WaveletInit(src.Length(), p1, p2, level, static_cast<dsp::TWaveletType>(family), state);
      const auto decomp = static_cast<dsp::TWaveletDecomp>(part);
      if (command == "check") {
        dsp::WaveletFilter(src, dst, decomp, state);
        std::ofstream out(target, std::ios::binary);
        out.write(reinterpret_cast<const char*>(dst.Values()), static_cast<std::streamsize>(dst.Length() * 8));
        std::cout << "ok" << std::endl;
      } else {
        const int calls = std::stoi(target);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) dsp::WaveletFilter(src, dst, decomp, state);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        std::cout << spent.count() / calls << std::endl;
      }
    } catch (const std::exception& e) {
      std::cout << "error " << e.what() << std::endl;
    }
  }
  return 0;
}
