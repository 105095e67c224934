// The comparison table without its window: the row record, the output of a
// row over the candles (from the close, the bar midpoint or a parent row's
// output), the grid's texts, the colour table, the choices of a parent, the
// order in which rows are recomputed, and the rows each command appends.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "workbench/logic/Classes_Remez.h"
#include "workbench/logic/SharedValues.h"
#include "workbench/logic/formRemezPreview.h"

namespace workbench {

// Kinds of TCompareFilterRecord.Kind.
enum : std::int32_t { rkSource = 1, rkCoefficients = 2, rkImportResponse = 3 };

// What a row's output was computed from when it read the price: the candles'
// arrays (a weak hold, so a row keeps no history alive; expired, or never set,
// matches nothing), their bars in use, the price read and the coefficients.
// A row that would compute the same takes that output instead.
struct TOutputSource {
  std::weak_ptr<const void> Bars;
  const double* Close = nullptr;
  std::size_t Candles = 0;
  int FirstIndex = 0, LastIndex = 0;
  bool MidPrice = false;
  std::vector<double> Coefficients;
};

// One row of the comparison table.
struct TCompareFilterRecord {
  std::int32_t Kind = 0;
  std::int32_t Parent = -1;  // the row whose output feeds this one; -1: the price
  std::uint8_t On = 0;       // 1: the row's line is shown
  ShortString<25> Name;
  std::int32_t ColorIndex = 0;
  ShortString<200> ParamText;  // the filter's description, or the imported file's name
  std::int32_t SeriesIndex = -1;
  // The row's value per bar, indexed like the candles; the row's line on the
  // chart reads it in place.
  TSharedValues Output;
  TFilterRecord Filter{};
  TCoefficientRecord Coefficients{};
  // The last design of Filter ran out of rounds of the own exchange.
  bool IterationLimit = false;
  // What Output was computed from (none for a row fed by a parent).
  TOutputSource OutputSource;
};

using TCompareRows = std::vector<TCompareFilterRecord>;

// The colour table of the rows: index to colour (0x00BBGGRR) and to name;
// 0 and every index outside 1 .. 14 are "White".
std::uint32_t ColorIndexToColor(std::int32_t index);
std::string ColorIndexToName(std::int32_t index);

// What computing a row did.
enum TRowComputation : std::uint8_t {
  rcNone,            // no such row, or an Import response row: nothing to do
  rcNoCoefficients,  // the row has no coefficients: its line stays as it was
  rcDrawn,           // Output and Points hold the new line (maybe no point at all)
  rcStopped,         // a stop was asked for: the row is as it was, and no points
};

// The line of a computed row: a point (X of candle i, value) per bar that has
// one. The values lie in an array of their own or in the row's output, the X
// in one too or in the candles' own X, that a chart series may read in place:
// copies of the points share them, so nothing changes the points of a copy
// handed on.
class TRowPoints {
 public:
  using TValues = classlib::TLargeVector<double>;
  TRowPoints() : FXOwn(std::make_shared<TValues>()) {}
  TRowPoints(std::initializer_list<std::pair<double, double>> points) : TRowPoints() {
    for (const auto& [x, y] : points) emplace_back(x, y);
  }
  // Points at the X of `x` (kept alive by xOwner) with the values `y`, one
  // for each X in order, as many as both have.
  TRowPoints(std::shared_ptr<const void> xOwner, std::span<const double> x, TSharedValues y)
      : FXOwner(std::move(xOwner)), FXView(x), FY(std::move(y)) {}

  std::size_t size() const { return FXOwn ? FY.size() : std::min(FXView.size(), FY.size()); }
  bool empty() const { return size() == 0; }
  std::pair<double, double> operator[](std::size_t i) const { return {X()[i], FY[i]}; }
  std::pair<double, double> front() const { return (*this)[0]; }
  std::pair<double, double> back() const { return (*this)[size() - 1]; }
  // New arrays: a copy handed on keeps the points it had.
  void clear() { *this = TRowPoints(); }
  void reserve(std::size_t n) {
    if (FXOwn) FXOwn->reserve(n);
    FY.reserve(n);
  }
  // Points of their own X only.
  void emplace_back(double x, double y) {
    FXOwn->push_back(x);
    FY.push_back(y);
  }
  std::span<const double> X() const {
    return FXOwn ? std::span<const double>(*FXOwn) : FXView.first(size());
  }
  std::span<const double> Y() const { return FY.Values().first(size()); }
  // What keeps each array alive, for whoever reads it in place.
  std::shared_ptr<const void> XOwner() const { return FXOwn ? std::shared_ptr<const void>(FXOwn) : FXOwner; }
  std::shared_ptr<const void> YOwner() const { return FY.Owner(); }
  friend bool operator==(const TRowPoints& a, const TRowPoints& b) {
    return std::ranges::equal(a.X(), b.X()) && std::ranges::equal(a.Y(), b.Y());
  }

