// Match throughput of TRegex against PCRE2 (its JIT, and its interpreter)
// and std::regex (ECMAScript) over 1 MB of indicator text of the kind the
// workbench writes and reads back:
//   literal-prefix   "close\[shift\+([0-9]+)\]"  every match in the whole text
//   class-loop       "[0-9.]+"                    every match in the whole text
//   set-header       the workbench's header expression, line by line
//   coefficient-term the workbench's term expression, line by line
//   import-pass      the import's pass over the lines: the set header, else
//                    the buffer header, and the term expression on each line
// Each engine compiles once. All engines first run every case and must find
// the same matches at the same places. Then TRegex and each PCRE2 side take
// turns on one pinned core (bench/SideTurns.h): the table gives the medians
// and quartiles of a pass and of TRegex's time over the peer's, round by
// round. std::regex, far slower, is timed after that by Google Benchmark.
//
// Long lines: the workbench's two expressions on single lines of 1 MB, the
// shapes that once made a search quadratic (a long number or name that
// nearly matches) and lines of many near misses; TRegex alone, as the peers
// take minutes on some of them. Each should take at most 10 ms.
//
//   regex_bench [--cpu=N] [--rounds=R] [benchmark flags]
#define PCRE2_CODE_UNIT_WIDTH 8
#include <benchmark/benchmark.h>
#include <pcre2.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "RunReporter.h"
#include "SideTurns.h"
#include "regex/Classes_Regex.h"
#include "regex/RegexProgram.h"

namespace {

enum TPassKind { pkWholeText, pkLines, pkImport };

// One case: its expression for each engine (TRegex's and PCRE2's are the
// same text); the import's pass has three, the set header, the buffer header
// and the term.
struct TExpressions {
  const char* Ours;
  const char* Std;
};

struct TPattern {
  const char* Name;
  TPassKind Kind;
  TExpressions Expressions[3];
};

constexpr TExpressions kHeader{"([a-z0-9]+)\\s*?=\\s*?$", "([a-z0-9]+)\\s*?=\\s*?$"};
constexpr TExpressions kBuffer{"([a-zA-Z0-9_]+)\\[[a-zA-Z0-9]+\\]\\s*?=\\s*?$",
                               "([a-zA-Z0-9_]+)\\[[a-zA-Z0-9]+\\]\\s*?=\\s*?$"};
constexpr TExpressions kTerm{"(\\+|\\-)*?([0-9.]+)\\*([a-zA-Z0-9]+)\\[([a-zA-Z0-9]+)\\+([0-9]+)\\]",
                             "(\\+|-)*?([0-9.]+)\\*([a-zA-Z0-9]+)\\[([a-zA-Z0-9]+)\\+([0-9]+)\\]"};

const TPattern Patterns[] = {
    {"literal-prefix",
     pkWholeText,
     {{"close\\[shift\\+([0-9]+)\\]", "close\\[shift\\+([0-9]+)\\]"}}},
    {"class-loop", pkWholeText, {{"[0-9.]+", "[0-9.]+"}}},
    {"set-header", pkLines, {kHeader}},
    {"coefficient-term", pkLines, {kTerm}},
    {"import-pass", pkImport, {kHeader, kBuffer, kTerm}},
};

int ExpressionCount(const TPattern& p) { return p.Kind == pkImport ? 3 : 1; }

// Method text as the workbench writes it: blocks of parameter comments, a
// set header "name=" and one coefficient term per line, CR LF line ends.
std::string IndicatorText(std::size_t bytes) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-0.08, 0.12);
  std::string text;
  char line[256];
  for (int block = 0; text.size() < bytes; ++block) {
    const int count = 40 + block % 60;
    std::snprintf(line, sizeof line,
                  "// --- Low Pass filter. Parameters: P1=%d, D1=%d, A1=%d\r\n// --- P2=0, D2=0, A2=0, "
                  "Ripple=0.5, Delay=%d\r\n// --- Order [Auto]=%d, Calculate method=1\r\nfatl%d=",
                  10 + block % 50, 5 + block % 7, 40 + block % 20, block % 4, count, block);
    text += line;
    for (int k = 0; k < count; ++k) {
      const double v = value(random);
      std::snprintf(line, sizeof line, "\r\n%s%.12f*close[shift+%d]", k > 0 && v > 0 ? "+" : "", v, k);
      text += line;
    }
    text += ";\r\n\r\n";
  }
  return text;
}

