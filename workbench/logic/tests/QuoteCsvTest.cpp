// CSV quote files of the generator and expert sampling files: fields, labels,
// empty lines, refusals, and the same bars and refusals as a plain line by
// line reading with classlib's own conversion, also over texts long enough to
// be read by several threads and from a file in blocks.
// Covers: QuoteCsv.cpp, TextLineRanges.cpp.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <random>
#include <stop_token>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/classlib/Streams.h"
#include "platform/classlib/SysUtils.h"
#include "platform/classlib/TextUtils.h"
#include "testing/TestSupport.h"
#include "workbench/logic/Classes_Remez.h"
#include "workbench/logic/FileErrors.h"
#include "workbench/logic/QuoteCsv.h"
#include "workbench/logic/TextFiles.h"
#include "workbench/logic/TextLineRanges.h"

namespace workbench {
namespace {

std::vector<TQuoteBar> BarsOf(const TQuoteColumns& columns) {
  std::vector<TQuoteBar> bars;
  for (std::size_t i = 0; i < columns.size(); ++i) bars.push_back(columns[i]);
  return bars;
}

// The quotes read the plain way, line by line, with classlib's own trimming,
// splitting and conversion: the bars, or the text of the first refusal.
using TOutcome = std::variant<std::vector<TQuoteBar>, std::string>;

TOutcome PlainQuotes(std::string_view text, const std::string& fileName) {
  std::vector<TQuoteBar> bars;
  const std::vector<std::string> lines = SplitTextLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = classlib::Trim(lines[i]);
    if (line.empty()) continue;
    const std::vector<std::string> f = SplitString(",", line);
    const auto refuse = [&](const std::string& what) {
      return FileLineErrorText(fileName, static_cast<std::int64_t>(i) + 1, what);
    };
    if (f.size() < 6) return refuse(std::string(msgCsvTooFewFields) + " (" + std::to_string(f.size()) + " из 6)");
    TQuoteBar bar;
    try {
      bar.Open = classlib::StrToFloat(f[2], '.');
      bar.High = classlib::StrToFloat(f[3], '.');
      bar.Low = classlib::StrToFloat(f[4], '.');
      bar.Close = classlib::StrToFloat(f[5], '.');
    } catch (const classlib::EConvertError& e) {
      return refuse(e.Message());
    }
    bar.Label = f[0] + " " + f[1];
    bars.push_back(std::move(bar));
  }
  return bars;
}

TOutcome Quotes(std::string_view text, const std::string& fileName) {
  try {
    return BarsOf(ParseQuoteCsv(text, fileName));
  } catch (const EWorkbenchFile& e) {
    return e.Message();
  }
}

// Equal bars bit for bit: a zero's sign counts.
bool SameBits(const TOutcome& a, const TOutcome& b) {
  if (a.index() != b.index()) return false;
  if (a.index() == 1) return std::get<1>(a) == std::get<1>(b);
  const auto& x = std::get<0>(a);
  const auto& y = std::get<0>(b);
  if (x.size() != y.size()) return false;
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i].Label != y[i].Label || bits(x[i].Open) != bits(y[i].Open) || bits(x[i].High) != bits(y[i].High) ||
        bits(x[i].Low) != bits(y[i].Low) || bits(x[i].Close) != bits(y[i].Close))
      return false;
  return true;
}

std::string Describe(const TOutcome& o) {
  if (o.index() == 1) return "refused: " + std::get<1>(o);
  const auto& bars = std::get<0>(o);
  std::string text = std::to_string(bars.size()) + " bars";
  char value[40];
  for (std::size_t i = 0; i < bars.size() && i < 3; ++i) {
    std::snprintf(value, sizeof value, " %a", bars[i].Open);
    text += value;
  }
  return text;
}

TEST(QuoteCsv, ReadsOneBarPerLineSkippingEmptyLines) {
  const TQuoteColumns bars = ParseQuoteCsv(
      "2024.01.15,10:00,1.0950,1.0970,1.0940,1.0960,1234\r\n"
      "\r\n"
      "  2024.01.15,11:00, 1.0960 ,1.0990,1.0955,1.0985  \r\n"
      "\r\n",
      "q.csv");
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0], (TQuoteBar{"2024.01.15 10:00", 1.0950, 1.0970, 1.0940, 1.0960}));
  EXPECT_EQ(bars[1], (TQuoteBar{"2024.01.15 11:00", 1.0960, 1.0990, 1.0955, 1.0985}));
  EXPECT_EQ(std::vector<double>(bars.Close().begin(), bars.Close().end()), (std::vector<double>{1.0960, 1.0985}));
  EXPECT_TRUE(ParseQuoteCsv("\n\n", "q.csv").empty());
  EXPECT_TRUE(ParseQuoteCsv("", "q.csv").empty());
}

