// Times the formula generator on blocks of 10^6 samples at 48 kHz, every line
// running on from block to block:
// - BM_GeneratorFiveLines: [Sine, Square, Constant, *, +], a 1000.3 Hz sine
//   of amplitude 1.5 and phase 30 degrees, plus a 50.7 Hz square of amplitude
//   1, phase 10 degrees and DC 0.25 times the constant 0.4;
// - BM_GeneratorTwoSines: [Sine, Sine, +], 1000.3 Hz of amplitude 1.5 and
//   phase 30 degrees plus 50.7 Hz of amplitude 0.5 and phase 10 degrees;
// - BM_GeneratorWaveform/<code>: one source line of each deterministic
//   waveform alone (the parameters in Waveform below).
// bench/signal_generator_vs_numpy.py times numpy's vectorised formulas of
// the same samples and prints the ratios. For the script to check that both
// sides make the same samples, every benchmark reports its first block
// (made before the timing) through counters: p0 .. p9 the samples at
// k 99991 (k = 0 .. 9) and sumsq the sum of their squares.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>

#include "signal/SignalGenerator.h"

namespace {

constexpr int kSamples = 1000000;

sig::TFuncSignalLine Line(std::uint8_t Kind, std::uint8_t Code, std::initializer_list<double> P = {}) {
  sig::TFuncSignalLine line;
  line.Enabled = true;
  line.Kind = Kind;
  line.SignalType = Kind == 0 ? Code : std::uint8_t{sig::gfNone};
  line.Operator = Kind == 1 ? Code : std::uint8_t{sig::goNone};
  line.Continuous = true;
  double* p[] = {&line.P1, &line.P2, &line.P3, &line.P4, &line.P5, &line.P6, &line.P7};
  int i = 0;
  for (double v : P) *p[i++] = v;
  return line;
}

void Run(benchmark::State& state, std::initializer_list<sig::TFuncSignalLine> Lines) {
  sig::TSignalGenerator g;
  g.SetLength(kSamples);
  g.SetSamplingFrequency(48000);
  sig::TFuncSignalList& formula = g.Sounds().Template();
  for (const sig::TFuncSignalLine& line : Lines) formula.AddLine(line);
  g.Update();
  if (!g.ErrorText().empty()) state.SkipWithError(g.ErrorText().c_str());
  const double* first = g.Data().Values();
  double sumsq = 0;
  for (int i = 0; i < kSamples; ++i) sumsq += first[i] * first[i];
  state.counters["sumsq"] = sumsq;
  for (int k = 0; k < 10; ++k) state.counters["p" + std::to_string(k)] = first[k * 99991];
  for (auto _ : state) {
    g.Update();
    benchmark::DoNotOptimize(g.Data().Values());
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

void BM_GeneratorFiveLines(benchmark::State& state) {
  Run(state, {Line(0, sig::gfSine, {1000.3, 30, 1.5}), Line(0, sig::gfSquare, {50.7, 10, 1, 0.25}),
              Line(0, sig::gfConstant, {0.4}), Line(1, sig::goMul), Line(1, sig::goAdd)});
}

void BM_GeneratorTwoSines(benchmark::State& state) {
  Run(state, {Line(0, sig::gfSine, {1000.3, 30, 1.5}), Line(0, sig::gfSine, {50.7, 10, 0.5}), Line(1, sig::goAdd)});
}

// The argument is the waveform's code: Sine 0, Impulse 1, Triangle 3,
// Square 4, Chirp 7.
void BM_GeneratorWaveform(benchmark::State& state) {
  switch (state.range(0)) {
    case sig::gfSine: Run(state, {Line(0, sig::gfSine, {1000.3, 30, 1.5})}); break;
    // High 2 ms, low 3 ms, rise 0.5 ms, fall 1.5 ms, height 2.
    case sig::gfImpulse: Run(state, {Line(0, sig::gfImpulse, {0.002, 0.003, 0.0005, 0.0015, 2})}); break;
    // 1000.3 Hz, phase 30 degrees, amplitude 1.5, asymmetry 0.5 rad.
    case sig::gfTriangle: Run(state, {Line(0, sig::gfTriangle, {1000.3, 30, 1.5, 0.5})}); break;
    case sig::gfSquare: Run(state, {Line(0, sig::gfSquare, {50.7, 10, 1, 0.25})}); break;
    // 100 Hz to 5000 Hz, amplitude 1 to 0.5, DC 0.1, sweeps of a quarter block.
    default: Run(state, {Line(0, sig::gfChirp, {100, 0, 1, 0.1, 5000, 0.5, 0.25})}); break;
  }
}

BENCHMARK(BM_GeneratorFiveLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GeneratorTwoSines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GeneratorWaveform)
    ->Arg(sig::gfSine)
    ->Arg(sig::gfImpulse)
    ->Arg(sig::gfTriangle)
    ->Arg(sig::gfSquare)
    ->Arg(sig::gfChirp)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
