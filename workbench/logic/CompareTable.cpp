// The comparison table: its rows with their index-checked edits, the add and
// replace that roll back a failed design, and what a search reads of it.
// Tested by: tests/CompareTableTest.cpp
#include "workbench/logic/CompareTable.h"

#include <algorithm>

namespace workbench {

namespace {

// An expert sampling file's bars become the candles and its response the
// output of the Import response row, appended when there is none.
int TakeSampling(TCompareRows& rows, TPriceChart& candles, TExpertSampling sampling, const std::string& fileName,
                 TRowPoints& points) {
  const auto found = std::find_if(rows.begin(), rows.end(),
                                  [](const TCompareFilterRecord& row) { return row.Kind == rkImportResponse; });
  int r = static_cast<int>(found - rows.begin());
  if (found == rows.end()) {
    rows.push_back(ImportResponseRow(fileName));
    r = static_cast<int>(rows.size()) - 1;
  }
  const std::span<const double> response = sampling.Response();
  rows[static_cast<std::size_t>(r)].Output.assign(response.begin(), response.end());
  points.clear();
  for (std::size_t b = 0; b < response.size(); ++b) points.emplace_back(static_cast<double>(b + 1), response[b]);
  SetQuoteBars(candles, std::move(sampling.Bars));
  return r;
}

}  // namespace

const TCompareFilterRecord& TCompareTable::Row(int r) const {
  if (!Contains(r)) throw ECompareTable("List index out of bounds (" + std::to_string(r) + ")");
  return FRows[static_cast<std::size_t>(r)];
}

TRowJob::~TRowJob() = default;

TRowComputation TRowJob::Run(const std::stop_token& stop) {
  FPoints.clear();
  FRan = false;
  FDone = FNone ? rcNone : CalculateRowOutput(*FWorkspace, FRecord, FRow, FNeighbours, FCandles, FWork, FPoints, stop);
  FRan = true;
  return FDone;
}

TRowJob TCompareTable::MakeJob(TRowJob::TKind kind, int r) {
  TRowJob job(kind, r);
  job.FCandles = FCandles;
  job.FWorkspace = FRowWorkspace.Held ? std::move(FRowWorkspace.Held) : std::make_unique<TDesignWorkspace>();
  job.FWorkspace->GridDensity = FWorkspace.GridDensity;
  return job;
}

TRowJob TCompareTable::ComputeJob(int r) {
  TRowJob job = MakeJob(TRowJob::jkCompute, r);
  job.FNone = !Contains(r);
  if (job.FNone) return job;
  job.FRecord = FRows[static_cast<std::size_t>(r)];
  job.FNeighbours = RowNeighbours(FRows, job.FRecord, r);
  return job;
}

TRowJob TCompareTable::AddJob(TCompareFilterRecord row) {
  TRowJob job = MakeJob(TRowJob::jkAdd, Count());
  job.FRecord = std::move(row);
  job.FNeighbours = RowNeighbours(FRows, job.FRecord, Count());
  return job;
}

TRowJob TCompareTable::ReplaceJob(int r, const TFilterRecord& filter) {
  TRowJob job = MakeJob(TRowJob::jkReplace, r);
  job.FNone = !IsSource(r);
  if (job.FNone) return job;
  job.FRecord = FRows[static_cast<std::size_t>(r)];
  job.FRecord.Filter = filter;
  job.FRecord.ParamText = FilterDescription(job.FRecord.Filter);
  job.FNeighbours = RowNeighbours(FRows, job.FRecord, r);
  return job;
}

TRowJob TCompareTable::ParentJob(int r, std::int32_t parent) {
  TRowJob job = MakeJob(TRowJob::jkParent, r);
  const auto choices = ParentChoices(r);
  job.FNone = !Contains(r) || std::none_of(choices.begin(), choices.end(),
                                           [parent](const auto& choice) { return choice.first == parent; });
  if (job.FNone) return job;
  job.FRecord = FRows[static_cast<std::size_t>(r)];
  job.FRecord.Parent = parent;
  job.FNeighbours = RowNeighbours(FRows, job.FRecord, r);
  return job;
}

TRowComputation TCompareTable::Take(TRowJob& job) {
  if (job.FWorkspace) FRowWorkspace.Held = std::move(job.FWorkspace);
  const TRowComputation done = job.FDone;
  // A job that failed or never ran, or whose computation was stopped, leaves
  // the table as it was; so does one that had nothing to do, but for a row
  // added, which stays.
  // A row of nothing to compute (an Import response row) still takes the
  // parent it was given.
  if (job.FKind == TRowJob::jkParent && job.FRan && !job.FNone && done == rcNone && Contains(job.FRow))
    At(job.FRow).Parent = job.FRecord.Parent;
  if (!job.FRan || done == rcStopped || (done == rcNone && job.FKind != TRowJob::jkAdd)) return done;
  job.FRan = false;
  if (done != rcNone) FWorkCoefficients = job.FWork;
  TCompareFilterRecord& computed = job.FRecord;
  if (job.FKind == TRowJob::jkAdd) {
    FRows.push_back(std::move(computed));
    return done;
  }
  if (!Contains(job.FRow)) return done;
  // Only what the computation wrote: an edit of the row meanwhile stays.
  TCompareFilterRecord& row = At(job.FRow);
  if (job.FKind == TRowJob::jkReplace) {
    row.Filter = computed.Filter;
    row.ParamText = computed.ParamText;
  }
  if (job.FKind == TRowJob::jkParent) row.Parent = computed.Parent;
  row.Coefficients = computed.Coefficients;
  row.IterationLimit = computed.IterationLimit;
  if (done == rcDrawn) {
    row.Output = std::move(computed.Output);
    row.OutputSource = std::move(computed.OutputSource);
  }
  return done;
}

TRecomputeJob::~TRecomputeJob() = default;

void TRecomputeJob::Run(const std::stop_token& stop) {
  FComputed.clear();
  FFailure = nullptr;
  FHasWork = false;
  FStopped = false;
  FRan = false;
  for (const int r : FOrder) {
    if (stop.stop_requested()) {
      FStopped = true;
      return;
    }
    TCompareFilterRecord& row = FRows[static_cast<std::size_t>(r)];
    TComputed computed{r, rcNone, {}};
    try {
      // The rows computed before this one are read with their new outputs,
      // as a recompute row after row in the table reads them.
      computed.Done =
          CalculateRowOutput(*FWorkspace, row, r, RowNeighbours(FRows, row, r), FCandles, FWork, computed.Points, stop);
    } catch (...) {
      // A row that cannot be designed stays as it was; the others go on.
      if (!FFailure) FFailure = std::current_exception();
      continue;
    }
    if (computed.Done == rcStopped) {
      FStopped = true;
      return;
    }
    if (computed.Done != rcNone) FHasWork = true;
    FComputed.push_back(std::move(computed));
  }
  FRan = true;
}

TRecomputeJob TCompareTable::RecomputeJob(TPriceChart candles, bool parentsFirst) {
  TRecomputeJob job;
  job.FRows = FRows;
  job.FTableRows = Count();
  job.FOrder = workbench::RecomputeOrder(job.FRows, parentsFirst);
  job.FCandles = std::move(candles);
  job.FWorkspace = FRowWorkspace.Held ? std::move(FRowWorkspace.Held) : std::make_unique<TDesignWorkspace>();
  job.FWorkspace->GridDensity = FWorkspace.GridDensity;
  return job;
}

TRecomputeJob TCompareTable::ExpertSamplingJob(TExpertSampling sampling, const std::string& fileName,
                                               int& responseRow, TRowPoints& points) {
  TRecomputeJob job = RecomputeJob(FCandles, true);
  responseRow = TakeSampling(job.FRows, job.FCandles, std::move(sampling), fileName, points);
  job.FResponseRow = responseRow;
  job.FOrder = workbench::RecomputeOrder(job.FRows, true);
  return job;
}

TRecomputeJob TCompareTable::DeleteJob(int r) {
  TRecomputeJob job = RecomputeJob(FCandles, false);
  job.FNewCandles = false;
  job.FOrder = DeleteCompareRow(job.FRows, r);
  if (job.FRows.size() < FRows.size()) job.FDeletedRow = r;
  job.FTableRows = static_cast<int>(job.FRows.size());
  return job;
}

void TCompareTable::Take(TRecomputeJob& job) {
  if (job.FWorkspace) FRowWorkspace.Held = std::move(job.FWorkspace);
  if (!job.FRan || job.FStopped) return;
  job.FRan = false;
  if (job.FNewCandles) FCandles = std::move(job.FCandles);
  if (job.FDeletedRow >= 0) Delete(job.FDeletedRow);
  if (job.FHasWork) FWorkCoefficients = job.FWork;
  if (Contains(job.FResponseRow))
    At(job.FResponseRow).Output = job.FRows[static_cast<std::size_t>(job.FResponseRow)].Output;
  // Only what the computations wrote: an edit of a row meanwhile stays.
  for (const TRecomputeJob::TComputed& computed : job.FComputed) {
    if (!Contains(computed.Row) || computed.Done == rcNone) continue;
    TCompareFilterRecord& from = job.FRows[static_cast<std::size_t>(computed.Row)];
    TCompareFilterRecord& row = At(computed.Row);
    row.Coefficients = from.Coefficients;
    row.IterationLimit = from.IterationLimit;
    if (computed.Done == rcDrawn) {
      row.Output = std::move(from.Output);
      row.OutputSource = std::move(from.OutputSource);
    }
  }
  // The rows the job brought (an Import response row), whole.
  for (auto r = static_cast<std::size_t>(std::max(job.FTableRows, 0)); r < job.FRows.size(); ++r)
    if (static_cast<int>(r) >= Count()) FRows.push_back(std::move(job.FRows[r]));
}

TRowComputation TCompareTable::RunAndTake(TRowJob& job, TRowPoints& points, const std::stop_token& stop) {
  try {
    job.Run(stop);
  } catch (...) {
    // A row that cannot be designed is not kept half made.
    Take(job);
    points.clear();
    throw;
  }
  points = job.Points();
  return Take(job);
}

TRowComputation TCompareTable::Compute(int r, TRowPoints& points, const std::stop_token& stop) {
  TRowJob job = ComputeJob(r);
  return RunAndTake(job, points, stop);
}

TRowComputation TCompareTable::Add(TCompareFilterRecord row, TRowPoints& points, const std::stop_token& stop) {
  TRowJob job = AddJob(std::move(row));
  return RunAndTake(job, points, stop);
}

TRowComputation TCompareTable::ReplaceFilter(int r, const TFilterRecord& filter, TRowPoints& points,
                                             const std::stop_token& stop) {
  TRowJob job = ReplaceJob(r, filter);
  return RunAndTake(job, points, stop);
}

bool TCompareTable::SetColorIndex(int r, std::int32_t colorIndex) {
  if (!Contains(r)) return false;
  At(r).ColorIndex = colorIndex;
  return true;
}

bool TCompareTable::SetOn(int r, bool on) {
  if (!Contains(r)) return false;
  At(r).On = on ? 1 : 0;
  return true;
}

bool TCompareTable::SetSeriesIndex(int r, std::int32_t seriesIndex) {
  if (!Contains(r)) return false;
  At(r).SeriesIndex = seriesIndex;
  return true;
}

bool TCompareTable::SetParent(int r, std::int32_t parent) {
  if (!Contains(r)) return false;
  const auto choices = ParentChoices(r);
  if (std::none_of(choices.begin(), choices.end(), [parent](const auto& choice) { return choice.first == parent; }))
    return false;
  At(r).Parent = parent;
  return true;
}

std::vector<std::string> TCompareTable::GridRow(int r) {
  if (!Contains(r)) return {};
  return CompareGridRow(FRows, r);
}

std::string TCompareTable::SourceRowText(int r, std::uint8_t textMode) {
  if (!IsSource(r)) return {};
  TCompareFilterRecord& row = At(r);
  row.Filter.CoefCount = row.Coefficients.Count;
  return CompareRowText(row, textMode);
}

int TCompareTable::TakeExpertSampling(TExpertSampling sampling, const std::string& fileName, TRowPoints& points) {
  return TakeSampling(FRows, FCandles, std::move(sampling), fileName, points);
}

TSearchData TCompareTable::SearchData(int referenceRow, std::int32_t correlationBars) const {
  if (FCandles.Bars.empty()) throw ESearch(msgSearchNoCandles);
  // Nothing is copied: the search reads the closes and the reference in
  // place, which the table keeps as they are while it runs.
  TSearchData data;
  data.Closes = TSharedValues::View(FCandles.Bars.Owner(), FCandles.Bars.Close());
  data.LastBar = FCandles.LastIndex;
  if (Contains(referenceRow))
    data.Reference = FRows[static_cast<std::size_t>(referenceRow)].Output.Part(
        0, static_cast<std::size_t>(std::max(data.LastBar, 0)));
  data.CorrelationBars = correlationBars;
  data.GridDensity = FWorkspace.GridDensity;
  return data;
}

}  // namespace workbench