TEST(QuoteCsv, RoundTripsPricesWrittenWithFiveDecimals) {
  std::string text;
  std::vector<TQuoteBar> written;
  for (int i = 0; i < 500; ++i) {
    const double base = 1.1 + 0.00037 * i - 0.0000013 * i * i;
    TQuoteBar bar{"2024.02.01 " + std::to_string(i % 24) + ":00", base, base + 0.0012, base - 0.0009, base + 0.0003};
    char line[160];
    std::snprintf(line, sizeof line, "2024.02.01,%d:00,%.5f,%.5f,%.5f,%.5f\n", i % 24, bar.Open, bar.High, bar.Low,
                  bar.Close);
    text += line;
    std::sscanf(line, "%*[^,],%*[^,],%lf,%lf,%lf,%lf", &bar.Open, &bar.High, &bar.Low, &bar.Close);
    written.push_back(bar);
  }
  EXPECT_EQ(BarsOf(ParseQuoteCsv(text, "q.csv")), written);
}

// Fields that classlib's conversion reads or refuses in every way it can:
// the CSV reader reads each to the same bits or refuses it with the same words.
TEST(QuoteCsv, ReadsEveryNumberAsClasslibDoes) {
  const char* const numbers[] = {
      "1.10000", "0", "-0", "+0", "-0.0", "00000.00000", "1", "+1.5", "-1.5", "1.", ".5", "-.5", "+.5", "1.e3",
      "0.1", "0.3", "2.675", "1.0000000000000002", "0.30000000000000004", "9007199254740993",
      "123456789012345678901234567890", "3.14159265358979323846264338327950288419716939937510582097494459",
      "0.000000000000000000000000000000000000000000000000000000000000000000000000000001",
      "1e5", "1E5", "1e+5", "1e-5", "-1.5E-300", "2.2250738585072011e-308", "2.2250738585072014e-308",
      "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "1e-400", "-1e-400",
      "1e-99999999999", "1.7976931348623157e308", "1.7976931348623158e308", "1.79769313486232E308",
      "1.79769313486232e+308", "1.7976931348623159e308", "1.8e308", "-1.8e308", "1e309", "1e99999999999",
      "0e99999999999", "1e0000000000000000000001", " 1.5", "1.5 ", "\t1.5\t", "  -2  ", "1,5", "1.5.2", "1..5",
      "", " ", "-", "+", ".", "-.", "e5", ".e5", "1e", "1e+", "1e-", "1e+-5", "--1", "+-1", "-+1", "- 1", "1 5",
      "1.5x", "x1.5", "0x10", "0x1p3", "$10", "inf", "-inf", "INF", "nan", "NaN", "infinity", "1_000", "١", "1d5",
      "1.5f", "\v1.5", "1.5\v", "\f2", "1e5.5", "１",
      // Either side of what a price's digits and one division read exactly.
      "9007199254740992", "900719925474099.2", "-0.9007199254740992", "9007199254740994", "0.9007199254740993",
      "1234567890123456789", "12345678901234567890", "0.000000000000000001", "0.0000000000000000001",
      "1.2.", "..5", "+-.5",
  };
  for (const char* number : numbers) {
    for (const char* ending : {"\n", "\r\n", "\r", ""}) {
      const std::string text = std::string("d,t,") + number + ",2," + number + ",3" + ending + "d,t,1,2,3,4" + ending;
      SCOPED_TRACE(::testing::PrintToString(text));
      const TOutcome plain = PlainQuotes(text, "q.csv");
      const TOutcome read = Quotes(text, "q.csv");
      EXPECT_TRUE(SameBits(read, plain)) << Describe(read) << " / " << Describe(plain);
    }
  }
}

