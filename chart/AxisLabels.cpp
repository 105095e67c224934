// Axis label texts and the values that get labels: the arithmetic of the
// labels, apart from their drawing (AxisDraw.cpp).
//
// Tested by: chart/tests/ChartAxisTest.cpp, chart/tests/AxisDrawTest.cpp
#include "chart/ChartAxis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/AxisPanel.h"
#include "chart/core/KivProcsDateTime.h"
#include "chart/core/KivProcsRoutines.h"
#include "platform/classlib/SysUtils.h"

namespace chart {

// --- texts ------------------------------------------------------------------

namespace {

// The exponent form of a label: the shortest mantissa of up to 15 digits, the
// exponent without a plus or leading zeros ("2.5E38", "1E-5"); a value that
// rounds to 0 stays "0".
constexpr const char* ExponentLabelFormat = "0.##############E-0;;0";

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
  // A label may run over a quarter of the chart in its own direction at most,
  // so that labels on both sides still leave the plot half the chart.
  const bool upright = FLabelsAngle == 90 || FLabelsAngle == 270;
  const std::int32_t room = (upright ? FChart->Height() : FChart->Width()) / 4;
  if (room <= 0) return false;
  // One form for every label of the axis: the range ends decide, as they
  // decide the room the labels take.
  TCanvas3D& c = FChart->Canvas();
  const double ends[] = {FScale.IMinimum, FScale.IMaximum};
  std::int32_t fixed = 0, exponent = 0;
  for (double v : ends) fixed = std::max(fixed, c.TextWidth(classlib::FormatFloat(FAxisValuesFormat, v)));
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
  } else if (LabelsInExponentForm()) {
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

std::vector<double> TChartAxis::ValueLabelValues(double inc, int stepIndex) const {
  std::vector<double> values;
  const double range = FScale.IRange;
  if (!(inc > 0) || std::fabs(range / inc) >= 10000) return values;
  const double lo = FScale.IMinimum, hi = FScale.IMaximum;
  const bool calendar = FIsDateTime && FExactDateTime && stepIndex != dtNone && stepIndex >= dtOneDay;
  // Each step rounds by at most half an ulp of the largest value passed, so
  // a label that should read 0 may miss it by steps times that; within
  // twice the bound it is 0, and no residue such as -2.12E-21 shows.
  const double stepRoundOff = 2 * std::numeric_limits<double>::epsilon() * (std::max(std::fabs(lo), std::fabs(hi)) + inc);
  int steps = 0;
  auto step = [&](double& v, bool up) {
    if (calendar) {
      IncDecDateTime(up, v, stepIndex, DateTimeStep[stepIndex]);
      return;
    }
    v = up ? v + inc : v - inc;
    ++steps;
    if (std::fabs(v) <= steps * stepRoundOff) v = 0;
  };
  double v;
  if (calendar) {
    v = TruncDateTime(stepIndex, hi);
  } else if (FRoundFirstLabel && LabelValue(lo) != LabelValue(hi)) {
    const double q = std::trunc(hi / inc);
    v = std::isfinite(q) ? q * inc : hi;
  } else {
    v = hi;
  }
  for (int guard = 0; v > hi && guard < 10000; ++guard) step(v, false);
  double prev = v;
  step(prev, false);
  // The bottom end keeps its label whatever its sign: -100..0 shows -100 as 0..100 shows 0.
  const double bound = lo - MinAxisIncrement * std::max({1.0, std::fabs(lo), std::fabs(inc)});
  if (range != 0 && range >= MinAxisRange && LabelValue(v) != LabelValue(prev)) {
    for (int guard = 0; v >= bound && guard < 10001; ++guard) {
      values.push_back(v);
      step(v, false);
    }
  } else {
    values.push_back(v);
  }
  return values;
}

}  // namespace chart
