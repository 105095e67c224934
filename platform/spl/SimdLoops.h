// Internal to the signal-primitives layer's sources: the two builds of a hot
// loop, the four-double vector its explicit forms use and their 4x4 transpose.
//
// ORVEL_WIDE_LOOP builds a function twice, for AVX2 and for the baseline,
// and picks one at load time; ORVEL_FMA_LOOP the same with fused
// multiply-adds in hardware (x86-64-v3). A loop that gives every element the
// same operations in the same order gives the same bits in both builds; a
// fused multiply-add is rounded once by definition, so std::fma gives the
// same bits whether the instruction or the C library computes it.
#pragma once

#include <cstring>

// Copies for wider vector units in GCC's optimised builds only: the sanitizer
// builds keep one plain loop, and clang (their compiler) clones no template.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define ORVEL_WIDE_LOOP __attribute__((target_clones("avx2", "default")))
#define ORVEL_FMA_LOOP __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define ORVEL_WIDE_LOOP
#define ORVEL_FMA_LOOP
#endif

namespace spl::detail {

// Four doubles, one AVX register (two SSE registers in the baseline build).
typedef double TV4 __attribute__((vector_size(32)));

}  // namespace spl::detail

// Unaligned loads and stores of a TV4 through memcpy (one instruction each),
// written as macros: a function passing the vector by value would change its
// calling convention between the two builds of a loop.
#define ORVEL_LOAD4(v, p) std::memcpy(&(v), (p), sizeof(::spl::detail::TV4))
#define ORVEL_STORE4(p, v) std::memcpy((p), &(v), sizeof(::spl::detail::TV4))

// A 4x4 transpose: c[i][s] = r[s][i].
#define ORVEL_TRANSPOSE4(c, r)                                                          \
  do {                                                                                  \
    const ::spl::detail::TV4 t0_ = __builtin_shufflevector((r)[0], (r)[1], 0, 4, 2, 6); \
    const ::spl::detail::TV4 t1_ = __builtin_shufflevector((r)[0], (r)[1], 1, 5, 3, 7); \
    const ::spl::detail::TV4 t2_ = __builtin_shufflevector((r)[2], (r)[3], 0, 4, 2, 6); \
    const ::spl::detail::TV4 t3_ = __builtin_shufflevector((r)[2], (r)[3], 1, 5, 3, 7); \
    (c)[0] = __builtin_shufflevector(t0_, t2_, 0, 1, 4, 5);                             \
    (c)[1] = __builtin_shufflevector(t1_, t3_, 0, 1, 4, 5);                             \
    (c)[2] = __builtin_shufflevector(t0_, t2_, 2, 3, 6, 7);                             \
    (c)[3] = __builtin_shufflevector(t1_, t3_, 2, 3, 6, 7);                             \
  } while (0)
