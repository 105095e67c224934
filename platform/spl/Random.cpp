// Seeded uniform and Gaussian generators: a xoshiro256** engine, a ziggurat
// for the normal values.
// Tested by: numeric/tests/VecRandomTest.cpp, platform/spl/tests/RandomTest.cpp
#include "platform/spl/Random.h"

#include <array>
#include <bit>
#include <cmath>

namespace spl {

namespace {

std::uint64_t SeedBits(double seed) {
  // -0 and +0 are the same seed.
  return seed == 0.0 ? 0u : std::bit_cast<std::uint64_t>(seed);
}

// A stream's state as four values that a loop keeps in registers; a run of
// draws copies it in and writes it back at the end.
struct TState {
  std::uint64_t S0, S1, S2, S3;

  explicit TState(const std::uint64_t (&S)[4]) : S0(S[0]), S1(S[1]), S2(S[2]), S3(S[3]) {}
  void Store(std::uint64_t (&S)[4]) const {
    S[0] = S0;
    S[1] = S1;
    S[2] = S2;
    S[3] = S3;
  }
  std::uint64_t Next() {
    const std::uint64_t result = std::rotl(S1 * 5, 7) * 9;
    const std::uint64_t t = S1 << 17;
    S2 ^= S0;
    S3 ^= S1;
    S1 ^= S2;
    S0 ^= S3;
    S2 ^= t;
    S3 = std::rotl(S3, 45);
    return result;
  }
  // A value in [0, 1) from the top 53 bits.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // A value in (0, 1], whose logarithm is finite.
  double OpenUnit() { return 1.0 - Unit(); }
};

void Seed(RandEngine& Engine, double seed) {
  std::uint64_t x = SeedBits(seed);
  for (auto& stream : Engine.Streams) {
    for (std::uint64_t& s : stream) {
      x += 0x9E3779B97F4A7C15u;
      std::uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
      s = z ^ (z >> 31);
    }
  }
  Engine.Odd = false;
}

// dst[i] := value(u, rare) for the draws u of the two streams in turn, from
// the one whose turn it is; rare is the third stream.
template <class Value>
void Fill(RandEngine& Engine, double* dst, std::int64_t count, Value value) {
  if (count <= 0) return;
  TState a(Engine.Streams[0]), b(Engine.Streams[1]), rare(Engine.Streams[2]);
  std::int64_t i = 0;
  if (Engine.Odd) dst[i++] = value(b.Next(), rare);
  for (; i + 2 <= count; i += 2) {
    dst[i] = value(a.Next(), rare);
    dst[i + 1] = value(b.Next(), rare);
  }
  const bool oneMore = i < count;
  if (oneMore) dst[i] = value(a.Next(), rare);
  Engine.Odd = oneMore;
  a.Store(Engine.Streams[0]);
  b.Store(Engine.Streams[1]);
  rare.Store(Engine.Streams[2]);
}

// The ziggurat of the standard normal density f(x) = exp(-x^2 / 2) in 256
// layers of equal area V, the base layer's right edge R (the tail beyond
// it counted into the base). Layer i (1..255) spans x < X[i], y from F[i] =
// f(X[i]) to F[i - 1]; a position j of 52 bits stands at x = j W[i] and lies
// under the curve for certain when j < K[i].
constexpr double kR = 3.6541528853610088;
constexpr double kV = 0.00492867323399;
constexpr double kScale = 0x1.0p52;

struct TZiggurat {
  std::array<std::uint64_t, 256> K{};
  std::array<double, 256> W{};
  std::array<double, 256> F{};