const std::string& Text() {
  static const std::string text = IndicatorText(1u << 20);
  return text;
}

const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    const std::string& t = Text();
    std::size_t start = 0;
    while (start < t.size()) {
      std::size_t end = t.find("\r\n", start);
      if (end == std::string::npos) end = t.size();
      out.push_back(t.substr(start, end - start));
      start = end + 2;
    }
    return out;
  }();
  return lines;
}

// Each engine, for one expression: the first match in a text, the next one
// from a place on (0-based), and the place of the last match found.
struct TOurs {
  regex::TRegex R;
  explicit TOurs(const TExpressions& e) { R.SetExpression(e.Ours); }
  bool First(const std::string& text) { return R.Exec(text); }
  bool Next(const std::string&, std::size_t from) { return R.ExecFrom(static_cast<std::int32_t>(from) + 1); }
  std::pair<std::size_t, std::size_t> Span() const {
    return {static_cast<std::size_t>(regex::TRegexInternals::StartP(R, 0)),
            static_cast<std::size_t>(regex::TRegexInternals::EndP(R, 0))};
  }
};

// PCRE2 as a competent user calls it: compiled once, the match data made once;
// with the JIT, compiled by it for complete matches and called through
// pcre2_jit_match, its fast path.
template <bool Jit>
struct TPcre2 {
  pcre2_code* Code;
  pcre2_match_data* Data;
  explicit TPcre2(const TExpressions& e) {
    int error;
    PCRE2_SIZE offset;
    Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(e.Ours), PCRE2_ZERO_TERMINATED, 0, &error, &offset, nullptr);
    if (Code == nullptr) throw std::runtime_error(std::string("PCRE2 refuses ") + e.Ours);
    if (Jit && pcre2_jit_compile(Code, PCRE2_JIT_COMPLETE) != 0)
      throw std::runtime_error(std::string("PCRE2's JIT refuses ") + e.Ours);
    Data = pcre2_match_data_create_from_pattern(Code, nullptr);
  }
  ~TPcre2() {
    pcre2_match_data_free(Data);
    pcre2_code_free(Code);
  }
  TPcre2(const TPcre2&) = delete;
  TPcre2& operator=(const TPcre2&) = delete;
  bool Next(const std::string& text, std::size_t from) {
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    const int found = Jit ? pcre2_jit_match(Code, subject, text.size(), from, 0, Data, nullptr)
                          : pcre2_match(Code, subject, text.size(), from, 0, Data, nullptr);
    return found >= 0;
  }
  bool First(const std::string& text) { return Next(text, 0); }
  std::pair<std::size_t, std::size_t> Span() const {
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(Data);
    return {ov[0], ov[1]};
  }
};

struct TStd {
  std::regex R;
  std::smatch M;
  std::size_t From = 0;
  explicit TStd(const TExpressions& e) : R(e.Std) {}
  bool Next(const std::string& text, std::size_t from) {
    From = from;
    return std::regex_search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), M, R,
                             from > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default);
  }
  bool First(const std::string& text) { return Next(text, 0); }
  std::pair<std::size_t, std::size_t> Span() const {
    return {From + static_cast<std::size_t>(M.position(0)), From + static_cast<std::size_t>(M.position(0) + M.length(0))};
  }
};

// An engine's matchers for a case's expressions.
template <typename TEngine>
struct TCaseEngines {
  std::vector<std::unique_ptr<TEngine>> E;
  explicit TCaseEngines(const TPattern& p) {
    for (int k = 0; k < ExpressionCount(p); ++k) E.push_back(std::make_unique<TEngine>(p.Expressions[k]));
  }
};

