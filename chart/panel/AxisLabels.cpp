// Axis label texts and the values that get labels: the arithmetic of the
// labels, apart from their drawing (AxisDraw.cpp).
//
// Tested by: chart/tests/ChartAxisTest.cpp, chart/tests/AxisDrawTest.cpp
#include "chart/panel/ChartAxis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "chart/core/KivProcsDateTime.h"
#include "chart/core/KivProcsRoutines.h"
#include "chart/panel/AxisPanel.h"
#include "platform/classlib/SysUtils.h"

namespace chart {

// --- texts ------------------------------------------------------------------

namespace {

// The exponent form of a label: the shortest mantissa of up to 15 digits, the
// exponent without a plus or leading zeros ("2.5E38", "1E-5"); a value that
// rounds to 0 stays "0".
constexpr const char* ExponentLabelFormat = "0.##############E-0;;0";

// Numbers carry 15 significant digits: a fixed text with more digits before
// the point pads them with zeros that say nothing ("13" and 54 zeros).
constexpr std::size_t MaxFixedIntegerDigits = 15;

// The digits before the point of the first number in a label text, its
// thousand separators skipped.
std::size_t IntegerDigits(std::string_view text) {
  const char point = classlib::DecimalSeparator(), group = classlib::ThousandSeparator();
  std::size_t digits = 0;
  for (std::size_t i = text.find_first_of("0123456789"); i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c != group || c == '\0' || c == point)
      break;
  }
  return digits;
}

}  // namespace

std::string TChartAxis::ExponentLabel(double value) const {
  // Labels step by the increment: rounded to its leading decade, the steps'
  // rounding noise does not show, and a 0 that came out as 1e284 reads as 0.
  const double increment = FLabelIncrement;
  if (!FLogarithmic && increment > 0 && std::isfinite(increment)) {
    const double decade = std::pow(10.0, std::floor(std::log10(increment)));
    const double rounded = std::nearbyint(value / decade) * decade;
    if (decade > 0 && std::isfinite(rounded)) value = rounded;
  }
  return classlib::FormatFloat(ExponentLabelFormat, value);
}

bool TChartAxis::LabelsInExponentForm() const {
  if (FChart == nullptr) return false;
  // One form for every label of the axis: the range ends decide, as they
  // decide the room the labels take.
  const double ends[] = {FScale.IMinimum, FScale.IMaximum};
  const std::string fixedTexts[] = {classlib::FormatFloat(FAxisValuesFormat, ends[0]),
                                    classlib::FormatFloat(FAxisValuesFormat, ends[1])};
  for (const std::string& t : fixedTexts)
    if (IntegerDigits(t) > MaxFixedIntegerDigits) return true;
  // A label may run over a quarter of the chart in its own direction at most,
  // so that labels on both sides still leave the plot half the chart.
  const bool upright = FLabelsAngle == 90 || FLabelsAngle == 270;
  const std::int32_t room = (upright ? FChart->Height() : FChart->Width()) / 4;
  if (room <= 0) return false;
  TCanvas3D& c = FChart->Canvas();
  std::int32_t fixed = 0, exponent = 0;
  for (const std::string& t : fixedTexts) fixed = std::max(fixed, c.TextWidth(t));
  if (fixed <= room) return false;
  for (double v : ends) exponent = std::max(exponent, c.TextWidth(ExponentLabel(v)));
  return exponent < fixed;
}

std::string TChartAxis::LabelValue(double value) const {
  std::string text;
  if (FIsDateTime) {
    if (value < 0) return "";
    const std::string format =
        !FDateTimeFormat.empty() ? FDateTimeFormat : DateTimeDefaultFormat(std::fabs(FScale.IRange));
    text = classlib::FormatDateTime(format, value);
  } else if (FPassFormKnown ? FPassExponentForm : LabelsInExponentForm()) {
    text = ExponentLabel(value);
  } else {
    text = classlib::FormatFloat(FAxisValuesFormat, value);
  }
  if (FChart != nullptr && FChart->OnGetAxisLabel && !FMeasuring)
    FChart->OnGetAxisLabel(const_cast<TChartAxis&>(*this), nullptr, -1, text);
  if (FLabelsMultiLine) std::replace(text.begin(), text.end(), ' ', '\r');
  return text;
}

