// Times the sound components through ALSA's file device over its null device, which takes
// and gives sound at once, so the time is the components' own:
//   Play     10 minutes of mono 16-bit sound at 44.1 kHz played from a generator (a 440 Hz
//            sine of amplitude 20000) in blocks of 4096 frames.
//   Record   10 minutes of stereo 16-bit sound recorded from a raw file (in.raw, made by sox at
//            start) in buffers of 4096 frames into a pipeline consumer; its figure "samples"
//            counts the samples of the buffers handed on.
// What passes through the device (played, or recorded) goes to /dev/null, or to the file
// ORVEL_BENCH_PLAYED names, for a check of the samples. The ALSA configuration is the
// benchmark's own (no sound card, no user configuration); the files live in a folder
// (bench/BenchFolder.h). bench/signal_audio_vs_sox.py times these in turns with sox making and
// reading the same sound on one pinned core (signal_audio_bench --serve, bench/TurnServer.h).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "TurnServer.h"
#include "platform/audio/AlsaAudio.h"
#include "platform/audio/testing/AlsaTestConfig.h"
#include "platform/audio/testing/SteppedAudioEvents.h"
#include "signal/audio/AudioSignal.h"
#include "signal/generators/SignalGenerator.h"
#include "signal/SignalInit.h"

namespace {

constexpr double kSeconds = 600.0;
constexpr int kRate = 44100;
constexpr std::int32_t kBlockFrames = 4096;
constexpr std::int64_t kBlocks = static_cast<std::int64_t>(kSeconds) * kRate / kBlockFrames;

// A consumer that takes each recorded block and does nothing more.
class TSink : public sig::TSignal {
 public:
  TSink() { SetUsesInputs(true); }
};

class TPlay : public orvel_bench::TTurnCase {
 public:
  void Run() override {
    const auto events = std::make_shared<audio::TSteppedAudioEvents>();
    audio::TAudioTestScope scope(audio::NewAlsaAudioSystem(), events);
    sig::TSignalGenerator generator;
    generator.SetChannelCount(1);
    generator.SetLength(kBlockFrames);
    generator.SetSamplingFrequency(kRate);
    sig::TFuncSignalLine sine;
    sine.Enabled = true;
    sine.SignalType = sig::gfSine;
    sine.Operator = sig::goNone;
    sine.Continuous = true;
    sine.P1 = 440;
    sine.P3 = 20000;
    generator.Sounds().Template().AddLine(sine);
    sig::TSignalOut out;
    out.SetInput(&generator);
    std::int64_t blocks = 0;
    out.SetOnBufferFill([&](std::int32_t&) { return ++blocks <= kBlocks; });
    out.Start();
    events->StepUntil([&] { return !out.Active(); }, 1 << 30);
  }
};

class TRecord : public orvel_bench::TTurnCase {
 public:
  void Run() override {
    const auto events = std::make_shared<audio::TSteppedAudioEvents>();
    audio::TAudioTestScope scope(audio::NewAlsaAudioSystem(), events);
    sig::TSignalIn in;
    in.SetStereo(true);
    in.SetSamplingFrequency(kRate);
    in.SetBufferSize(4 * kBlockFrames);
    TSink sink;
    sink.SetInput(&in);
    in.SetInput(&sink);
    std::int64_t blocks = 0;
    FSamples = 0;
    in.SetOnBufferFilled([&] {
      FSamples += in.Data().Length();
      return ++blocks <= kBlocks;
    });
    in.Start();
    events->StepUntil([&] { return !in.Active(); }, 1 << 30);
    sink.SetInput(nullptr);
  }
  std::map<std::string, double> Info() override { return {{"samples", static_cast<double>(FSamples)}}; }

 private:
  std::int64_t FSamples = 0;
};

}  // namespace

int main(int argc, char** argv) {
  sig::InitSignal();
  int result = 0;
  {
    const orvel_bench::TBenchFolder folder("orvel-signal-audio-bench-");
    orvel_bench::RunCommand("sox -n -r 44100 -c 2 -b 16 -e signed -t raw '" + folder.Path("in.raw") +
                            "' synth 600 sine 440 sine 1234 vol 0.8");
    const char* played = std::getenv("ORVEL_BENCH_PLAYED");
    const audio::TAlsaTestConfig config(
        folder.Path("asound.conf"),
        audio::TAlsaTestConfig::FileDevice(played != nullptr ? played : "/dev/null", folder.Path("in.raw")));
    const orvel_bench::TTurnCases cases{{"Play", [] { return std::make_unique<TPlay>(); }},
                                        {"Record", [] { return std::make_unique<TRecord>(); }}};
    result = orvel_bench::TurnMain(argc, argv, cases);
  }
  sig::DoneSignal();
  return result;
}
