// The series kinds drawn into a 1920 x 1080 chart picture, each beside bare
// QPainter drawing the same into an image of the same size:
//   fast line, 1e6 random-walk points, whole range and zoomed to 1 % of it,
//   beside one polyline through the pixels of every point (computed before);
//   line series, 1e5 points, beside the same segments mapped from the values
//   in the loop and drawn by one drawLines call;
//   candles, 1e4 bars, beside the same wicks and bodies mapped from the
//   values in the loop, a line and a rectangle each.
// A chart pass includes its axes, labels, grid and frame (the empty chart,
// with the zoomed line's ranges and so its labels and grid, times them
// alone); a bare pass fills its picture white first, as the chart fills its
// background.
//
// Before timing, each pair is drawn once without the grid, and the chart's
// pixels inside its frame must equal the bare picture's there. Then the two
// sides take turns on one pinned core (bench/SideTurns.h), and it prints the
// medians and quartiles of a pass and of the chart's time over the bare one,
// round by round.
//
//   chart_series_bench [--cpu=N] [--rounds=R] [--case=TEXT]
//       --case=TEXT  only the cases whose label holds TEXT ("candles", "zoomed")
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "SideTurns.h"
#include "chart/ChartControl.h"
#include "chart/canvas/KivCanvasQt.h"
#include "chart/canvas/KivGraphics.h"
#include "chart/series/CandleSeries.h"
#include "chart/series/FastLineSeries.h"
#include "chart/series/LineSeries.h"