int TChartAxis::LabelLineCount(const std::string& text) { return static_cast<int>(LabelLines(text).size()); }

std::vector<std::string> TChartAxis::LabelLines(const std::string& text) { return SplitTokens(text); }

std::int32_t TChartAxis::LabelWidth(const std::string& text) {
  if (FChart == nullptr) return 0;
  std::int32_t w = 0;
  for (const std::string& l : LabelLines(text)) w = std::max(w, FChart->Canvas().TextWidth(l));
  return w;
}

std::int32_t TChartAxis::LabelHeight(const std::string& text) {
  if (FChart == nullptr) return 0;
  return FChart->Canvas().FontHeight() * LabelLineCount(text);
}

std::int32_t TChartAxis::MaxLabelsWidth() {
  if (FChart == nullptr) return 0;
  TCanvas3D& c = FChart->Canvas();
  if (FItems->Count() > 0) {
    std::int32_t w = 0;
    for (int i = 0; i < FItems->Count(); ++i) {
      TAxisItem* item = (*FItems)[i];
      c.AssignFont(*item->Font());
      w = std::max(w, LabelWidth(item->Text().empty() ? LabelValue(item->Value()) : item->Text()));
    }
    return w;
  }
  const TAxisLabelStyle style = FLabelStyle == talAuto ? CalcLabelStyle() : FLabelStyle;
  c.AssignFont(*FLabelsFont);
  switch (style) {
    case talValue: {
      const double inc = FLabelIncrement > 0 ? FLabelIncrement : CalcIncrement();
      double lo = FScale.IMinimum, hi = FScale.IMaximum;
      if ((FIsDateTime && FExactDateTime) || FRoundFirstLabel) {
        if (inc > 0) {
          lo = std::floor(lo / inc) * inc;
          hi = std::floor(hi / inc) * inc;
        }
      }
      FMeasuring = true;
      const std::int32_t w = std::max(LabelWidth(LabelValue(lo)), LabelWidth(LabelValue(hi)));
      FMeasuring = false;
      c.AssignFont(*FLabelsFont);
      return w + c.TextWidth(" ");
    }
    case talMark: return FChart->MaxMarkWidth();
    case talText: return FChart->MaxLabelTextWidth();
    default: return 0;
  }
}

// --- values -----------------------------------------------------------------

namespace {

// An increment as the decimal number of its 15 significant digits, the
// digits a label shows, less trailing zeros: Digits 10^Exponent (1 10^33
// for an increment a step off 10^33, 25 10^-8 for 2.5e-7).
struct TDecimalStep {
  std::int64_t Digits = 0;
  int Exponent = 0;
};

std::optional<TDecimalStep> DecimalStep(double inc) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, inc, std::chars_format::scientific, 14);
  if (written.ec != std::errc()) return std::nullopt;
  const std::string_view all(text, static_cast<std::size_t>(written.ptr - text));
  const std::size_t e = all.find('e');
  if (e == std::string_view::npos) return std::nullopt;
  TDecimalStep step;
  int fraction = 0;
  bool point = false;
  std::string_view mantissa = all.substr(0, e);
  while (mantissa.back() == '0') mantissa.remove_suffix(1);
  for (char c : mantissa) {
    if (c == '.') {
      point = true;
      continue;
    }
    step.Digits = step.Digits * 10 + (c - '0');
    if (point) ++fraction;
  }
  int exponent = 0;
  const std::string_view power = all.substr(e + 1);
  if (std::from_chars(power.data() + (power.front() == '+' ? 1 : 0), power.data() + power.size(), exponent).ec !=
      std::errc())
    return std::nullopt;
  step.Exponent = exponent - fraction;
  return step;
}