// Line ends, blanks around lines and fields, empty lines and short lines.
TEST(QuoteCsv, SplitsLinesAndFieldsAsClasslibDoes) {
  const char* const texts[] = {
      "a,b,1,2,3,4",
      "a,b,1,2,3,4\n\n\nc,d,5,6,7,8\n",
      "a,b,1,2,3,4\r\rc,d,5,6,7,8\r",
      "a,b,1,2,3,4\n\rc,d,5,6,7,8\r\n\r\n",
      "a,b,1,2,3,4\r\n\nc,d,5,6,7,8",
      " \t a , b ,1,2,3,4 \x01\r\n",
      "\x1f,b,1,2,3,4,5,6,7,,,\n",
      ",,1,2,3,4\n",
      "a,b,1,2,3\n",
      "a,b,1,2,3,4\n\n  \n\t\na,b,1,2,3\n",
      "a\n",
      ",\n",
      "a,b,1,2,3,4,\n",
      "a,b,1,2,3,,\n",
      "a,b,1,2,3,4\n\x01\x02\n",
      "a,b,1,2,3,4\n\xc3\xa9,\xc3\xa9,1,2,3,4\n",
      "a,b,1\t,2,3,4\n",
      "a,b,1,2,3,4\0\n",
      "a\0b,c,1,2,3,4\n",
  };
  for (const std::string_view text : texts) {
    const std::string copy(text.data(), text.size() + (text.find('\0') != std::string_view::npos ? 1 : 0));
    SCOPED_TRACE(::testing::PrintToString(copy));
    const TOutcome plain = PlainQuotes(copy, "/data/x.csv");
    const TOutcome read = Quotes(copy, "/data/x.csv");
    EXPECT_TRUE(SameBits(read, plain)) << Describe(read) << " / " << Describe(plain);
  }
}

// A random field: mostly prices as files hold them, often with what
// classlib reads in its own ways, now and then what it refuses.
std::string RandomNumber(std::mt19937_64& random, bool mayRefuse) {
  std::uniform_int_distribution<int> kind(0, mayRefuse ? 11 : 9), digit(0, 9), length(1, 22);
  std::string s;
  const auto digits = [&](int n) {
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + digit(random));
  };
  switch (kind(random)) {
    case 0:
    case 1:
    case 2:
      digits(1);
      s += '.';
      digits(5);
      break;
    case 3:
      digits(length(random));
      break;
    case 4:
      s += random() % 2 ? '-' : '+';
      digits(length(random) / 2);
      s += '.';
      digits(length(random));
      break;
    case 5:
      digits(length(random));
      s += random() % 2 ? 'e' : 'E';
      if (random() % 2) s += random() % 2 ? '-' : '+';
      digits(1 + length(random) / 12);
      break;
    case 6:
      s += '.';
      digits(length(random));
      s += "e-3" + std::to_string(digit(random)) + std::to_string(digit(random));
      break;
    case 7:
      s += std::string(static_cast<std::size_t>(digit(random) % 3), ' ');
      digits(3);
      s += std::string(static_cast<std::size_t>(digit(random) % 3), '\t');
      break;
    case 8:
      s += std::to_string(digit(random)) + "e2" + std::to_string(digit(random)) + std::to_string(digit(random));
      break;
    case 9: {
      char text[40];
      std::snprintf(text, sizeof text, "%.17g", std::bit_cast<double>(random() & 0x7fffffffffffffffull));
      s = text;
      if (s.find_first_of("ni") != std::string::npos) s = "1";
      break;
    }
    case 10:
      digits(2);
      s += random() % 2 ? "." : "x";
      s += random() % 2 ? "." : "e";
      break;
    default:
      s = random() % 2 ? "" : "1 2";
      break;
  }
  return s;
}

// A quote file of count lines with random line ends, blanks and empty lines.
std::string RandomQuotes(std::mt19937_64& random, std::size_t count, bool mayRefuse) {
  const char* const ends[] = {"\n", "\r\n", "\r"};
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (random() % 50 == 0) text += random() % 2 ? " \t" : "";
    else if (random() % 50 == 1) text += " ";
    text += "2015.01." + std::to_string(i % 28 + 1) + "," + std::to_string(i % 24) + ":00";
    for (int f = 0; f < 4; ++f) text += "," + RandomNumber(random, mayRefuse && random() % 1000 == 0);
    if (random() % 20 == 0) text += ",7";
    text += ends[random() % 3];
    if (random() % 30 == 0) text += ends[random() % 3];
  }
  return text;
}

