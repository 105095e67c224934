// The labels of a CSV file's candles, kept small: a label is mostly the one
// before it ("2015.01.05 00:01" after "2015.01.05 00:00"), so each is kept
// as what it shares with the one before and the rest of its text. Every
// sixteenth label of a part of the file is kept whole, and its row and place
// are marked, so that any label is rebuilt from at most sixteen.
//
// A label's record: a byte with the length of the prefix it shares with the
// label before (0 for a label kept whole, at most 255), the length of the
// rest (one byte below 255; else 255 and eight bytes), then the rest.
// Tested by: tests/QuoteCsvTest.cpp
#pragma once

#include <cstdint>
#include <string>

#include "platform/classlib/LargeBlocks.h"

namespace workbench {

// Where a label kept whole begins.
struct TQuoteLabelMark {
  std::uint64_t Row = 0;
  std::uint64_t Byte = 0;
};

class TQuoteLabels {
 public:
  // Label i of the rows that a mark begins (the caller keeps i within them).
  std::string At(std::size_t i) const;
  // What the records and marks take.
  std::size_t Bytes() const { return FTextBytes + FMarkCount * sizeof(TQuoteLabelMark); }

 private:
  friend class TQuoteCsvReader;

  classlib::TLargeArray<char> FText;
  classlib::TLargeArray<TQuoteLabelMark> FMarks;
  std::size_t FTextBytes = 0;
  std::size_t FMarkCount = 0;
};

// The records of one part of a file's labels, in order: their sizes while the
// part is counted, then the records themselves, at the place counted.
class TQuoteLabelPacker {
 public:
  static constexpr std::size_t MarkEvery = 16;

  // Whether the next label is kept whole and marked.
  bool MarksNext() const { return FCount % MarkEvery == 0; }
  // The next label's text, empty, for the caller to build.
  std::string& NextLabel() {
    FLabel.clear();
    return FLabel;
  }
  // Takes the label built; its record's bytes.
  std::size_t Take();
  // Writes the record of the label last taken at to (its bytes' room).
  void Write(char* to) const;

 private:
  std::string FPrevious, FLabel;
  std::size_t FCount = 0;
  std::size_t FShared = 0;
};

}  // namespace workbench
