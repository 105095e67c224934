// Covers chart/panel/AxisRange.cpp and the label texts of chart/panel/AxisLabels.cpp: an
// axis' range checks and their texts, its conversions inside a chart, pixel
// spans far beyond the screen, scrolling, label texts through the number and
// date formats, and the label loop's ends.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/ChartControl.h"
#include "chart/core/KivConst.h"
#include "chart/core/KivProcsDateTime.h"
#include "chart/testing/TestPointSeries.h"
#include "platform/classlib/SysUtils.h"
#include "testing/TestSupport.h"

namespace chart {
namespace {

using orvel::testing::Raises;
using testing::TTestPointSeries;
using testing::AddPointSeries;

TEST(ChartAxis, RangeChecksAndTheirTexts) {
  TChart chart;
  TChartAxis& a = *chart.LeftAxis();
  a.SetMinMax(5, 1);
  EXPECT_EQ(a.Minimum(), 1);
  EXPECT_EQ(a.Maximum(), 5);
  EXPECT_FALSE(a.Automatic() || a.AutomaticMinimum() || a.AutomaticMaximum());
  a.SetMinMax(3, 3);
  EXPECT_DOUBLE_EQ(a.Maximum(), 3 + 1e-10);
  a.SetMinMax(1e7, 1e7);
  EXPECT_GT(a.Maximum(), a.Minimum());  // the smallest range survives large values
  a.SetMinMax(0, 10);
  EXPECT_TRUE(Raises<AxisException>([&] { a.SetMinimum(11); }, "Axis Minimum Value must be <= Maximum"));
  EXPECT_TRUE(Raises<AxisException>([&] { a.SetMaximum(-1); }, "Axis Maximum Value must be >= Minimum"));
  EXPECT_TRUE(Raises<AxisException>([&] { a.SetIncrement(-1); }, "Axis increment must be >= 0"));
  EXPECT_TRUE(Raises<AxisException>([&] { a.SetLabelsSeparation(-1); }, "Labels Separation % must be greater than 0"));
  EXPECT_TRUE(Raises<AxisException>([&] { a.SetLogarithmicBase(1); }, "Axis Logarithmic Base should be >= 2"));
  a.SetMinMax(-5, 10);
  EXPECT_TRUE(Raises<AxisException>([&] { a.SetLogarithmic(true); }, "Logarithmic Axis Min and Max values should be >= 0"));
  EXPECT_FALSE(a.Logarithmic());
  auto* s = new TTestPointSeries(&chart);
  s->SetParentChart(&chart);
  s->XValues()->SetDateTime(true);
  s->AddXY(40000, 1);
  EXPECT_TRUE(Raises<AxisException>([&] { chart.BottomAxis()->SetLogarithmic(true); }, "DateTime Axis cannot be Logarithmic"));
  a.SetLabelsSeparation(0);
  EXPECT_EQ(a.LabelsSeparation(), 0);
  EXPECT_EQ(chart.BottomAxis()->LabelValue(-1), "");  // date-time axes label negative values with nothing
}

TEST(ChartAxis, ScrollWithLimits) {
  TChart chart;
  auto* s = new TTestPointSeries(&chart);
  s->SetParentChart(&chart);
  for (int i = 0; i <= 10; ++i) s->AddXY(i, i);
  TChartAxis& b = *chart.BottomAxis();
  b.SetMinMax(0, 10);
  b.Scroll(5, true);  // already showing the data maximum
  EXPECT_EQ(b.Maximum(), 10);
  b.Scroll(5, false);
  EXPECT_EQ(b.Minimum(), 5);
  EXPECT_EQ(b.Maximum(), 15);
}

TEST(ChartAxis, ValueLabelsKeepTheBottomEndOfANegativeRange) {
  TChart chart;
  chart.SetBounds(400, 600);
  chart.SetView3D(false);
  auto* s = new TTestPointSeries(&chart);
  s->SetParentChart(&chart);
  s->AddXY(0, -100);
  s->AddXY(1, 0);
  chart.LeftAxis()->SetMinMax(-100, 0);
  chart.LeftAxis()->SetIncrement(10);
  chart.RenderToBitmap();
  const auto& ticks = chart.LeftAxis()->Tick();
  ASSERT_EQ(ticks.size(), 11u);
  EXPECT_EQ(ticks.front(), chart.LeftAxis()->CalcPosValue(0));
  EXPECT_EQ(ticks.back(), chart.LeftAxis()->CalcPosValue(-100));
  chart.LeftAxis()->SetMinMax(0, 100);
  chart.RenderToBitmap();
  EXPECT_EQ(chart.LeftAxis()->Tick().size(), 11u);
}

// The conversions of an axis inside a chart: a horizontal axis from 0 to 10
// over pixels 100..600 and a vertical one over 50..450.
TEST(ChartAxis, ConversionsInsideAChart) {
  TChart chart;
  chart.SetBounds(700, 500);
  chart.SetView3D(false);
  chart.SetChartRect({100, 50, 600, 450});
  TChartAxis& b = *chart.BottomAxis();
  TChartAxis& l = *chart.LeftAxis();
  b.SetMinMax(0, 10);
  l.SetMinMax(0, 10);
  for (TChartAxis* a : {&b, &l}) {
    a->AdjustMaxMin();
    a->InternalCalcPositions();
  }
  EXPECT_EQ(b.CalcPosValue(5), 350);
  EXPECT_EQ(b.CalcPosValue(2), 200);
  EXPECT_DOUBLE_EQ(b.CalcPosPoint(350), 5);
  EXPECT_EQ(l.CalcPosValue(0), 450);
  EXPECT_EQ(l.CalcPosValue(10), 50);
  EXPECT_DOUBLE_EQ(l.CalcPosPoint(250), 5);
  b.SetInverted(true);
  EXPECT_EQ(b.CalcPosValue(5), 350);
  EXPECT_EQ(b.CalcPosValue(2), 500);
  EXPECT_EQ(b.CalcSizeValue(2), 100);
  // A value far beyond the range stops at the pixel limit.
  EXPECT_EQ(b.CalcPosValue(-1e300), AxisPixelLimit);
  // A custom axis over 78..100 % of the height.
  TChartAxis* custom = chart.CustomAxes().Add();
  custom->SetHorizontal(false);
  custom->SetStartPosition(78);
  custom->SetEndPosition(100);
  custom->InternalCalcPositions();
  EXPECT_EQ(custom->IStartPos(), 50 + Round(400 * 0.78));
  EXPECT_EQ(custom->IEndPos(), 450);
}

// The data range counts the active series on the axis only, and a set end
// stays what it was set to.
TEST(ChartAxis, DataRangeOfTheActiveSeries) {
  TChart chart;
  TTestPointSeries* a = AddPointSeries(chart);
  TTestPointSeries* b = AddPointSeries(chart);
  a->AddXY(1, 10);
  a->AddXY(4, 30);
  b->AddXY(-5, -20);
  b->AddXY(9, 90);
  TChartAxis& bottom = *chart.BottomAxis();
  TChartAxis& left = *chart.LeftAxis();
  double mn = 0, mx = 0;
  bottom.CalcMinMax(mn, mx);
  EXPECT_EQ(mn, -5);
  EXPECT_EQ(mx, 9);
  b->SetActive(false);
  bottom.CalcMinMax(mn, mx);
  EXPECT_EQ(mn, 1);
  EXPECT_EQ(mx, 4);
  left.CalcMinMax(mn, mx);
  EXPECT_EQ(mn, 10);
  EXPECT_EQ(mx, 30);
  // A fixed minimum is kept while the maximum follows the data; the axis'
  // own range is not changed by the question.
  left.SetMinMax(0, 100);
  left.SetAutomaticMaximum(true);
  left.CalcMinMax(mn, mx);
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mx, 30);
  EXPECT_EQ(left.Maximum(), 100);
}

// Positions far outside the chart and huge offsets are summed in 64 bits and
// stop at the pixel limit instead of wrapping round.
TEST(ChartAxis, FarPositionsAndOffsetsDoNotWrap) {
  TChart chart;
  chart.SetBounds(700, 500);
  chart.SetView3D(false);
  auto* s = AddPointSeries(chart);
  s->AddXY(0, 0);
  s->AddXY(10, 10);
  TChartAxis& b = *chart.BottomAxis();
  b.SetStartPosition(-3e7);
  b.SetEndPosition(3e7);
  b.SetMaximumOffset(2000000000);
  b.SetMinimumOffset(2000000000);
  chart.RenderToBitmap();
  EXPECT_EQ(b.IStartPos(), -AxisPixelLimit);
  EXPECT_EQ(b.IEndPos(), AxisPixelLimit);
  EXPECT_GT(b.IAxisSize(), 0);
  EXPECT_LE(b.IMinimum(), 0);
  EXPECT_GE(b.IMaximum(), 10);
}

TEST(ChartAxis, LabelTextsThroughTheNumberAndDateFormats) {
  TChart chart;
  chart.SetBounds(500, 300);
  auto* s = AddPointSeries(chart);
  s->AddXY(0, 1234.5678);
  s->AddXY(1, -0.5);
  TChartAxis& l = *chart.LeftAxis();
  EXPECT_EQ(l.LabelValue(1234.5678), "1,234.568");  // the default "#,##0.###"
  l.SetAxisValuesFormat("0.0");
  EXPECT_EQ(l.LabelValue(-0.25), "-0.3");
  l.SetAxisValuesFormat("#.0 \"x10\" E+0");
  EXPECT_EQ(l.LabelValue(1234.5678), "1.2 x10 E+3");
  l.SetLabelsMultiLine(true);
  EXPECT_EQ(l.LabelValue(1234.5678), "1.2\rx10\rE+3");
  EXPECT_EQ(TChartAxis::LabelLineCount(l.LabelValue(1234.5678)), 3);
  // A handler may change any label.
  chart.OnGetAxisLabel = [](TChartAxis&, TChartSeries* series, int index, std::string& text) {
    EXPECT_EQ(series, nullptr);
    EXPECT_EQ(index, -1);
    text = "<" + text + ">";
  };
  l.SetLabelsMultiLine(false);
  l.SetAxisValuesFormat("0");
  EXPECT_EQ(l.LabelValue(7), "<7>");
  chart.OnGetAxisLabel = nullptr;

  // Dates: the axis' own format, or by the range the short date or the long time.
  s->XValues()->SetDateTime(true);
  s->Clear();
  s->AddXY(45000, 1);
  s->AddXY(45030, 2);
  TChartAxis& b = *chart.BottomAxis();
  chart.RenderToBitmap();
  ASSERT_TRUE(b.IsDateTime());
  b.SetDateTimeFormat("dd.mm.yyyy");
  EXPECT_EQ(b.LabelValue(45000), "15.03.2023");
  b.SetDateTimeFormat("");
  EXPECT_EQ(b.LabelValue(45000), "3/15/2023");
  b.SetMinMax(45000, 45000.5);
  chart.RenderToBitmap();
  EXPECT_EQ(b.LabelValue(45000.25), "6:00:00 AM");
  EXPECT_EQ(b.LabelValue(-1), "");
}

// Prices of 1e300 or a scale of 1e38 in the number format are hundreds of
// digits: their labels take the exponent form, on every side, and leave the
// plot its room; ordinary values keep the number format.
TEST(ChartAxis, HugeValuesAreLabelledInTheExponentForm) {
  const struct {
    const char* name;
    TVertAxis vertical;  // aLeftAxis, aRightAxis; the bottom axis carries x
    bool onBottom;
    double low, high;
    bool exponent;
  } cases[] = {
      {"prices of 1e300 on the left", aLeftAxis, false, 1e300, 3e300, true},
      {"prices of 1e300 on the right", aRightAxis, false, 1e300, 3e300, true},
      {"a scale of 1e38 on the left", aLeftAxis, false, -2e38, 1e38, true},
      {"a scale of 1e38 on the bottom", aLeftAxis, true, 0, 1e38, true},
      {"ordinary prices", aLeftAxis, false, 1234.5, 1300.25, false},
      {"ordinary bars on the bottom", aLeftAxis, true, 0, 5000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TChart chart;
    chart.SetBounds(500, 300);
    chart.Legend()->SetVisible(false);  // its value texts are the series' own
    auto* s = AddPointSeries(chart);
    s->SetVertAxis(c.vertical);
    for (int i = 0; i <= 10; ++i) {
      const double v = c.low + (c.high - c.low) * i / 10;
      if (c.onBottom)
        s->AddXY(v, i);
      else
        s->AddXY(i, v);
    }
    chart.RenderToBitmap();
    TChartAxis* vertical = c.vertical == aLeftAxis ? chart.LeftAxis() : chart.RightAxis();
    TChartAxis& a = c.onBottom ? *chart.BottomAxis() : *vertical;
    // Labels step by the increment: the exponent form keeps the digits down
    // to its leading decade (half of that, and 15 significant digits, apart).
    const double decade = std::pow(10.0, std::floor(std::log10(a.CalcIncrement())));
    for (double v : {a.IMinimum(), a.IMaximum(), (a.IMinimum() + a.IMaximum()) / 2}) {
      const std::string text = a.LabelValue(v);
      if (!c.exponent) {
        EXPECT_EQ(text, classlib::FormatFloat("#,##0.###", v));
        continue;
      }
      // A 0 reads "0" in either form.
      const std::size_t e = text.find('E');
      ASSERT_TRUE(e != std::string::npos || text == "0") << text;
      const double read =
          text == "0" ? 0.0 : std::stod(text.substr(0, e)) * std::pow(10.0, std::stod(text.substr(e + 1)));
      EXPECT_LE(std::fabs(read - v), 0.5 * decade + 1e-14 * std::fabs(v)) << text;
      chart.Canvas().AssignFont(*a.LabelsFont());
      EXPECT_LE(a.LabelWidth(text), chart.Width() / 4) << text;
    }
    // A vertical axis' labels take no more than a quarter of the chart, and
    // the plot keeps at least half of it.
    if (!c.onBottom) {
      EXPECT_LE(a.MaxLabelsWidth(), chart.Width() / 4);
    }
    EXPECT_GE(chart.ChartRect().Width(), chart.Width() / 2);
  }
}

// A chart of the given size, drawn once, whose left axis spans low..high
// through eleven evenly spaced points.
std::unique_ptr<TChart> ChartOfLeftRange(int width, int height, double low, double high) {
  auto chart = std::make_unique<TChart>();
  chart->SetBounds(width, height);
  chart->Legend()->SetVisible(false);
  auto* s = AddPointSeries(*chart);
  for (int i = 0; i <= 10; ++i) s->AddXY(i, low + (high - low) * i / 10);
  chart->RenderToBitmap();
  return chart;
}

// Past 15 digits before the point the number format only pads the 15
// significant digits with zeros: from about 1e15 on a label takes the
// exponent form even where the fixed text would fit a quarter of a wide
// chart, on either side of 0; smaller values keep the number format, and 0
// reads "0" in either form.
TEST(ChartAxis, LabelsPastFifteenDigitsTakeTheExponentForm) {
  const struct {
    const char* name;
    double low, high;
    bool exponent;
  } cases[] = {
      {"a top of 9E14: 15 digits", 0, 9e14, false},
      {"a top of 1E15: 16 digits", 0, 1e15, true},
      {"a top of 2E15", 0, 2e15, true},
      {"a bottom of -9E14", -9e14, 0, false},
      {"a bottom of -1E15", -1e15, 0, true},
      {"from -3E15 to 2E15", -3e15, 2e15, true},
      {"a spectrum scaled by 1E30", 0, 1.3e55, true},
      {"prices of 1E15 to 1.0001E15", 1e15, 1.0001e15, true},
      {"ordinary bars", 0, 5000, false},
      {"small values", -0.5, 0.25, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<TChart> drawn = ChartOfLeftRange(2000, 400, c.low, c.high);
    TChart& chart = *drawn;
    TChartAxis& a = *chart.LeftAxis();
    // The fixed texts of the ends fit the room a label has: only their
    // digits can decide the form.
    chart.Canvas().AssignFont(*a.LabelsFont());
    for (double v : {a.IMinimum(), a.IMaximum()})
      ASSERT_LE(a.LabelWidth(classlib::FormatFloat("#,##0.###", v)), chart.Width() / 4);
    const std::vector<double> values = a.ValueLabelValues(a.CalcIncrement(), dtNone);
    ASSERT_GE(values.size(), 3u);
    for (double v : values) {
      const std::string text = a.LabelValue(v);
      if (v == 0) {
        EXPECT_EQ(text, "0");
      } else if (c.exponent) {
        EXPECT_EQ(text, classlib::FormatFloat("0.##############E-0;;0", v));
      } else {
        EXPECT_EQ(text, classlib::FormatFloat("#,##0.###", v));
      }
    }
  }
}

// A label's text as a whole number of units of 10^Power, when it is one:
// "5,000,000" in units of 10^6 is 5, "2.5E-7" in units of 10^-8 is 25.
std::optional<long long> UnitsOf(const std::string& text, int Power) {
  std::string digits;
  int exponent = 0, fraction = 0;
  bool point = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'E') {
      exponent = std::stoi(text.substr(i + 1));
      break;
    }
    if (c == '.') point = true;
    if (c >= '0' && c <= '9') {
      digits += c;
      if (point) ++fraction;
    }
  }
  if (digits.find_first_not_of('0') == std::string::npos) return 0;
  int shift = exponent - fraction - Power;
  for (; shift < 0; ++shift) {
    if (digits.empty() || digits.back() != '0') return std::nullopt;
    digits.pop_back();
  }
  digits.append(static_cast<std::size_t>(shift), '0');
  if (digits.size() > 18) return std::nullopt;
  return digits.empty() ? 0 : std::stoll(digits);
}

// Labels of large values are the multiples of the increment, with the
// increment's digits and no more, in the number format and in the exponent
// form: at a scale of 1e34 the fifth label reads 5E33, not the
// 5.00000000003E33 that its steps added up to, and the top end, a multiple,
// gets its label.
TEST(ChartAxis, LabelsOfLargeValuesAreMultiplesOfTheIncrementWithItsDigits) {
  const struct {
    double low, high;
    const char* top;  // the first label, in the exponent form
  } cases[] = {
      {0, 1e34, "1E34"},        {0, 5.3e20, "5E20"},     {-2e38, 1e38, "1E38"},
      {1e20, 1.7e20, "1.7E20"}, {-3e21, 2e21, "2E21"},   {0, 0.7, "7E-1"},
      {-7e-3, 3e-3, "3E-3"},    {123.4, 1234.5, "1.2E3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.high);
    const std::unique_ptr<TChart> chart = ChartOfLeftRange(500, 300, c.low, c.high);
    TChartAxis& a = *chart->LeftAxis();
    const double inc = a.CalcIncrement();
    // The increment's own digits: the 15 significant digits a label shows.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, inc, std::chars_format::scientific, 14);
    std::string shortest(text, written.ptr);
    while (shortest[shortest.find('e') - 1] == '0') shortest.erase(shortest.find('e') - 1, 1);
    const std::size_t e = shortest.find('e');
    const std::string mantissa = shortest.substr(0, e);
    const int fraction = mantissa.find('.') == std::string::npos ? 0 : static_cast<int>(mantissa.size() - mantissa.find('.') - 1);
    const int power = std::stoi(shortest.substr(e + 1)) - fraction;
    const long long digits = *UnitsOf(mantissa, -fraction);
    const std::vector<double> values = a.ValueLabelValues(inc, dtNone);
    ASSERT_GE(values.size(), 3u);
    for (double v : values) {
      for (const std::string& label : {classlib::FormatFloat("#,##0.###", v),
                                       classlib::FormatFloat("0.##############E-0;;0", v)}) {
        const std::optional<long long> units = UnitsOf(label, power);
        ASSERT_TRUE(units.has_value()) << label << " in units of 1E" << power;
        EXPECT_EQ(*units % digits, 0) << label << ", increment " << shortest;
      }
    }
    EXPECT_EQ(classlib::FormatFloat("0.##############E-0;;0", values.front()), c.top);
  }
}

TEST(ChartAxis, LineCountsOfLabelTexts) {
  EXPECT_EQ(TChartAxis::LabelLineCount(""), 0);
  EXPECT_EQ(TChartAxis::LabelLineCount("a"), 1);
  EXPECT_EQ(TChartAxis::LabelLineCount("a\rb"), 2);
  EXPECT_EQ(TChartAxis::LabelLineCount("a\r"), 1);
  EXPECT_EQ(TChartAxis::LabelLineCount("a\r\r"), 2);
  EXPECT_EQ(TChartAxis::LabelLines("a\r\rb"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(ChartAxis, AutomaticFlagsAndAnglesFollowEachOther) {
  TChart chart;
  TChartAxis& a = *chart.BottomAxis();
  a.SetAutomaticMinimum(false);
  EXPECT_FALSE(a.Automatic());
  a.SetAutomaticMinimum(true);
  EXPECT_TRUE(a.Automatic());  // both ends automatic again
  a.SetAutomatic(false);
  EXPECT_FALSE(a.AutomaticMinimum() || a.AutomaticMaximum());
  a.SetLabelsAngle(450);
  EXPECT_EQ(a.LabelsAngle(), 90);
  a.Title()->SetAngle(-90 + 720);
  EXPECT_EQ(a.Title()->Angle(), 270);
  // The label style follows the series: none without any, texts for labelled points.
  EXPECT_EQ(a.CalcLabelStyle(), talNone);
  auto* s = AddPointSeries(chart);
  s->AddXY(0, 1);
  EXPECT_EQ(a.CalcLabelStyle(), talValue);
  s->AddXY(1, 2, "b");
  EXPECT_EQ(a.CalcLabelStyle(), talText);
  EXPECT_EQ(chart.LeftAxis()->CalcLabelStyle(), talValue);
}

}  // namespace
}  // namespace chart
