// CSV quote files of the generator and expert sampling files of the comparison.
// Tested by: tests/QuoteCsvTest.cpp
#include "workbench/logic/QuoteCsv.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/classlib/Streams.h"
#include "platform/classlib/SysUtils.h"
#include "workbench/logic/FileErrors.h"
#include "workbench/logic/TextLineRanges.h"

namespace workbench {

namespace {

// A thread is worth its start from this many bytes of a file on; no more
// threads than this, where a file's blocks come faster than they parse.
constexpr std::int64_t BytesPerThread = std::int64_t{4} << 20;
constexpr int MaxThreads = 8;

// The line without what classlib::Trim takes away: every byte up to a blank.
std::string_view TrimLine(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// The first fields of a line and how many there are, counted up to those kept.
struct TFields {
  static constexpr std::size_t Most = 7;
  std::array<std::string_view, Most> At;
  std::size_t Count = 0;
};

// The fields of a line, up to keep of them. Fields are a few characters
// each: the commas are found eight bytes at a time, rather than by a call of
// memchr a field.
TFields SplitFields(std::string_view line, std::size_t keep) {
  TFields fields;
  const char* const text = line.data();
  const std::size_t size = line.size();
  std::size_t start = 0, at = 0;
  const auto field = [&](std::size_t comma) {
    fields.At[fields.Count++] = std::string_view(text + start, comma - start);
    start = comma + 1;
    return fields.Count == keep;
  };
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t lows = 0x7f7f7f7f7f7f7f7f, commas = 0x2c2c2c2c2c2c2c2c;
    for (; at + 8 <= size; at += 8) {
      std::uint64_t word;
      std::memcpy(&word, text + at, sizeof word);
      // The high bit of each byte that is a comma, a zero byte of x: the sum
      // sets the high bit of a byte whose other bits are not all zero, and
      // never carries into the next byte.
      const std::uint64_t x = word ^ commas;
      for (std::uint64_t marks = ~(((x & lows) + lows) | x | lows); marks != 0; marks &= marks - 1)
        if (field(at + static_cast<std::size_t>(std::countr_zero(marks)) / 8)) return fields;
    }
  }
  for (; at < size; ++at)
    if (text[at] == ',' && field(at)) return fields;
  field(size);
  return fields;
}

// Exact powers of ten: a double holds each up to 10^22.
constexpr std::array<double, 20> PowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                             1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

// Digits with at most one point between them, as prices are written: their
// value rounded once, as from_chars rounds it, or false for anything else.
// Up to 2^53 the digits' integer is a double exactly, and so is the power of
// ten that the point divides by: one division rounds the quotient correctly.
bool PlainDecimal(std::string_view s, double& value) {
  const char* at = s.data();
  const char* const end = at + s.size();
  std::uint64_t digits = 0;
  // Wraps only past 19 digits, which are refused below.
  const auto readDigits = [&] {
    const char* const first = at;
    for (; at != end && static_cast<unsigned char>(*at - '0') <= 9; ++at)
      digits = digits * 10 + static_cast<unsigned char>(*at - '0');
    return at - first;
  };
  std::ptrdiff_t count = readDigits(), afterPoint = 0;
  if (at != end && *at == '.') {
    ++at;
    afterPoint = readDigits();
    count += afterPoint;
  }
  if (at != end || count == 0 || count > 19 || digits > (std::uint64_t{1} << 53)) return false;
  value = static_cast<double>(digits) / PowersOfTen[static_cast<std::size_t>(afterPoint)];
  return true;
}

// A number as classlib::StrToFloat reads it with the point as separator, or
// false with StrToFloat's own text for what is wrong. A price (a sign, up
// to 19 digits and a point) is read by PlainDecimal; the other usual fields
// (an exponent, more digits) go straight to from_chars, which then reads the
// very text StrToFloat would hand it; any other, and a value out of range,
// goes to StrToFloat itself.
bool NumberOf(std::string_view field, double& value, std::string& error) {
  std::string_view s = field;
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (PlainDecimal(s, value)) {
    if (negative) value = -value;
    return true;
  }
  if (!s.empty() && ((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc() && end == s.data() + s.size()) {
      if (negative) value = -value;
      return true;
    }
  }
  try {
    value = classlib::StrToFloat(field, '.');
    return true;
  } catch (const classlib::EConvertError& e) {
    error = e.Message();
    return false;
  }
}

// Characters index .. index + count - 1 of text, counted from 1; as many as there are.
std::string_view Copy(std::string_view text, std::size_t index, std::size_t count) {
  if (index < 1 || index > text.size()) return {};
  return text.substr(index - 1, count);
}

// A label built piece by piece.
struct TLabelBuilder {
  std::string& To;
  void operator()(std::string_view piece) { To.append(piece); }
};

// The generator's quotes. In either format a bar's line holds at least
// MinBarBytes (its commas, a digit a number and its end, which the last line
// may lack), and its label's record at most LabelOverhead bytes more than
// the line.
struct TQuoteFormat {
  static constexpr std::size_t Fields = 6, Numbers = 4, LabelFields = 2;
  // The date and time with a blank for the comma between them: within the
  // line. A record's header: at most ten bytes.
  static constexpr std::size_t MinBarBytes = 10, LabelOverhead = 10;
  static bool HoldsBar(const TFields&) { return true; }
  template <class Sink>
  static void Label(const TFields& f, Sink& sink) {
    sink(f.At[0]);
    sink(" ");
    sink(f.At[1]);
  }
};

// Expert sampling files.
struct TExpertFormat {
  static constexpr std::size_t Fields = 7, Numbers = 5, LabelFields = 6;
  // Beside the header and the fields it copies: fourteen characters of the
  // date and time and their marks, and 32 of the four captions.
  static constexpr std::size_t MinBarBytes = 12, LabelOverhead = 10 + 14 + 32;
  static bool HoldsBar(const TFields& f) { return f.Count >= 3 && !f.At[2].empty(); }
  template <class Sink>
  static void Label(const TFields& f, Sink& sink) {
    const std::string_view date = f.At[0], time = f.At[1];
    for (const std::string_view piece :
         {Copy(date, 5, 2), std::string_view("."), Copy(date, 7, 2), std::string_view("."), Copy(date, 3, 2),
          std::string_view(" "), Copy(time, 1, 2), std::string_view(":"), Copy(time, 3, 2),
          std::string_view("\r\nOpen: "), f.At[2], std::string_view("\r\nHigh: "), f.At[3],
          std::string_view("\r\nLow: "), f.At[4], std::string_view("\r\nClose: "), f.At[5]})
      sink(piece);
  }
};

// What the first reading of a range found.
struct TRangeCount {
  std::int64_t Lines = 0;
  std::size_t Bars = 0;
  std::uint64_t LabelBytes = 0;
  std::size_t LabelMarks = 0;
};

// Where a range's bars go: its rows of the arrays, and the lines before it.
struct TRangeTarget {
  std::int64_t LinesBefore = 0;
  std::size_t FirstRow = 0;
  std::uint64_t FirstLabelByte = 0;
  std::size_t FirstLabelMark = 0;
};

// Runs work(0) .. work(n - 1) at once, on new threads and this one; work
// keeps its own failures.
template <class Work>
void RunEach(std::size_t n, const Work& work) {
  if (n == 0) return;
  std::vector<std::thread> threads;
  threads.reserve(n);
  for (std::size_t k = 1; k < n; ++k) {
    try {
      threads.emplace_back(work, k);
    } catch (const std::system_error&) {
      // No thread to be had: this one does the work.
      work(k);
    }
  }
  work(0);
  for (std::thread& t : threads) t.join();
}

// Faults in the elements of an array a few MiB ahead of the writing: in one
// call a step rather than a page fault each, while the zeroed pages are
// still in cache when written, and only as far as the writing is expected
// to go, however much room the array has.
template <class T>
class TFaultAhead {
 public:
  TFaultAhead() = default;
  TFaultAhead(T* array, std::size_t first, std::size_t end) : FArray(array), FDone(first), FEnd(end) {}
  // Makes elements up to `next` (excluded) faulted in. expected() tells
  // where the writing should end: a step past it is not taken, and the
  // pages meanwhile fault in one by one as they are written; it is asked
  // again a sixteenth of a step on, the text read by then may tell more.
  template <class Expected>
  void Before(std::size_t next, const Expected& expected) {
    while (next > FDone && FDone < FEnd && next >= FRetry) {
      const std::size_t count = std::min(Step, FEnd - FDone);
      if (FDone + count < FEnd && FDone + count > expected()) {
        FRetry = next + Step / 16;
        return;
      }
      classlib::PopulateLarge(FArray + FDone, count * sizeof(T));
      FDone += count;
    }
  }

 private:
  static constexpr std::size_t Step = classlib::LargeBlockSize / sizeof(T);
  T* FArray = nullptr;
  std::size_t FDone = 0, FEnd = 0, FRetry = 0;
};

}  // namespace

class TQuoteCsvReader {
 public:
  static TQuoteColumns Quotes(const TTextSource& source, const std::string& fileName, const std::stop_token& stop) {
    TQuoteColumns bars;
    if (!Read<TQuoteFormat>(source, fileName, stop, bars, nullptr)) return {};
    return bars;
  }

