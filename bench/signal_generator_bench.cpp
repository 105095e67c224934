// Times the formula generator on blocks of 10^6 samples at 48 kHz of the three-line formula
// [Sine, Sine, +]: a 1000.3 Hz tone of amplitude 1.5 at phase 30 degrees plus a 50.7 Hz tone of
// amplitude 1 at phase 10 degrees, both running on from block to block (sample n of a tone is
// A sin(2 pi f n / fs + phase), n counted from the first block).
//   TwoSines   one block; its output is the last block made.
// bench/signal_generator_vs_numpy.py times numpy's vectorised sum of the same two tones in
// turns with it on one pinned core (signal_generator_bench --serve, bench/TurnServer.h).
#include <vector>

#include "TurnServer.h"
#include "signal/SignalGenerator.h"

namespace {

constexpr int kSamples = 1000000;

sig::TFuncSignalLine Line(std::uint8_t Kind, std::uint8_t Code, double P1 = 0, double P2 = 0, double P3 = 0) {
  sig::TFuncSignalLine line;
  line.Enabled = true;
  line.Kind = Kind;
  line.SignalType = Kind == 0 ? Code : std::uint8_t{sig::gfNone};
  line.Operator = Kind == 1 ? Code : std::uint8_t{sig::goNone};
  line.Continuous = true;
  line.P1 = P1;
  line.P2 = P2;
  line.P3 = P3;
  return line;
}

class TTwoSines : public orvel_bench::TTurnCase {
 public:
  TTwoSines() {
    FGenerator.SetLength(kSamples);
    FGenerator.SetSamplingFrequency(48000);
    sig::TFuncSignalList& formula = FGenerator.Sounds().Template();
    formula.AddLine(Line(0, sig::gfSine, 1000.3, 30, 1.5));
    formula.AddLine(Line(0, sig::gfSine, 50.7, 10, 1));
    formula.AddLine(Line(1, sig::goAdd));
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

}  // namespace

int main(int argc, char** argv) {
  return orvel_bench::TurnMain(argc, argv, {{"TwoSines", [] { return std::make_unique<TTwoSines>(); }}});
}
