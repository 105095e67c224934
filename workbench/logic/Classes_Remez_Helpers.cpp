// Shared helpers of the workbench windows: time conversion, string splitting
// and replacing, the real power, rounding, period and filter texts, the
// ripple text and the program's version text.
// Tested by: tests/HelpersTest.cpp
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "numeric/MathCore.h"
#include "platform/classlib/SysUtils.h"
#include "workbench/logic/Classes_Remez.h"
#include "workbench/logic/Classes_Remez_Math.h"
#include "workbench/logic/ProgramVersion.h"

namespace workbench {

using detail::Round32;
using detail::Trunc32;

namespace {
constexpr long double UnixEpochDay = 25569.0L;  // 1 January 1970 as a date-time
constexpr long double SecondsPerDay = 86400.0L;
}  // namespace

// Divides the seconds by 86400 and adds the epoch day, in long double before narrowing to double;
// for example, 86400 seconds gives 25570.0 and -43200 gives 25568.5.
double UnixToDateTime(std::int32_t seconds) {
  return static_cast<double>(static_cast<long double>(seconds) / SecondsPerDay + UnixEpochDay);
}

std::int64_t DateTimeToUnix(double value) {
  // This is the inverse of UnixToDateTime, rounded to the nearest second in the current rounding
  // mode; for example, 25570.5 gives 129600.
  const long double seconds = std::nearbyint((static_cast<long double>(value) - UnixEpochDay) * SecondsPerDay);
  // The range test is written negated so that NaN fails it too. NaN and values outside about
  // ±9.2e18 return the int64 minimum rather than reaching a cast that could not hold them.
  if (!(seconds > -9.2e18L && seconds < 9.2e18L)) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(seconds);
}

// Adjacent delimiters give empty pieces, as do delimiters at either end: "a,,b," split at ","
// gives "a", "", "b", "". Empty text gives no pieces; text without a delimiter gives one.
std::vector<std::string> SplitString(std::string_view delimiter, std::string_view text) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  std::string piece;
  for (char c : text) {
    // The delimiter is compared with one character at a time, so a longer
    // delimiter never matches.
    if (delimiter.size() == 1 && c == delimiter[0]) {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  // The piece after the last delimiter is always added, even when it is empty.
  pieces.push_back(piece);
  return pieces;
}

std::string ReplaceFirst(std::string_view text, std::string_view searched, std::string_view replacement) {
  std::string result(text);
  // An empty search text leaves the text unchanged, since find would match it at position 0.
  if (searched.empty()) return result;
  const std::size_t at = result.find(searched);
  if (at != std::string::npos) result.replace(at, searched.size(), replacement);
  return result;
}

// Each round rescans from the start, so a replacement can join the text around it into a new
// match: "aab" with "ab" replaced by "b" gives "ab", then "b". An empty search text is found in
// every replacement, so it also returns an empty result.
std::string ReplaceAll(std::string_view text, std::string_view searched, std::string_view replacement) {
  // Replacing a text by one that contains it would never end.
  if (replacement.find(searched) != std::string_view::npos) return {};
  std::string current(text);
  for (;;) {
    std::string next = ReplaceFirst(current, searched, replacement);
    if (next == current) return current;
    current = std::move(next);
  }
}

long double PowerEx(long double base, long double exponent) {
  // For a negative base, an exponent whose reciprocal is whole to six decimals is treated as a
  // root. With base -8 and exponent 1/3, the root is 3, which is odd, so the result is -2. An even
  // root, such as exponent 0.5, gives 0. An exponent of 2 has root 0.5, so it falls through to the
  // integer path.
  if (base < 0 && exponent != 0) {
    const long double root = 1.0L / exponent;
    const long double sixDecimals = static_cast<long double>(Trunc32(root * 1000000.0L)) / 1000000.0L;
    if (sixDecimals == std::trunc(sixDecimals)) {
      const std::int32_t n = Round32(root);
      return (n % 2 != 0) ? -std::exp(exponent * std::log(-base)) : 0.0L;
    }
  }
  // Any base, including 0, gives 1 for exponent 0.
  if (exponent == 0) return 1.0L;
  if (base == 0 && exponent > 0) return 0.0L;
  // Whole exponents within the int32 range go through IntPower in double precision. Every other
  // exponent uses exp of exponent times log(base).
  if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483647.0L)
    return numeric::IntPower(static_cast<double>(base), static_cast<std::int32_t>(exponent));
  return std::exp(exponent * std::log(base));
}

// Rounds half away from zero: 2.5 gives 3, -2.5 gives -3 and 2.4 gives 2. NaN is the only value
// that fails all three tests.
std::int32_t RoundToInt(long double x) {
  if (x > 0) return Trunc32(x + 0.5L);
  if (x < 0) return Trunc32(x - 0.5L);
  if (x == 0) return 0;
  return Trunc32(x);  // NaN
}

std::string PeriodName(std::int32_t minutes) {
  static constexpr const char* Minute = "\u041C";  // Cyrillic capital em
  // Negative counts also take this branch; for example, -5 gives "-5" followed by the minute
  // letter.
  if (minutes < 60) return std::to_string(minutes) + Minute;
  if (minutes < 1440) {
    // Here minutes is 60 to 1439, so the floor is the whole hours; 90 gives "1H" plus "30" and the
    // minute letter, and 120 gives just "2H".
    const std::int32_t hours = numeric::Floor(minutes / 60.0);
    std::string text = std::to_string(hours) + "H";
    if (minutes % 60 != 0) text += std::to_string(minutes % 60) + Minute;
    return text;
  }
  if (minutes == 1440) return "Daily";
  if (minutes == 10080) return "Weekly";
  // Longer periods other than a day or a week are hours rounded up: 1441 minutes gives "25H".
  return std::to_string(numeric::Ceil(minutes / 60.0)) + "H";
}

std::string FilterDescription(const TFilterRecord& f) {
  static constexpr const char* TypeNames[] = {"Low Pass", "High Pass", "Band Pass", "Band Stop"};
  // A type of 4 or more gives no name, only the parameters that follow.
  std::string text = f.FilterType < 4 ? TypeNames[f.FilterType] : "";
  text += " P1=" + std::to_string(f.P1) + "," + " D1=" + std::to_string(f.D1) + "," +
          " A1=" + std::to_string(f.A1) + " P2=" + std::to_string(f.P2) + "," +
          " D2=" + std::to_string(f.D2) + "," + " A2=" + std::to_string(f.A2) + "," +
          " Ripple=" + FloatToStrPoint(f.Ripple) + "," + " Delay=" + std::to_string(f.Delay) + ",";
  text += f.AutoOrder ? " Order [Auto]=" : " Order=";
  text += std::to_string(f.Order) + "," + " Calculate method=" + std::to_string(f.Method);
  return text;
}

void DeleteFilterRecord(std::vector<TFilterRecord>& filters, int index) {
  // An index out of range, negative included, leaves the list as it is. Otherwise the later
  // records move down by one.
  if (index < 0 || static_cast<std::size_t>(index) >= filters.size()) return;
  filters.erase(filters.begin() + index);
}

// Appends the executable's modification date, in local time, to the compiled version. When the
// link, the time, the local conversion or the date encoding fails, the bare version text is
// returned.
std::string GetFileVersionString() {
  // The version is compiled in; there is no version block to miss.
  std::string text = ProgramVersionText();
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return text;
  const auto written = std::filesystem::last_write_time(executable, error);
  if (error) return text;
  const std::time_t time =
      std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written)));
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return text;
  classlib::TDateTime date = 0;
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  if (classlib::TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date))
    text += " at " + classlib::DateToStr(date);
  return text;
}

std::string FloatToStrPoint(double value) {
  // The texts never depend on the process-wide separator.
  static const classlib::TFormatSettings pointSettings = [] {
    classlib::TFormatSettings settings;
    settings.DecimalSeparator = '.';
    return settings;
  }();
  return classlib::FloatToStr(value, pointSettings);
}

}  // namespace workbench