  static TExpertSampling Expert(const TTextSource& source, const std::string& fileName, const std::stop_token& stop) {
    TExpertSampling sampling;
    if (!Read<TExpertFormat>(source, fileName, stop, sampling.Bars, &sampling.FResponse)) return {};
    return sampling;
  }

 private:
  template <class Format>
  static bool Read(const TTextSource& source, const std::string& fileName, const std::stop_token& stop,
                   TQuoteColumns& bars, classlib::TLargeArray<double>* response) {
    const auto parts = static_cast<int>(
        std::clamp<std::int64_t>(source.Size / BytesPerThread, 1, std::min(UsableCores(), MaxThreads)));
    const std::vector<TLineRange> ranges = SplitAtLines(source, parts);
    const std::size_t n = ranges.size();
    // Each range has a stop of its own: a refused line ends the reading of
    // the ranges after it, whose bars nobody will see.
    std::vector<std::stop_source> stops(n);
    const std::stop_callback forward(stop, [&stops] {
      for (std::stop_source& s : stops) s.request_stop();
    });
    std::vector<std::exception_ptr> failures(n);

    // One part alone (one core, or a few MiB): read once, into arrays with
    // room for as many bars as its bytes could hold. Only what is written is
    // ever faulted in; the rest stays address space. Where that much address
    // space is refused, the part is counted first as several parts are.
    if (n == 1) {
      const TRangeCount room = MostIn<Format>(ranges[0].End - ranges[0].Begin);
      bool made = true;
      try {
        MakeArrays(room, bars, response);
      } catch (const std::bad_alloc&) {
        // The arrays made so far go before the counted ones are made.
        bars = TQuoteColumns();
        if (response != nullptr) response->reset();
        made = false;
      }
      if (made) {
        const TRangeCount used =
            Fill<Format>(source, fileName, ranges[0], stops[0].get_token(), room, {}, false, bars, response);
        if (stop.stop_requested()) return false;
        Keep(used, bars);
        return true;
      }
    }

    // First the lines, bars and label bytes of each range, so that every
    // array is made once at its size and each range writes its own rows.
    std::vector<TRangeCount> counts(n);
    RunEach(n, [&](std::size_t k) {
      try {
        counts[k] = Count<Format>(source, ranges[k], stops[k].get_token());
      } catch (...) {
        failures[k] = std::current_exception();
      }
    });
    for (const std::exception_ptr& failure : failures)
      if (failure) std::rethrow_exception(failure);
    if (stop.stop_requested()) return false;

    std::vector<TRangeTarget> targets(n);
    TRangeTarget total;
    for (std::size_t k = 0; k < n; ++k) {
      targets[k] = total;
      total.LinesBefore += counts[k].Lines;
      total.FirstRow += counts[k].Bars;
      total.FirstLabelByte += counts[k].LabelBytes;
      total.FirstLabelMark += counts[k].LabelMarks;
    }
    const TRangeCount whole{total.LinesBefore, total.FirstRow, total.FirstLabelByte, total.FirstLabelMark};
    MakeArrays(whole, bars, response);

    RunEach(n, [&](std::size_t k) {
      try {
        Fill<Format>(source, fileName, ranges[k], stops[k].get_token(), counts[k], targets[k], true, bars, response);
      } catch (...) {
        failures[k] = std::current_exception();
        for (std::size_t later = k + 1; later < n; ++later) stops[later].request_stop();
      }
    });
    for (const std::exception_ptr& failure : failures)
      if (failure) std::rethrow_exception(failure);
    if (stop.stop_requested()) return false;
    Keep(whole, bars);
    return true;
  }

