// The search of a program that runs in one pass (its run steps are made by
// Classes_Regex_OnePass.cpp). The answers are those of the backtracker in
// every case; what differs is which starts are tried.
//
// Start by start. With one path per start, a failed start also rules out
// later ones. If the match begins with runs R1 .. Rk, nothing before them
// testing the start, each but the last of minimum 0, their classes pairwise
// apart and none of them bounded above, then a start q inside a run Ri that
// the failed start p read (Ri from x(i-1) to x(i)) passes R1 .. R(i-1) with
// nothing taken, takes Ri on to x(i) as p did, and from there on repeats
// p's failure. So the search goes on at the end of the last such run p read.
//
// From the pivot back. Where the program has a pivot step (FindRunPivot),
// every start between two places of the pivot character reaches the pivot,
// if at all, at the second of them, and from there on they all fare alike.
// Running the steps before the pivot backwards from that place gives the
// leftmost start that reaches it: each run's start follows from its end,
// since nothing before it ends with a character of its class, and the
// first runs, before which the match may start, are taken as far left as
// they go. That start is then run forwards: a match is the search's answer,
// a failure past the pivot rules out every start up to the pivot's place.
// So the search goes from one place of the pivot character to the next (a
// memchr), and reads each character a bounded number of times; with the
// line end for pivot it runs backwards once, from the end of the input.
//
// A program whose starts reread the same text (`x[a-z]*y` on "xxxx...")
// would be quadratic here: after a number of steps proportional to the
// input the search goes on by backtracking, where the memo of failed states
// bounds it.
// Tested by: regex/tests/RegexOnePassTest.cpp, RegexPerlTest.cpp, RegexSearchCostTest.cpp.
#include <algorithm>
#include <cstring>

#include "regex/Classes_Regex.h"
#include "regex/RegexProgram.h"

