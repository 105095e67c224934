// Two sides of one comparison (Orvel and a peer library linked into the same
// program) timed in turns on one pinned core: after both warm up, round by
// round each side makes the same number of calls, the side that goes first
// swapping every round, so that a change of the machine's load falls on both
// alike. The figures are the median and quartiles of each side's seconds a
// call and of the ratio round by round.
//
// A benchmark checks both sides' outputs before it times them; the sides
// here only run.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CpuPinning.h"
#include "Spread.h"

namespace orvel_bench {

// Seconds a call of each side, round by round.
struct TTurns {
  std::vector<double> Ours, Peer;
  std::vector<double> Ratios() const {
    std::vector<double> r;
    for (std::size_t i = 0; i < Ours.size(); ++i) r.push_back(Ours[i] / Peer[i]);
    return r;
  }
};

// The options every turn-taking benchmark takes: --cpu=N (the core; by default
// the last one this process may use, -1 for any) and --rounds=R. Options it
// does not know stay in argv for the caller.
struct TTurnOptions {
  int Cpu = LastAllowedCpu();
  int Rounds = 21;
  // Seconds the quicker side's turn lasts at least.
  double TurnSeconds = 0.05;
};

inline TTurnOptions ParseTurnOptions(int& argc, char** argv, int rounds) {
  TTurnOptions o;
  o.Rounds = rounds;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.starts_with("--cpu="))
      o.Cpu = std::atoi(a.c_str() + 6);
    else if (a.starts_with("--rounds="))
      o.Rounds = std::max(1, std::atoi(a.c_str() + 9));
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  return o;
}

// Pins the process to the options' core and says where it runs.
inline bool PinForTurns(const TTurnOptions& o) {
  if (!PinTo(o.Cpu)) {
    std::fprintf(stderr, "could not pin to core %d\n", o.Cpu);
    return false;
  }
  std::printf("sides in turns on core %d, %d rounds\n", o.Cpu, o.Rounds);
  return true;
}

namespace detail {

inline double SecondsOf(const std::function<void()>& call, long count) {
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < count; ++i) call();
  const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
  return d.count() / static_cast<double>(count);
}

// A few calls, at most about a quarter of a second of them: a side reaches its
// steady state (pages faulted in, caches and allocator warmed) only after them.
inline double WarmUp(const std::function<void()>& call) {
  double each = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) {
    each = SecondsOf(call, 1);
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(250)) break;
  }
  return each;
}

}  // namespace detail

inline TTurns TakeTurns(const std::function<void()>& ours, const std::function<void()>& peer,
                        const TTurnOptions& o) {
  const double quicker = std::min(detail::WarmUp(ours), detail::WarmUp(peer));
  const long count = std::max(1L, std::lround(o.TurnSeconds / std::max(quicker, 1e-9)));
  TTurns t;
  for (int r = 0; r < o.Rounds; ++r) {
    if (r % 2 == 0) {
      t.Ours.push_back(detail::SecondsOf(ours, count));
      t.Peer.push_back(detail::SecondsOf(peer, count));
    } else {
      t.Peer.push_back(detail::SecondsOf(peer, count));
      t.Ours.push_back(detail::SecondsOf(ours, count));
    }
  }
  return t;
}

inline void PrintTurnsHeader(const char* title, const char* peer) {
  std::printf("%-30s %-26s %-26s %s\n", title, "Orvel ms [q1, q3]", (std::string(peer) + " ms [q1, q3]").c_str(),
              "Orvel / peer [q1, q3]");
}

inline std::string SpreadText(const TSpread& s, double scale, const char* format) {
  char text[96];
  const std::string f = std::string(format) + " [" + format + ", " + format + "]";
  std::snprintf(text, sizeof text, f.c_str(), s.Median * scale, s.Q1 * scale, s.Q3 * scale);
  return text;
}

inline void PrintTurns(const std::string& label, const TTurns& t) {
  std::printf("%-30s %-26s %-26s %s\n", label.c_str(), SpreadText(SpreadOf(t.Ours), 1e3, "%.3f").c_str(),
              SpreadText(SpreadOf(t.Peer), 1e3, "%.3f").c_str(), SpreadText(SpreadOf(t.Ratios()), 1, "%.3f").c_str());
  std::fflush(stdout);
}

}  // namespace orvel_bench
