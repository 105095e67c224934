// The brute-force parameter search: ranges, the nest, candidates, scores,
// workers and the texts of its results and progress.
// Tested by: tests/BruteForceSearchTest.cpp
#include "workbench/logic/BruteForceSearch.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <span>
#include <thread>

#include "platform/classlib/SysUtils.h"
#include "workbench/logic/Classes_Remez_Library.h"
#include "workbench/logic/FilterBars.h"

namespace workbench {

namespace {

constexpr double RippleTolerance = 1e-9;  // of a step: an upper bound this close counts
// Combinations a worker takes at a time, in whole groups of delays: the
// delays of one filter share its design.
constexpr std::int64_t GroupsPerChunk = 2;

// The values from .. to in steps: how many.
std::int64_t RangeCount(std::int64_t from, std::int64_t to, std::int64_t step) {
  // Counts values from, from + step, ... that do not pass `to`, with integer division flooring the
  // span; 10 to 30 by 7 gives 20 / 7 + 1 = 3 (10, 17, 24). The step must be positive, which the
  // constructor checks before calling it.
  return to < from ? 0 : (to - from) / step + 1;
}

// Only these two types carry the second band, whose P2, D2 and A2 Evaluate then checks as well.
bool BandType(std::uint8_t type) { return type == ftBandPass || type == ftBandStop; }

}  // namespace

// Only the first band's fields, the ripple and the delay are looped; P2, D2 and A2 take their
// "from" values, and the settings' "to" and step fields of the second band are not read.
TSearchRanges SearchRangesOf(const TWorkbenchSettings& s, std::uint8_t bandType) {
  TSearchRanges r;
  r.BandType = bandType;
  r.P1from = s.P1from, r.P1to = s.P1to, r.P1step = s.P1step;
  r.D1from = s.D1from, r.D1to = s.D1to, r.D1step = s.D1step;
  r.A1from = s.A1from, r.A1to = s.A1to, r.A1step = s.A1step;
  r.Rfrom = s.Rfrom, r.Rto = s.Rto, r.Rstep = s.Rstep;
  r.Delayfrom = s.Delayfrom, r.Delayto = s.Delayto, r.Delaystep = s.Delaystep;
  r.P2 = s.P2from, r.D2 = s.D2from, r.A2 = s.A2from;
  return r;
}

double RippleValue(double from, double step, std::int64_t i) { return from + static_cast<double>(i) * step; }

std::int64_t RippleValueCount(double from, double to, double step) {
  // A step that is zero, negative or NaN, or a non-finite bound, gives no values, so the
  // constructor's nest is empty.
  if (!(step > 0) || !std::isfinite(from) || !std::isfinite(to)) return 0;
  const double bound = to + RippleTolerance * step;
  // Once from <= bound, index 0 is always a value, so the count is at least 1.
  if (from > bound) return 0;
  // The quotient is near the last index; the values themselves decide.
  std::int64_t last = static_cast<std::int64_t>(std::floor((to - from) / step));
  while (RippleValue(from, step, last + 1) <= bound) ++last;
  while (last > 0 && RippleValue(from, step, last) > bound) --last;
  return last + 1;
}

bool CombinationValid(std::uint8_t bandType, std::int32_t p1, std::int32_t d1, std::int32_t p2, std::int32_t d2) {
  switch (bandType) {
    // Low-pass needs P1 of at least 4 and D1 below P1; high-pass P1 of at least 3 and D1 above P1;
    // band types need 3 <= D1 < P1 < P2 < D2.
    case ftLowPass: return !(p1 < 4 || d1 >= p1);
    case ftHighPass: return !(p1 < 3 || d1 <= p1);
    case ftBandPass:
    case ftBandStop: return !(d1 < 3 || p1 <= d1 || p2 <= p1 || d2 <= p2);
    // Unknown band types are not filtered here.
    default: return true;
  }
}

std::int32_t SearchOrderEstimate(TDesignWorkspace& ws, const TFilterRecord& candidate) {
  // The estimate reads the bands from ws, so they are set first; ws then holds this candidate's
  // bands for the design that follows.
  SetDesignBands(ws, candidate);
  return detail::LibraryOrderEstimate(ws, candidate.FilterType);
}

void SortBruteForceResults(std::vector<TBruteForceResult>& results) {
  std::sort(results.begin(), results.end(), [](const TBruteForceResult& a, const TBruteForceResult& b) {
    // NaN never reaches here, as KeepScore drops it.
    if (a.Correlation != b.Correlation) return a.Correlation > b.Correlation;
    // Combination is each result's own nest index, so no two compare equal and the order does not
    // depend on how workers split the nest.
    return a.Combination < b.Combination;
  });
}

// `b` must hold at least as many values as `a`; an empty `a` divides by zero and gives a NaN
// correlation.
TSearchScore ScoreWindow(const std::vector<double>& a, const std::vector<double>& b) {
  const std::size_t w = a.size();
  TSearchScore score;
  double sa = 0, sb = 0;
  for (std::size_t j = 0; j < w; ++j) {
    score.Error += std::fabs(static_cast<long double>(a[j]) - b[j]);
    sa += a[j];
    sb += b[j];
  }
  const double n = static_cast<double>(w);
  const double ma = sa / n, mb = sb / n;
  double cov = 0, va = 0, vb = 0;
  for (std::size_t j = 0; j < w; ++j) {
    cov += (a[j] - ma) * (b[j] - mb);
    va += (a[j] - ma) * (a[j] - ma);
    vb += (b[j] - mb) * (b[j] - mb);
  }
  // Population deviations; a constant series makes 0 / 0, a NaN.
  score.Correlation = (cov / n) / (std::sqrt(va / n) * std::sqrt(vb / n));
  return score;
}

// Any comparison with NaN is false, so a NaN correlation is dropped.
bool KeepScore(double correlation) { return correlation > 0.5; }

// The delay of a candidate only moves its cut: two candidates that differ in
// nothing else share one designed impulse response.
bool SameDesign(const TFilterRecord& a, const TFilterRecord& b) {
  // Delay is left out on purpose, and so are Name, Order, CoefCount, AutoOrder, Method and Price.
  return a.FilterType == b.FilterType && a.P1 == b.P1 && a.D1 == b.D1 && a.A1 == b.A1 && a.P2 == b.P2 &&
         a.D2 == b.D2 && a.A2 == b.A2 && a.Ripple == b.Ripple;
}

// One worker's own design state.
struct TBruteForceSearch::TWorker {
  TDesignWorkspace Design;
  // The candidate whose response Design holds, its order, and whether that
  // design can be cut (the library designed a finite response).
  bool HasDesign = false;
  TFilterRecord Designed{};
  bool DesignUsable = false;
  std::vector<double> Reference;  // the reference over the window
  std::vector<double> Candidate;  // the candidate over the window
  std::vector<TBruteForceResult> Results;
  // The exception that ended this worker's Work; Search rethrows it after every worker has
  // stopped.
  std::exception_ptr Failure;
};

TBruteForceSearch::TBruteForceSearch(TSearchRanges ranges, TSearchData data)
    : FRanges(ranges), FData(std::move(data)) {
  const TSearchRanges& r = FRanges;
  // `!(r.Rstep > 0)` also refuses a NaN ripple step.
  if (r.P1step <= 0 || r.D1step <= 0 || r.A1step <= 0 || !(r.Rstep > 0) || r.Delaystep <= 0)
    throw ESearch(msgSearchStepNotPositive);
  FP1Count = RangeCount(r.P1from, r.P1to, r.P1step);
  FD1Count = RangeCount(r.D1from, r.D1to, r.D1step);
  FA1Count = RangeCount(r.A1from, r.A1to, r.A1step);
  FRCount = RippleValueCount(r.Rfrom, r.Rto, r.Rstep);
  FDelayCount = RangeCount(r.Delayfrom, r.Delayto, r.Delaystep);
  // Multiplied in long double so that five 64-bit counts cannot overflow before the comparison.
  const long double nest = static_cast<long double>(FP1Count) * FD1Count * FA1Count * FRCount * FDelayCount;
  if (nest > std::numeric_limits<std::int32_t>::max()) throw ESearch(msgSearchTooLarge);
  FData.LastBar = std::max(FData.LastBar, 0);
  // The window never reaches before bar 0 when LastBar >= 1: with LastBar 50 and CorrelationBars
  // 100 the window shrinks to 50 bars, 0 .. 49.
  FData.CorrelationBars = std::clamp(FData.CorrelationBars, 1, std::max(FData.LastBar, 1));
}

std::int64_t TBruteForceSearch::CountCombinations() {
  std::int64_t pairs = 0;
  // Validity depends only on P1 and D1 (P2 and D2 are fixed), so valid pairs times the other
  // counts gives the valid total.
  for (std::int64_t i = 0; i < FP1Count; ++i)
    for (std::int64_t j = 0; j < FD1Count; ++j)
      pairs += CombinationValid(FRanges.BandType, static_cast<std::int32_t>(FRanges.P1from + i * FRanges.P1step),
                                static_cast<std::int32_t>(FRanges.D1from + j * FRanges.D1step), FRanges.P2, FRanges.D2);
  // Work advances FDone only for valid combinations, so a finished search ends with FDone equal to
  // this.
  FCount.store(pairs * FA1Count * FRCount * FDelayCount);
  return FCount.load();
}

TFilterRecord TBruteForceSearch::Candidate(std::int32_t p1, std::int32_t d1, std::int32_t a1, double ripple,
                                           std::int32_t delay) const {
  TFilterRecord f;
  f.FilterType = FRanges.BandType;
  f.P1 = p1;
  f.D1 = d1;
  f.A1 = a1;
  f.P2 = FRanges.P2;
  f.D2 = FRanges.D2;
  f.A2 = FRanges.A2;
  f.Ripple = ripple;
  f.Delay = delay;
  // Order is left 0 here; Evaluate sets it from the library's estimate.
  f.AutoOrder = 1;
  f.Method = dmLibrary;
  return f;
}

bool TBruteForceSearch::Evaluate(TWorker& w, TFilterRecord& f, TSearchScore& score) const {
  // Periods and levels a design cannot take (a period below 2 bars is no
  // band edge) are skipped, as are orders outside 4 .. 1499.
  const bool bands = BandType(f.FilterType);
  if (f.P1 < 2 || f.D1 < 2 || (bands && (f.P2 < 2 || f.D2 < 2)) || f.A1 <= 0 || (bands && f.A2 <= 0) ||
      !(f.Ripple > 0) || f.Delay < 0)
    return false;
  TDesignWorkspace& ws = w.Design;
  try {
    // The steps of DesignFilterRecord, its response designed once for all delays.
    if (!w.HasDesign || !SameDesign(w.Designed, f)) {
      w.HasDesign = true;
      w.Designed = f;
      w.DesignUsable = false;
      w.Designed.Order = SearchOrderEstimate(ws, f);
      // Usable only for an order of 4 .. 1499 whose library design did not fail and whose taps are
      // all finite.
      if (w.Designed.Order > 3 && w.Designed.Order < MaxFilterOrder &&
          DesignImpulseResponse(ws, f.FilterType, w.Designed.Order, dmLibrary) != dsLibraryFailed)
        w.DesignUsable = std::all_of(ws.ImpulseResponse.begin(), ws.ImpulseResponse.begin() + ws.ImpulseLength,
                                     [](double v) { return std::isfinite(v); });
    }
    f.Order = w.Designed.Order;
    // A cached unusable design skips every delay of its group without designing again.
    if (!(f.Order > 3 && f.Order < MaxFilterOrder) || !w.DesignUsable) return false;
    CheckFilterRecord(f);
    if (!TruncateForDelay(ws, ws.ImpulseLength, f.Delay, dmLibrary)) return false;
  } catch (const classlib::Exception&) {
    return false;
  }
  // Clamped so that the span never passes the coefficient array and is never negative.
  const int n = std::max(std::min(ws.DesignCoefCount, MaxCoefficients), 0);
  const int lastBar = FData.LastBar;
  const int lastCandle = static_cast<int>(FData.Closes.size()) - 1;
  // Window bar j goes to Candidate[j - first], so bars first .. LastBar - 1 fill entries 0 ..
  // CorrelationBars - 1.
  const int first = lastBar - FData.CorrelationBars;
  // The indicator's own sum, as the comparison draws it; the bars of the
  // window before the filter's length or past the candles count 0.
  std::fill(w.Candidate.begin(), w.Candidate.end(), 0.0);
  const double* close = FData.Closes.data();
  // Output starts no earlier than bar n + 1: with n = 40 and first = 10, entries for bars 10 .. 40
  // stay 0.
  FilterBars(std::span<const double>(ws.DesignCoefficients.Coef.data(), static_cast<std::size_t>(n)),
             std::max(first, n + 1), std::min(lastBar - 1, lastCandle), TBarCloses{close},
             [&](int j, double s) { w.Candidate[static_cast<std::size_t>(j - first)] = s; });
  score = ScoreWindow(w.Reference, w.Candidate);
  return true;
}

void TBruteForceSearch::Work(TWorker& w) {
  // The nest includes invalid combinations; they are skipped after decoding.
  const std::int64_t total = FP1Count * FD1Count * FA1Count * FRCount * FDelayCount;
  const TSearchRanges& r = FRanges;
  while (!FCancelled.load()) {
    const std::int64_t chunk = GroupsPerChunk * FDelayCount;
    // Chunks start at multiples of two delay groups, so each starts at delay index 0 and covers
    // whole groups; FNext may pass total, which ends every worker.
    const std::int64_t begin = FNext.fetch_add(chunk);
    if (begin >= total) return;
    for (std::int64_t index = begin; index < std::min(begin + chunk, total); ++index) {
      // Mixed-radix decoding, delay fastest and P1 slowest: with counts P1 3, D1 2, A1 2, ripple
      // 1, delay 5, index 37 gives delay 2, ripple 0, A1 1, D1 1, P1 1.
      std::int64_t t = index;
      const std::int64_t iDelay = t % FDelayCount;
      t /= FDelayCount;
      const std::int64_t iR = t % FRCount;
      t /= FRCount;
      const std::int64_t iA1 = t % FA1Count;
      t /= FA1Count;
      const std::int64_t iD1 = t % FD1Count;
      const std::int64_t iP1 = t / FD1Count;
      const auto p1 = static_cast<std::int32_t>(r.P1from + iP1 * r.P1step);
      const auto d1 = static_cast<std::int32_t>(r.D1from + iD1 * r.D1step);
      if (!CombinationValid(r.BandType, p1, d1, r.P2, r.D2)) continue;
      TFilterRecord candidate = Candidate(p1, d1, static_cast<std::int32_t>(r.A1from + iA1 * r.A1step),
                                          RippleValue(r.Rfrom, r.Rstep, iR),
                                          static_cast<std::int32_t>(r.Delayfrom + iDelay * r.Delaystep));
      TSearchScore score;
      if (Evaluate(w, candidate, score) && KeepScore(score.Correlation))
        w.Results.push_back({candidate, score.Correlation, score.Error, index});
      // fetch_add returns the earlier count, so only the worker that took 0 fires the event, once.
      if (FDone.fetch_add(1) == 0 && FOnFirstDone) FOnFirstDone();
      // A cancel lets the combination in hand finish, and no other start.
      if (FCancelled.load()) return;
    }
  }
}

void TBruteForceSearch::Search(int threads) {
  const std::int64_t total = FP1Count * FD1Count * FA1Count * FRCount * FDelayCount;
  threads = std::max(threads, 1);
  std::vector<TWorker> workers(static_cast<std::size_t>(threads));
  const int first = FData.LastBar - FData.CorrelationBars;
  for (TWorker& w : workers) {
    w.Design.GridDensity = FData.GridDensity;
    w.Candidate.assign(static_cast<std::size_t>(FData.CorrelationBars), 0.0);
    const TSharedValues& reference = FData.Reference;
    // Every worker gets its own copy of the reference window; bars outside the reference count 0.
    for (int j = first; j < FData.LastBar; ++j)
      w.Reference.push_back(j >= 0 && static_cast<std::size_t>(j) < reference.size()
                                ? reference[static_cast<std::size_t>(j)]
                                : 0.0);
  }
  const auto run = [this](TWorker& w) {
    try {
      Work(w);
    } catch (...) {
      w.Failure = std::current_exception();
      // Cancelling lets the other workers stop after the combination in hand.
      Cancel();
    }
  };
  if (threads == 1) {
    // A single worker runs on the caller's thread.
    run(workers[0]);
  } else {
    std::vector<std::thread> pool;
    pool.reserve(workers.size());
    for (TWorker& w : workers) pool.emplace_back(run, std::ref(w));
    for (std::thread& t : pool) t.join();
  }
  std::vector<TBruteForceResult> all;
  for (TWorker& w : workers) {
    // The failure of the first failing worker in vector order is rethrown, and FResults keeps what
    // it held.
    if (w.Failure) std::rethrow_exception(w.Failure);
    all.insert(all.end(), w.Results.begin(), w.Results.end());
  }
  SortBruteForceResults(all);
  // All chunks handed out and no cancel means every combination ran, as the workers have joined.
  FFinished.store(FNext.load() >= total && !FCancelled.load());
  std::lock_guard lock(FLock);
  FResults = std::move(all);
}

std::vector<TBruteForceResult> TBruteForceSearch::Results() const {
  std::lock_guard lock(FLock);
  return FResults;
}

std::vector<TBruteForceResult> TBruteForceSearch::TakeResults() {
  std::lock_guard lock(FLock);
  std::vector<TBruteForceResult> results = std::move(FResults);
  // Clearing makes the kept list plainly empty rather than in a moved-from state.
  FResults.clear();
  return results;
}

std::vector<std::string> BruteForceResultRow(int k, const TBruteForceResult& result) {
  return {std::to_string(k), FloatToStrPoint(result.Correlation), FilterDescription(result.Filter),
          classlib::FloatToStrF(static_cast<double>(result.Error), classlib::ffFixed, 15, 2)};
}

int SearchProgressPercent(std::int64_t done, std::int64_t count) {
  if (count <= 0) return 0;
  // nearbyint follows the rounding mode, by default to nearest with halves to even: 1 of 8 gives
  // 12.5, shown as 12.
  return static_cast<int>(std::nearbyint(static_cast<double>(done) / static_cast<double>(count) * 100));
}

std::string SearchDurationText(double days) {
  if (!std::isfinite(days) || days < 0) return " —";
  const double whole = std::trunc(days);
  // The 1e-6 keeps a fraction a hair below a whole second from losing it; hours stay below 24 as
  // whole days go before.
  const auto seconds = static_cast<std::int64_t>(std::floor((days - whole) * 86400.0 + 1e-6));
  // Minutes and seconds keep two digits, so "0:00:04" reads as a time at a glance.
  const auto twoDigits = [](std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  const std::string time =
      " " + std::to_string(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
  // 1.5 days gives "1 day  12:00:00", two spaces, as the time text starts with one.
  if (whole > 0) return std::to_string(static_cast<std::int64_t>(whole)) + " day " + time;
  return time;
}

std::string SearchProgressText(std::int64_t done, std::int64_t count, std::int64_t elapsedMs) {
  const double elapsed = static_cast<double>(elapsedMs) / 86400000.0;
  // A rate measured over one combination in a fraction of a second says
  // little of the rest: the estimate waits for a second of work or a
  // hundredth of the combinations.
  const bool measured = done > 0 && (elapsedMs >= SearchEstimateMinimumMs || done * 100 >= count);
  const std::string remaining =
      measured ? SearchDurationText(static_cast<double>(count - done) * elapsed / static_cast<double>(done)) : " —";
  return "Расчет комбинации " + std::to_string(done) + " из " + std::to_string(count) + ". " + "Elapsed: " +
         SearchDurationText(elapsed) + ", Estimated: " + remaining;
}

}  // namespace workbench
