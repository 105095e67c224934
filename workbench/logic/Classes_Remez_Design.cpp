// The design of a filter record: its check, its bands, the choice of method,
// the delay cut and the coefficient record.
// Tested by: tests/DesignTest.cpp, tests/DesignOracleTest.cpp
#include <algorithm>
#include <cmath>
#include <string>

#include "workbench/logic/Classes_Remez.h"
#include "workbench/logic/Classes_Remez_Library.h"

namespace workbench {

namespace {

// Lists the periods for an error message; the second pair, P2 and D2, only appears for the two
// types with three bands, because low-pass and high-pass use only P1 and D1.
std::string PeriodsText(const TFilterRecord& f) {
  std::string text = "P1=" + std::to_string(f.P1) + ", D1=" + std::to_string(f.D1);
  if (f.FilterType == ftBandPass || f.FilterType == ftBandStop)
    text += ", P2=" + std::to_string(f.P2) + ", D2=" + std::to_string(f.D2);
  return text;
}

// A bound on the coefficients a delay cut of this record writes (an odd
// own-exchange response writes one beyond its count).
long long CutEntries(const TFilterRecord& f) {
  // An own exchange may design one tap more than the order plus one, so the bound counts those
  // taps. For example, an own-exchange high-pass of order 9 has 11 taps, giving 11/2 + 2 + Delay =
  // 7 + Delay.
  const long long taps = f.Method == dmOwnExchange ? OwnExchangeTaps(f.FilterType, f.Order) : f.Order;
  // The sum is done in long long so that a large Delay cannot overflow the int arithmetic.
  return taps / 2 + 2 + static_cast<long long>(f.Delay);
}

}  // namespace

// Throws EFilterCheck at the first rule that fails. The order must lie in [1, MaxFilterOrder), and
// the type must be checked first because the later rules branch on it.
void CheckFilterRecord(const TFilterRecord& f) {
  if (f.FilterType > ftBandStop) throw EFilterCheck(msgBadFilterType + std::to_string(f.FilterType));
  if (f.Order >= MaxFilterOrder) throw EFilterCheck(msgOrderTooLarge);
  if (f.Order < 1) throw EFilterCheck(msgBadOrder + std::to_string(f.Order));

  // Every edge must lie within the Nyquist frequency (a period of 2 bars),
  // and the edges must rise in the order of the bands.
  bool ordered = false;
  // A period is the reciprocal of a frequency, so edges that rise in frequency fall in period. For
  // a low-pass with P1=20 and D1=10, the pass edge is 0.05 and the stop edge is 0.1. The default
  // case covers band-pass and band-stop, where D1 < P1 < P2 < D2 orders the frequencies 1/D2 <
  // 1/P2 < 1/P1 < 1/D1.
  switch (f.FilterType) {
    case ftLowPass: ordered = f.D1 >= 2 && f.P1 > f.D1; break;
    case ftHighPass: ordered = f.P1 >= 2 && f.D1 > f.P1; break;
    default: ordered = f.D1 >= 2 && f.P1 > f.D1 && f.P2 > f.P1 && f.D2 > f.P2; break;
  }
  if (!ordered) throw EFilterCheck(msgBadPeriods + PeriodsText(f));

  // A NaN or infinite ripple fails isfinite and is rejected here.
  if (!std::isfinite(f.Ripple) || f.Ripple <= 0) throw EFilterCheck(msgBadRipple + FloatToStrPoint(f.Ripple));
  if (f.A1 <= 0) throw EFilterCheck(msgBadAttenuation + ("A1=" + std::to_string(f.A1)));
  // A2 is checked only for band-pass, the only type whose band weights use it.
  if (f.FilterType == ftBandPass && f.A2 <= 0)
    throw EFilterCheck(msgBadAttenuation + ("A2=" + std::to_string(f.A2)));
  if (f.Delay < 0) throw EFilterCheck(msgBadDelay + std::to_string(f.Delay));
  const long long entries = CutEntries(f);
  if (entries > MaxCoefficients) throw EFilterCheck(msgTooManyCoefficients + std::to_string(entries));
}

void SetDesignBands(TDesignWorkspace& ws, const TFilterRecord& f) {
  // The dB values become linear deviations. A Ripple of 1 gives (1 - 0.891)/2 ≈ 0.054, and A1=40
  // gives 0.01, so w1 ≈ 5.4 weights the stop band so that its weighted error matches the pass
  // band's.
  const long double d1 = (1 - PowerEx(10, -0.05L * f.Ripple)) * 0.5L;
  const long double d2 = PowerEx(10, -0.05L * f.A1);
  const long double d3 = PowerEx(10, -0.05L * f.A2);
  ws.PassDeviation = static_cast<double>(d1);
  ws.StopDeviation1 = static_cast<double>(d2);
  ws.StopDeviation2 = static_cast<double>(d3);
  const double w1 = static_cast<double>(d1 / d2);
  const double w2 = static_cast<double>(d1 / d3);

  // Band edges are in cycles per bar, with 0.5 as the Nyquist frequency.
  const double p1 = 1.0 / f.P1, d1f = 1.0 / f.D1, p2 = 1.0 / f.P2, d2f = 1.0 / f.D2;
  switch (f.FilterType) {
    case ftLowPass:
      ws.BandCount = 2;
      // The edge array always has six entries; a two-band design leaves the last two at zero.
      ws.BandEdges = {0, p1, d1f, 0.5, 0, 0};
      ws.BandGains = {1, 0, 0};
      ws.BandWeights = {1, w1, 0};
      break;
    case ftHighPass:
      ws.BandCount = 2;
      ws.BandEdges = {0, d1f, p1, 0.5, 0, 0};
      ws.BandGains = {0, 1, 0};
      ws.BandWeights = {w1, 1, 0};
      break;
    case ftBandPass:
      ws.BandCount = 3;
      // The edges rise in frequency: 1/D2 is the lowest edge and 1/D1 the highest.
      ws.BandEdges = {0, d2f, p2, p1, d1f, 0.5};
      ws.BandGains = {0, 1, 0};
      ws.BandWeights = {w1, 1, w2};
      break;
    case ftBandStop:
      ws.BandCount = 3;
      ws.BandEdges = {0, d2f, p2, p1, d1f, 0.5};
      ws.BandGains = {1, 0, 1};
      ws.BandWeights = {1, w1, 1};
      break;
    default:
      throw EFilterCheck(msgBadFilterType + std::to_string(f.FilterType));
  }
}

// An even-length symmetric response is zero at Nyquist, so high-pass and band-stop filters get one
// more tap. For example, order 9 gives 10 taps, which becomes 11.
int OwnExchangeTaps(std::uint8_t filterType, int order) {
  const int taps = order + 1;
  const bool needsNyquist = filterType == ftHighPass || filterType == ftBandStop;
  return (needsNyquist && taps % 2 == 0) ? taps + 1 : taps;
}

TDesignStatus DesignImpulseResponse(TDesignWorkspace& ws, std::uint8_t filterType, int order, std::uint8_t method,
                                    const TExchangeMonitor* monitor) {
  if (filterType > ftBandStop) throw EFilterCheck(msgBadFilterType + std::to_string(filterType));
  // The order is checked again here because this function can be called without CheckFilterRecord.
  if (order < 1 || order >= MaxFilterOrder) {
    if (order >= MaxFilterOrder) throw EFilterCheck(msgOrderTooLarge);
    throw EFilterCheck(msgBadOrder + std::to_string(order));
  }
  // Clears the whole buffer so that no taps from an earlier, longer design remain.
  std::fill(ws.ImpulseResponse.begin(), ws.ImpulseResponse.end(), 0.0);
  ws.ImpulseLength = order;
  // The band edges, gains and weights must already be set in ws, as SetDesignBands does.
  const int bands = (filterType == ftLowPass || filterType == ftHighPass) ? 2 : 3;
  ws.BandCount = bands;
  if (method == dmOwnExchange) {
    ws.KernelLength = OwnExchangeTaps(filterType, order);
    return RemezExchangeDesign(ws, ws.KernelLength, bands, monitor);
  }
  ws.KernelLength = order + 1;
  // Resets the flags so that a library design never reports a previous run's state.
  ws.IterationLimitReached = 0;
  ws.LibraryFailure.clear();
  // A single tap is no filter: the response stays zero.
  const std::stop_token stop = monitor != nullptr ? monitor->Stop : std::stop_token();
  // An empty LibraryFailure after a false return means the design was stopped, not that it failed.
  if (order > 1 && !detail::LibraryImpulseResponse(ws, filterType, order, stop))
    return ws.LibraryFailure.empty() ? dsStopped : dsLibraryFailed;  // a failure says why
  return dsDone;
}

int DesignedResponseTaps(const TDesignWorkspace& ws, std::uint8_t method) {
  return method == dmOwnExchange ? ws.KernelLength : ws.ImpulseLength;
}

std::string LibraryFailureMessage(const TDesignWorkspace& ws) {
  if (ws.LibraryFailure.empty()) return msgLibraryDesignFailed;
  return std::string(msgLibraryDesignFailed) + ": " + ws.LibraryFailure;
}

// Throws on a library failure, on any non-finite tap, or when the delay cut fails. The iteration
// flag is set only after every check has passed.
void FinishDesign(TDesignWorkspace& ws, std::uint8_t method, int delay, TDesignStatus status) {
  if (status == dsLibraryFailed) throw EDesignFailed(LibraryFailureMessage(ws));
  const int taps = DesignedResponseTaps(ws, method);
  for (int i = 0; i < taps; ++i)
    if (!std::isfinite(ws.ImpulseResponse[i])) throw EDesignFailed(msgResponseNotFinite);
  const bool designedNothing = method != dmOwnExchange && ws.ImpulseLength <= 1;
  // A failed cut is tolerated only when the library designed at most one tap.
  if (!TruncateForDelay(ws, taps, delay, method == dmOwnExchange ? 1 : 2) && !designedNothing)
    throw EDesignFailed(msgCoefficientSumNearZero);
  ws.IterationLimitReached = status == dsIterationLimit ? 1 : 0;
}

void DesignFilterRecord(TDesignWorkspace& ws, std::int32_t tag, const TFilterRecord& filter,
                        TCoefficientRecord& result) {
  // A default stop_token never requests a stop, so this overload always completes or throws.
  DesignFilterRecord(ws, tag, filter, result, std::stop_token());
}

bool DesignFilterRecord(TDesignWorkspace& ws, std::int32_t tag, const TFilterRecord& filter,
                        TCoefficientRecord& result, const std::stop_token& stop) {
  // The check must come before SetDesignBands, which divides by the periods.
  CheckFilterRecord(filter);
  SetDesignBands(ws, filter);
  TExchangeMonitor monitor;
  monitor.Stop = stop;
  // An own exchange that ran out of rounds is no failure: its last round's
  // response is used, and IterationLimitReached tells the caller so.
  const TDesignStatus status =
      DesignImpulseResponse(ws, filter.FilterType, filter.Order, filter.Method, &monitor);
  // On a stop, the function returns before result is touched, so result keeps its earlier
  // contents.
  if (status == dsStopped) return false;
  if (filter.Method == dmOwnExchange || ws.ImpulseLength > 1) {
    FinishDesign(ws, filter.Method, filter.Delay, status);
  } else {
    // A record keeps no coefficients of a design of nothing, and nothing of
    // an earlier design may show through.
    ws.DesignCoefficients.Coef.fill(0.0);
    ws.DesignCoefCount = 0;
  }

  // Resets every field so that nothing from an earlier record carries over.
  result = TCoefficientRecord{};
  result.Tag = tag;
  result.Name = filter.Name;
  result.Count = ws.DesignCoefCount;
  // The copy is bounded by both Count and MaxCoefficients.
  for (int k = 0; k < result.Count && k < MaxCoefficients; ++k) result.Coef[k] = ws.DesignCoefficients.Coef[k];
  return true;
}

}  // namespace workbench
