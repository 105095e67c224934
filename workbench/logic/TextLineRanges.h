// The lines of a text in memory or of a file, in ranges that threads read at
// once: each range begins where a line begins, and a file's range passes
// through a buffer of its own a block at a time, so that a file of hundreds
// of MiB is never in memory whole.
//
// Lines end with CR LF, LF or CR; what follows the last end is one more line
// when it is not empty (as SplitTextLines counts them).
// Tested by: tests/QuoteCsvTest.cpp
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string_view>
#include <vector>

namespace workbench {

// Where the bytes are: Text, or the open file Handle (read at offsets, so
// that several threads read it at once) of Size bytes.
struct TTextSource {
  std::string_view Text;
  int Handle = -1;
  std::int64_t Size = 0;

  static TTextSource InMemory(std::string_view text) {
    return {text, -1, static_cast<std::int64_t>(text.size())};
  }
};

struct TLineRange {
  std::int64_t Begin = 0, End = 0;
};

// At most `parts` ranges, none empty, that cover the source in order, each
// beginning where a line begins.
std::vector<TLineRange> SplitAtLines(const TTextSource& source, int parts);

// The cores this process may run on.
int UsableCores();

// The lines of one range, in order.
class TRangeLines {
 public:
  TRangeLines(const TTextSource& source, TLineRange range, std::stop_token stop);

  // The next line without its end; false after the last, or once a stop is
  // asked for (Stopped). Raises classlib::EReadError when the file ends
  // before the range does.
  bool Next(std::string_view& line);
  bool Stopped() const { return FStopped; }
  // Where in the source the next line begins.
  std::int64_t Offset() const { return FFileAt - static_cast<std::int64_t>(FEnd - FPos); }

 private:
  bool Fill();

  const TTextSource& FSource;
  std::stop_token FStop;
  std::int64_t FFileAt = 0, FRangeEnd = 0;  // the file's next byte to read, the range's end
  std::unique_ptr<char[]> FBuffer;
  std::size_t FCapacity = 0;
  const char* FData = nullptr;  // the bytes at hand: [FPos, FEnd) not yet given
  std::size_t FPos = 0, FEnd = 0;
  bool FAtRangeEnd = false;
  bool FStopped = false;
  unsigned FSincePoll = 0;
};

}  // namespace workbench
