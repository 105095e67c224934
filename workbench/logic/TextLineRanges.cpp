// Lines of a text or a file in ranges for several threads.
// Tested by: tests/QuoteCsvTest.cpp
#include "workbench/logic/TextLineRanges.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/classlib/Streams.h"

namespace workbench {

namespace {

// A block of a file's range: a few thousand lines between two looks at the
// stop token, and little memory a thread.
constexpr std::size_t BlockSize = std::size_t{1} << 20;
// Lines of a text in memory between two looks at the stop token.
constexpr unsigned LinesPerPoll = 4096;

// Reads count bytes of the source from offset; raises when the file ends first.
void ReadAt(const TTextSource& source, std::int64_t offset, char* to, std::size_t count) {
  if (source.Handle < 0) {
    std::memcpy(to, source.Text.data() + offset, count);
    return;
  }
  while (count > 0) {
    const ssize_t n = pread(source.Handle, to, count, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw classlib::EReadError(std::string("Stream read error. ") + std::strerror(errno));
    if (n == 0) throw classlib::EReadError("Stream read error");
    to += n;
    offset += n;
    count -= static_cast<std::size_t>(n);
  }
}

// The first position from `from` on where a line begins (the size when none does).
std::int64_t NextLineStart(const TTextSource& source, std::int64_t from) {
  if (from <= 0) return 0;
  // A line begins after an LF, and after a CR that no LF follows.
  char chunk[1 << 16];
  char previous = 0;
  bool havePrevious = false;
  for (std::int64_t at = from - 1; at < source.Size;) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(sizeof chunk, source.Size - at));
    ReadAt(source, at, chunk, n);
    for (std::size_t i = 0; i < n; ++i) {
      if (havePrevious && (previous == '\n' || (previous == '\r' && chunk[i] != '\n')))
        return at + static_cast<std::int64_t>(i);
      previous = chunk[i];
      havePrevious = true;
    }
    at += static_cast<std::int64_t>(n);
  }
  return source.Size;
}

// The first LF or CR in data[from, end), or end. Lines are a few dozen bytes:
// eight at a time beat two calls of memchr a line.
std::size_t LineEnd(const char* data, std::size_t from, std::size_t end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t lows = 0x7f7f7f7f7f7f7f7f, lfs = 0x0a0a0a0a0a0a0a0a, crs = 0x0d0d0d0d0d0d0d0d;
    // The high bit of each zero byte of x: the sum sets the high bit of a
    // byte whose other bits are not all zero, and never carries on.
    const auto zeros = [](std::uint64_t x) { return ~(((x & lows) + lows) | x | lows); };
    for (; from + 8 <= end; from += 8) {
      std::uint64_t word;
      std::memcpy(&word, data + from, sizeof word);
      const std::uint64_t marks = zeros(word ^ lfs) | zeros(word ^ crs);
      if (marks != 0) return from + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
    }
  }
  while (from != end && data[from] != '\n' && data[from] != '\r') ++from;
  return from;
}

}  // namespace

std::vector<TLineRange> SplitAtLines(const TTextSource& source, int parts) {
  parts = std::max(parts, 1);
  std::vector<TLineRange> ranges;
  std::int64_t begin = 0;
  for (int k = 1; k <= parts && begin < source.Size; ++k) {
    const std::int64_t nominal = source.Size / parts * k + std::min<std::int64_t>(source.Size % parts, k);
    const std::int64_t end = k == parts ? source.Size : NextLineStart(source, std::max(nominal, begin + 1));
    if (end > begin) ranges.push_back({begin, end});
    begin = end;
  }
  return ranges;
}

int UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

TRangeLines::TRangeLines(const TTextSource& source, TLineRange range, std::stop_token stop)
    : FSource(source), FStop(std::move(stop)), FFileAt(range.Begin), FRangeEnd(range.End) {
  if (source.Handle < 0) {
    // A text in memory is read in place.
    FData = source.Text.data() + range.Begin;
    FEnd = static_cast<std::size_t>(range.End - range.Begin);
    FFileAt = range.End;
    FAtRangeEnd = true;
  } else {
    FCapacity = static_cast<std::size_t>(std::min<std::int64_t>(BlockSize, range.End - range.Begin));
    FBuffer = std::make_unique_for_overwrite<char[]>(FCapacity);
    FData = FBuffer.get();
    FAtRangeEnd = range.End == range.Begin;
  }
}

bool TRangeLines::Next(std::string_view& line) {
  if (++FSincePoll == LinesPerPoll) {
    FSincePoll = 0;
    if (FStop.stop_requested()) FStopped = true;
  }
  if (FStopped) return false;
  for (;;) {
    const std::size_t at = LineEnd(FData, FPos, FEnd);
    if (at < FEnd && FData[at] == '\n') {
      line = {FData + FPos, at - FPos};
      FPos = at + 1;
      return true;
    }
    if (at < FEnd) {
      // A CR: whether an LF follows is known once the next byte is at hand.
      if (at + 1 < FEnd || FAtRangeEnd) {
        line = {FData + FPos, at - FPos};
        FPos = at + 1 + (at + 1 < FEnd && FData[at + 1] == '\n' ? 1 : 0);
        return true;
      }
    } else if (FAtRangeEnd) {
      if (FPos == FEnd) return false;
      line = {FData + FPos, FEnd - FPos};
      FPos = FEnd;
      return true;
    }
    if (!Fill()) return false;
  }
}

bool TRangeLines::Fill() {
  if (FStop.stop_requested()) {
    FStopped = true;
    return false;
  }
  // The line begun keeps its bytes; a line longer than the buffer doubles it.
  const std::size_t kept = FEnd - FPos;
  if (kept == FCapacity) {
    const std::size_t capacity = FCapacity * 2;
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::memcpy(buffer.get(), FData + FPos, kept);
    FBuffer = std::move(buffer);
    FCapacity = capacity;
  } else {
    std::memmove(FBuffer.get(), FData + FPos, kept);
  }
  FData = FBuffer.get();
  FPos = 0;
  FEnd = kept;
  const auto n = static_cast<std::size_t>(std::min<std::int64_t>(FCapacity - kept, FRangeEnd - FFileAt));
  ReadAt(FSource, FFileAt, FBuffer.get() + kept, n);
  FFileAt += static_cast<std::int64_t>(n);
  FEnd += n;
  FAtRangeEnd = FFileAt == FRangeEnd;
  return true;
}

}  // namespace workbench
