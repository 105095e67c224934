// The comparison table's rows: their output, texts, colours, parents and the
// rows each command appends.
// Tested by: tests/CompareRowsTest.cpp
#include "workbench/logic/CompareRows.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>

#include "workbench/logic/FilterBars.h"

namespace workbench {

namespace {

struct TColourEntry {
  std::uint32_t Colour;
  const char* Name;
};
constexpr TColourEntry ColourTable[15] = {
    {0xFFFFFF, "White"}, {0x000080, "Maroon"}, {0x008000, "Green"}, {0x008080, "Olive"}, {0x800000, "Navy"},
    {0x800080, "Purple"}, {0x808000, "Teal"},  {0x808080, "Gray"},  {0xC0C0C0, "Silver"}, {0x0000FF, "Red"},
    {0x00FF00, "Lime"},  {0x00FFFF, "Yellow"}, {0xFF0000, "Blue"},  {0xFF00FF, "Fuchsia"}, {0xFFFF00, "Aqua"},
};

constexpr std::int32_t DefaultRowColour = 15;  // white, until the grid makes it red
constexpr std::int32_t GeneratorRowColour = 9;
constexpr std::int32_t ImportResponseColour = 0xFFFFFF;  // outside the table: white

bool InTable(std::int32_t index) { return index >= 0 && index < 15; }

// Whether an output computed from `held` is the one `wanted` gives: the very
// same candles' arrays, still alive, the same bars, price and coefficients,
// bit for bit.
bool SameSource(const TOutputSource& held, const TOutputSource& wanted) {
  // Two weak pointers share an owner exactly when neither orders before the other; an expired or
  // never-set hold on either side matches nothing, so a row fed by a parent (whose source stays
  // empty) is never shared.
  if (held.Bars.expired() || wanted.Bars.expired() || held.Bars.owner_before(wanted.Bars) ||
      wanted.Bars.owner_before(held.Bars))
    return false;
  return held.Close == wanted.Close && held.Candles == wanted.Candles && held.FirstIndex == wanted.FirstIndex &&
         held.LastIndex == wanted.LastIndex && held.MidPrice == wanted.MidPrice &&
         std::ranges::equal(held.Coefficients, wanted.Coefficients, [](double a, double b) {
           // Coefficients are compared by their bits, not by value: 0.0 and -0.0 differ, and a NaN
           // equals a NaN of the same bits.
           return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
         });
}

// Every appended row starts fed by the price, shown, and with no chart series.
TCompareFilterRecord BaseRow(std::int32_t kind) {
  TCompareFilterRecord row;
  row.Kind = kind;
  row.Parent = -1;
  row.On = 1;
  row.SeriesIndex = -1;
  return row;
}

}  // namespace

std::uint32_t ColorIndexToColor(std::int32_t index) { return InTable(index) ? ColourTable[index].Colour : 0xFFFFFF; }

std::string ColorIndexToName(std::int32_t index) { return InTable(index) ? ColourTable[index].Name : "White"; }

TRowComputation CalculateFilterOutput(TDesignWorkspace& ws, TCompareRows& rows, int r, const TPriceChart& chart,
                                      TCoefficientRecord& work, TRowPoints& points, const std::stop_token& stop) {
  points.clear();
  // A row index outside the table computes nothing and leaves `points` empty.
  if (r < 0 || r >= static_cast<int>(rows.size())) return rcNone;
  TCompareFilterRecord& row = rows[static_cast<std::size_t>(r)];
  return CalculateRowOutput(ws, row, r, RowNeighbours(rows, row, r), chart, work, points, stop);
}

TRowNeighbours RowNeighbours(const TCompareRows& rows, const TCompareFilterRecord& row, int r) {
  TRowNeighbours neighbours;
  // A parent index that is out of range or names the row itself counts as no parent: the row then
  // reads the price and gets every other row's output for sharing.
  if (row.Parent >= 0 && row.Parent < static_cast<int>(rows.size()) && row.Parent != r) {
    neighbours.HasParent = true;
    neighbours.ParentOutput = rows[static_cast<std::size_t>(row.Parent)].Output;
    return neighbours;
  }
  // An output whose candles have gone matches nothing: not kept.
  for (std::size_t k = 0; k < rows.size(); ++k)
    if (static_cast<int>(k) != r && !rows[k].OutputSource.Bars.expired())
      neighbours.Outputs.push_back({rows[k].OutputSource, rows[k].Output});
  return neighbours;
}

TRowComputation CalculateRowOutput(TDesignWorkspace& ws, TCompareFilterRecord& row, int r,
                                   const TRowNeighbours& neighbours, const TPriceChart& chart, TCoefficientRecord& work,
                                   TRowPoints& points, const std::stop_token& stop) {
  points.clear();
  // Import response rows (kind 3 and above) hold the output read from their file and are never
  // computed.
  if (row.Kind >= rkImportResponse) return rcNone;
  // The row and work take the new coefficients once the output is whole: a
  // stopped computation leaves them as they were.
  TCoefficientRecord coefficients{};
  bool iterationLimit = row.IterationLimit;
  if (row.Kind == rkSource) {
    if (!DesignFilterRecord(ws, r, row.Filter, coefficients, stop)) return rcStopped;
    iterationLimit = ws.IterationLimitReached != 0;
  } else {
    coefficients = row.Coefficients;
  }
  // Only a Source row stores what it designed; a Coefficients row keeps its own, and `work` takes
  // the coefficients in both cases.
  const auto keep = [&] {
    work = coefficients;
    if (row.Kind == rkSource) {
      row.Coefficients = coefficients;
      row.IterationLimit = iterationLimit;
    }
  };
  // With no coefficients the row keeps its old output, but `work` still takes the empty set.
  const int n = std::min(coefficients.Count, MaxCoefficients);
  if (n < 1) {
    keep();
    return rcNoCoefficients;
  }

  const int candles = static_cast<int>(chart.Bars.size());
  const bool midPrice = row.Kind == rkSource && row.Filter.Price == 1;
  // A last bar past the candles (an expert sampling file counts its bars)
  // reads no candle that is not there.
  const int last = std::min(chart.LastIndex, candles - 1);
  // With FirstIndex 0 and 20 coefficients, the first bar computed is 21; a FirstIndex far below
  // zero is held at 0.
  const int first = std::max(chart.FirstIndex + n + 1, 0);
  // The points stand on the candles' own X, bars pointsFirst .. up to
  // LastIndex, the bars that get a point below.
  const int pointsFirst = std::max(first, n + 1);
  // With LastIndex 1000 and 2000 candles, pointsEnd is min(1001, 1000) = 1000, so bars 21 .. 999
  // get points and bar LastIndex gets none; the max keeps the count from going below zero.
  const int pointsEnd = std::max(std::min(last + 1, chart.LastIndex), pointsFirst);
  // One output entry per candle and one more.
  const auto size = static_cast<std::size_t>(candles) + 1;
  const std::span<const double> c(coefficients.Coef.data(), static_cast<std::size_t>(n));
  TOutputSource source;
  TSharedValues shared;
  // Only a price-fed row records what it read, so only such rows can share an output.
  if (!neighbours.HasParent) {
    source = {chart.Bars.Owner(), chart.Bars.Close().data(), chart.Bars.size(), chart.FirstIndex, chart.LastIndex,
              midPrice, std::vector<double>(c.begin(), c.end())};
    // A row that computed this very output already (the same filter sent
    // twice, a file imported again): its values are shared, not written anew.
    for (const TRowNeighbours::TOutput& other : neighbours.Outputs)
      if (SameSource(other.Source, source)) {
        shared = other.Values;
        break;
      }
  }
  if (shared.empty()) {
    TSharedValues::TStorage output;
    bool written = false;
    // The sum for bar i is stored only where i > n and i < LastIndex; every other entry is written
    // as 0.
    const auto filter = [&](auto input) {
      written = WriteFilterBars(
          output, size, c, first, last, input,
          [&](int i, double s) { return i - n > 0 && i < chart.LastIndex ? s : 0.0; }, stop);
    };
    if (neighbours.HasParent) {
      const TSharedValues& values = neighbours.ParentOutput;
      // A parent output shorter than the bars asked for reads 0 past its end.
      filter([&values](int j) { return static_cast<std::size_t>(j) < values.size() ? values[static_cast<std::size_t>(j)] : 0.0; });
    } else {
      WithBarPrice(chart.Bars, midPrice, filter);
    }
    // A stop leaves the row and `work` untouched because keep() has not run yet.
    if (!written) return rcStopped;
    shared = TSharedValues(std::move(output));
  }
  keep();
  // The line is the output of the bars that got a point, read in place.
  row.Output = std::move(shared);
  row.OutputSource = std::move(source);
  // The X are the candles' own, cut to the candles there are; TRowPoints takes as many points as
  // both spans hold.
  points = TRowPoints(chart.Bars.Owner(),
                      chart.Bars.X().subspan(std::min(static_cast<std::size_t>(pointsFirst), chart.Bars.size()),
                                             static_cast<std::size_t>(std::min(pointsEnd, candles) -
                                                                      std::min(pointsFirst, candles))),
                      row.Output.Part(static_cast<std::size_t>(pointsFirst),
                                      static_cast<std::size_t>(pointsEnd - pointsFirst)));
  return rcDrawn;
}

std::string RowKindName(std::int32_t kind) {
  if (kind == rkSource) return "Source";
  if (kind == rkCoefficients) return "Coefficients";
  return "Import response";
}

std::vector<std::string> CompareGridRow(TCompareRows& rows, int r) {
  TCompareFilterRecord& row = rows[static_cast<std::size_t>(r)];
  const std::string colour = ColorIndexToName(row.ColorIndex);
  // The name is read before a ColorIndex of 0 is replaced, so the grid first shows "White" and the
  // row stores 9 from then on.
  if (row.ColorIndex == 0) row.ColorIndex = GeneratorRowColour;
  // A row fed by the price, or by a parent index outside the table, shows "Close price".
  const std::string parent = row.Parent < 0 || row.Parent >= static_cast<int>(rows.size())
                                 ? "Close price"
                                 : rows[static_cast<std::size_t>(row.Parent)].Name.Str();
  // Column 1, the on/off box, gets an empty text.
  return {std::to_string(r + 1), "", row.Name.Str(), RowKindName(row.Kind), colour, parent, row.ParamText.Str()};
}

// With parentsFirst, price-fed rows come first, so each parent's new output exists before a child
// reads it; parents never have parents, so this one pass suffices.
std::vector<int> RecomputeOrder(const TCompareRows& rows, bool parentsFirst) {
  std::vector<int> order;
  const int n = static_cast<int>(rows.size());
  for (int r = 0; r < n; ++r)
    if (!parentsFirst || rows[static_cast<std::size_t>(r)].Parent < 0) order.push_back(r);
  if (parentsFirst)
    for (int r = 0; r < n; ++r)
      if (rows[static_cast<std::size_t>(r)].Parent >= 0) order.push_back(r);
  return order;
}

std::vector<std::pair<int, std::string>> ParentChoices(const TCompareRows& rows, int r) {
  std::vector<std::pair<int, std::string>> choices{{-1, "Close price"}};
  // A row that feeds another may only be fed by the price, so that chains stay one row deep.
  const bool feedsAnother = std::any_of(rows.begin(), rows.end(), [r](const TCompareFilterRecord& row) { return row.Parent == r; });
  if (feedsAnother) return choices;
  for (int p = 0; p < static_cast<int>(rows.size()); ++p)
    if (p != r && rows[static_cast<std::size_t>(p)].Parent < 0) choices.emplace_back(p, rows[static_cast<std::size_t>(p)].Name.Str());
  return choices;
}

// Row 0 can never be deleted.
bool CanDeleteCompareRow(const TCompareRows& rows, int r) { return r >= 1 && r < static_cast<int>(rows.size()); }

// Deleting row 2 of rows 0 .. 4: a row whose Parent was 2 gets -1 and is returned; a Parent of 3
// or 4 drops by one. The returned indices are the ones after the erase.
std::vector<int> DeleteCompareRow(TCompareRows& rows, int r) {
  std::vector<int> orphans;
  if (!CanDeleteCompareRow(rows, r)) return orphans;
  const std::int32_t series = rows[static_cast<std::size_t>(r)].SeriesIndex;
  rows.erase(rows.begin() + r);
  for (int p = 0; p < static_cast<int>(rows.size()); ++p) {
    TCompareFilterRecord& row = rows[static_cast<std::size_t>(p)];
    if (row.Parent == r) {
      row.Parent = -1;
      orphans.push_back(p);
    } else if (row.Parent > r) {
      --row.Parent;
    }
    // Series indices after the deleted row's own move down only when it had a series index of 1 or
    // more.
    if (series >= 1 && row.SeriesIndex > series) --row.SeriesIndex;
  }
  return orphans;
}

TCompareFilterRecord NewSourceRow(const TFilterRecord& filter) {
  TCompareFilterRecord row = BaseRow(rkSource);
  row.Name = filter.Name.Str();
  row.ParamText = FilterDescription(filter);
  row.ColorIndex = DefaultRowColour;
  row.Filter = filter;
  return row;
}

TCompareFilterRecord GeneratorRow(TFilterRecord filter, std::size_t rowsBefore) {
  // With 3 rows already in the table, the name is "From Orvel window 4".
  filter.Name = "From Orvel window " + std::to_string(rowsBefore + 1);
  TCompareFilterRecord row = NewSourceRow(filter);
  row.ColorIndex = GeneratorRowColour;
  return row;
}

TCompareFilterRecord SearchResultRow(TFilterRecord filter) {
  filter.Name = "AutoOptimize";
  return NewSourceRow(filter);
}

TCompareFilterRecord ImportRow(const std::string& fileName) {
  TCompareFilterRecord row = BaseRow(rkCoefficients);
  // A colour index of 0 appears as "White" until CompareGridRow stores 9.
  row.ColorIndex = 0;
  row.ParamText = fileName;
  return row;
}

TCompareFilterRecord ImportResponseRow(const std::string& fileName) {
  TCompareFilterRecord row = BaseRow(rkImportResponse);
  // Only the file name, without its folder, so it fits the short name.
  row.Name = std::filesystem::path(fileName).filename().string();
  row.ParamText = fileName;
  row.ColorIndex = ImportResponseColour;
  return row;
}

std::vector<std::pair<int, std::string>> SearchReferenceItems(const TCompareRows& rows) {
  std::vector<std::pair<int, std::string>> items;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const TCompareFilterRecord& row = rows[static_cast<std::size_t>(r)];
    if (row.Kind != rkCoefficients && row.Kind != rkImportResponse) continue;
    // A row with an empty name is listed as "No name".
    std::string text = row.Name.Length == 0 ? "No name" : row.Name.Str();
    text += row.Kind == rkCoefficients ? " (Coefficients)" : " (Import response)";
    if (!row.On) text += " (Off)";
    items.emplace_back(r, text);
  }
  return items;
}

bool HasSearchReference(const TCompareRows& rows) { return !SearchReferenceItems(rows).empty(); }

// The record is copied, so the row is unchanged; CoefCount is set from the kept coefficients so
// that the text states as many as the row holds.
std::string CompareRowText(const TCompareFilterRecord& row, std::uint8_t textMode) {
  TFilterRecord filter = row.Filter;
  TCoefficientRecord coefficients = row.Coefficients;
  filter.CoefCount = coefficients.Count;
  coefficients.TextMode = textMode;
  return GenerateIndicatorText(filter, coefficients);
}

}  // namespace workbench