// Texts of several MiB: read in ranges by several threads where the machine
// has the cores; refusals are the first in the file wherever the ranges fall.
TEST(QuoteCsv, LongTextsReadAsClasslibDoesLineByLine) {
  std::mt19937_64 random(20261214);
  const std::string text = RandomQuotes(random, 160000, false);
  ASSERT_GT(text.size(), std::size_t{8} << 20);
  const TOutcome plain = PlainQuotes(text, "q.csv");
  ASSERT_EQ(plain.index(), 0u) << Describe(plain);
  const TOutcome read = Quotes(text, "q.csv");
  EXPECT_TRUE(SameBits(read, plain)) << Describe(read) << " / " << Describe(plain);
  // A refused line late in the file, then another before it, then another.
  std::string bad = text;
  for (const double at : {0.9, 0.6, 0.2}) {
    SCOPED_TRACE(at);
    const std::size_t cut = bad.find('\n', static_cast<std::size_t>(static_cast<double>(bad.size()) * at));
    bad.insert(cut + 1, at > 0.5 ? "d,t,1,2,3,x" + std::to_string(at) + "\n" : std::string("d,t,1,2,3\n"));
    const TOutcome refused = Quotes(bad, "q.csv");
    EXPECT_EQ(refused.index(), 1u);
    EXPECT_TRUE(SameBits(refused, PlainQuotes(bad, "q.csv"))) << Describe(refused);
  }
  // Refusals anywhere at random.
  for (int round = 0; round < 20; ++round) {
    const std::string text = RandomQuotes(random, 20000, true);
    const TOutcome plain = PlainQuotes(text, "q.csv");
    const TOutcome read = Quotes(text, "q.csv");
    EXPECT_TRUE(SameBits(read, plain)) << Describe(read) << " / " << Describe(plain);
  }
}

// A file of several MiB read by several threads, each in blocks: what its
// text read in memory gives.
TEST(QuoteCsv, AFileReadInBlocksGivesWhatItsTextGives) {
  std::mt19937_64 random(7);
  orvel::testing::TTempDir folder;
  std::string text = RandomQuotes(random, 160000, false);
  // A line longer than a block.
  text += "d," + std::string(std::size_t{3} << 20, 't') + ",1,2,3,4\r";
  const std::string file = folder.Write("q.csv", text);
  EXPECT_TRUE(SameBits(BarsOf(ReadQuoteCsv(file)), BarsOf(ParseQuoteCsv(text, "q.csv"))));
  // A refusal late in the file names its line as in the text.
  text.insert(text.find('\n', text.size() * 3 / 4) + 1, "d,t,1,2,3,4\rd,t,1,x,3,4\r");
  const TOutcome fromText = Quotes(text, file);
  ASSERT_EQ(fromText.index(), 1u);
  try {
    ReadQuoteCsv(folder.Write("q.csv", text));
    ADD_FAILURE() << "accepted";
  } catch (const EWorkbenchFile& e) {
    EXPECT_EQ(e.Message(), std::get<1>(fromText));
  }
}

// Wherever a text is cut into ranges, each begins where a line begins and
// their lines are the text's lines.
TEST(TextLineRanges, RangesBeginWhereLinesBegin) {
  const std::string text = "a\r\nbb\n\rccc\r\r\n\n\rd\r\n\r\nee\nf\r";
  orvel::testing::TTempDir folder;
  const std::string file = folder.Write("t.txt", text);
  classlib::TFileStream stream(file, classlib::fmOpenRead);
  TTextSource onDisk;
  onDisk.Handle = stream.Handle();
  onDisk.Size = static_cast<std::int64_t>(text.size());
  for (const TTextSource& source : {TTextSource::InMemory(text), onDisk}) {
    for (int parts = 1; parts <= static_cast<int>(text.size()) + 2; ++parts) {
      SCOPED_TRACE(parts);
      std::vector<std::string> lines;
      std::int64_t end = 0;
      const std::vector<TLineRange> ranges = SplitAtLines(source, parts);
      EXPECT_LE(ranges.size(), static_cast<std::size_t>(parts));
      for (const TLineRange& range : ranges) {
        EXPECT_EQ(range.Begin, end);
        EXPECT_LT(range.Begin, range.End);
        end = range.End;
        TRangeLines reader(source, range, {});
        std::string_view line;
        while (reader.Next(line)) lines.emplace_back(line);
      }
      EXPECT_EQ(end, source.Size);
      EXPECT_EQ(lines, SplitTextLines(text));
    }
  }
}

