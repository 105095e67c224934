// Times the signal file reader and writer beside their peers, on files made at start in a folder
// (bench/BenchFolder.h): a 10-minute stereo 16-bit WAV at 44.1 kHz made by sox (pcm.wav), the
// same in IMA ADPCM (ima.wav) and in Microsoft ADPCM (ms.wav), both in sox's default blocks, a
// .dbn record of 10^7 samples (big.dbn) and files of 10^4 and 10^5 records of 16 samples
// (shortN.dbn). The cases:
//   Read/pcm, Read/ima, Read/ms,   the reader through the whole file, in frames of 8192 samples a
//   Read/dbn                       channel (WAV) or 65536 (.dbn)
//   Sndfile/pcm, Sndfile/ima,      libsndfile reading the same WAV in the same frames, doubles in
//   Sndfile/ms                     integer units (its peer in this process)
//   Short/N                        each of N short records selected and read once (no peer: the
//                                  time per record must not grow with N)
//   Write/sfs, Write/asc           10^6 values v[i] = 1000 sin(0.001 i) written in blocks of 65536
//   Load/sfs, Load/asc             the file that Write wrote opened (its values parsed)
//   Write/wav, Sndfile/write       10 minutes of stereo 16-bit WAV written in blocks of 4096
//                                  frames by the writer, and by libsndfile from the same frames;
//                                  the writer's close (its syncs) also timed apart (info)
// Outputs: for the reads, the count, sum, sum of magnitudes and sum of (i mod 1021) x over the
// samples in order, exact in doubles for these integer and short records; for Load, the same over
// the values parsed; summed in an untimed run of their own. bench/signal_files_vs_peers.py times these in turns with their peers (sox,
// numpy) on one pinned core (signal_files_bench --serve, bench/TurnServer.h).
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "Spread.h"
#include "TurnServer.h"
#include "signal/SignalFiles.h"
#include "signal/SignalInit.h"

namespace {

constexpr double kSeconds = 600.0;
constexpr int kRate = 44100;
constexpr std::int64_t kFrames = static_cast<std::int64_t>(kSeconds) * kRate;
constexpr std::int32_t kDbnSamples = 10000000;
constexpr std::int32_t kTextValues = 1000000;

void PutRaw(std::FILE* f, const void* p, std::size_t n) {
  if (std::fwrite(p, 1, n, f) != n) std::exit(1);
}

void MakeFiles(const orvel_bench::TBenchFolder& Folder) {
  const auto path = [&](const std::string& Name) { return Folder.Path(Name); };
  orvel_bench::RunCommand("sox -n -r 44100 -c 2 -b 16 '" + path("pcm.wav") + "' synth 600 sine 440 sine 1234 vol 0.8");
  orvel_bench::RunCommand("sox '" + path("pcm.wav") + "' -e ima-adpcm '" + path("ima.wav") + "'");
  orvel_bench::RunCommand("sox '" + path("pcm.wav") + "' -e ms-adpcm '" + path("ms.wav") + "'");
  std::FILE* f = std::fopen(path("big.dbn").c_str(), "wb");
  const double duration = kDbnSamples / 1000.0;
  PutRaw(f, &kDbnSamples, 4);
  PutRaw(f, &duration, 8);
  std::vector<double> block(1 << 16);
  for (std::int32_t done = 0; done < kDbnSamples;) {
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(block.size(), kDbnSamples - done));
    for (std::int32_t i = 0; i < n; ++i) block[static_cast<std::size_t>(i)] = std::sin((done + i) * 0.001);
    PutRaw(f, block.data(), static_cast<std::size_t>(n) * 8);
    done += n;
  }
  std::fclose(f);
  for (const int records : {10000, 100000}) {
    std::FILE* g = std::fopen(path("short" + std::to_string(records) + ".dbn").c_str(), "wb");
    const std::int32_t count = 16;
    const double seconds = 0.016;
    for (int r = 0; r < records; ++r) {
      PutRaw(g, &count, 4);
      PutRaw(g, &seconds, 8);
      for (int i = 0; i < count; ++i) {
        const double v = r + i;
        PutRaw(g, &v, 8);
      }
    }
    std::fclose(g);
  }
}

// The count, sum, sum of magnitudes and sum of (i mod 1021) x of the samples seen in order.
class TStats {
 public:
  void Add(const double* X, std::int64_t N) {
    for (std::int64_t i = 0; i < N; ++i, ++FCount) {
      FSum += X[i];
      FAbs += std::fabs(X[i]);
      FWeighted += static_cast<double>(FCount % 1021) * X[i];
    }
  }
  std::vector<double> Values() const { return {static_cast<double>(FCount), FSum, FAbs, FWeighted}; }

