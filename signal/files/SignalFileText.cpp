// The number text of the signal files' text formats, and the message of a
// malformed file.
// Tested by: signal/tests/SignalFileFormatsTest.cpp.
#include <charconv>
#include <cmath>
#include <limits>

#include "numeric/MathCore.h"
#include "signal/files/SignalFileInternal.h"

#include "platform/classlib/SysUtils.h"

namespace sig::detail {

namespace {

std::string_view TrimBlanks(std::string_view Text) {
  while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t')) Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t')) Text.remove_suffix(1);
  return Text;
}

// The largest double rounded to 15 significant digits, 1.79769313486232E308,
// lies above it: the text a 15-digit writer gave the doubles next to the
// largest one. Held here a tenth as large, where a double holds it.
constexpr double kRoundedLargestTenth = 1.79769313486232E307;
// The largest 15-digit value that a double holds.
constexpr double kLargest15Digits = 1.79769313486231E308;

// Number is a number text that overflows a double: whether it lies no
// further out than the largest double rounded to 15 digits. It is compared
// with kRoundedLargestTenth a tenth as large, by moving the decimal exponent.
bool WithinRoundedLargest(std::string_view Number) {
  const std::size_t e = Number.find_first_of("eE");
  if (e == std::string_view::npos) return false;
  std::int32_t exponent = 0;
  const std::string_view digits = Number.substr(e + 1);
  const std::size_t skip = !digits.empty() && digits.front() == '+' ? 1 : 0;
  const auto [end, error] = std::from_chars(digits.data() + skip, digits.data() + digits.size(), exponent);
  const bool whole = error == std::errc() && end == digits.data() + digits.size();
  if (!whole || exponent == std::numeric_limits<std::int32_t>::min()) return false;
  const auto tenth = [](std::string_view Mantissa, std::int32_t Exponent, double& Value) {
    const std::string text = std::string(Mantissa) + "E" + std::to_string(Exponent - 1);
    const auto [stop, failed] = std::from_chars(text.data(), text.data() + text.size(), Value);
    return failed == std::errc() && stop == text.data() + text.size();
  };
  double value = 0.0;
  if (!tenth(Number.substr(0, e), exponent, value)) return false;
  return std::fabs(value) <= kRoundedLargestTenth;
}

// A real number at the start of Text; Used tells how many characters it took.
bool ParseRealPrefix(std::string_view Text, double& Value, std::size_t& Used) {
  std::size_t sign = 0;
  if (!Text.empty() && Text.front() == '+') sign = 1;
  // A second sign after '+' is no number.
  if (sign == 1 && Text.size() > 1 && (Text[1] == '+' || Text[1] == '-')) return false;
  const char* first = Text.data() + sign;
  const char* last = Text.data() + Text.size();
  const auto [end, error] = std::from_chars(first, last, Value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Files written before ValueText kept below the largest double hold its rounding.
    const std::string_view number(first, static_cast<std::size_t>(end - first));
    double tiny = 0.0;
    if (WithinRoundedLargest(number)) {
      Value = number.front() == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    } else if (classlib::TryStrToFloat(number, tiny, '.') && std::fabs(tiny) < 1.0) {
      // Below the smallest double: 0 or the nearest denormal, as a C library
      // reads it, so that another program's file is not refused whole.
      Value = tiny;
    } else {
      return false;
    }
  } else if (error != std::errc()) {
    return false;
  }
  Used = static_cast<std::size_t>(end - Text.data());
  return true;
}

}  // namespace

void RaiseMalformed(const std::string& FileName, const std::string& What) {
  numeric::RaiseError("Malformed signal file \"" + FileName + "\": " + What);
}

std::string Quoted(std::string_view Text) {
  constexpr std::size_t shown = 40;
  if (Text.size() <= shown) return "\"" + std::string(Text) + "\"";
  return "\"" + std::string(Text.substr(0, shown)) + "...\"";
}

const classlib::TFormatSettings& TextFileSettings() {
  static const classlib::TFormatSettings settings;
  return settings;
}

std::string ValueText(double X) {
  // Rounded to 15 digits, the doubles above kLargest15Digits would give
  // 1.79769313486232E308, which no double holds.
  if (std::isfinite(X) && std::fabs(X) > kLargest15Digits) X = std::copysign(kLargest15Digits, X);
  return classlib::FloatToStr(X, TextFileSettings());
}

bool ParseReal(std::string_view Text, double& Value) {
  Text = TrimBlanks(Text);
  std::size_t used = 0;
  return !Text.empty() && ParseRealPrefix(Text, Value, used) && used == Text.size();
}

bool ParseComplex(std::string_view Text, double& Re, double& Im, bool& IsComplex) {
  Text = TrimBlanks(Text);
  IsComplex = false;
  Im = 0.0;
  std::size_t used = 0;
  if (Text.empty() || !ParseRealPrefix(Text, Re, used)) return false;
  if (used == Text.size()) return true;
  if (Text.back() != 'i' && Text.back() != 'I') return false;
  IsComplex = true;
  const std::string_view rest = Text.substr(used, Text.size() - used - 1);
  if (rest.empty()) {
    // Only an imaginary part: "2i".
    Im = Re;
    Re = 0.0;
    return true;
  }
  if (rest.front() != '+' && rest.front() != '-') return false;
  return ParseReal(rest, Im);
}

bool ParseInt32(std::string_view Text, std::int32_t& Value) {
  Text = TrimBlanks(Text);
  if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
  if (Text.empty()) return false;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return error == std::errc() && end == Text.data() + Text.size();
}

}  // namespace sig::detail
