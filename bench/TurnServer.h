// Cases that a Python script times in turns with its peer on one pinned core.
//
// A benchmark program lists its cases; each is made (its data and set-up, untimed)
// and then repeated. With --serve as its only argument, the program reads commands
// on stdin, one a line, and answers each with one line:
//   setup NAME         makes the case afresh                   "ok"
//   run NAME COUNT     COUNT repetitions, timed here            seconds a repetition: the
//                                                               wall clock's, then the
//                                                               process's processor time
//   dump NAME PATH     the outputs, little-endian doubles       "ok COUNT"
//   info NAME          the case's figures                       "key=value ..."
//   quit
// A failure answers "error MESSAGE" and the program reads on. Timing inside the
// program leaves out the pipe and the start of the process, as the Python side's
// time.perf_counter around its own call leaves out the same. The processor time (all the
// process's threads) tells the work apart from the waits of a busy machine. Without --serve, the
// same cases run as Google Benchmark benchmarks.
//
// Used by bench/side_by_side.py (class Served).
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvel_bench {

class TTurnCase {
 public:
  virtual ~TTurnCase() = default;
  // One repetition of the timed work.
  virtual void Run() = 0;
  // What the peer's result is checked against, after at least one Run.
  virtual std::vector<double> Output() { return {}; }
  // Figures the script prints beside the times (frames, taps, ...).
  virtual std::map<std::string, double> Info() { return {}; }
};

using TTurnCases = std::vector<std::pair<std::string, std::function<std::unique_ptr<TTurnCase>()>>>;

// The maker of a case T from Args, copied into the maker.
template <class T, class... A>
std::function<std::unique_ptr<TTurnCase>()> MakeCase(A... Args) {
  return [=] { return std::make_unique<T>(Args...); };
}

// The values of a vector (anything with Values() and Length(), as numeric::TVec), as an output.
template <class V>
std::vector<double> Copied(const V& Vector) {
  return std::vector<double>(Vector.Values(), Vector.Values() + Vector.Length());
}

// The processor time of the whole process, in seconds.
inline double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline bool Serving(int argc, char** argv) { return argc == 2 && std::string(argv[1]) == "--serve"; }

inline int Serve(const TTurnCases& Cases) {
  std::map<std::string, std::unique_ptr<TTurnCase>> made;
  const auto find = [&](const std::string& name) -> TTurnCase& {
    const auto it = made.find(name);
    if (it == made.end()) throw std::runtime_error("case " + name + " is not set up");
    return *it->second;
  };
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command, name;
    words >> command >> name;
    std::ostringstream answer;
    try {
      if (command == "quit") break;
      if (command == "setup") {
        made.erase(name);
        bool known = false;
        for (const auto& [caseName, make] : Cases)
          if (caseName == name) {
            made[name] = make();
            known = true;
          }
        if (!known) throw std::runtime_error("no case " + name);
        answer << "ok";
      } else if (command == "run") {
        long count = 0;
        words >> count;
        if (count < 1) throw std::runtime_error("run needs a count of at least 1");
        TTurnCase& c = find(name);
        const double cpu = ProcessSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < count; ++i) c.Run();
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        char text[64];
        std::snprintf(text, sizeof text, "%.9e %.9e", seconds.count() / static_cast<double>(count),
                      (ProcessSeconds() - cpu) / static_cast<double>(count));
        answer << text;
      } else if (command == "dump") {
        std::string path;
        std::getline(words >> std::ws, path);
        const std::vector<double> values = find(name).Output();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(values.data()),
                  static_cast<std::streamsize>(values.size() * sizeof(double)));
        if (!out) throw std::runtime_error("cannot write " + path);
        answer << "ok " << values.size();
      } else if (command == "info") {
        answer.precision(17);
        for (const auto& [key, value] : find(name).Info()) answer << key << '=' << value << ' ';
      } else {
        throw std::runtime_error("unknown command: " + line);
      }
    } catch (const std::exception& e) {
      answer.str("");
      answer << "error " << e.what();
    }
    std::cout << answer.str() << std::endl;
  }
  return 0;
}

// Each case as a Google Benchmark benchmark of its own name, its figures as counters.
inline void RegisterTurnCases(const TTurnCases& Cases) {
  for (const auto& entry : Cases)
    benchmark::RegisterBenchmark(entry.first.c_str(), [make = entry.second](benchmark::State& state) {
      const std::unique_ptr<TTurnCase> c = make();
      for (auto _ : state) c->Run();
      for (const auto& [key, value] : c->Info()) state.counters[key] = value;
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The main of a program made of cases alone.
inline int TurnMain(int argc, char** argv, const TTurnCases& Cases) {
  if (Serving(argc, argv)) return Serve(Cases);
  RegisterTurnCases(Cases);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace orvel_bench
