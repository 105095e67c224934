// Times the running filters on 10^6 samples of the benchmarks' noise (bench/LcgNoise.h) in one
// block: FirFilter with 64 and 512 taps h[k] = sin(0.3 (k + 1)) / (k + 1), and IirFilter with the
// 6th-order Butterworth low-pass at 0.2 of the Nyquist frequency (scipy.signal.butter(6, 0.2)).
//   Fir/64, Fir/512, IirButter6
// And the real-coefficient IIR recursion of every order its code is made for, 1 .. 16, through the
// layer beneath (platform/spl/Iir.h): on 10^6 contiguous samples (nspdbIir) and on 5 10^5 complex
// ones, two strided streams (nspzdbIir), so that a change of how that code is compiled shows by
// order (bench/iir_orders_vs_other_build.py times two builds in turns).
//   IirOrder/P, IirOrderStrided/P
// Each runs on from block to block, as over one signal of all the blocks (the figure "blocks"
// counts them); the output is the last block. Each block's output is a vector of its own, as
// a caller gets a new array from scipy.signal.lfilter: the one before is freed once the new one
// is written, and its memory is what the next call's output may reuse. bench/fir_filter_vs_scipy.py times scipy.signal in
// turns with these on one pinned core (fir_filter_bench --serve, bench/TurnServer.h).
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "LcgNoise.h"
#include "SettledFftPlans.h"
#include "TurnServer.h"
#include "dsp/SignalUtils.h"
#include "platform/spl/Correlation.h"
#include "platform/spl/Iir.h"

namespace {

constexpr int kSamples = 1000000;

class TFilterCase : public orvel_bench::TTurnCase {
 public:
  TFilterCase() { orvel_bench::LcgNoise(FX, kSamples); }
  std::vector<double> Output() override { return orvel_bench::Copied(*FY); }
  std::map<std::string, double> Info() override { return {{"blocks", FBlocks}}; }

 protected:
  // Filters FX into a new output, which then replaces FY.
  template <class Filter>
  void RunInto(Filter filter) {
    auto y = std::make_unique<numeric::TVec>();
    filter(*y);
    FY = std::move(y);
    ++FBlocks;
  }
  numeric::TVec FX;
  std::unique_ptr<numeric::TVec> FY = std::make_unique<numeric::TVec>();
  int FBlocks = 0;
};

class TFir : public TFilterCase {
 public:
  explicit TFir(int Taps) {
    numeric::TVec h;
    h.Size(Taps, false);
    for (int k = 0; k < Taps; ++k) h.Values()[k] = std::sin(0.3 * (k + 1)) / (k + 1);
    dsp::FirInitState(h, FState, false);
    // Plans the transforms a long filter uses, and waits for the measured plans.
    Run();
    orvel_bench::SettleFftPlans();
  }
  void Run() override {
    RunInto([this](numeric::TVec& y) { dsp::FirFilter(FX, y, FState); });
  }

 private:
  dsp::TFirState FState;
};

class TIirButter6 : public TFilterCase {
 public:
  TIirButter6() {
    // scipy.signal.butter(6, 0.2): numerator, then denominator.
    const double taps[] = {0.00034053765272012797, 0.0020432259163207676, 0.0051080647908019194,
                           0.0068107530544025598,  0.0051080647908019194, 0.0020432259163207676,
                           0.00034053765272012797, 1,                     -3.5794347983311914,
                           5.6586671659336236,     -4.9654152287785678,   2.529494905841446,
                           -0.70527411450990019,   0.083756479618678881};
    numeric::TVec h;
    h.SetIt(false, taps);
    dsp::IirInitState(h, FState, false);
  }
  void Run() override {
    RunInto([this](numeric::TVec& y) { dsp::IirFilter(FX, y, FState); });
  }

 private:
  dsp::TIirState FState;
};

// The recursion of order P: pole pairs at radii 0.9 and 0.75 by turns, their angles spread over
// the upper half plane, and for an odd order a real pole at -0.5; the numerator a plain mean.
// The poles lie apart, so that every order runs in four segments at once, the recursion's usual
// course (platform/spl/Iir.cpp: PastResponses).
class TIirOrder : public orvel_bench::TTurnCase {
 public:
  TIirOrder(int Order, bool Strided) : FStrided(Strided) {
    std::vector<double> a{1.0};
    const auto times = [&a](std::vector<double> factor) {
      std::vector<double> product(a.size() + factor.size() - 1);
      spl::nspdConv(a.data(), static_cast<int>(a.size()), factor.data(), static_cast<int>(factor.size()),
                    product.data());
      a = product;
    };
    const int spread = Order % 2 == 0 ? Order : Order + 1;
    for (int m = 0; m < Order / 2; ++m) {
      const double angle = 0.95 * std::numbers::pi * (2 * m + 1) / spread, r = m % 2 == 0 ? 0.9 : 0.75;
      times({1.0, -2.0 * r * std::cos(angle), r * r});
    }
    if (Order % 2 != 0) times({1.0, 0.5});
    std::vector<double> taps(Order + 1, 1.0 / (Order + 1));
    taps.insert(taps.end(), a.begin(), a.end());
    numeric::TVec noise;
    orvel_bench::LcgNoise(noise, kSamples);
    const double* x = noise.Values();
    if (Strided) {
      FZx.resize(kSamples / 2);
      for (std::size_t i = 0; i < FZx.size(); ++i) FZx[i] = spl::DCplx{x[2 * i], x[2 * i + 1]};
      FZy.resize(FZx.size());
      spl::nspzdIirInit(spl::NSP_IirDefault, taps.data(), Order, FState);
    } else {
      FX.assign(x, x + kSamples);
      FY.resize(FX.size());
      spl::nspdIirInit(spl::NSP_IirDefault, taps.data(), Order, FState);
    }
  }
  void Run() override {
    if (FStrided)
      spl::nspzdbIir(FState, FZx.data(), FZy.data(), static_cast<int>(FZx.size()));
    else
      spl::nspdbIir(FState, FX.data(), FY.data(), static_cast<int>(FX.size()));
    ++FBlocks;
  }
  // The last block; complex outputs as their real and imaginary parts in turn.
  std::vector<double> Output() override {
    if (!FStrided) return FY;
    std::vector<double> out;
    for (const spl::DCplx& z : FZy) out.insert(out.end(), {z.re, z.im});
    return out;
  }
  std::map<std::string, double> Info() override { return {{"blocks", FBlocks}}; }

 private:
  bool FStrided;
  spl::IirState FState;
  std::vector<double> FX, FY;
  std::vector<spl::DCplx> FZx, FZy;
  int FBlocks = 0;
};

orvel_bench::TTurnCases Cases() {
  orvel_bench::TTurnCases cases{{"Fir/64", [] { return std::make_unique<TFir>(64); }},
                                {"Fir/512", [] { return std::make_unique<TFir>(512); }},
                                {"IirButter6", [] { return std::make_unique<TIirButter6>(); }}};
  for (int order = 1; order <= 16; ++order) {
    cases.emplace_back("IirOrder/" + std::to_string(order), orvel_bench::MakeCase<TIirOrder>(order, false));
    cases.emplace_back("IirOrderStrided/" + std::to_string(order), orvel_bench::MakeCase<TIirOrder>(order, true));
  }
  return cases;
}

}  // namespace

int main(int argc, char** argv) { return orvel_bench::TurnMain(argc, argv, Cases()); }
