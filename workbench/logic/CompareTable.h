// The comparison table: its rows, the candles they run over and the design
// state of its Source rows, which the comparison window shows and the search
// reads. Every edit names its row by index and changes nothing for a row that
// is not there; a row added or replaced whose design fails leaves the table
// as it was before.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/Exception.h"
#include "workbench/logic/BruteForceSearch.h"
#include "workbench/logic/Classes_Remez.h"
#include "workbench/logic/CompareRows.h"
#include "workbench/logic/QuoteCsv.h"
#include "workbench/logic/formRemezPreview.h"

namespace workbench {

// A computation of one of a table's rows taken out of it, so that it runs
// apart from the table (on a worker) while the table is edited: made by the
// table (ComputeJob, AddJob, ReplaceJob) with what it reads, run on what it
// alone holds, then taken back into the table (TCompareTable::Take).
class TRowJob {
 public:
  TRowJob(TRowJob&&) noexcept = default;
  TRowJob& operator=(TRowJob&&) noexcept = default;
  ~TRowJob();

  // Computes the row as CalculateFilterOutput does; once a stop is asked for
  // on stop, rcStopped. A design that fails raises its exception.
  TRowComputation Run(const std::stop_token& stop = {});
  // What Run gave (rcNone before it ran) and the row's line.
  TRowComputation Done() const { return FDone; }
  const TRowPoints& Points() const { return FPoints; }

 private:
  friend class TCompareTable;
  enum TKind : std::uint8_t { jkCompute, jkAdd, jkReplace, jkParent };
  TRowJob(TKind kind, int row) : FKind(kind), FRow(row) {}

  TKind FKind;
  int FRow;
  // Nothing to compute: no such row, or a replace of no Source row.
  bool FNone = false;
  // Run ended without a failure, and the table has not taken it yet.
  bool FRan = false;
  TCompareFilterRecord FRecord;
  TRowNeighbours FNeighbours;
  TPriceChart FCandles;
  std::unique_ptr<TDesignWorkspace> FWorkspace;
  TCoefficientRecord FWork{};
  TRowPoints FPoints;
  TRowComputation FDone = rcNone;
};

// The table's rows computed anew over other candles, taken out of it as a
// TRowJob is, so that the candles and every row's line change together once
// all of them are computed: each row reads the new outputs of those computed
// before it. Made by the table (RecomputeJob, ExpertSamplingJob), run on what
// it alone holds, then taken back (TCompareTable::Take).
class TRecomputeJob {
 public:
  struct TComputed {
    int Row;
    TRowComputation Done;
    TRowPoints Points;
  };

  TRecomputeJob(TRecomputeJob&&) noexcept = default;
  TRecomputeJob& operator=(TRecomputeJob&&) noexcept = default;
  ~TRecomputeJob();

  // Computes the rows in their recompute order. A row whose design fails
  // stays as it was and the others go on: the first failure is kept
  // (Failure). Once a stop is asked for on stop, Stopped and nothing of the
  // job is taken.
  void Run(const std::stop_token& stop = {});
  bool Stopped() const { return FStopped; }
  std::exception_ptr Failure() const { return FFailure; }
  // The rows computed, in the order computed, with their lines.
  const std::vector<TComputed>& Computed() const { return FComputed; }
  const TPriceChart& Candles() const { return FCandles; }
  // Whether the table takes other candles with it.
  bool NewCandles() const { return FNewCandles; }

 private:
  friend class TCompareTable;
  TRecomputeJob() = default;

