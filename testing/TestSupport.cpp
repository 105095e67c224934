/*
 * Implements the shared test checks and fixtures. The two tolerance checks funnel into one
 * comparison and differ only in the bound they pass. CommandOutput and InFreshProcess start their
 * children through RunChild, so neither passes on the runner's sharding or report settings.
 * TTempDir and TFileSizeLimit set something up in their constructors and undo it in their
 * destructors, tying it to the object's scope.
 */
#include "testing/TestSupport.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "testing/ChildProcess.h"

namespace orvel::testing {

namespace {

::testing::AssertionResult Compare(double actual, double expected, double bound, double tol, const char* what) {
  // NaN matches only NaN, and an infinity needs exact equality because inf - inf is NaN and would
  // fail any bound. Otherwise, for NearRel with expected 2 and tol 1e-3, the bound is 0.002, so
  // 2.0015 passes.
  const bool ok = std::isnan(expected)   ? std::isnan(actual)
                  : std::isinf(expected) ? actual == expected
                                         : std::fabs(actual - expected) <= bound;
  if (ok) return ::testing::AssertionSuccess();
  std::ostringstream s;
  // Seventeen significant digits print each double distinctly, so two values that differ show as
  // different.
  s.precision(17);
  s << "actual " << actual << ", expected " << expected << ", difference " << std::fabs(actual - expected)
    << " > " << tol << " x " << what;
  return ::testing::AssertionFailure() << s.str();
}

}  // namespace

::testing::AssertionResult NearRel(double actual, double expected, double tol) {
  // With expected 0 the bound is 0 and only an exact 0 passes; NearScaled covers that case.
  return Compare(actual, expected, tol * std::fabs(expected), tol, "|expected|");
}

::testing::AssertionResult NearScaled(double actual, double expected, double tol, double scale) {
  return Compare(actual, expected, tol * std::fabs(scale), tol, "scale");
}

std::uint64_t TestSeed(std::uint64_t fallback) {
  std::uint64_t seed = fallback;
  // Base 0 takes decimal, 0x hex or leading-0 octal; an empty ORVEL_SEED keeps the fallback.
  if (const char* text = std::getenv("ORVEL_SEED"); text != nullptr && *text != '\0')
    seed = std::strtoull(text, nullptr, 0);
  ::testing::Test::RecordProperty("seed", std::to_string(seed));
  std::printf("seed %llu (set ORVEL_SEED to repeat)\n", static_cast<unsigned long long>(seed));
  return seed;
}

std::string CommandOutput(const std::string& command) {
  const TChildRun run = RunChild({"/bin/sh", "-c", command}, {.Errors = TChildErrors::Inherited});
  // RunChild gives -1 both when the child could not start and when a signal ended it, so both
  // raise "cannot run".
  if (run.ExitCode == -1) throw std::runtime_error("cannot run: " + command);
  if (run.ExitCode != 0) throw std::runtime_error("command failed: " + command);
  return run.Output;
}

bool InFreshProcess() {
  constexpr const char* kMark = "ORVEL_FRESH_PROCESS_TEST";
  const std::string name = CurrentTestName();
  // The mark holds a test's name, so only the new run of this very test goes on; any other name
  // starts a fresh run.
  if (const char* running = std::getenv(kMark); running != nullptr && name == running) return true;
  RunThisTestAlone({{kMark, name}});
  return false;
}

TTempDir::TTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvel-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX inside pattern's own buffer, so pattern then names the folder it
  // made.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  FPath = pattern;
}

TTempDir::~TTempDir() {
  std::error_code ec;
  // The error_code form keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(FPath, ec);
}

std::string TTempDir::File(std::string_view name) const { return (FPath / std::string(name)).string(); }

std::string TTempDir::Write(std::string_view name, std::string_view bytes) const {
  const std::string path = File(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

std::string TTempDir::Listing() const {
  std::vector<std::string> names;
  // Directory order is unspecified, so the names are sorted to give listings that compare as
  // strings.
  for (const auto& e : std::filesystem::directory_iterator(FPath)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += n + ";";
  return out;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> LinesOf(const classlib::TStrings& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
  return lines;
}

TFileSizeLimit::TFileSizeLimit(std::uint64_t Bytes) {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error(std::strerror(errno));
  FOldSoftLimit = limit.rlim_cur;
  // Past the limit the system sends SIGXFSZ, whose default ends the process.
  FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = Bytes;
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error(std::strerror(errno));
}

TFileSizeLimit::~TFileSizeLimit() {
  // The limits are read again, so only the soft limit goes back and the hard one stays as it now
  // is.
  struct rlimit limit {};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = FOldSoftLimit;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, FOldHandler);
}

}  // namespace orvel::testing
