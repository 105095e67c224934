// A series' legend symbol on a foreign canvas.
//
// Tested by: chart/tests/RegistriesTest.cpp
#include "chart/SeriesLegendSymbol.h"

#include <memory>

#include "chart/ChartControl.h"
#include "chart/canvas/KivCanvasQt.h"

namespace chart {

void DrawSeriesLegendSymbol(TChartSeries& series, TCanvas& canvas, const TRect& rect) {
  // Owns a hidden chart only when the series has none, and destroys it when the function returns.
  std::unique_ptr<TChart> borrowed;
  TCustomAxisPanel* chart = series.ParentChart();
  if (chart == nullptr) {
    borrowed = std::make_unique<TChart>();
    borrowed->SetAutoRepaint(false);
    series.SetParentChart(borrowed.get());
    chart = borrowed.get();
  }
  canvas.Brush.SetStyle(bsSolid);
  canvas.Brush.SetColor(chart->LegendColor);
  if (auto* full = dynamic_cast<TCustomChart*>(chart)) {
    const TLegendSymbol& symbol = *full->Legend()->Symbol();
    // A symbol that keeps its default pen sets LegendPen to null. LegendPen is cleared again after
    // drawing, so the symbol's pen applies to this drawing only.
    chart->LegendPen = symbol.DefaultPen() ? nullptr : symbol.Pen();
  }
  auto* surface = dynamic_cast<TKivCanvas3D*>(&chart->Canvas());
  // The series is drawn only on a surface that lacks full rotation. It draws through that surface,
  // so the surface is pointed at the caller's canvas meanwhile and is put back on both normal and
  // thrown exits.
  if (surface != nullptr && !surface->GetSupportsFullRotation()) {
    TCanvas* previous = surface->ReferenceCanvas();
    surface->SetReferenceCanvas(&canvas);
    try {
      series.DrawLegend(-1, rect);
    } catch (...) {
      surface->SetReferenceCanvas(previous);
      throw;
    }
    surface->SetReferenceCanvas(previous);
  }
  chart->LegendPen = nullptr;
  // The series is detached before the borrowed chart it points to is destroyed.
  if (borrowed) series.SetParentChart(nullptr);
}

}  // namespace chart
