// Times the formula generator on blocks of 10^6 samples at 48 kHz, every line running on from
// block to block (sample n of a line counted from the first block):
//   TwoSines   [Sine, Sine, +]: a 1000.3 Hz tone of amplitude 1.5 at phase 30 degrees plus a
//              50.7 Hz tone of amplitude 1 at phase 10 degrees (A sin(2 pi f n / fs + phase)).
//   FiveLines  [Sine, Square, Constant, *, +]: the 1000.3 Hz tone above plus a 50.7 Hz square of
//              amplitude 1, phase 10 degrees and DC 0.25 times the constant 0.4.
//   Sine, Impulse, Triangle, Square, Chirp: one source line of each deterministic waveform alone,
//              with the parameters in main below.
//   Gauss, Uniform: one noise line alone, normal of mean 0 and deviation 1, uniform in [0, 1).
// Each case's output is the last block made. bench/signal_generator_vs_numpy.py times numpy's
// vectorised formulas of the same samples in turns with it on one pinned core
// (signal_generator_bench --serve, bench/TurnServer.h).
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TurnServer.h"
#include "signal/generators/SignalGenerator.h"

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
  if (P.size() > std::size(p)) throw std::invalid_argument("a formula line has at most 7 parameters");
  int i = 0;
  for (double v : P) *p[i++] = v;
  return line;
}

// A block of the formula of Lines a repetition; the generator keeps each line running on from block
// to block.
class TFormula : public orvel_bench::TTurnCase {
 public:
  explicit TFormula(const std::vector<sig::TFuncSignalLine>& Lines) {
    FGenerator.SetLength(kSamples);
    FGenerator.SetSamplingFrequency(48000);
    sig::TFuncSignalList& formula = FGenerator.Sounds().Template();
    for (const sig::TFuncSignalLine& line : Lines) formula.AddLine(line);
  }
  void Run() override {
    FGenerator.Update();
    if (!FGenerator.ErrorText().empty()) throw std::runtime_error(FGenerator.ErrorText());
    ++FBlocks;
  }
  std::vector<double> Output() override {
    const double* v = FGenerator.Data().Values();
    return std::vector<double>(v, v + FGenerator.Data().Length());
  }
  std::map<std::string, double> Info() override { return {{"blocks", FBlocks}}; }

 private:
  sig::TSignalGenerator FGenerator;
  int FBlocks = 0;
};

std::function<std::unique_ptr<orvel_bench::TTurnCase>()> Formula(std::vector<sig::TFuncSignalLine> Lines) {
  return [Lines = std::move(Lines)] { return std::make_unique<TFormula>(Lines); };
}

}  // namespace

int main(int argc, char** argv) {
  // 1000.3 Hz, phase 30 degrees, amplitude 1.5.
  const sig::TFuncSignalLine tone = Line(0, sig::gfSine, {1000.3, 30, 1.5});
  // 50.7 Hz, phase 10 degrees, amplitude 1, DC 0.25.
  const sig::TFuncSignalLine square = Line(0, sig::gfSquare, {50.7, 10, 1, 0.25});
  const sig::TFuncSignalLine add = Line(1, sig::goAdd);
  return orvel_bench::TurnMain(
      argc, argv,
      {{"TwoSines", Formula({tone, Line(0, sig::gfSine, {50.7, 10, 1}), add})},
       {"FiveLines", Formula({tone, square, Line(0, sig::gfConstant, {0.4}), Line(1, sig::goMul), add})},
       {"Sine", Formula({tone})},
       // High 2 ms, low 3 ms, rise 0.5 ms, fall 1.5 ms, height 2.
       {"Impulse", Formula({Line(0, sig::gfImpulse, {0.002, 0.003, 0.0005, 0.0015, 2})})},
       // 1000.3 Hz, phase 30 degrees, amplitude 1.5, asymmetry 0.5 rad.
       {"Triangle", Formula({Line(0, sig::gfTriangle, {1000.3, 30, 1.5, 0.5})})},
       {"Square", Formula({square})},
       // 100 Hz to 5000 Hz, amplitude 1 to 0.5, DC 0.1, sweeps of a quarter block.
       {"Chirp", Formula({Line(0, sig::gfChirp, {100, 0, 1, 0.1, 5000, 0.5, 0.25})})},
       // Mean 0, standard deviation 1; uniform in [0, 1).
       {"Gauss", Formula({Line(0, sig::gfRandGauss, {0, 1})})},
       {"Uniform", Formula({Line(0, sig::gfRandUniform, {0, 1})})}});
}