 private:
  std::int64_t FCount = 0;
  double FSum = 0, FAbs = 0, FWeighted = 0;
};

// The timed runs only read, as the peers do; the sums that the outputs are checked by are taken
// in a run of their own.
class TReadCase : public orvel_bench::TTurnCase {
 public:
  std::vector<double> Output() override {
    FCollect = true;
    FStats = TStats();
    try {
      Run();
    } catch (...) {
      FCollect = false;
      throw;
    }
    FCollect = false;
    return FStats.Values();
  }

 protected:
  void Take(const double* X, std::int64_t N) {
    if (FCollect)
      FStats.Add(X, N);
    else
      benchmark::DoNotOptimize(X);
  }

 private:
  TStats FStats;
  bool FCollect = false;
};

class TRead : public TReadCase {
 public:
  TRead(std::string File, std::int32_t Length, bool ForceLength)
      : FFile(std::move(File)), FLength(Length), FForceLength(ForceLength) {}
  void Run() override {
    sig::TSignalRead r;
    r.SetFileName(FFile);
    r.SetForceLength(FForceLength);
    r.SetLength(FLength);
    while (r.Pull() != 2) Take(r.Data().Values(), r.Data().Length());
  }

 private:
  std::string FFile;
  std::int32_t FLength;
  bool FForceLength;
};

class TSndfileRead : public TReadCase {
 public:
  explicit TSndfileRead(std::string File) : FFile(std::move(File)), FFrame(2 * 8192) {}
  void Run() override {
    SF_INFO info{};
    SNDFILE* f = sf_open(FFile.c_str(), SFM_READ, &info);
    if (f == nullptr) throw std::runtime_error(sf_strerror(nullptr));
    sf_command(f, SFC_SET_NORM_DOUBLE, nullptr, SF_FALSE);
    for (sf_count_t n; (n = sf_readf_double(f, FFrame.data(), 8192)) > 0;) Take(FFrame.data(), n * info.channels);
    sf_close(f);
  }

 private:
  std::string FFile;
  std::vector<double> FFrame;
};

class TShortRecords : public orvel_bench::TTurnCase {
 public:
  explicit TShortRecords(std::string File) : FFile(std::move(File)) {}
  void Run() override {
    sig::TSignalRead r;
    r.SetFileName(FFile);
    r.SetLength(16);
    r.OpenFile();
    for (std::int32_t rec = 0; rec < r.NumberOfRecords(); ++rec) {
      r.SetRecordNumber(rec);
      benchmark::DoNotOptimize(r.Data().Values()[15]);
    }
  }

 private:
  std::string FFile;
};

// 10^6 values as one signal fed to the writer in blocks of 65536. The values are made once, as
// the peer's array is.
class TWriteText : public orvel_bench::TTurnCase {
 public:
  explicit TWriteText(std::string File) : FFile(std::move(File)), FValues(kTextValues) {
    for (std::int32_t i = 0; i < kTextValues; ++i) FValues[static_cast<std::size_t>(i)] = std::sin(i * 0.001) * 1000;
  }
  void Run() override {
    sig::TSignal source;
    sig::TSignalWrite w;
    w.SetInput(&source);
    w.SetFileName(FFile);
    source.SetSamplingFrequency(1000.0);
    for (std::int32_t done = 0; done < kTextValues;) {
      const std::int32_t n = std::min(65536, kTextValues - done);
      source.SetLength(n);
      std::copy_n(FValues.begin() + done, n, source.Data().Values());
      w.Pull();
      done += n;
    }
    w.CloseFile();
  }

 private:
  std::string FFile;
  std::vector<double> FValues;
};

class TLoadText : public TReadCase {
 public:
  explicit TLoadText(std::string File) : FFile(std::move(File)) {}
  void Run() override {
    sig::TSignalRead r;
    r.SetFileName(FFile);
    r.SetForceLength(true);
    r.SetLength(kTextValues);
    r.OpenFile();
    if (r.Pull() == 2) throw std::runtime_error("no values in " + FFile);
    Take(r.Data().Values(), r.Data().Length());
  }

 private:
  std::string FFile;
};

// The frames of the WAV writes: a block of 4096 stereo frames, written again and again.
std::vector<double> WavBlock() {
  std::vector<double> v(2 * 4096);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = std::round(20000 * std::sin(static_cast<double>(i) * 0.01));
  return v;
}