// Each label is kept as what differs from the one before it. Whatever two
// share (nothing, all of it, more than the 255 bytes a record counts, one
// label that the next goes on from), each reads back whole, wherever the
// labels kept whole fall: in one part of the text and across several.
TEST(QuoteCsv, EveryLabelReadsBackWhole) {
  const std::string longDate(300, 'd');
  std::vector<std::pair<std::string, std::string>> labels;  // date and time fields
  for (int i = 0; i < 20; ++i) labels.emplace_back("2015.01.05", "00:00");
  for (int i = 1; i <= 12; ++i) labels.emplace_back(std::string(static_cast<std::size_t>(i), 'a'), "");
  for (int i = 12; i >= 1; --i) labels.emplace_back(std::string(static_cast<std::size_t>(i), 'a'), "b");
  for (int i = 0; i < 10; ++i) labels.emplace_back(longDate, std::to_string(i));
  // Rests of 253 to 256 bytes and longer: a record's one-byte length and the
  // eight-byte one after it.
  for (std::size_t rest : {253, 254, 255, 256, 1000}) labels.emplace_back("x", std::string(rest, 'r'));
  labels.emplace_back("", "");
  labels.emplace_back("\xff\x80", "\xc3\xa9");
  labels.emplace_back("\xff\x81", "\xc3\xa9");
  labels.emplace_back(longDate + "e", "");
  labels.emplace_back(longDate, "");
  std::string block;
  for (const auto& [date, time] : labels) block += date + "," + time + ",1,2,3,4\n";
  for (const std::size_t copies : {std::size_t{1}, std::size_t{3}, (std::size_t{9} << 20) / block.size()}) {
    SCOPED_TRACE(copies);
    std::string text;
    for (std::size_t k = 0; k < copies; ++k) text += block;
    const TOutcome plain = PlainQuotes(text, "q.csv");
    ASSERT_EQ(plain.index(), 0u) << Describe(plain);
    const TQuoteColumns read = ParseQuoteCsv(text, "q.csv");
    ASSERT_EQ(read.size(), labels.size() * copies);
    const auto& expected = std::get<0>(plain);
    for (std::size_t i = 0; i < read.size(); ++i) ASSERT_EQ(read.Label(i), expected[i].Label) << i;
  }
}