// One pass of a case; found(line, expression, span) for each match (line 0
// for the whole text).
template <typename TEngine, typename TFound>
void Pass(TCaseEngines<TEngine>& engines, const TPattern& p, TFound&& found) {
  if (p.Kind == pkWholeText) {
    TEngine& e = *engines.E[0];
    const std::string& text = Text();
    if (!e.First(text)) return;
    for (;;) {
      const auto span = e.Span();
      found(0, 0, span);
      const std::size_t next = span.second > span.first ? span.second : span.second + 1;
      if (next > text.size() || !e.Next(text, next)) return;
    }
  }
  const std::vector<std::string>& lines = Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (p.Kind == pkLines) {
      if (engines.E[0]->First(line)) found(i, 0, engines.E[0]->Span());
      continue;
    }
    // The import: a line is a set's header, or a buffer's, and may hold a term.
    if (engines.E[0]->First(line))
      found(i, 0, engines.E[0]->Span());
    else if (engines.E[1]->First(line))
      found(i, 1, engines.E[1]->Span());
    if (engines.E[2]->First(line)) found(i, 2, engines.E[2]->Span());
  }
}

template <typename TEngine>
std::size_t CountPass(TCaseEngines<TEngine>& engines, const TPattern& p) {
  std::size_t n = 0;
  Pass(engines, p, [&](std::size_t, int, std::pair<std::size_t, std::size_t>) { ++n; });
  return n;
}

// Every match of a pass with its place, for the check that the engines agree.
using TFinds = std::vector<std::array<std::size_t, 4>>;

template <typename TEngine>
TFinds FindsOf(const TPattern& p) {
  TCaseEngines<TEngine> engines(p);
  TFinds finds;
  Pass(engines, p, [&](std::size_t line, int expression, std::pair<std::size_t, std::size_t> span) {
    finds.push_back({line, static_cast<std::size_t>(expression), span.first, span.second});
  });
  return finds;
}

struct TLongLine {
  const char* Name;
  const char* Expression;
  std::string (*Make)();
  bool Matches;
};

std::string Times(const std::string& unit, std::size_t bytes) {
  std::string s;
  s.reserve(bytes + unit.size());
  while (s.size() < bytes) s += unit;
  return s;
}

constexpr std::size_t LineBytes = std::size_t{1} << 20;
const char* const Header = kHeader.Ours;
const char* const Term = kTerm.Ours;

const TLongLine LongLines[] = {
    {"term/digits]", Term, [] { return std::string(LineBytes, '1') + "]"; }, false},
    {"term/digits*a[b+1x]", Term, [] { return std::string(LineBytes, '9') + "*a[b+1x]"; }, false},
    {"term/signs1*a[b+1x]", Term, [] { return Times("+-", LineBytes) + "1*a[b+1x]"; }, false},
    {"term/terms-without-]", Term, [] { return Times("+0.5*close[shift+1", LineBytes) + "-2*c[i+3]"; }, true},
    {"term/1*a[b+-repeated", Term, [] { return Times("1*a[b+", LineBytes) + "2]"; }, true},
    {"term/terms", Term, [] { return Times("+0.012345678901*close[shift+12]", LineBytes); }, true},
    {"header/letters=x", Header, [] { return std::string(LineBytes, 'a') + "= x"; }, false},
    {"header/blanks=x", Header, [] { return "a" + std::string(LineBytes, ' ') + "= x"; }, false},
    {"header/a=-repeated", Header, [] { return Times("a = ", LineBytes) + "x"; }, false},
    {"header/names=", Header, [] { return Times("fatl0=", LineBytes); }, true},
    // A start at every other character.
    {"term/1+-repeated", Term, [] { return Times("1+", LineBytes) + "1*a[b+1]"; }, true},
    {"term/1*1*-repeated", Term, [] { return Times("1*", LineBytes) + "a[b+1]"; }, true},
    {"term/.-repeated", Term, [] { return Times("-.", LineBytes) + "*a[b+1x]"; }, false},
    {"term/1*a[b+1-repeated", Term, [] { return Times("1*a[b+1", LineBytes) + "]"; }, true},
    {"header/a=-short", Header, [] { return Times("a=", LineBytes) + "x"; }, false},
    {"header/a_-repeated=", Header, [] { return Times("a ", LineBytes) + "="; }, true},
    {"header/a_=_-repeated", Header, [] { return Times("a = ", LineBytes) + "b ="; }, true},
    {"header/letters_blanks", Header, [] { return Times("abc\t\r\n", LineBytes) + "x"; }, false},
};

