// A series kind that can be drawn on the plane of another series: the mark
// cursors put their points on the analysed series' plane through it.
#pragma once

#include <cstdint>

namespace analysis_ui {

// -1 lets the series find its own Z order again.
class IFixedZOrderSeries {
 public:
  virtual ~IFixedZOrderSeries() = default;
  virtual void SetFixedZOrder(std::int32_t Value) = 0;
};

}  // namespace analysis_ui