  // In long double, whose functions have one form on every x86-64 machine
  // (the C library picks among forms of its double ones by the processor):
  // the tables, and so the sequences, are the same everywhere.
  TZiggurat() {
    const auto f = [](long double x) { return std::exp(-0.5L * x * x); };
    const long double r = kR, v = kV, scale = kScale;
    const long double q = v / f(r);
    K[0] = static_cast<std::uint64_t>(r / q * scale);
    K[1] = 0;
    W[0] = static_cast<double>(q / scale);
    W[255] = static_cast<double>(r / scale);
    F[0] = 1.0;
    F[255] = static_cast<double>(f(r));
    long double outer = r;
    for (int i = 254; i >= 1; --i) {
      const long double inner = std::sqrt(-2.0L * std::log(v / outer + f(outer)));
      K[i + 1] = static_cast<std::uint64_t>(inner / outer * scale);
      outer = inner;
      F[i] = static_cast<double>(f(inner));
      W[i] = static_cast<double>(inner / scale);
    }
  }
};

const TZiggurat& Ziggurat() {
  static const TZiggurat table;
  return table;
}

// One 64-bit draw u of the ziggurat: the layer from its low 8 bits, the sign
// from bit 8, the position from its top 52 bits. The value, and whether it
// lies under the curve for certain.
inline double ZigguratValue(std::uint64_t u, const TZiggurat& z, bool& certain) {
  const unsigned layer = static_cast<unsigned>(u & 0xFF);
  const std::uint64_t j = u >> 12;
  const double x = static_cast<double>(static_cast<std::int64_t>(j)) * z.W[layer];
  certain = j < z.K[layer];
  return (u & 0x100) != 0 ? -x : x;
}

// The rest of a draw u that was not certain (about one in seventy): the
// tail beyond R by its exponential majorant, or the wedge between the
// layer's rectangle and the curve; a rejected point starts a new draw. All
// the draws it takes come from s, the rare draws' stream.
[[gnu::noinline]] double UncertainNormal(TState& s, std::uint64_t u, const TZiggurat& z) {
  for (;;) {
    const unsigned layer = static_cast<unsigned>(u & 0xFF);
    const bool negative = (u & 0x100) != 0;
    bool certain = false;
    const double x = ZigguratValue(u, z, certain);
    if (certain) return x;
    // Its logarithms and exponentials in long double too, so that no
    // machine's form of the double ones can change a value or a decision.
    if (layer == 0) {
      long double t, y;
      do {
        t = -std::log(static_cast<long double>(s.OpenUnit())) / kR;
        y = -std::log(static_cast<long double>(s.OpenUnit()));
      } while (y + y < t * t);
      const double value = static_cast<double>(kR + t);
      return negative ? -value : value;
    }
    const double height = z.F[layer] + s.Unit() * (z.F[layer - 1] - z.F[layer]);
    if (height < std::exp(-0.5L * x * x)) return x;
    u = s.Next();
  }
}

void UniformInto(RandUniState& state, double* dst, std::int64_t count) {
  const double low = state.Low, span = state.High - state.Low;
  Fill(state.Engine, dst, count, [low, span](std::uint64_t u, TState&) {
    return low + span * (static_cast<double>(u >> 11) * 0x1.0p-53);
  });
}

void GaussianInto(RandGausState& state, double* dst, std::int64_t count) {
  const TZiggurat& z = Ziggurat();
  const double mean = state.Mean, deviation = state.StdDev;
  Fill(state.Engine, dst, count, [&z, mean, deviation](std::uint64_t u, TState& rare) {
    bool certain = false;
    double x = ZigguratValue(u, z, certain);
    if (!certain) [[unlikely]] {
      // Through memory: the loop keeps its streams in registers.
      TState extra = rare;
      x = UncertainNormal(extra, u, z);
      rare = extra;
    }
    return mean + deviation * x;
  });
}

}  // namespace

void nspdRandUniInit(double seed, double low, double high, RandUniState& state) {
  state.Low = low;
  state.High = high;
  Seed(state.Engine, seed);
}

void nspdbRandUni(RandUniState& state, double* dst, int n) { UniformInto(state, dst, n); }

void nspzbRandUni(RandUniState& state, DCplx* dst, int n) {
  UniformInto(state, reinterpret_cast<double*>(dst), 2 * static_cast<std::int64_t>(n));
}

void nspdRandGausInit(double seed, double mean, double stdDev, RandGausState& state) {
  state.Mean = mean;
  state.StdDev = stdDev;
  Seed(state.Engine, seed);
}

void nspdbRandGaus(RandGausState& state, double* dst, int n) { GaussianInto(state, dst, n); }

void nspzbRandGaus(RandGausState& state, DCplx* dst, int n) {
  GaussianInto(state, reinterpret_cast<double*>(dst), 2 * static_cast<std::int64_t>(n));
}

}  // namespace spl