void BM_LongLine(benchmark::State& state, const TLongLine* l) {
  const std::string line = l->Make();
  regex::TRegex r;
  r.SetExpression(l->Expression);
  bool matched = false;
  for (auto _ : state) {
    matched = r.Exec(line);
    benchmark::DoNotOptimize(matched);
  }
  if (matched != l->Matches) state.SkipWithError("wrong answer");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}

template <typename TEngine>
void BM_Regex(benchmark::State& state, const TPattern* p) {
  TCaseEngines<TEngine> engines(*p);
  std::size_t matches = 0;
  for (auto _ : state) {
    matches = CountPass(engines, *p);
    benchmark::DoNotOptimize(matches);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
  state.counters["matches"] = static_cast<double>(matches);
}

// TRegex against one PCRE2 side, in turns.
template <bool Jit>
orvel_bench::TTurns Turns(const TPattern& p, const orvel_bench::TTurnOptions& options) {
  TCaseEngines<TOurs> ours(p);
  TCaseEngines<TPcre2<Jit>> peer(p);
  std::size_t sink = 0;
  orvel_bench::TTurns turns = orvel_bench::TakeTurns([&] { sink += CountPass(ours, p); },
                                                     [&] { sink += CountPass(peer, p); }, options);
  benchmark::DoNotOptimize(sink);
  return turns;
}

}  // namespace

int main(int argc, char** argv) {
  const orvel_bench::TTurnOptions options = orvel_bench::ParseTurnOptions(argc, argv, 21);
  if (!orvel_bench::PinForTurns(options)) return 1;
  // The engines must find the same matches at the same places.
  for (const TPattern& p : Patterns) {
    const TFinds ours = FindsOf<TOurs>(p);
    const TFinds jit = FindsOf<TPcre2<true>>(p), interpreter = FindsOf<TPcre2<false>>(p), std = FindsOf<TStd>(p);
    if (ours != jit || ours != interpreter || ours != std) {
      std::fprintf(stderr, "%s: the engines disagree (%zu, %zu, %zu, %zu matches)\n", p.Name, ours.size(), jit.size(),
                   interpreter.size(), std.size());
      return 1;
    }
    std::printf("%-18s %zu matches, the same in all engines\n", p.Name, ours.size());
  }
  for (const bool jit : {true, false}) {
    std::printf("\n");
    orvel_bench::PrintTurnsHeader("1 MB of indicator text", jit ? "PCRE2 JIT" : "PCRE2 interpreter");
    for (const TPattern& p : Patterns) orvel_bench::PrintTurns(p.Name, jit ? Turns<true>(p, options) : Turns<false>(p, options));
  }
  std::printf("\n");

  for (const TPattern& p : Patterns) {
    benchmark::RegisterBenchmark((std::string("TRegex/") + p.Name).c_str(), BM_Regex<TOurs>, &p);
    benchmark::RegisterBenchmark((std::string("std::regex/") + p.Name).c_str(), BM_Regex<TStd>, &p);
  }
  for (const TLongLine& l : LongLines) {
    benchmark::RegisterBenchmark((std::string("TRegex/line/") + l.Name).c_str(), BM_LongLine, &l)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  orvel_bench::TRunReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-18s %12s %12s %14s\n", "pattern", "TRegex ms", "std ms", "std/TRegex");
  for (const TPattern& p : Patterns) {
    const double ours = reporter.Time(std::string("TRegex/") + p.Name);
    const double std = reporter.Time(std::string("std::regex/") + p.Name);
    if (!(ours > 0)) continue;
    std::printf("%-18s %12.3f %12.3f %14.2f\n", p.Name, ours / 1e6, std / 1e6, std / ours);
  }
  std::printf("\n%-24s %12s %8s\n", "1 MB line", "TRegex ms", "<= 10 ms");
  for (const TLongLine& l : LongLines) {
    const double ms = reporter.Time(std::string("TRegex/line/") + l.Name);
    if (!(ms > 0)) continue;
    std::printf("%-24s %12.3f %8s\n", l.Name, ms, ms <= 10 ? "yes" : "no");
  }
  benchmark::Shutdown();
  return 0;
}
