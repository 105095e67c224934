// CSV quote files: the generator's quotes (date, time, open, high, low, close)
// and the comparison window's expert sampling files (the same with the
// response of an expert as a seventh field).
//
// Fields are separated by commas; numbers are read with the point as decimal
// separator, as classlib::StrToFloat reads them; lines may end with CR LF, LF
// or CR; empty lines are skipped.
//
// The bars are kept field by field, each field in one array and the labels
// each as what differs from the one before (QuoteLabels.h), so that millions
// of bars take little more memory than their values. A large file is read by several threads,
// each over its own part of the file, one block of it at a time.
#pragma once

#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

#include "platform/classlib/LargeBlocks.h"
#include "workbench/logic/QuoteLabels.h"

namespace workbench {

// One candle of a CSV file, with the label its chart shows.
struct TQuoteBar {
  std::string Label;
  double Open = 0, High = 0, Low = 0, Close = 0;
  friend bool operator==(const TQuoteBar&, const TQuoteBar&) = default;
};

// The candles of a CSV file, field by field.
class TQuoteColumns {
 public:
  std::size_t size() const { return FCount; }
  bool empty() const { return FCount == 0; }
  std::span<const double> Open() const { return {FOpen.get(), FCount}; }
  std::span<const double> High() const { return {FHigh.get(), FCount}; }
  std::span<const double> Low() const { return {FLow.get(), FCount}; }
  std::span<const double> Close() const { return {FClose.get(), FCount}; }
  std::string Label(std::size_t i) const { return FLabels.At(i); }
  // Candle i whole.
  TQuoteBar operator[](std::size_t i) const { return {Label(i), FOpen[i], FHigh[i], FLow[i], FClose[i]}; }
  // What the columns and labels take.
  std::size_t Bytes() const { return FCount * 4 * sizeof(double) + FLabels.Bytes(); }

 private:
  friend class TQuoteCsvReader;

  std::size_t FCount = 0;
  classlib::TLargeArray<double> FOpen, FHigh, FLow, FClose;
  TQuoteLabels FLabels;
};

// An expert sampling file: its candles and the expert's response, one value per candle.
class TExpertSampling {
 public:
  TQuoteColumns Bars;
  std::span<const double> Response() const { return {FResponse.get(), Bars.size()}; }

 private:
  friend class TQuoteCsvReader;

  classlib::TLargeArray<double> FResponse;
};

// CSV files larger than this are refused unread.
inline constexpr std::int64_t QuoteCsvMaxSize = std::int64_t{1} << 30;

inline constexpr const char* msgCsvTooFewFields = "полей меньше, чем нужно";
inline constexpr const char* msgCsvChangedWhileRead = "файл изменился, пока его читали";

// The generator's CSV quotes: every line that is not empty is one bar;
// fields 3 to 6 are open, high, low and close, its label is field 1, a blank
// and field 2. Raises EWorkbenchFile naming the file, the first line in the
// file that is wrong and what is wrong (a conversion error keeps its own
// text). Once `stop` is asked for, returns soon with candles to discard.
TQuoteColumns ParseQuoteCsv(std::string_view text, const std::string& fileName, std::stop_token stop = {});
TQuoteColumns ReadQuoteCsv(const std::string& fileName, std::stop_token stop = {});

// An expert sampling file: a line whose third field is empty or missing holds
// no bar; any other line is date, time, open, high, low, close and the
// response. The label is characters 5-6, ".", 7-8, ".", 3-4 of the date field,
// a blank, characters 1-2, ":", 3-4 of the time field (as many as there are),
// then "Open: ", "High: ", "Low: ", "Close: " each after a CR LF with the
// field as written. Raises EWorkbenchFile and stops as ParseQuoteCsv.
TExpertSampling ParseExpertSampling(std::string_view text, const std::string& fileName, std::stop_token stop = {});
TExpertSampling ReadExpertSampling(const std::string& fileName, std::stop_token stop = {});

}  // namespace workbench