class TWriteWav : public orvel_bench::TTurnCase {
 public:
  explicit TWriteWav(std::string File) : FFile(std::move(File)) {}
  void Run() override {
    sig::TSignal source;
    sig::TSignalWrite w;
    w.SetInput(&source);
    w.SetFileName(FFile);
    w.SetPrecision(numeric::prSmallInt);
    source.SetChannelCount(2);
    source.SetLength(2 * 4096);
    source.SetSamplingFrequency(kRate);
    const std::vector<double> block = WavBlock();
    std::copy(block.begin(), block.end(), source.Data().Values());
    for (std::int64_t done = 0; done < kFrames; done += 4096) w.Pull();
    const auto wall = std::chrono::steady_clock::now();
    const std::clock_t processor = std::clock();
    w.CloseFile();
    FCloseMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count());
    FCloseProcessorMs.push_back(1e3 * static_cast<double>(std::clock() - processor) / CLOCKS_PER_SEC);
  }
  // The close alone (the trailer, the header's sizes, the file's sync, the
  // rename and the folder's sync): the quartiles of the runs so far, and the
  // median processor time.
  std::map<std::string, double> Info() override {
    const orvel_bench::TSpread close = orvel_bench::SpreadOf(FCloseMs);
    return {{"close_q1_ms", close.Q1},
            {"close_ms", close.Median},
            {"close_q3_ms", close.Q3},
            {"close_processor_ms", orvel_bench::SpreadOf(FCloseProcessorMs).Median}};
  }

 private:
  std::string FFile;
  std::vector<double> FCloseMs, FCloseProcessorMs;
};

class TSndfileWrite : public orvel_bench::TTurnCase {
 public:
  explicit TSndfileWrite(std::string File) : FFile(std::move(File)) {}
  void Run() override {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(FFile.c_str(), SFM_WRITE, &info);
    if (f == nullptr) throw std::runtime_error(sf_strerror(nullptr));
    // Doubles in integer units, as the writer takes them.
    sf_command(f, SFC_SET_NORM_DOUBLE, nullptr, SF_FALSE);
    const std::vector<double> block = WavBlock();
    for (std::int64_t done = 0; done < kFrames; done += 4096) sf_writef_double(f, block.data(), 4096);
    sf_close(f);
  }

 private:
  std::string FFile;
};

orvel_bench::TTurnCases Cases(const orvel_bench::TBenchFolder& Folder) {
  const auto path = [&](const std::string& Name) { return Folder.Path(Name); };
  return {{"Read/pcm", orvel_bench::MakeCase<TRead>(path("pcm.wav"), 2 * 8192, true)},
          {"Read/ima", orvel_bench::MakeCase<TRead>(path("ima.wav"), 2 * 8192, false)},
          {"Read/ms", orvel_bench::MakeCase<TRead>(path("ms.wav"), 2 * 8192, false)},
          {"Read/dbn", orvel_bench::MakeCase<TRead>(path("big.dbn"), 65536, true)},
          {"Sndfile/pcm", orvel_bench::MakeCase<TSndfileRead>(path("pcm.wav"))},
          {"Sndfile/ima", orvel_bench::MakeCase<TSndfileRead>(path("ima.wav"))},
          {"Sndfile/ms", orvel_bench::MakeCase<TSndfileRead>(path("ms.wav"))},
          {"Short/10000", orvel_bench::MakeCase<TShortRecords>(path("short10000.dbn"))},
          {"Short/100000", orvel_bench::MakeCase<TShortRecords>(path("short100000.dbn"))},
          {"Write/sfs", orvel_bench::MakeCase<TWriteText>(path("values.sfs"))},
          {"Write/asc", orvel_bench::MakeCase<TWriteText>(path("values.asc"))},
          {"Load/sfs", orvel_bench::MakeCase<TLoadText>(path("values.sfs"))},
          {"Load/asc", orvel_bench::MakeCase<TLoadText>(path("values.asc"))},
          {"Write/wav", orvel_bench::MakeCase<TWriteWav>(path("written.wav"))},
          {"Sndfile/write", orvel_bench::MakeCase<TSndfileWrite>(path("sndfile.wav"))}};
}

}  // namespace

int main(int argc, char** argv) {
  sig::InitSignal();
  int result = 0;
  {
    const orvel_bench::TBenchFolder folder("orvel-signal-files-bench-");
    MakeFiles(folder);
    result = orvel_bench::TurnMain(argc, argv, Cases(folder));
  }
  sig::DoneSignal();
  return result;
}
