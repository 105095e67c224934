// The matcher's copy of its input, and the byte scans that run over it.
//
// The copy ends at the input's first zero byte, and a zero follows it, which
// ends every run of a class (no class holds byte 0). Behind it the block
// keeps ScanPad more bytes, always initialised, so that a scan may read a
// whole vector past the end of what it looks at: most inputs are lines a few
// dozen characters long, where the calls to the library's memchr and memmove
// cost more than their work. A class of a few byte ranges (digits and a
// point, letters and digits) is looked for a vector at a time too.
// Tested by: regex/tests/RegexInputTest.cpp.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace regex {

class TRegexInput {
 public:
  // Bytes kept readable behind the terminating zero.
  static constexpr std::size_t ScanPad = 32;

  // Copies the input up to its first zero byte; returns that length.
  std::size_t Assign(std::string_view input) {
    const auto* from = reinterpret_cast<const unsigned char*>(input.data());
    if (Holds(from)) {
      // A view of the copy itself: it fits, and moves down in place.
      FSize = LengthToZero(from, input.size());
      std::memmove(FData.get(), from, FSize);
    } else {
      Reserve(input.size());
      FSize = CopyToZero(FData.get(), from, input.size());
    }
    FData[FSize] = 0;
    return FSize;
  }

  const unsigned char* Data() const { return FData.get(); }
  std::size_t Size() const { return FSize; }

 private:
  bool Holds(const unsigned char* p) const {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const auto begin = reinterpret_cast<std::uintptr_t>(FData.get());
    return FData != nullptr && at >= begin && at - begin < FCapacity + 1 + ScanPad;
  }

  void Reserve(std::size_t size) {
    if (FData != nullptr && size <= FCapacity) return;
    // Value-initialised: every byte a scan may read is defined.
    FCapacity = size < 64 ? 64 : size + size / 2;
    FData = std::make_unique<unsigned char[]>(FCapacity + 1 + ScanPad);
    FSize = 0;
  }

  static std::size_t LengthToZero(const unsigned char* from, std::size_t n) {
    const void* z = std::memchr(from, 0, n);
    return z == nullptr ? n : static_cast<std::size_t>(static_cast<const unsigned char*>(z) - from);
  }

  // Copies up to n bytes, stopping after the first zero; returns the number
  // of bytes before it (n when there is none).
  static std::size_t CopyToZero(unsigned char* to, const unsigned char* from, std::size_t n) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    // A long text 64 bytes a step, its zero looked for in the least of
    // them: one pass where the library's memchr and memcpy take two.
    for (; i + 64 <= n; i += 64) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 16));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 32));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 48));
      const __m128i least = _mm_min_epu8(_mm_min_epu8(a, b), _mm_min_epu8(c, d));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(least, zero)) != 0) break;  // the 16-byte steps find it
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), a);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 16), b);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 32), c);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 48), d);
    }
    for (; i + 16 <= n; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), v);
      const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
      if (zeros != 0) return i + static_cast<std::size_t>(__builtin_ctz(zeros));
    }
    if (i == n) return n;
    if (n >= 16) {
      // The last 16 bytes, over some already copied (none of them zero).
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 16), v);
      const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
      return zeros != 0 ? n - 16 + static_cast<std::size_t>(__builtin_ctz(zeros)) : n;
    }
    // Fewer than 16: copied by the library, then looked at in the copy,
    // whose block reaches 16 bytes past it.
    std::memcpy(to, from, n);
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero))) & ((1u << n) - 1);
    return zeros != 0 ? static_cast<std::size_t>(__builtin_ctz(zeros)) : n;
#else
    const std::size_t length = LengthToZero(from, n);
    std::memcpy(to, from, length);
    return length;
#endif
  }

  std::unique_ptr<unsigned char[]> FData;
  std::size_t FCapacity = 0;  // bytes the block holds before the zero and the pad
  std::size_t FSize = 0;
};

