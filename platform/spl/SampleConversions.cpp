// Sample conversions: integer packing with rounding and clipping, and G.711
// companding on the 16-bit scale.
// Tested by: platform/spl/tests/SampleConversionsTest.cpp
#include "platform/spl/SampleConversions.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/classlib/Exception.h"

namespace spl {

namespace {

// The rounding flags are tried in a fixed order (Round, TruncZero, TruncNeg, TruncPos), and the
// first one set wins. For example, Round | TruncNeg rounds to the nearest. With no rounding flag
// set, it rounds to the nearest in the current rounding mode.
double RoundBy(double x, int flags) {
  if ((flags & NSP_Round) != 0) return std::nearbyint(x);
  if ((flags & NSP_TruncZero) != 0) return std::trunc(x);
  if ((flags & NSP_TruncNeg) != 0) return std::floor(x);
  if ((flags & NSP_TruncPos) != 0) return std::ceil(x);
  return std::nearbyint(x);
}

#if defined(__SSE2__)
// Clipped 16- or 32-bit signed integers, rounded to the nearest (the current
// rounding mode, as nearbyint) or toward zero: two at a time, NaN as 0, the
// values clipped before they are rounded (the bounds are whole numbers, so
// the order does not matter). The same integers as the general loop, which
// calls a function and tests the flags for every sample.
template <class T, bool Nearest>
int ClippedToInt(const double* src, void* dst, int n) {
  // Both bounds are whole numbers that a double holds exactly, -32768 and 32767 for 16 bits.
  // Clipping against them first keeps every lane inside the range the 32-bit conversion can
  // represent.
  const __m128d lo = _mm_set1_pd(static_cast<double>(std::numeric_limits<T>::min()));
  const __m128d hi = _mm_set1_pd(static_cast<double>(std::numeric_limits<T>::max()));
  auto* out = static_cast<unsigned char*>(dst);
  int i = 0;
  // Four samples a pass, as two pairs. The count returned is where the general loop goes on: n =
  // 10 returns 8, and that loop writes the last two.
  for (; i + 4 <= n; i += 4) {
    __m128i pair[2];
    for (int k = 0; k < 2; ++k) {
      __m128d x = _mm_loadu_pd(src + i + 2 * k);
      // The ordered compare gives all ones in a lane that is not NaN and zero in a NaN lane, so
      // the and turns NaN into +0.0.
      x = _mm_and_pd(x, _mm_cmpord_pd(x, x));
      x = _mm_min_pd(_mm_max_pd(x, lo), hi);
      pair[k] = Nearest ? _mm_cvtpd_epi32(x) : _mm_cvttpd_epi32(x);
    }
    // Each conversion leaves its two integers in the low half of its register; unpacklo joins them
    // into four. For 16 bits, packs then saturates values that are already in range, and storel
    // writes the low eight bytes.
    const __m128i four = _mm_unpacklo_epi64(pair[0], pair[1]);
    if constexpr (sizeof(T) == 2)
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2 * static_cast<std::size_t>(i)), _mm_packs_epi32(four, four));
    else
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * static_cast<std::size_t>(i)), four);
  }
  return i;
}
#endif

template <class T>
void ToInt(const double* src, void* dst, int n, int flags) {
  constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
  // 2^bits, for example 65536 for 16 bits. It wraps unclipped values onto T's range.
  constexpr double modulus = hi - lo + 1.0;
  const bool clip = (flags & NSP_Clip) != 0;
  auto* out = static_cast<unsigned char*>(dst);
  int i = 0;
#if defined(__SSE2__)
  // Only signed 16- and 32-bit words that are clipped, and rounded to the nearest or toward zero,
  // take the vector path. The choice of mode mirrors RoundBy's order. Floor, ceiling, 8-bit and
  // unsigned words all go through the loop below.
  if constexpr (std::is_signed_v<T> && (sizeof(T) == 2 || sizeof(T) == 4)) {
    const bool nearest = (flags & NSP_Round) != 0 ||
                         (flags & (NSP_TruncZero | NSP_TruncNeg | NSP_TruncPos)) == 0;
    const bool towardZero = (flags & NSP_Round) == 0 && (flags & NSP_TruncZero) != 0;
    if (clip && nearest) i = ClippedToInt<T, true>(src, dst, n);
    if (clip && towardZero) i = ClippedToInt<T, false>(src, dst, n);
  }
#endif
  for (; i < n; ++i) {
    double r = RoundBy(src[i], flags);
    T value = 0;
    if (std::isnan(r)) {
      value = 0;
    } else if (clip) {
      r = r < lo ? lo : (r > hi ? hi : r);
      value = static_cast<T>(r);
    } else if (!std::isinf(r)) {
      // fmod is exact, so the low bits are those of the exact integer.
      double m = std::fmod(r, modulus);
      // fmod keeps the sign of r, so a negative remainder is moved up by one modulus. For example,
      // -1 for 16 bits gives 65535, which converts to -1 under C++20's modular integer conversion.
      // Infinity without clipping stays 0.
      if (m < 0.0) m += modulus;
      value = static_cast<T>(static_cast<std::uint64_t>(m));
    }
    std::memcpy(out + static_cast<std::size_t>(i) * sizeof(T), &value, sizeof(T));
  }
}

