// The image tool.
//
// Tested by: chart/tests/ChartImageToolTest.cpp
#include "chart/tools/ChartImageTool.h"

#include "chart/panel/AxisPanel.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/SeriesData.h"

namespace chart {

using classlib::TClassBuilder;
using classlib::TClassInfo;

const TClassInfo& TChartImageTool::StaticClassInfo() {
  using C = TChartImageTool;
  static const TClassInfo info = TClassBuilder<C>("TChartImageTool", TKivCustomToolSeries::StaticClassInfo())
                                     .SubObject("Picture", &C::Picture)
                                     .TypeName("TPicture")
                                     .Property("Series", &C::Series, &C::SetSeries)
                                     .TypeName("TChartSeries")
                                     .Creatable()
                                     .Build();
  return info;
}

// Any change to the picture invalidates the chart.
TChartImageTool::TChartImageTool(classlib::TComponent* owner)
    : TKivCustomToolSeries(owner), FPicture(std::make_unique<TPicture>([this] { Invalidate(); })) {}

TChartImageTool::~TChartImageTool() = default;

// Invalidates so the image is redrawn over the new series' extent.
void TChartImageTool::SetSeries(TChartSeries* series) {
  TKivCustomToolSeries::SetSeries(series);
  Invalidate();
}

// Covers the bound series' X and Y extent, or the full axis ranges when no series is bound. The
// top edge comes from the maximum Y and the bottom from the minimum. An empty rectangle results
// when either axis is missing.
TRect TChartImageTool::ImageRect() const {
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  if (h == nullptr || v == nullptr) return {};
  if (const TChartSeries* s = Series())
    return {h->CalcXPosValue(s->MinXValue()), v->CalcYPosValue(s->MaxYValue()), h->CalcXPosValue(s->MaxXValue()),
            v->CalcYPosValue(s->MinYValue())};
  return {h->CalcXPosValue(h->Minimum()), v->CalcYPosValue(v->Maximum()), h->CalcXPosValue(h->Maximum()),
          v->CalcYPosValue(v->Minimum())};
}

void TChartImageTool::ChartEvent(TChartToolEvent event) {
  TCustomAxisPanel* chart = ParentChart();
  const TGraphic* graphic = FPicture->Graphic();
  // The image is painted only in the pass before the series, and only when the picture holds a
  // non-empty graphic.
  if (event != cteBeforeDrawSeries || chart == nullptr || graphic == nullptr || graphic->Empty()) return;
  TCanvas3D& c = chart->Canvas();
  const TRect r = ImageRect();
  const bool clip = chart->CanClip();
  // Drawing is confined to the chart cube when the chart allows clipping, and the clip is lifted
  // afterwards.
  if (clip) c.ClipCube(r, 0, chart->Width3D());
  // In 2D or orthogonal 3D, the graphic is stretched onto the projected rectangle at depth 0. A
  // perspective view stretches it through the full depth.
  if (!chart->View3D() || chart->View3DOptions()->Orthogonal())
    c.StretchDraw(c.Calculate3DPosition(r, 0), graphic);
  else
    c.StretchImageInto(r, graphic, chart->Width3D());
  if (clip) c.UnClipRectangle();
}

}  // namespace chart
