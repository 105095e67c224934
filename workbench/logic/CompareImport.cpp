// Coefficient sets read back from MQL text, and the chooser's texts.
// Tested by: tests/CompareImportTest.cpp
#include "workbench/logic/CompareImport.h"

#include <algorithm>
#include <utility>

#include "platform/classlib/SysUtils.h"
#include "regex/Classes_Regex.h"
#include "workbench/logic/FileErrors.h"
#include "workbench/logic/TextFiles.h"

namespace workbench {

namespace {

bool IsNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '.'; }

bool IsExponentMarker(char c) { return c == 'E' || c == 'e'; }

// The number of a term. The term expression knows no exponent: in
// "+1E-5*close[shift+3]" it matches from "-5". A match that starts right
// after an exponent marker that follows a mantissa is read back from the
// mantissa (and its sign), so the term is the whole number. Further markers
// before that mantissa are read back too ("1e5e5" is no number), so that the
// number is refused rather than read in part.
std::string TermNumberText(std::string_view line, const regex::TRegex& term) {
  std::string number = term.Match(1) + term.Match(2);
  // The leftmost match of an expression without context assertions starts at
  // the first place its text stands.
  const std::size_t start = line.find(term.Match(0));
  if (start == std::string::npos || start < 2) return number;
  if (!IsExponentMarker(line[start - 1]) || !IsNumberCharacter(line[start - 2])) return number;
  std::size_t mantissa = start - 1;
  for (;;) {
    while (mantissa > 0 && IsNumberCharacter(line[mantissa - 1])) --mantissa;
    // The exponent this mantissa would be, with its sign, after a marker
    // that follows digits of its own.
    std::size_t marker = mantissa;
    if (marker > 0 && (line[marker - 1] == '+' || line[marker - 1] == '-')) --marker;
    if (marker < 2 || !IsExponentMarker(line[marker - 1]) || !IsNumberCharacter(line[marker - 2])) break;
    mantissa = marker - 1;
  }
  if (mantissa > 0 && (line[mantissa - 1] == '+' || line[mantissa - 1] == '-')) --mantissa;
  return std::string(line.substr(mantissa, start - mantissa)) + number;
}

// A line without the blanks and control characters at either end (as
// classlib::Trim), as a view into the text.
std::string_view TrimmedLine(std::string_view line) {
  std::size_t b = 0, e = line.size();
  while (b < e && static_cast<unsigned char>(line[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(line[e - 1]) <= ' ') --e;
  return line.substr(b, e - b);
}

// What the expressions see of a line: up to its first zero byte.
std::string_view RegexView(std::string_view line) { return line.substr(0, line.find('\0')); }

// Whether a header expression could match the line: both end in "=" and
// blanks. Most lines of a text are none, and the test is cheaper than the
// expressions' search.
bool MayBeHeader(std::string_view line) {
  const std::string_view seen = TrimmedLine(RegexView(line));
  return !seen.empty() && seen.back() == '=';
}

// Whether the term expression could match the line: a term holds "*", "[",
// "+" and "]".
bool MayHoldTerm(std::string_view line) {
  const std::string_view seen = RegexView(line);
  return seen.find('*') != std::string_view::npos && seen.find('[') != std::string_view::npos &&
         seen.find('+') != std::string_view::npos && seen.find(']') != std::string_view::npos;
}

// The lines of a text one by one (line breaks CR LF, LF or CR; a break at the
// very end starts no further line), each without the blanks and control
// characters around it, with its 0-based number.
class TLineReader {
 public:
  explicit TLineReader(std::string_view text) : FText(text) {}
  bool Next(std::string_view& line) {
    if (FAt >= FText.size()) return false;
    std::size_t end = FAt;
    while (end < FText.size() && FText[end] != '\r' && FText[end] != '\n') ++end;
    line = TrimmedLine(FText.substr(FAt, end - FAt));
    FAt = end;
    if (FAt < FText.size()) FAt += FText[FAt] == '\r' && FAt + 1 < FText.size() && FText[FAt + 1] == '\n' ? 2 : 1;
    ++FNumber;
    return true;
  }
  // The number of the line Next gave last.
  std::int64_t Number() const { return FNumber - 1; }
  std::size_t Position() const { return FAt; }

 private:
  std::string_view FText;
  std::size_t FAt = 0;
  std::int64_t FNumber = 0;
};

// Asks for the stop after every 16 KiB of text read (about a millisecond),
// a small part of the 50 ms a stop may wait; once asked for, stopped.
class TStopPoll {
 public:
  explicit TStopPoll(std::stop_token stop) : FStop(std::move(stop)) {}
  bool Stopped(std::size_t position) {
    if (position < FNext) return FStopped;
    FNext = position + PollBytes;
    FStopped = FStop.stop_requested();
    return FStopped;
  }

 private:
  static constexpr std::size_t PollBytes = 16384;
  std::stop_token FStop;
  std::size_t FNext = 0;
  bool FStopped = false;
};

}  // namespace

std::string TMqlCoefficientSets::Name(std::size_t set) const {
  const TSet& s = FSets[set];
  std::string name;
  for (std::size_t i = 0; i < s.NameLength; ++i) name += FNames[s.NameAt + i];
  return name;
}

TCoefficientRecord TMqlCoefficientSets::Record(std::size_t set) const {
  const TSet& s = FSets[set];
  TCoefficientRecord record{};
  record.Name = Name(set);
  record.Count = s.Count;
  for (std::size_t i = s.TermsAt; i < s.TermsAt + s.Terms; ++i)
    record.Coef[static_cast<std::size_t>(FTerms[i].Offset)] = FTerms[i].Value;
  return record;
}

bool TMqlCoefficientSets::AnyCoefficients() const {
  for (std::size_t i = 0; i < FSets.size(); ++i)
    if (FSets[i].Count > 0) return true;
  return false;
}

void TMqlCoefficientSets::AddSet(std::string_view name) {
  name = name.substr(0, ShortString<25>::Capacity());
  FSets.push_back({static_cast<std::uint32_t>(FNames.size()), static_cast<std::uint32_t>(FTerms.size()), 0, 0,
                   static_cast<std::uint8_t>(name.size())});
  for (const char c : name) FNames.push_back(c);
}

void TMqlCoefficientSets::AddTerm(std::int32_t offset, double value) {
  TSet& s = FSets.back();
  FTerms.push_back({value, offset});
  ++s.Terms;
  s.Count = static_cast<std::int16_t>(std::max<std::int32_t>(s.Count, offset + 1));
}

TMqlCoefficientSets ParseMqlCoefficientSets(std::string_view text, const std::string& fileName,
                                            std::stop_token stop) {
  TMqlCoefficientSets sets;
  regex::TRegex header;
  header.SetExpression(MqlSetHeaderExpression);
  regex::TRegex buffer;
  buffer.SetExpression(MqlBufferHeaderExpression);
  regex::TRegex term;
  term.SetExpression(MqlTermExpression);
  const auto fail = [&](std::int64_t line, const std::string& what) -> void {
    throw EWorkbenchFile(fileName, FileLineErrorText(fileName, line + 1, what));
  };
  TLineReader lines(text);
  TStopPoll poll(std::move(stop));
  std::string_view line;
  while (lines.Next(line)) {
    if (poll.Stopped(lines.Position())) break;
    if (!MayBeHeader(line)) continue;
    const bool named = header.Exec(line);
    if (!named && !buffer.Exec(line)) continue;
    sets.AddSet((named ? header : buffer).Match(1));
    // The set's terms, from its header's line on, up to the first line with ";".
    do {
      if (line.empty()) continue;
      if (MayHoldTerm(line) && term.Exec(line)) {
        std::int64_t offset = 0;
        if (!classlib::TryStrToInt64(term.Match(5), offset) || offset >= MaxCoefficients)
          fail(lines.Number(), msgCoefficientOffset + term.Match(5));
        double value = 0;
        try {
          value = classlib::StrToFloat(TermNumberText(line, term), '.');
        } catch (const classlib::Exception& e) {
          fail(lines.Number(), e.Message());
        }
        sets.AddTerm(static_cast<std::int32_t>(offset), value);
      }
      if (line.find(';') != std::string_view::npos) break;
    } while (!poll.Stopped(lines.Position()) && lines.Next(line));
  }
  return sets;
}

TMqlCoefficientSets ReadMqlCoefficientSets(const std::string& fileName, std::stop_token stop) {
  return ParseMqlCoefficientSets(ReadWholeFile(fileName, MqlFileMaxSize), fileName, std::move(stop));
}

std::string MqlImportRefusal(const TMqlCoefficientSets& sets, const std::string& fileName) {
  if (sets.empty()) return msgCoefficientsNotFound;
  if (sets.AnyCoefficients()) return {};
  return std::string(msgCoefficientsNotFound) + "\r\n" +
         FileErrorText(fileName, msgNoSetWithCoefficientsBefore + std::to_string(sets.size()) +
                                     msgNoSetWithCoefficientsAfter);
}

std::string ImportSetItem(const TMqlCoefficientSets& sets, std::size_t set) {
  return sets.Name(set) + " (" + std::to_string(sets.Count(set)) + ")";
}

std::string CoefficientListing(const TCoefficientRecord& set) {
  std::string text;
  for (int k = 0; k < set.Count && k < MaxCoefficients; ++k)
    text += "[" + std::to_string(k) + "]= " +
            classlib::FloatToStrF(set.Coef[static_cast<std::size_t>(k)], classlib::ffFixed, 10, 10) + "\r\n";
  return text;
}

}  // namespace workbench