// The first place in [at, end) of byte c, or end when none. `data` is a
// TRegexInput's block and end at most its size: the scan reads up to 31
// bytes past end, which its pad holds.
inline std::int64_t FindByte(const unsigned char* data, std::int64_t at, std::int64_t end, unsigned char c) {
#if defined(__SSE2__)
  // The first 64 bytes here, two vectors a step; a longer way is the
  // library's, whose wider loop is quicker once its call is paid for.
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
  for (int k = 0; k < 2 && at < end; ++k, at += 32) {
    const __m128i a = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)), wanted);
    const __m128i b = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 16)), wanted);
    const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(a)) | static_cast<unsigned>(_mm_movemask_epi8(b)) << 16;
    if (hits != 0) return std::min(at + __builtin_ctz(hits), end);
  }
  if (at >= end) return end;
  const void* hit = std::memchr(data + at, c, static_cast<std::size_t>(end - at));
  return hit == nullptr ? end : static_cast<const unsigned char*>(hit) - data;
#else
  if (at >= end) return end;
  const void* hit = std::memchr(data + at, c, static_cast<std::size_t>(end - at));
  return hit == nullptr ? end : static_cast<const unsigned char*>(hit) - data;
#endif
}

// A character class as at most four ranges of bytes, for the vector scans
// below; Count 0 when the class needs more (the scans then go by table).
struct TByteRanges {
  static constexpr int Most = 4;
  int Count = 0;
  std::array<unsigned char, Most> Low{};
  std::array<unsigned char, Most> Span{};  // high - low
};

inline TByteRanges RangesOf(const std::array<bool, 256>& set) {
  TByteRanges r;
  for (int c = 0; c < 256;) {
    if (!set[static_cast<std::size_t>(c)]) {
      ++c;
      continue;
    }
    int high = c;
    while (high + 1 < 256 && set[static_cast<std::size_t>(high + 1)]) ++high;
    if (r.Count == TByteRanges::Most) return TByteRanges{};
    r.Low[static_cast<std::size_t>(r.Count)] = static_cast<unsigned char>(c);
    r.Span[static_cast<std::size_t>(r.Count)] = static_cast<unsigned char>(high - c);
    ++r.Count;
    c = high + 1;
  }
  return r;
}

#if defined(__SSE2__)
// The ranges as vectors, made once for a scan; K of them, known when the
// scan's loop is compiled.
template <int K>
struct TRangeVectors {
  __m128i Low[K], Span[K];
  explicit TRangeVectors(const TByteRanges& r) {
    for (int k = 0; k < K; ++k) {
      Low[k] = _mm_set1_epi8(static_cast<char>(r.Low[static_cast<std::size_t>(k)]));
      Span[k] = _mm_set1_epi8(static_cast<char>(r.Span[static_cast<std::size_t>(k)]));
    }
  }
  // The bytes of a vector in the ranges, as a bit mask.
  unsigned In(const __m128i v) const {
    __m128i in = _mm_setzero_si128();
    for (int k = 0; k < K; ++k) {
      const __m128i d = _mm_sub_epi8(v, Low[k]);
      in = _mm_or_si128(in, _mm_cmpeq_epi8(_mm_min_epu8(d, Span[k]), d));  // d <= span, unsigned
    }
    return static_cast<unsigned>(_mm_movemask_epi8(in));
  }
};

template <int K>
std::int64_t FindInRangesOf(const unsigned char* data, std::int64_t at, std::int64_t end, const TByteRanges& r) {
  const TRangeVectors<K> v(r);
  for (; at < end; at += 16) {
    const unsigned hits = v.In(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)));
    if (hits != 0) return std::min(at + __builtin_ctz(hits), end);
  }
  return end;
}
#endif

// The first place in [at, end) whose byte is in the ranges (Count > 0), end
// when none; it reads up to 15 bytes past end, as FindByte may.
inline std::int64_t FindInRanges(const unsigned char* data, std::int64_t at, std::int64_t end, const TByteRanges& r) {
#if defined(__SSE2__)
  switch (r.Count) {
    case 1: return FindInRangesOf<1>(data, at, end, r);
    case 2: return FindInRangesOf<2>(data, at, end, r);
    case 3: return FindInRangesOf<3>(data, at, end, r);
    default: return FindInRangesOf<4>(data, at, end, r);
  }
#else
  for (; at < end; ++at) {
    for (int k = 0; k < r.Count; ++k)
      if (static_cast<unsigned char>(data[at] - r.Low[static_cast<std::size_t>(k)]) <= r.Span[static_cast<std::size_t>(k)])
        return at;
  }
  return end;
#endif
}

}  // namespace regex
