// The buffers FFTW's buffered plans take at each call, ready in the calling
// thread's heap before a long transform.
//
// Tested by: platform/spl/tests/FftwBuffersTest.cpp
#include "platform/spl/FftwBuffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace spl {

namespace {

// Requests of one size and alignment until glibc serves three in a row from
// one place (the first two share one before it moves on, a piece kept in the
// thread's cache at a time, seven of them); at most this many.
constexpr int ReadyRounds = 24;
constexpr int SettledRounds = 3;

// The number at text's start, taken off it; 0, and text as it was, when
// there is none.
std::size_t TakeNumber(std::string_view& text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return 0;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

bool Take(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

// A buffered complex step prints as "(dft-buffered-N[-xV]/B-S": N points,
// V transforms, B buffers of N + S complex values each (S the skew between
// them), which one run asks for in one piece.
std::size_t FftwBufferBytes(std::string_view printedPlan) {
  constexpr std::string_view Step = "(dft-buffered-";
  std::size_t largest = 0;
  for (std::size_t at = printedPlan.find(Step); at != std::string_view::npos; at = printedPlan.find(Step, at + 1)) {
    std::string_view text = printedPlan.substr(at + Step.size());
    const std::size_t n = TakeNumber(text);
    if (Take(text, "-x")) TakeNumber(text);
    if (n == 0 || !Take(text, "/")) continue;
    const std::size_t buffers = TakeNumber(text);
    if (buffers == 0 || !Take(text, "-")) continue;
    const std::size_t skew = TakeNumber(text);
    largest = std::max(largest, buffers * (n + skew) * 2 * sizeof(double));
  }
  return largest;
}

std::size_t FftwBufferBytes(fftw_plan plan) {
  if (plan == nullptr) return 0;
  char* printed = fftw_sprint_plan(plan);
  if (printed == nullptr) return 0;
  const std::size_t bytes = FftwBufferBytes(std::string_view(printed));
  std::free(printed);
  return bytes;
}

void ReadyFftwBuffers(std::size_t bytes) noexcept {
  if (bytes == 0) return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  void* last = nullptr;
  int same = 0;
  for (int round = 0; round < ReadyRounds && same < SettledRounds; ++round) {
    void* buffer = fftw_malloc(bytes);
    if (buffer == nullptr) return;
    same = buffer == last ? same + 1 : 1;
    last = buffer;
#ifdef MADV_POPULATE_WRITE
    // Pages already there cost a look; a kernel that refuses leaves the
    // plan's writes to fault them in, as without this.
    const auto start = reinterpret_cast<std::uintptr_t>(buffer) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(buffer) + bytes + page - 1) / page * page;
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#endif
    fftw_free(buffer);
  }
}

}  // namespace spl