namespace regex {

namespace {

template <class T>
[[gnu::always_inline]] inline bool SameWord(const unsigned char* a, const std::uint8_t* b) {
  T x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}

// Whether length characters at a are those at b: eight at a time, the last
// eight (or four) read over the ones before rather than one by one; up to
// sixteen, the first eight and the last eight.
[[gnu::always_inline]] inline bool SameText(const unsigned char* a, const std::uint8_t* b, std::int32_t length) {
  if (length >= 8) {
    if (length > 16) {
      for (std::int32_t k = 0; k + 8 < length; k += 8)
        if (!SameWord<std::uint64_t>(a + k, b + k)) return false;
    } else if (!SameWord<std::uint64_t>(a, b)) {
      return false;
    }
    return SameWord<std::uint64_t>(a + length - 8, b + length - 8);
  }
  if (length >= 4) return SameWord<std::uint32_t>(a, b) && SameWord<std::uint32_t>(a + length - 4, b + length - 4);
  for (std::int32_t k = 0; k < length; ++k)
    if (a[k] != b[k]) return false;
  return true;
}

// Where the run of a class from `pos` ends: four at a time, the search's
// inner loop over a long number or name. None is read past the first that
// leaves the class, at the latest the input's terminating zero. Branches,
// not a vector scan: the next start depends on where a run ends, and a
// predicted branch lets the processor go on before the text is read.
[[gnu::always_inline]] inline std::int32_t RunEnd(const bool* t, const unsigned char* in, std::int32_t pos) {
  for (;; pos += 4) {
    if (!t[in[pos]]) return pos;
    if (!t[in[pos + 1]]) return pos + 1;
    if (!t[in[pos + 2]]) return pos + 2;
    if (!t[in[pos + 3]]) return pos + 3;
  }
}

}  // namespace

// Runs the steps forwards from a start; on a match fills in the groups.
// Otherwise `resume` is the next start that may succeed and `failed` the
// step that failed. A failed start leaves the groups all unset, as they were.
// The classes hold no byte 0, so a run stops at the input's terminating zero.
[[gnu::always_inline]] inline bool TRegex::RunForward(std::int32_t start, std::int32_t& resume, std::int32_t& failed) {
  const unsigned char* in = FInput.Data();
  const std::int32_t end = FInputEnd;
  const std::uint8_t* texts = FRunTexts.data();
  const std::array<bool, 256>* tables = FRunTables.data();
  const TRunStep* const steps = FRunSteps.data();
  std::int32_t* const first = FRunAt.data();
  std::int32_t pos = start;
  std::int32_t reach = start;  // the furthest character a run read
  resume = start + 1;
  std::int32_t* at = first;
  const TRunStep* s = steps;
  for (;; ++s, ++at) {
    *at = pos;
    switch (s->Kind) {
      case rkByte:
        if (in[pos] != s->Arg || pos == end) goto failed;
        ++pos;
        continue;
      case rkLiteral: {
        const std::int32_t length = s->Min;
        if (end - pos < length) goto failed;
        if (!SameText(in + pos, texts + s->Arg, length)) goto failed;
        pos += length;
        continue;
      }
      case rkChar:
        if (!tables[s->Arg][in[pos]]) goto failed;
        ++pos;
        continue;
      case rkRun:
      case rkRunByte: {
        const std::int32_t to = RunEnd(tables[s->Arg].data(), in, pos);
        reach = to;
        if (s->Lead) resume = std::max(resume, to);
        const std::int32_t count = to - pos;
        if (count < s->Min || count > s->Max) goto failed;
        pos = to;
        if (s->Kind == rkRunByte) {
          if (in[pos] != s->Byte || pos == end) goto failed;
          ++pos;
        }
        continue;
      }
      case rkRunFirst:
      case rkRunLast: {
        const bool* t = tables[s->Arg].data();
        const std::int32_t most = s->Kind == rkRunFirst ? s->Min : s->Max;
        std::int32_t count = 0;
        if (most >= end - pos) {
          count = RunEnd(t, in, pos) - pos;  // the whole run, as far as the end of the input
        } else {
          while (count < most && t[in[pos + count]]) ++count;
        }
        if (count < s->Min) goto failed;
        pos += count;
        continue;
      }
      case rkLineStart:
        if (pos != 0) goto failed;
        continue;
      case rkLineEnd:
        if (pos != end) goto failed;
        continue;
      case rkWordBoundary:
      case rkNotWordBoundary: {
        const bool before = pos > 0 && FWordSet[in[pos - 1]];
        const bool here = pos < end && FWordSet[in[pos]];
        if ((before != here) != (s->Kind == rkWordBoundary)) goto failed;
        continue;
      }
      case rkEnd:
        break;
      default:
        __builtin_unreachable();  // AnalyseOnePass makes no other kind
    }
    FSteps += std::max(pos, reach) - start + 1;
    for (const TRunGroup& g : FRunGroups) {
      const auto group = static_cast<std::size_t>(g.Group);
      if (!g.Last) {
        FStartP[group] = first[g.From >> 1] - (g.From & 1);
        FEndP[group] = first[g.To >> 1] - (g.To & 1);
      } else if (first[g.From + 1] > first[g.From]) {
        FStartP[group] = first[g.From + 1] - 1;
        FEndP[group] = first[g.From + 1];
      }
    }
    FPos = pos;
    FStartP[0] = start;
    FEndP[0] = pos;
    return true;
  }
failed:
  FSteps += std::max(pos, reach) - start + 1;
  failed = static_cast<std::int32_t>(s - steps);
  return false;
}

// Runs steps `step` .. 0 backwards from a position, reading nothing left of
// `lo`: the leftmost start from which they end there, or -1 when none does.
std::int32_t TRegex::RunBackward(int step, std::int32_t pos, std::int32_t lo) {
  const unsigned char* in = FInput.Data();
  const std::int32_t from = pos;
  for (int k = step; k >= 0 && pos >= 0; --k) {
    const TRunStep& s = FRunSteps[static_cast<std::size_t>(k)];
    switch (s.Kind) {
      case rkByte:
        pos = pos > lo && in[pos - 1] == s.Arg ? pos - 1 : -1;
        break;
      case rkLiteral: {
        const std::int32_t length = s.Min;
        pos = pos - length >= lo && std::memcmp(in + pos - length, FRunTexts.data() + s.Arg, static_cast<std::size_t>(length)) == 0
                  ? pos - length
                  : -1;
        break;
      }
      case rkChar:
        pos = pos > lo && FRunTables[static_cast<std::size_t>(s.Arg)][in[pos - 1]] ? pos - 1 : -1;
        break;
      case rkRunByte:
      case rkRun: {
        if (s.Kind == rkRunByte) {
          if (pos <= lo || in[pos - 1] != s.Byte) {
            pos = -1;
            break;
          }
          --pos;
        }
        const bool* t = FRunTables[static_cast<std::size_t>(s.Arg)].data();
        std::int32_t begin = pos;
        while (begin > lo && t[in[begin - 1]]) --begin;
        pos = pos - begin < s.Min ? -1 : begin;
        break;
      }
      case rkLineStart:
        if (pos != 0) pos = -1;
        break;
      default:
        pos = -1;  // not before a pivot
        break;
    }
  }
  FSteps += from - std::max(pos, lo) + 1;
  return pos;
}

// Tries the starts from `from` on in turn, as the backtracker does; goes on
// by backtracking from where one pass cannot. Kept out of ExecFrom, whatever
// the build inlines: a line that lacks its literal returns before this,
// without saving the registers this needs.
[[gnu::noinline]] bool TRegex::OnePassSearch(std::int32_t from) {
  // The last start that leaves room for the shortest match.
  const std::int32_t last = FAnchored ? from : FInputEnd - FMinLength;
  const std::int32_t first = from;
  FOnePassLimit = OnePassStepsBase + OnePassStepsPerChar * (std::int64_t{FInputEnd} - from + 1);
  if (OnePassStarts(from, last)) return true;
  if (from > last) return false;
  // The backtracker goes on from here only with the literals looked for.
  if (FLiteralsDeferred) {
    FLiteralsDeferred = false;
    if (!HoldsRequiredLiterals(from)) return false;
  }
  return BacktrackFrom(first, from);
}

// Tries the starts from `from` to `last` in turn. Returns whether one
// matched; otherwise `from` is where the search goes on by backtracking, or
// past `last` when nothing can match.
[[gnu::always_inline]] inline bool TRegex::OnePassStarts(std::int32_t& from, std::int32_t last) {
  const unsigned char* in = FInput.Data();
  const std::int32_t end = FInputEnd;
  std::int32_t start = from;
  // The first start mostly matches (every match of a text in turn, a line
  // that holds one): the pivot is sought only once one has failed.
  bool pivot = FRunPivot >= 0;
  while (start <= last) {
    if (FFirstChar >= 0) {
      const std::int32_t stop = std::min(last + 1, end);
      start = static_cast<std::int32_t>(FindByte(in, start, stop, static_cast<unsigned char>(FFirstChar)));
      if (start >= stop) break;
    } else if (!FFirstCharSet[in[start]]) {  // in[end] is 0, the end's own code
      // On to the next character that may start a match: the text between
      // the numbers of a line is most of it. None is looked at past the last
      // start, at the latest the input's terminating zero.
      if (FFirstRanges.Count > 0) {
        start = static_cast<std::int32_t>(FindInRanges(in, start + 1, std::int64_t{last} + 1, FFirstRanges));
        continue;
      }
      const bool* const starts = FFirstCharSet.data();
      std::int32_t next = start + 1;
      while (next + 3 <= last &&
             !(starts[in[next]] | starts[in[next + 1]] | starts[in[next + 2]] | starts[in[next + 3]]))
        next += 4;
      while (next <= last && !starts[in[next]]) ++next;
      start = next;
      continue;
    }
    std::int32_t resume;
    std::int32_t failed;
    if (RunForward(start, resume, failed)) return true;
    start = resume;
    const bool deferred = FLiteralsDeferred;
    FLiteralsDeferred = false;
    if (deferred ? !HoldsRequiredLiterals(start) : !LiteralsStillAhead(start)) {
      start = last + 1;
      break;
    }
    if (pivot && start <= last) {
      pivot = false;
      if (PivotSearch(start, last)) return true;
      continue;
    }
    // Starts that reread the same text again and again go on by
    // backtracking, which the memo of failed states keeps linear.
    if (FSteps >= FOnePassLimit) break;
  }
  from = start;
  return false;
}

// The search from one place of the pivot character to the next. Returns
// whether a start matched; otherwise `from` is past `last` when nothing can
// match, or where the search goes on start by start.
bool TRegex::PivotSearch(std::int32_t& from, std::int32_t last) {
  const unsigned char* in = FInput.Data();
  const std::int32_t end = FInputEnd;
  const int pivot = FRunPivot;
  const bool pivotAfterRun = FRunSteps[static_cast<std::size_t>(pivot)].Kind == rkRunByte;
  // No start below lo can succeed.
  for (std::int32_t lo = from; lo <= last;) {
    std::int32_t place = end;  // where the pivot character stands
    if (FRunPivotChar >= 0) {
      place = static_cast<std::int32_t>(FindByte(in, lo, end, static_cast<unsigned char>(FRunPivotChar)));
      if (place >= end) break;
    }
    // The steps before the pivot end where it begins; a run followed by the
    // pivot character is a step of both.
    const std::int32_t start = pivotAfterRun ? RunBackward(pivot, place + 1, lo) : RunBackward(pivot - 1, place, lo);
    if (start >= 0 && start <= last) {
      std::int32_t resume;
      std::int32_t failed;
      if (RunForward(start, resume, failed)) return true;
      // It failed where every start up to the pivot's place fails; were it
      // ever otherwise, the search would go on start by start from here.
      const bool pastPivot = failed > pivot || (!pivotAfterRun && failed == pivot &&
                                                FRunAt[static_cast<std::size_t>(pivot)] == place);
      if (!pastPivot) {
        from = lo;
        return false;
      }
    }
    if (FRunPivotChar < 0) break;
    lo = place + 1;
    if (FSteps >= FOnePassLimit) {
      from = lo;
      return false;
    }
  }
  from = last + 1;
  return false;
}

}  // namespace regex