template <class T>
void FromInt(const void* src, double* dst, int n) {
  const auto* in = static_cast<const unsigned char*>(src);
  for (int i = 0; i < n; ++i) {
    T value;
    std::memcpy(&value, in + static_cast<std::size_t>(i) * sizeof(T), sizeof(T));
    dst[i] = static_cast<double>(value);
  }
}

[[noreturn]] void RaiseWordSize(const char* routine, int wordSize) {
  throw classlib::Exception(std::string(routine) + ": word size " + std::to_string(wordSize) +
                            " is not 8, 16 or 32");
}

// A double as a linear 16-bit sample.
int ToPcm16(double x) {
  // NaN gives 0; other values are rounded to the nearest and saturated to the 16-bit range.
  if (std::isnan(x)) return 0;
  const double r = std::nearbyint(x);
  if (r < -32768.0) return -32768;
  if (r > 32767.0) return 32767;
  return static_cast<int>(r);
}

// The segment of a biased magnitude: the first i with value <= ends[i], or 8.
int Segment(int value, const std::array<int, 8>& ends) {
  int seg = 0;
  while (seg < 8 && value > ends[seg]) ++seg;
  return seg;
}

// mu-law: 14-bit magnitude, bias 33, eight segments of 16 steps, all bits inverted.
std::uint8_t MuLawByte(int pcm16) {
  static constexpr std::array<int, 8> kEnds = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
  // The shift keeps 14 bits. Worked example: 1000 gives 250, biased to 283, which falls in segment
  // 3 (283 <= 0x1FF). The code is 0x30 | ((283 >> 4) & 0x0F) = 0x31, and 0x31 ^ 0xFF = 0xCE.
  int magnitude = pcm16 >> 2;
  int mask = 0xFF;
  if (magnitude < 0) {
    magnitude = -magnitude;
    mask = 0x7F;
  }
  // 8159 + 33 = 8192 passes every segment end, so a clipped magnitude returns the extreme code,
  // 0x7F ^ mask: 0x80 for positive, 0x00 for negative.
  if (magnitude > 8159) magnitude = 8159;
  magnitude += 33;
  const int seg = Segment(magnitude, kEnds);
  if (seg >= 8) return static_cast<std::uint8_t>(0x7F ^ mask);
  const int code = (seg << 4) | ((magnitude >> (seg + 1)) & 0x0F);
  return static_cast<std::uint8_t>(code ^ mask);
}

// A-law: 13-bit magnitude (negative values one below their absolute value),
// segments 0 and 1 linear, even bits inverted.
std::uint8_t ALawByte(int pcm16) {
  static constexpr std::array<int, 8> kEnds = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
  // The arithmetic shift keeps 13 bits, and -8 >> 3 = -1 becomes magnitude 0. Worked example: 1000
  // gives 125, which falls in segment 2, with step (125 >> 2) & 0x0F = 15. The code is 0x2F ^ 0xD5
  // = 0xFA.
  int magnitude = pcm16 >> 3;
  int mask = 0xD5;
  if (magnitude < 0) {
    mask = 0x55;
    magnitude = -magnitude - 1;
  }
  const int seg = Segment(magnitude, kEnds);
  if (seg >= 8) return static_cast<std::uint8_t>(0x7F ^ mask);
  const int step = seg < 2 ? (magnitude >> 1) & 0x0F : (magnitude >> seg) & 0x0F;
  return static_cast<std::uint8_t>(((seg << 4) | step) ^ mask);
}