  TCompareRows FRows;
  // The table's rows when the job was made: those past them it brings.
  int FTableRows = 0;
  // The row whose output the job set whole (an expert sampling's response), or -1.
  int FResponseRow = -1;
  // The row the job deleted, or -1.
  int FDeletedRow = -1;
  bool FNewCandles = true;
  std::vector<int> FOrder;
  TPriceChart FCandles;
  std::unique_ptr<TDesignWorkspace> FWorkspace;
  TCoefficientRecord FWork{};
  bool FHasWork = false;
  bool FRan = false;
  bool FStopped = false;
  std::exception_ptr FFailure;
  std::vector<TComputed> FComputed;
};

// A row asked for that is not in the table.
class ECompareTable : public classlib::Exception {
 public:
  using classlib::Exception::Exception;
};

// A search needs candles up to at least this bar.
inline constexpr int MinSearchLastBar = 101;
inline constexpr const char* msgSearchNoCandles = "Не достаточно исторических данных";

class TCompareTable {
 public:
  // properties
  const TCompareRows& Rows() const { return FRows; }
  int Count() const { return static_cast<int>(FRows.size()); }
  bool Contains(int r) const { return r >= 0 && r < Count(); }
  // Row r; raises ECompareTable for a row that is not there.
  const TCompareFilterRecord& Row(int r) const;
  bool IsSource(int r) const { return Contains(r) && FRows[static_cast<std::size_t>(r)].Kind == rkSource; }
  // The candles, the bar range of the rows and the bars in view.
  const TPriceChart& Candles() const { return FCandles; }
  TPriceChart& Candles() { return FCandles; }
  // The design state of the Source rows: what the filter-parameter dialog
  // estimates into, and its grid density the search's.
  TDesignWorkspace& Workspace() { return FWorkspace; }
  const TDesignWorkspace& Workspace() const { return FWorkspace; }
  // The coefficients of the row computed last.
  const TCoefficientRecord& WorkCoefficients() const { return FWorkCoefficients; }

  // computing
  // Computes row r over the candles as CalculateFilterOutput does (a stop
  // asked for on stop leaves the row as it was: rcStopped).
  TRowComputation Compute(int r, TRowPoints& points, const std::stop_token& stop = {});
  // Compute, Add and ReplaceFilter as jobs: each takes copies of what its
  // computation reads (the row, the outputs of the others, the candles, the
  // grid density) and a design workspace of its own, so that the table may
  // be edited and read while it runs. Take puts a job's result into the
  // table as the call would have: a job that failed, was stopped or never
  // ran changes nothing. The table's edits meanwhile (a row's colour, on/off
  // box) stay: a job writes only what it computed.
  TRowJob ComputeJob(int r);
  TRowJob AddJob(TCompareFilterRecord row);
  TRowJob ReplaceJob(int r, const TFilterRecord& filter);
  // Row r fed by `parent` (SetParent) and computed anew, as a job: the table
  // takes the parent with the row's new line. Nothing to do when parent is
  // none of ParentChoices(r).
  TRowJob ParentJob(int r, std::int32_t parent);
  TRowComputation Take(TRowJob& job);
  // Every row computed anew over `candles` (RecomputeOrder(parentsFirst)),
  // as a job; Take then puts the candles and the rows' results into the
  // table at once. A job stopped or never run changes nothing; the table's
  // edits meanwhile (a row's colour, on/off box) stay.
  TRecomputeJob RecomputeJob(TPriceChart candles, bool parentsFirst);
  // The same after an expert sampling file as TakeExpertSampling would take
  // it; responseRow gets the Import response row and points its line.
  TRecomputeJob ExpertSamplingJob(TExpertSampling sampling, const std::string& fileName, int& responseRow,
                                  TRowPoints& points);
  // Row r deleted as Delete does, the rows it fed computed anew, as a job.
  TRecomputeJob DeleteJob(int r);
  void Take(TRecomputeJob& job);
  // The rows in the order a recompute takes them.
  std::vector<int> RecomputeOrder(bool parentsFirst) const { return workbench::RecomputeOrder(FRows, parentsFirst); }