  // The most bars, label bytes and marks that `bytes` of text can give.
  template <class Format>
  static TRangeCount MostIn(std::int64_t bytes) {
    TRangeCount most;
    const auto size = static_cast<std::uint64_t>(bytes);
    most.Bars = static_cast<std::size_t>((size + 1) / Format::MinBarBytes);
    most.LabelBytes = size + most.Bars * Format::LabelOverhead;
    most.LabelMarks = most.Bars / TQuoteLabelPacker::MarkEvery + 1;
    return most;
  }

  // Every array with room for `room`, none faulted in yet.
  static void MakeArrays(const TRangeCount& room, TQuoteColumns& bars, classlib::TLargeArray<double>* response) {
    for (auto* column : {&bars.FOpen, &bars.FHigh, &bars.FLow, &bars.FClose})
      *column = classlib::MakeLargeArray<double>(room.Bars);
    if (response != nullptr) *response = classlib::MakeLargeArray<double>(room.Bars);
    bars.FLabels.FText = classlib::MakeLargeArray<char>(static_cast<std::size_t>(room.LabelBytes));
    bars.FLabels.FMarks = classlib::MakeLargeArray<TQuoteLabelMark>(room.LabelMarks);
  }

  // The bars, label bytes and marks written become the columns'.
  static void Keep(const TRangeCount& written, TQuoteColumns& bars) {
    bars.FCount = written.Bars;
    bars.FLabels.FTextBytes = static_cast<std::size_t>(written.LabelBytes);
    bars.FLabels.FMarkCount = written.LabelMarks;
  }

