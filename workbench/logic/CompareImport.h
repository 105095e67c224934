// Coefficient sets read back from MQL indicator text for the comparison.
//
// A set starts at a line that is a lower-case name followed by "=" (such as
// the "digf=" of the workbench's MQL2 text), or a buffer's element followed by
// "=" (the "FilterBuffer[i]=" of its MQL4 text), and takes the terms
// "<sign><number>*<price>[<index>+<offset>]" of that line and the following
// ones up to the first line holding ";" (the first term of a line counts);
// each term puts its number at its offset. Lines are read as single-byte text.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>

#include "workbench/logic/ChunkedList.h"
#include "workbench/logic/Classes_Remez.h"

namespace workbench {

inline constexpr const char* MqlSetHeaderExpression = "([a-z0-9]+)\\s*?=\\s*?$";
inline constexpr const char* MqlBufferHeaderExpression = "([a-zA-Z0-9_]+)\\[[a-zA-Z0-9]+\\]\\s*?=\\s*?$";
inline constexpr const char* MqlTermExpression =
    "(\\+|\\-)*?([0-9.]+)\\*([a-zA-Z0-9]+)\\[([a-zA-Z0-9]+)\\+([0-9]+)\\]";

inline constexpr const char* msgCoefficientsNotFound = "Коэффициенты не найдены";
inline constexpr const char* msgCoefficientOffset = "смещение коэффициента больше 2500: ";
// Sets found, none of them with a term: text before and after their number.
inline constexpr const char* msgNoSetWithCoefficientsBefore = "ни в одном наборе нет коэффициентов (наборов: ";
inline constexpr const char* msgNoSetWithCoefficientsAfter = ")";

// MQL files larger than this are refused unread.
inline constexpr std::int64_t MqlFileMaxSize = 64 * 1024 * 1024;

// The coefficient sets of a text as it states them: each set's name and its
// terms, in the order they stand. A file of many sets holds no more than its
// text does; a set becomes the comparison's record (2 501 coefficients) only
// when one is shown or chosen.
class TMqlCoefficientSets {
 public:
  std::size_t size() const { return FSets.size(); }
  bool empty() const { return FSets.empty(); }
  // The set's name, at most 25 characters (single-byte text).
  std::string Name(std::size_t set) const;
  // Its largest offset + 1; 0 for a header without terms.
  std::int32_t Count(std::size_t set) const { return FSets[set].Count; }
  // The set as the comparison's record: Name, Count and each term's number at
  // its offset (a later term at an offset over an earlier one), 0 elsewhere.
  TCoefficientRecord Record(std::size_t set) const;
  // Whether some set has a coefficient: a set without one draws nothing.
  bool AnyCoefficients() const;

  // The reader's: a new set of that name (cut to 25 characters), then the
  // terms of the last set.
  void AddSet(std::string_view name);
  void AddTerm(std::int32_t offset, double value);

 private:
  // Without default values: a new chunk of them is not written before its
  // entries are.
  struct TSet {
    std::uint32_t NameAt;
    std::uint32_t TermsAt;
    std::uint32_t Terms;
    std::int16_t Count;
    std::uint8_t NameLength;
  };
  struct TTerm {
    double Value;
    std::int32_t Offset;
  };
  // Growing in chunks: no copy of what was read, and no room doubled ahead of it.
  TChunkedList<TSet> FSets;
  TChunkedList<char> FNames;
  TChunkedList<TTerm> FTerms;
};

// The coefficient sets of a text, in the order their headers stand. An
// offset above 2500 or a number that does not convert raises EWorkbenchFile
// naming the file and the line; no set is returned then. A stop requested
// through `stop` ends the reading within a few milliseconds, with the sets
// read so far: a caller that asked for it has no use for them.
TMqlCoefficientSets ParseMqlCoefficientSets(std::string_view text, const std::string& fileName,
                                            std::stop_token stop = {});
TMqlCoefficientSets ReadMqlCoefficientSets(const std::string& fileName, std::stop_token stop = {});

// Why the comparison can use no set of the file: "Коэффициенты не найдены"
// alone when it holds no set; with a line naming the file and the number of
// sets when none of them has a term; empty when some set can be compared.
std::string MqlImportRefusal(const TMqlCoefficientSets& sets, const std::string& fileName);

// The chooser's item of a set: its name, " (", its count and ")".
std::string ImportSetItem(const TMqlCoefficientSets& sets, std::size_t set);
// The chooser's listing of a set: "[k]= value" per coefficient with 10
// decimals and at most 10 significant digits, each line ended by CR LF.
std::string CoefficientListing(const TCoefficientRecord& set);

}  // namespace workbench