// Minute bars, as traders keep them: a label is its minute, the one before
// it and its date most of it, and takes a few bytes beside the bar's four
// prices (sixteen bytes of text and where it ends, written out).
TEST(QuoteCsv, MinuteBarLabelsTakeAFewBytesEach) {
  std::string text;
  char line[64];
  const int count = 100000;
  for (int i = 0; i < count; ++i) {
    const int day = i / 1440, minute = i % 1440;
    std::snprintf(line, sizeof line, "2015.%02d.%02d,%02d:%02d,1.10000,1.10011,1.09995,1.10000\n", 1 + day / 28,
                  1 + day % 28, minute / 60, minute % 60);
    text += line;
  }
  const TQuoteColumns bars = ParseQuoteCsv(text, "q.csv");
  ASSERT_EQ(bars.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(bars.Label(0), "2015.01.01 00:00");
  EXPECT_EQ(bars.Label(1441), "2015.01.02 00:01");
  EXPECT_EQ(bars.Label(count - 1), "2015.03.14 10:39");
  EXPECT_LE(bars.Bytes(), bars.size() * (4 * sizeof(double) + 6));
}

TEST(QuoteCsv, AStoppedReadingEndsWithNothing) {
  std::mt19937_64 random(3);
  const std::string text = RandomQuotes(random, 50000, false);
  std::stop_source stop;
  stop.request_stop();
  EXPECT_TRUE(ParseQuoteCsv(text, "q.csv", stop.get_token()).empty());
  EXPECT_EQ(ParseExpertSampling("20240115,1430,1,2,0.5,1.5,3\n", "e.csv", stop.get_token()).Bars.size(), 0u);
  EXPECT_EQ(ParseQuoteCsv(text, "q.csv", std::stop_source().get_token()).size(), ParseQuoteCsv(text, "q.csv").size());
}

TEST(ExpertSampling, ReadsBarsResponsesAndLabels) {
  const TExpertSampling s = ParseExpertSampling(
      "20240115,1430,1.09500,1.09700,1.09400,1.09600,0.25\n"
      "20240115,1530,,,,,\n"   // an empty third field: no bar
      "comment\n"              // no third field at all: no bar
      "\n"
      "20240115,1630,1.09600,1.09900,1.09550,1.09850,-0.5,extra\n",
      "e.csv");
  ASSERT_EQ(s.Bars.size(), 2u);
  EXPECT_EQ(std::vector<double>(s.Response().begin(), s.Response().end()), (std::vector<double>{0.25, -0.5}));
  EXPECT_EQ(s.Bars[0].Open, 1.095);
  EXPECT_EQ(s.Bars[0].High, 1.097);
  EXPECT_EQ(s.Bars[0].Low, 1.094);
  EXPECT_EQ(s.Bars[0].Close, 1.096);
  // Characters 5-6, 7-8 and 3-4 of the date, 1-2 and 3-4 of the time; the
  // prices as they stand in the file.
  EXPECT_EQ(s.Bars[0].Label, "01.15.24 14:30\r\nOpen: 1.09500\r\nHigh: 1.09700\r\nLow: 1.09400\r\nClose: 1.09600");
  EXPECT_EQ(s.Bars[1].Label, "01.15.24 16:30\r\nOpen: 1.09600\r\nHigh: 1.09900\r\nLow: 1.09550\r\nClose: 1.09850");
  // Short date and time fields give what they hold.
  const TExpertSampling shortFields = ParseExpertSampling("2024,9,1,2,0.5,1.5,0\n", "e.csv");
  EXPECT_EQ(shortFields.Bars[0].Label, "..24 9:\r\nOpen: 1\r\nHigh: 2\r\nLow: 0.5\r\nClose: 1.5");
}

TEST(QuoteCsvFiles, RefuseMalformedLinesNamingFileAndLine) {
  const struct {
    bool expert;
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {false, "2024.01.15,10:00,1,2,0.5\n", 1, "полей меньше, чем нужно (5 из 6)"},
      {false, "Date,Time,Open,High,Low,Close\n", 1, "'Open' is not a valid floating point value"},
      {false, "d,t,1,2,0.5,1.5\n\n2024.01.15\n", 3, "полей меньше, чем нужно (1 из 6)"},
      {false, "d,t,1,2,0.5,1.5\r\nd,t,1,2,0.5,x\r\n", 2, "'x' is not a valid floating point value"},
      {false, "d,t,1,2,0.5,1.5\rd,t,1, 2 x,0.5,1.5\r", 2, "' 2 x' is not a valid floating point value"},
      {false, "d,t,1,2,0.5,1e999\n", 1, "'1e999' is not a valid floating point value"},
      {true, "20240115,1430,1,2,0.5,1.5\n", 1, "полей меньше, чем нужно (6 из 7)"},
      {true, "20240115,1430,1,2,0.5,1.5,r\n", 1, "'r' is not a valid floating point value"},
      {true, "Date,Time,Open,High,Low,Close,Response\n", 1, "'Open' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    try {
      if (c.expert) {
        ParseExpertSampling(c.text, "/data/x.csv");
      } else {
        ParseQuoteCsv(c.text, "/data/x.csv");
      }
      ADD_FAILURE() << "accepted";
    } catch (const EWorkbenchFile& e) {
      EXPECT_EQ(e.FileName(), "/data/x.csv");
      EXPECT_EQ(e.Message(), "Файл \"/data/x.csv\", строка " + std::to_string(c.line) + ": " + c.message);
    }
  }
}

TEST(QuoteCsvFiles, ReadFromDisk) {
  orvel::testing::TTempDir folder;
  const std::string q = folder.Write("q.csv", "d,t,1,2,0.5,1.5\r\n");
  EXPECT_EQ(BarsOf(ReadQuoteCsv(q)), (std::vector<TQuoteBar>{{"d t", 1, 2, 0.5, 1.5}}));
  const std::string e = folder.Write("e.csv", "20240115,1430,1,2,0.5,1.5,3\r\n");
  const TExpertSampling sampling = ReadExpertSampling(e);
  EXPECT_EQ(std::vector<double>(sampling.Response().begin(), sampling.Response().end()), std::vector<double>{3.0});
  EXPECT_EQ(ReadQuoteCsv(folder.Write("empty.csv", "")).size(), 0u);
  EXPECT_THROW(ReadQuoteCsv(folder.File("missing.csv")), classlib::EFOpenError);
}

}  // namespace
}  // namespace workbench