  template <class Format>
  static TRangeCount Count(const TTextSource& source, TLineRange range, std::stop_token stop) {
    TRangeCount count;
    TQuoteLabelPacker labels;
    TRangeLines lines(source, range, std::move(stop));
    std::string_view line;
    while (lines.Next(line)) {
      ++count.Lines;
      line = TrimLine(line);
      if (line.empty()) continue;
      const TFields fields = SplitFields(line, Format::LabelFields);
      if (!Format::HoldsBar(fields)) continue;
      ++count.Bars;
      TLabelBuilder label{labels.NextLabel()};
      Format::Label(fields, label);
      if (labels.MarksNext()) ++count.LabelMarks;
      count.LabelBytes += labels.Take();
    }
    return count;
  }

  // Writes the bars of a range into the arrays from target on, within room
  // (exact: what Count found, all of which the range must give again). What
  // it wrote.
  template <class Format>
  static TRangeCount Fill(const TTextSource& source, const std::string& fileName, TLineRange range,
                          std::stop_token stop, const TRangeCount& room, const TRangeTarget& target, bool exact,
                          TQuoteColumns& bars, classlib::TLargeArray<double>* response) {
    const std::size_t first = target.FirstRow;
    std::int64_t number = target.LinesBefore;
    std::string error;
    const auto fail = [&](const std::string& what) {
      throw EWorkbenchFile(fileName, FileLineErrorText(fileName, number, what));
    };
    const auto changed = [&] {
      throw EWorkbenchFile(fileName, FileErrorText(fileName, msgCsvChangedWhileRead));
    };
    std::array<double*, Format::Numbers> columns{};
    columns[0] = bars.FOpen.get();
    columns[1] = bars.FHigh.get();
    columns[2] = bars.FLow.get();
    columns[3] = bars.FClose.get();
    if constexpr (Format::Numbers > 4) columns[4] = response->get();
    char* const text = bars.FLabels.FText.get();
    std::uint64_t labelAt = target.FirstLabelByte;
    const std::uint64_t labelEnd = labelAt + room.LabelBytes;
    TQuoteLabelMark* const marks = bars.FLabels.FMarks.get();
    std::size_t markAt = target.FirstLabelMark;
    const std::size_t markEnd = markAt + room.LabelMarks;
    TQuoteLabelPacker labels;
    std::size_t row = first;
    const std::size_t rowEnd = first + room.Bars;
    TRangeLines lines(source, range, std::move(stop));
    // Each range faults in its own part of the arrays as it goes, all ranges
    // at once. Within a room, the writing is expected to end where the
    // part's text read so far, carried on to its end, would take it.
    std::array<TFaultAhead<double>, Format::Numbers> columnsAhead;
    for (std::size_t j = 0; j < Format::Numbers; ++j) columnsAhead[j] = TFaultAhead<double>(columns[j], first, rowEnd);
    TFaultAhead<char> textAhead(text, static_cast<std::size_t>(labelAt), static_cast<std::size_t>(labelEnd));
    TFaultAhead<TQuoteLabelMark> marksAhead(marks, markAt, markEnd);
    const auto rangeBytes = static_cast<std::uint64_t>(range.End - range.Begin);
    const auto expected = [&](std::uint64_t begin, std::uint64_t done, std::uint64_t end) {
      if (exact) return end;
      const auto read = static_cast<std::uint64_t>(std::max<std::int64_t>(lines.Offset() - range.Begin, 1));
      return std::min(end, begin + (done - begin) * rangeBytes / read);
    };
    std::string_view line;
    while (lines.Next(line)) {
      ++number;
      line = TrimLine(line);
      if (line.empty()) continue;
      const TFields fields = SplitFields(line, Format::Fields);
      if (!Format::HoldsBar(fields)) continue;
      if (fields.Count < Format::Fields)
        fail(std::string(msgCsvTooFewFields) + " (" + std::to_string(fields.Count) + " из " +
             std::to_string(Format::Fields) + ")");
      // Each written before it is read, or the line refused.
      std::array<double, Format::Numbers> values;
      for (std::size_t j = 0; j < Format::Numbers; ++j)
        if (!NumberOf(fields.At[2 + j], values[j], error)) fail(error);
      TLabelBuilder label{labels.NextLabel()};
      Format::Label(fields, label);
      const bool marked = labels.MarksNext();
      const std::size_t labelBytes = labels.Take();
      if (row == rowEnd || labelBytes > labelEnd - labelAt || (marked && markAt == markEnd)) changed();
      if (marked) {
        marksAhead.Before(markAt + 1, [&] { return expected(target.FirstLabelMark, markAt + 1, markEnd); });
        marks[markAt++] = {row, labelAt};
      }
      const std::uint64_t labelTo = labelAt + labelBytes;
      textAhead.Before(static_cast<std::size_t>(labelTo),
                       [&] { return expected(target.FirstLabelByte, labelTo, labelEnd); });
      labels.Write(text + labelAt);
      labelAt = labelTo;
      for (std::size_t j = 0; j < Format::Numbers; ++j) {
        columnsAhead[j].Before(row + 1, [&] { return expected(first, row + 1, rowEnd); });
        columns[j][row] = values[j];
      }
      ++row;
    }
    if (!lines.Stopped() && exact && (row != rowEnd || labelAt != labelEnd || markAt != markEnd)) changed();
    return {number - target.LinesBefore, row - first, labelAt - target.FirstLabelByte,
            markAt - target.FirstLabelMark};
  }
};

namespace {

// Reads an open file in place of a text.
template <class Read>
auto WithFile(const std::string& fileName, Read read) {
  classlib::TFileStream file(fileName, classlib::fmOpenRead | classlib::fmShareDenyNone);
  const std::int64_t size = file.Size();
  if (size > QuoteCsvMaxSize)
    throw EWorkbenchFile(fileName, FileErrorText(fileName, std::string(msgFileTooLarge) + " (" +
                                                               classlib::IntToStr(size) + " байт)"));
  TTextSource source;
  source.Handle = file.Handle();
  source.Size = size;
  return read(source);
}

}  // namespace

TQuoteColumns ParseQuoteCsv(std::string_view text, const std::string& fileName, std::stop_token stop) {
  return TQuoteCsvReader::Quotes(TTextSource::InMemory(text), fileName, stop);
}

TQuoteColumns ReadQuoteCsv(const std::string& fileName, std::stop_token stop) {
  return WithFile(fileName,
                  [&](const TTextSource& source) { return TQuoteCsvReader::Quotes(source, fileName, stop); });
}

TExpertSampling ParseExpertSampling(std::string_view text, const std::string& fileName, std::stop_token stop) {
  return TQuoteCsvReader::Expert(TTextSource::InMemory(text), fileName, stop);
}

TExpertSampling ReadExpertSampling(const std::string& fileName, std::stop_token stop) {
  return WithFile(fileName,
                  [&](const TTextSource& source) { return TQuoteCsvReader::Expert(source, fileName, stop); });
}

}  // namespace workbench
