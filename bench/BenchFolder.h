// The folder a benchmark program keeps its files in: the one ORVEL_BENCH_DIR names (the driving
// script's, which it reads too and removes itself), else a temporary folder of this process,
// removed with the object. Used by signal_files_bench, signal_audio_bench, workbench_spectrum_bench,
// workbench_history_bench and workbench_stops_bench.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace orvel_bench {

class TBenchFolder {
 public:
  explicit TBenchFolder(const std::string& Prefix) {
    const char* given = std::getenv("ORVEL_BENCH_DIR");
    FOwned = given == nullptr;
    FPath = FOwned ? std::filesystem::temp_directory_path() / (Prefix + std::to_string(getpid()))
                   : std::filesystem::path(given);
    std::filesystem::create_directories(FPath);
  }
  ~TBenchFolder() {
    std::error_code error;
    if (FOwned) std::filesystem::remove_all(FPath, error);
  }
  TBenchFolder(const TBenchFolder&) = delete;
  TBenchFolder& operator=(const TBenchFolder&) = delete;

  std::string Path(const std::string& Name) const { return (FPath / Name).string(); }

 private:
  std::filesystem::path FPath;
  bool FOwned = false;
};

// Runs a shell command that makes the benchmark's files; a failure ends the program.
inline void RunCommand(const std::string& Command) {
  if (std::system(Command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", Command.c_str());
    std::exit(1);
  }
}

}  // namespace orvel_bench
