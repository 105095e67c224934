// The labels of a CSV file's candles, each kept as what differs from the one before.
// Tested by: tests/QuoteCsvTest.cpp
#include "workbench/logic/QuoteLabels.h"

#include <algorithm>
#include <cstring>

namespace workbench {

namespace {

constexpr std::size_t MostShared = 255;
// A rest this long or longer has its length in the eight bytes that follow.
constexpr unsigned char LongRest = 255;

// A rest below 255 takes one length byte, and 255 or more takes the marker byte and eight more: a
// rest of 254 gives 1, a rest of 255 gives 9.
std::size_t LengthBytes(std::size_t rest) { return rest < LongRest ? 1 : 1 + sizeof(std::uint64_t); }

}  // namespace

std::string TQuoteLabels::At(std::size_t i) const {
  const TQuoteLabelMark* const marks = FMarks.get();
  // This finds the last mark whose row is at or before i, so a mark must lie at or before i. Each
  // record from that whole label on keeps the first shared characters of the label before it and
  // appends its own rest.
  const TQuoteLabelMark* const mark =
      std::upper_bound(marks, marks + FMarkCount, i,
                       [](std::size_t row, const TQuoteLabelMark& m) { return row < m.Row; }) - 1;
  std::string label;
  const char* at = FText.get() + mark->Byte;
  for (std::uint64_t row = mark->Row; row <= i; ++row) {
    const auto shared = static_cast<unsigned char>(*at++);
    std::uint64_t rest = static_cast<unsigned char>(*at++);
    if (rest == LongRest) {
      // These eight bytes are in the order Write copied them.
      std::memcpy(&rest, at, sizeof rest);
      at += sizeof rest;
    }
    label.resize(shared);
    label.append(at, static_cast<std::size_t>(rest));
    at += rest;
  }
  return label;
}

std::size_t TQuoteLabelPacker::Take() {
  std::size_t shared = 0;
  if (!MarksNext()) {
    // The limit of 255 keeps the count within its byte. "2015.01.05 00:01" after "2015.01.05
    // 00:00" shares 15 characters, which leaves a 3-byte record.
    const std::size_t most = std::min({FLabel.size(), FPrevious.size(), MostShared});
    while (shared + 8 <= most && std::memcmp(FLabel.data() + shared, FPrevious.data() + shared, 8) == 0) shared += 8;
    while (shared < most && FLabel[shared] == FPrevious[shared]) ++shared;
  }
  FShared = shared;
  ++FCount;
  // The taken label becomes the one the next label is compared with, and Write reads it from here.
  FPrevious.swap(FLabel);
  const std::size_t rest = FPrevious.size() - shared;
  return 1 + LengthBytes(rest) + rest;
}

// Write must follow Take for the same label, and it fills exactly the bytes Take returned.
void TQuoteLabelPacker::Write(char* to) const {
  const std::size_t rest = FPrevious.size() - FShared;
  *to++ = static_cast<char>(FShared);
  if (rest < LongRest) {
    *to++ = static_cast<char>(rest);
  } else {
    *to++ = static_cast<char>(LongRest);
    const auto length = static_cast<std::uint64_t>(rest);
    std::memcpy(to, &length, sizeof length);
    to += sizeof length;
  }
  if (rest > 0) std::memcpy(to, FPrevious.data() + FShared, rest);
}

}  // namespace workbench