// The double nearest Count 10^Exponent: the decimal read once, so that a
// label is the number it stands for, not a sum of rounded steps.
double DecimalValue(__int128 Count, int Exponent) {
  if (Count == 0) return 0.0;
  const bool negative = Count < 0;
  unsigned __int128 magnitude = negative ? 0 - static_cast<unsigned __int128>(Count) : static_cast<unsigned __int128>(Count);
  std::string digits;
  while (magnitude > 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  }
  const std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(Exponent);
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::vector<double> TChartAxis::ValueLabelValues(double inc, int stepIndex) const {
  std::vector<double> values;
  const double range = FScale.IRange;
  if (!(inc > 0) || std::fabs(range / inc) >= 10000) return values;
  const double lo = FScale.IMinimum, hi = FScale.IMaximum;
  const bool calendar = FIsDateTime && FExactDateTime && stepIndex != dtNone && stepIndex >= dtOneDay;
  // The bottom end keeps its label whatever its sign: -100..0 shows -100 as 0..100 shows 0.
  const double bound = lo - MinAxisIncrement * std::max({1.0, std::fabs(lo), std::fabs(inc)});
  const bool labelled = range != 0 && range >= MinAxisRange;
  if (calendar) {
    double v = TruncDateTime(stepIndex, hi);
    const auto down = [&](double& value) { IncDecDateTime(false, value, stepIndex, DateTimeStep[stepIndex]); };
    for (int guard = 0; v > hi && guard < 10000; ++guard) down(v);
    double prev = v;
    down(prev);
    if (labelled && LabelValue(v) != LabelValue(prev)) {
      for (int guard = 0; v >= bound && guard < 10001; ++guard) {
        values.push_back(v);
        down(v);
      }
    } else {
      values.push_back(v);
    }
    return values;
  }
  // From a first label that is a whole number of increments, each label is
  // the multiple of the increment that it stands for, read from its decimal
  // digits (5E33, not the 5.00000000003E33 that thirty steps added up give,
  // nor 9.99999999999996E33); from an unrounded top end, that end less the
  // steps, rounded once.
  double first = hi;
  std::optional<TDecimalStep> decimal;
  __int128 firstCount = 0;
  if (FRoundFirstLabel && LabelValue(lo) != LabelValue(hi)) {
    double q = std::trunc(hi / inc);
    first = std::isfinite(q) ? q * inc : hi;
    // Counts below 2^62 keep every product of the digits exact.
    if (std::isfinite(q) && std::fabs(q) < 0x1p62) decimal = DecimalStep(inc);
    if (decimal) {
      firstCount = static_cast<__int128>(q);
      // The quotient of a top end that is a multiple may round just below it.
      if (DecimalValue((firstCount + 1) * decimal->Digits, decimal->Exponent) <= hi) ++firstCount;
    }
  }
  // A label that should read 0 off the multiples may miss it by the
  // rounding of the top end less the steps; within twice that it is 0, and
  // no residue such as -2.12E-21 shows.
  const double roundOff = 2 * std::numeric_limits<double>::epsilon() * (std::max(std::fabs(lo), std::fabs(hi)) + inc);
  const auto label = [&](std::int64_t below) {
    if (decimal) return DecimalValue((firstCount - below) * decimal->Digits, decimal->Exponent);
    const double value = first - static_cast<double>(below) * inc;
    return std::fabs(value) <= static_cast<double>(std::max<std::int64_t>(below, 1)) * roundOff ? 0.0 : value;
  };
  std::int64_t below = 0;
  for (int guard = 0; label(below) > hi && guard < 10000; ++guard) ++below;
  double v = label(below);
  if (labelled && LabelValue(v) != LabelValue(label(below + 1))) {
    for (int guard = 0; v >= bound && guard < 10001; ++guard) {
      values.push_back(v);
      v = label(++below);
    }
  } else {
    values.push_back(v);
  }
  return values;
}

}  // namespace chart