constexpr int MuLawLinear(int byte) {
  // Decoding inverts the bits, adds the bias 0x84 to the step shifted by 3, shifts by the segment,
  // then removes the bias. For example, 0xCE gives u = 0x31, then t = 140 << 3 = 1120, so the
  // result is 988. A set top bit of u means negative.
  const int u = ~byte & 0xFF;
  int t = ((u & 0x0F) << 3) + 0x84;
  t <<= (u & 0x70) >> 4;
  return (u & 0x80) != 0 ? 0x84 - t : t - 0x84;
}

constexpr int ALawLinear(int byte) {
  // Worked example: 0xFA ^ 0x55 = 0xAF, so t = 240 + 0x108 = 504, shifted once for segment 2 to
  // 1008. The sign bit is set, so the result is +1008.
  const int a = byte ^ 0x55;
  int t = (a & 0x0F) << 4;
  const int seg = (a & 0x70) >> 4;
  if (seg == 0) {
    t += 8;
  } else {
    t += 0x108;
    if (seg > 1) t <<= seg - 1;
  }
  return (a & 0x80) != 0 ? t : -t;
}

template <int (*Decode)(int)>
constexpr std::array<double, 256> DecodeTable() {
  // The tables are built at compile time, so each decode is a single lookup.
  std::array<double, 256> table{};
  for (int b = 0; b < 256; ++b) table[static_cast<std::size_t>(b)] = Decode(b);
  return table;
}

constexpr std::array<double, 256> kMuLawTable = DecodeTable<MuLawLinear>();
constexpr std::array<double, 256> kALawTable = DecodeTable<ALawLinear>();

}  // namespace

// NSP_Unsigned picks the unsigned type of the word size, and the rest of flags sets rounding and
// clipping. Any other word size throws.
void nspdbFloatToInt(const double* src, void* dst, int n, int wordSize, int flags) {
  const bool isUnsigned = (flags & NSP_Unsigned) != 0;
  switch (wordSize) {
    case 8:
      return isUnsigned ? ToInt<std::uint8_t>(src, dst, n, flags) : ToInt<std::int8_t>(src, dst, n, flags);
    case 16:
      return isUnsigned ? ToInt<std::uint16_t>(src, dst, n, flags) : ToInt<std::int16_t>(src, dst, n, flags);
    case 32:
      return isUnsigned ? ToInt<std::uint32_t>(src, dst, n, flags) : ToInt<std::int32_t>(src, dst, n, flags);
    default:
      RaiseWordSize("nspdbFloatToInt", wordSize);
  }
}

// Only NSP_Unsigned is read here. Every 8-, 16- and 32-bit integer converts to a double exactly.
void nspdbIntToFloat(const void* src, double* dst, int n, int wordSize, int flags) {
  const bool isUnsigned = (flags & NSP_Unsigned) != 0;
  switch (wordSize) {
    case 8:
      return isUnsigned ? FromInt<std::uint8_t>(src, dst, n) : FromInt<std::int8_t>(src, dst, n);
    case 16:
      return isUnsigned ? FromInt<std::uint16_t>(src, dst, n) : FromInt<std::int16_t>(src, dst, n);
    case 32:
      return isUnsigned ? FromInt<std::uint32_t>(src, dst, n) : FromInt<std::int32_t>(src, dst, n);
    default:
      RaiseWordSize("nspdbIntToFloat", wordSize);
  }
}

void nspdbLinToMuLaw(const double* src, std::uint8_t* dst, int n) {
  // Input is on the 16-bit scale: 1000.4 encodes as 1000.
  for (int i = 0; i < n; ++i) dst[i] = MuLawByte(ToPcm16(src[i]));
}

void nspdbMuLawToLin(const std::uint8_t* src, double* dst, int n) {
  for (int i = 0; i < n; ++i) dst[i] = kMuLawTable[src[i]];
}

void nspdbLinToALaw(const double* src, std::uint8_t* dst, int n) {
  for (int i = 0; i < n; ++i) dst[i] = ALawByte(ToPcm16(src[i]));
}

void nspdbALawToLin(const std::uint8_t* src, double* dst, int n) {
  for (int i = 0; i < n; ++i) dst[i] = kALawTable[src[i]];
}

}  // namespace spl