namespace {

using namespace chart;

constexpr int Width = 1920, Height = 1080;

std::vector<double> Walk(int n) {
  std::mt19937_64 random(20240611);
  std::normal_distribution<double> step(0, 1);
  std::vector<double> w(static_cast<std::size_t>(n));
  double v = 0;
  for (double& x : w) x = v += step(random);
  return w;
}

std::unique_ptr<TChart> NewChart() {
  auto chart = std::make_unique<TChart>();
  chart->SetBounds(Width, Height);
  chart->SetView3D(false);
  chart->SetColor(clWhite);
  chart->Legend()->SetVisible(false);
  return chart;
}

template <class S>
S* AddWalk(TChart& chart, int n) {
  auto* s = new S(&chart);
  s->SetParentChart(&chart);
  const std::vector<double> w = Walk(n);
  s->BeginUpdate();
  for (int i = 0; i < n; ++i) s->AddXY(i, w[static_cast<std::size_t>(i)]);
  s->EndUpdate();
  return s;
}

// The pen of the chart's one-pixel lines: cosmetic, flat ends.
QPen BarePen(const QColor& color) {
  QPen pen(color, 0);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

// The pixels of the walk as the chart put them (its last pass).
QPolygon Pixels(const TChartSeries& s, int first, int last) {
  QPolygon p;
  p.reserve(last - first + 1);
  for (int i = first; i <= last; ++i) p << QPoint(s.CalcXPos(i), s.CalcYPos(i));
  return p;
}

TCandleSeries* AddCandles(TChart& chart, int n) {
  auto* s = new TCandleSeries(&chart);
  s->SetParentChart(&chart);
  s->DateValues()->SetDateTime(false);
  s->SetCandleWidth(0);
  const std::vector<double> w = Walk(n + 1);
  s->BeginUpdate();
  for (int i = 0; i < n; ++i) {
    const double o = w[static_cast<std::size_t>(i)], c = w[static_cast<std::size_t>(i) + 1];
    s->AddCandle(i, o, std::max(o, c) + 0.5, std::min(o, c) - 0.5, c);
  }
  s->EndUpdate();
  return s;
}

// A pair: the chart, drawn afresh into its picture on each call, and bare
// drawing into an image of the same size.
struct TPair {
  std::unique_ptr<TChart> Chart;
  QImage Bare{Width, Height, QImage::Format_RGB32};
  std::function<void(QPainter&)> Paint;

  void DrawChart() { Chart->Draw(nullptr, Chart->GetRectangle()); }
  void DrawBare() {
    Bare.fill(Qt::white);
    QPainter p(&Bare);
    Paint(p);
  }
  const QImage& ChartImage() const { return dynamic_cast<TKivCanvas3D&>(Chart->Canvas()).Bitmap()->Image(); }
};

enum TCaseKind { ckFastLine, ckFastLineZoomed, ckLineSeries, ckCandles };

// The chart of a case (without its grid for the check) and the bare drawing
// of the same, mapped as the chart's first pass maps it.
std::unique_ptr<TPair> MakePair(TCaseKind kind, bool grid) {
  auto pair = std::make_unique<TPair>();
  pair->Chart = NewChart();
  TChart& chart = *pair->Chart;
  chart.LeftAxis()->Grid()->SetVisible(grid);
  chart.BottomAxis()->Grid()->SetVisible(grid);
  switch (kind) {
    case ckFastLine:
    case ckFastLineZoomed: {
      auto* s = AddWalk<TFastLineSeries>(chart, 1000000);
      if (kind == ckFastLineZoomed) chart.BottomAxis()->SetMinMax(500000, 510000);
      pair->DrawChart();
      const QPolygon points = kind == ckFastLine ? Pixels(*s, 0, s->Count() - 1)
                                                 : Pixels(*s, s->FirstValueIndex(), s->LastValueIndex());
      pair->Paint = [points](QPainter& p) {
        p.setPen(BarePen(Qt::black));
        p.drawPolyline(points);
      };
      break;
    }
    case ckLineSeries: {
      // The segments between consecutive points of another pixel, mapped in
      // the loop as the axes map them, in one call.
      auto* s = AddWalk<TLineSeries>(chart, 100000);
      pair->DrawChart();
      const TLinearPixelMap x = chart.BottomAxis()->Scale().LinearMap(true);
      const TLinearPixelMap y = chart.LeftAxis()->Scale().LinearMap(false);
      const std::span<const double> xs = s->XValues()->Values(), ys = s->YValues()->Values();
      const QColor color = ToQColor(s->SeriesColor());
      pair->Paint = [x, y, xs, ys, color, lines = std::vector<QLine>()](QPainter& p) mutable {
        lines.clear();
        QPoint from(x(xs[0]), y(ys[0]));
        for (std::size_t i = 1; i < xs.size(); ++i) {
          const QPoint to(x(xs[i]), y(ys[i]));
          if (to == from) continue;
          lines.emplace_back(from, to);
          from = to;
        }
        p.setPen(BarePen(color));
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
      };
      break;
    }
    case ckCandles: {
      // Each bar's wick from its low to its high, then its body in the colour
      // of its direction under the wick pen, mapped in the loop as the axes
      // map them.
      auto* s = AddCandles(chart, 10000);
      pair->DrawChart();
      const TLinearPixelMap x = chart.BottomAxis()->Scale().LinearMap(true);
      const TLinearPixelMap y = chart.LeftAxis()->Scale().LinearMap(false);
      const std::span<const double> xs = s->XValues()->Values(), open = s->OpenValues()->Values(),
                                    high = s->HighValues()->Values(), low = s->LowValues()->Values(),
                                    close = s->CloseValues()->Values();
      const QBrush up(ToQColor(s->UpCloseColor())), down(ToQColor(s->DownCloseColor()));
      pair->Paint = [=](QPainter& p) {
        p.setPen(BarePen(Qt::black));
        for (std::size_t i = 0; i < xs.size(); ++i) {
          const int px = x(xs[i]), o = y(open[i]);
          int c = y(close[i]);
          if (c == o) --c;
          p.drawLine(px, y(low[i]), px, y(high[i]));
          p.setBrush(close[i] >= open[i] ? up : down);
          p.drawRect(px, std::min(o, c), 0, std::abs(o - c) - 1);
        }
      };
      break;
    }
  }
  return pair;
}

// Inside the chart's frame (less the axes' inner ticks): the pixels only the
// chart paints, and those only the bare drawing paints. The white background
// is the only colour both leave.
struct TDifference {
  std::int64_t ChartOnly = 0, BareOnly = 0, Painted = 0;
};

TDifference Compare(TPair& pair) {
  pair.DrawChart();
  pair.DrawBare();
  const QImage chart = pair.ChartImage().convertToFormat(QImage::Format_RGB32);
  const QRgb white = qRgb(255, 255, 255);
  const TRect r = pair.Chart->ChartRect();
  constexpr int kTicks = 8;
  TDifference d;
  for (int y = r.Top + kTicks; y < r.Bottom - kTicks; ++y)
    for (int x = r.Left + kTicks; x < r.Right - kTicks; ++x) {
      const QRgb a = chart.pixel(x, y), b = pair.Bare.pixel(x, y);
      d.Painted += b != white ? 1 : 0;
      if (a == b) continue;
      if (b == white)
        ++d.ChartOnly;
      else if (a == white)
        ++d.BareOnly;
      else
        ++d.ChartOnly, ++d.BareOnly;
    }
  return d;
}

struct TCase {
  const char* Label;
  TCaseKind Kind;
};

const TCase Cases[] = {{"fast line 1e6", ckFastLine},
                       {"fast line 1e6 zoomed to 1 %", ckFastLineZoomed},
                       {"line series 1e5", ckLineSeries},
                       {"candles 1e4", ckCandles}};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const orvel_bench::TTurnOptions options = orvel_bench::ParseTurnOptions(argc, argv, 21);
  std::string only;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).starts_with("--case=")) only = argv[i] + 7;
  const auto chosen = [&](const TCase& c) { return std::string(c.Label).find(only) != std::string::npos; };
  QGuiApplication app(argc, argv);
  if (!orvel_bench::PinForTurns(options)) return 1;
  // The candles' pixels must be the same. A line chart leaves out a point
  // whose segment adds no pixel to those its column already has, where the
  // bare polyline draws every segment: each of its pixels must be one the
  // bare drawing paints, which may paint a few more.
  for (const TCase& c : Cases) {
    if (!chosen(c)) continue;
    auto check = MakePair(c.Kind, false);
    const TDifference d = Compare(*check);
    const bool same = d.ChartOnly == 0 && (c.Kind != ckCandles || d.BareOnly == 0) && d.Painted > 0;
    std::printf("%-30s %lld pixels painted; the chart's all among them, %lld left out\n", c.Label,
                static_cast<long long>(d.Painted), static_cast<long long>(d.BareOnly));
    if (!same) {
      std::fprintf(stderr, "%s: %lld pixels only the chart paints, %lld only the bare drawing\n", c.Label,
                   static_cast<long long>(d.ChartOnly), static_cast<long long>(d.BareOnly));
      return 1;
    }
  }
  orvel_bench::PrintTurnsHeader("1920 x 1080", "bare QPainter");
  for (const TCase& c : Cases) {
    if (!chosen(c)) continue;
    auto pair = MakePair(c.Kind, true);
    orvel_bench::PrintTurns(c.Label, orvel_bench::TakeTurns([&] { pair->DrawChart(); }, [&] { pair->DrawBare(); }, options));
  }
  // The axes, labels, grid and frame alone, in turns with the zoomed line's
  // chart: the same chart with its line switched off and its axes held at
  // their ranges, so with the same labels and grid lines (checked by their
  // tick positions).
  if (!chosen(Cases[ckFastLineZoomed])) return 0;
  auto zoomed = MakePair(ckFastLineZoomed, true);
  auto emptyPair = MakePair(ckFastLineZoomed, true);
  TChart* empty = emptyPair->Chart.get();
  for (TChartAxis* a : {empty->BottomAxis(), empty->LeftAxis()}) {
    // Without an active series an axis would choose no labels.
    a->SetLabelStyle(talValue);
    a->SetMinMax(a->IMinimum(), a->IMaximum());
  }
  empty->Series(0)->SetActive(false);
  // The top and right axes, which no series uses, stay hidden as in the line's chart.
  empty->TopAxis()->SetVisible(false);
  empty->RightAxis()->SetVisible(false);
  empty->Draw(nullptr, empty->GetRectangle());
  zoomed->DrawChart();
  for (auto [from, to] : {std::pair{zoomed->Chart->BottomAxis(), empty->BottomAxis()},
                          std::pair{zoomed->Chart->LeftAxis(), empty->LeftAxis()}})
    if (from->Tick() != to->Tick()) {
      std::fprintf(stderr, "the empty chart's ticks differ from the zoomed line's: %zu and %zu\n",
                   to->Tick().size(), from->Tick().size());
      return 1;
    }
  const orvel_bench::TTurns t = orvel_bench::TakeTurns([&] { empty->Draw(nullptr, empty->GetRectangle()); },
                                                       [&] { zoomed->DrawChart(); }, options);
  std::printf("%-30s %s ms (%zu labels), of the zoomed line's chart: %s\n", "empty chart (axes, labels, grid)",
              orvel_bench::SpreadText(orvel_bench::SpreadOf(t.Ours), 1e3, "%.3f").c_str(),
              zoomed->Chart->BottomAxis()->Tick().size() + zoomed->Chart->LeftAxis()->Tick().size(),
              orvel_bench::SpreadText(orvel_bench::SpreadOf(t.Ratios()), 1, "%.3f").c_str());
  return 0;
}
