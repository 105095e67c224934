// Times RemezImpulse on low-pass designs at grid density 16: pass band 0 to fp, stop band
// fp + t to 0.5, for (taps, fp, t) = (101, 0.1, 0.02), (501, 0.1, 0.004), (1001, 0.1, 0.002),
// (2001, 0.1, 0.001), and (1001, 0.2, 0.02), whose deviation lies below double precision: the
// exchange cannot level it and must give up soon.
//   Remez/TAPS/FP/T   FP and T in millionths of the sample rate; the output is the taps, the
//                     figures: converged (1 or 0), deviation, and the edges f1, f2 designed.
// Both sides make the edges alike, millionths divided by 10^6 and the stop edge as fp + t, so
// that they design the very same doubles. bench/remez_vs_scipy.py times scipy.signal.remez in
// turns with these on one pinned core (remez_bench --serve, bench/TurnServer.h).
#include <string>
#include <tuple>
#include <vector>

#include "TurnServer.h"
#include "dsp/OptimalFIR.h"

namespace {

class TRemezLowpass : public orvel_bench::TTurnCase {
 public:
  TRemezLowpass(int Taps, int FpMillionths, int TMillionths)
      : FH(static_cast<std::size_t>(Taps)),
        // The division rounds once, to the double nearest the decimal edge, as the decimal
        // literal does on the other side.
        FFp(static_cast<double>(FpMillionths) / 1e6),
        FT(static_cast<double>(TMillionths) / 1e6) {}
  void Run() override {
    std::vector<double> f{0, FFp, FFp + FT, 0.5};
    const std::vector<double> gains{1, 0}, weights{1, 1};
    FStatus = dsp::RemezImpulse(FH, f, gains, weights, dsp::rtMultiband, FDev, 1.0, false, 16);
  }
  std::vector<double> Output() override { return FH; }
  std::map<std::string, double> Info() override {
    return {{"converged", FStatus < dsp::RemezStatusLimit.load() ? 1 : 0},
            {"deviation", FDev},
            {"f1", FFp},
            {"f2", FFp + FT}};
  }

 private:
  std::vector<double> FH;
  double FFp, FT, FDev = 0;
  int FStatus = 0;
};

}  // namespace

int main(int argc, char** argv) {
  orvel_bench::TTurnCases cases;
  const std::vector<std::tuple<int, int, int>> specs{
      {101, 100000, 20000}, {501, 100000, 4000}, {1001, 100000, 2000}, {2001, 100000, 1000}, {1001, 200000, 20000}};
  for (const auto& spec : specs) {
    // Named copies: clang before 16 captures no structured binding.
    const int taps = std::get<0>(spec), fp = std::get<1>(spec), t = std::get<2>(spec);
    cases.emplace_back("Remez/" + std::to_string(taps) + "/" + std::to_string(fp) + "/" + std::to_string(t),
                       [=] { return std::make_unique<TRemezLowpass>(taps, fp, t); });
  }
  return orvel_bench::TurnMain(argc, argv, cases);
}