 private:
  std::shared_ptr<TValues> FXOwn;
  std::shared_ptr<const void> FXOwner;
  std::span<const double> FXView;
  TSharedValues FY;
};

// Computes row r over the candles of `chart` (bars FirstIndex .. LastIndex):
// a Source row is designed with ws (tag r) into `work` and its coefficients
// kept; a Coefficients row copies its own into `work`. Bar i from FirstIndex
// + n + 1 up to LastIndex, but never past the last candle, gets the sum of
// coefficient k times the input of bar i - k over the bars after bar 0; the
// input is the parent's output (0 where it has none), else (high + low) / 2
// for a Source row on that price, else the close. Bars before LastIndex
// get a point and their Output entry; Output has one entry per candle and one
// more, 0 where no value was written. A design that fails raises its
// exception and changes nothing. Once `stop` is asked for, the design stops
// at its exchange's next step and the output within a block of bars
// (FilterBlockBarsFor), and rcStopped comes back: the row and work are as
// they were. A row fed by the price shares the output of
// another that was computed from the same candles, price and coefficients
// (the second "Сравнить >>" of one filter), rather than computing it again.
TRowComputation CalculateFilterOutput(TDesignWorkspace& ws, TCompareRows& rows, int r, const TPriceChart& chart,
                                      TCoefficientRecord& work, TRowPoints& points, const std::stop_token& stop = {});

// What computing `row`, row r of `rows` (or appended to them, r being their
// count), reads of the other rows, held apart from them: the parent's output
// (none for a row fed by the price), and the output of every other row with
// what it was computed from, in table order.
struct TRowNeighbours {
  struct TOutput {
    TOutputSource Source;
    TSharedValues Values;
  };
  bool HasParent = false;
  TSharedValues ParentOutput;
  std::vector<TOutput> Outputs;
};
TRowNeighbours RowNeighbours(const TCompareRows& rows, const TCompareFilterRecord& row, int r);

// CalculateFilterOutput of `row`, row r of a table whose other rows
// `neighbours` stands for: it reads nothing else, so that it can run apart
// from the table while the table changes.
TRowComputation CalculateRowOutput(TDesignWorkspace& ws, TCompareFilterRecord& row, int r,
                                   const TRowNeighbours& neighbours, const TPriceChart& chart, TCoefficientRecord& work,
                                   TRowPoints& points, const std::stop_token& stop = {});

// The grid's headers and the texts of row r's columns (column 1, the on/off
// box, has none); a ColorIndex of 0 is shown as "White" and then stored as 9.
inline constexpr const char* CompareGridHeaders[] = {"#", "On/Off", "Name", "Type", "Color", "Parent", "Parameters"};
std::vector<std::string> CompareGridRow(TCompareRows& rows, int r);
std::string RowKindName(std::int32_t kind);

// The rows in the order a recompute takes them: those fed by the price, then
// those fed by a parent (when parentsFirst), else table order.
std::vector<int> RecomputeOrder(const TCompareRows& rows, bool parentsFirst);

// The parents row r may take: "Close price" (-1), then every row fed by the
// price except r itself. A row that feeds another may take none but the price,
// so a parent never has a parent of its own.
std::vector<std::pair<int, std::string>> ParentChoices(const TCompareRows& rows, int r);

// The delete command: removes row r (the first row stays, as does a row that
// is not there) and returns the rows it fed, which take the price again and
// are to be computed anew. The parents and chart series of the rows after r
// move up one with them. Nothing changes when nothing is removed.
std::vector<int> DeleteCompareRow(TCompareRows& rows, int r);
// Whether the delete command removes row r.
bool CanDeleteCompareRow(const TCompareRows& rows, int r);

// The rows the commands append.
TCompareFilterRecord NewSourceRow(const TFilterRecord& filter);
// The generator's compare command: the current filter named "From Orvel
// window " and the number of rows + 1.
TCompareFilterRecord GeneratorRow(TFilterRecord filter, std::size_t rowsBefore);
// A search result taken into the table, named "AutoOptimize".
TCompareFilterRecord SearchResultRow(TFilterRecord filter);
// The Coefficients row of an import of `fileName` (its coefficients set later).
TCompareFilterRecord ImportRow(const std::string& fileName);

// The Import response row of an expert sampling file: named after the file
// without its folder, drawn white, its output read from the file.
TCompareFilterRecord ImportResponseRow(const std::string& fileName);

// The reference rows a search may follow: every Coefficients and Import
// response row, as the search dialog lists it, with its row index.
std::vector<std::pair<int, std::string>> SearchReferenceItems(const TCompareRows& rows);
// Whether the table holds a row the search can follow.
bool HasSearchReference(const TCompareRows& rows);

// The indicator text of Source row `row` in MQL2 (textMode 2) or MQL4 (3).
std::string CompareRowText(const TCompareFilterRecord& row, std::uint8_t textMode);

}  // namespace workbench