  // adding, replacing and removing rows
  // Appends `row` and computes it; its index is then Count() - 1. A row whose
  // design fails is not kept, and the failure goes on to the caller; nor is
  // one whose computation was stopped (rcStopped).
  TRowComputation Add(TCompareFilterRecord row, TRowPoints& points, const std::stop_token& stop = {});
  // Source row r takes `filter` (and its description) and is computed anew;
  // when the design fails the row is as it was, and the failure goes on;
  // so it is after a stop (rcStopped). rcNone, and nothing changes, when r
  // is no Source row.
  TRowComputation ReplaceFilter(int r, const TFilterRecord& filter, TRowPoints& points,
                                const std::stop_token& stop = {});
  // The delete command (DeleteCompareRow): the rows that row r fed, to be
  // computed anew.
  bool CanDelete(int r) const { return CanDeleteCompareRow(FRows, r); }
  std::vector<int> Delete(int r) { return DeleteCompareRow(FRows, r); }
  void ClearRows() { FRows.clear(); }

  // edits of one row; false, and nothing changes, for a row that is not there
  bool SetColorIndex(int r, std::int32_t colorIndex);
  bool SetOn(int r, bool on);
  bool SetSeriesIndex(int r, std::int32_t seriesIndex);
  // Also false for a parent that is none of ParentChoices(r).
  bool SetParent(int r, std::int32_t parent);

  // texts
  // The grid's texts of row r (CompareGridRow, which shows a colour of 0 as
  // "White" and stores it as red); none for a row that is not there.
  std::vector<std::string> GridRow(int r);
  std::vector<std::pair<int, std::string>> ParentChoices(int r) const { return workbench::ParentChoices(FRows, r); }
  // The indicator text of Source row r (CompareRowText); the row's filter
  // notes the count of its coefficients. Empty for no Source row.
  std::string SourceRowText(int r, std::uint8_t textMode);

  // files
  // An expert sampling file: its bars become the candles, its response the
  // output of the table's Import response row, appended first when there is
  // none (named after fileName). Returns that row and its line, a point (bar
  // + 1, response) per bar.
  int TakeExpertSampling(TExpertSampling sampling, const std::string& fileName, TRowPoints& points);

  // search
  // The rows a search may follow, as the search dialog lists them.
  std::vector<std::pair<int, std::string>> SearchReferences() const { return SearchReferenceItems(FRows); }
  // A reference to follow and candles up to MinSearchLastBar.
  bool CanSearch() const { return HasSearchReference(FRows) && EnoughBarsToSearch(); }
  bool EnoughBarsToSearch() const { return FCandles.LastIndex >= MinSearchLastBar; }
  // What a search over the candles against row `referenceRow` (none when it
  // is not there) scores over the last `correlationBars` bars: the closes,
  // the last bar, the reference's output up to it, and the grid density of
  // the Source rows. Raises ESearch when there are no candles.
  TSearchData SearchData(int referenceRow, std::int32_t correlationBars) const;

 private:
  TCompareFilterRecord& At(int r) { return FRows[static_cast<std::size_t>(r)]; }
  // A job with the table's candles and a design workspace for it.
  TRowJob MakeJob(TRowJob::TKind kind, int r);
  // Runs job and takes it, handing its failure on.
  TRowComputation RunAndTake(TRowJob& job, TRowPoints& points, const std::stop_token& stop);

  TCompareRows FRows;
  TPriceChart FCandles;
  TDesignWorkspace FWorkspace;
  // What the rows' designs work in, lent to one job at a time and given back
  // with its result, so that the next reuses its arrays. A copy of the table
  // starts without one: a workspace is never shared.
  struct TSpareWorkspace {
    std::unique_ptr<TDesignWorkspace> Held;
    TSpareWorkspace() = default;
    TSpareWorkspace(const TSpareWorkspace&) {}
    TSpareWorkspace& operator=(const TSpareWorkspace&) { return *this; }
    TSpareWorkspace(TSpareWorkspace&&) noexcept = default;
    TSpareWorkspace& operator=(TSpareWorkspace&&) noexcept = default;
  };
  TSpareWorkspace FRowWorkspace;
  TCoefficientRecord FWorkCoefficients{};
};

}  // namespace workbench
