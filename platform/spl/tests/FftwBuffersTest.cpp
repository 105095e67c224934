// The buffers of FFTW's buffered plans: their size from a plan's printed form,
// and a thread's repeated requests for them, as a plan's calls make them,
// served from pages already there once readied.
// Covers: platform/spl/FftwBuffers.cpp.
#include <gtest/gtest.h>

#include <fftw3.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <thread>

#include "platform/spl/FftwBuffers.h"

namespace spl {
namespace {

// A long real transform's measured plan (2^22 points) as FFTW prints it: its
// one buffered step is a complex transform of 2^15 points in one buffer.
constexpr const char* MeasuredRealPlan = R"((rdft2-ct-dit/16
  (hc2c-direct-16/30/0 "hc2cfdftv_16_sse2"
    (rdft2-r2hc-direct-16 "r2cf_16")
    (rdft2-r2hc01-direct-16 "r2cfII_16"))
  (dft-ct-dif/8
    (dftw-directsq-8/28-x8 "q1fv_8_avx")
    (dft-vrank>=1-x8/1
      (dft-vrank>=1-x8/1
        (dft-buffered-32768/1-0
          (dft-ct-dit/8
            (dftw-direct-8/28 "t1fv_8_avx")
            (dft-indirect-before
              (dft-vrank>=1-x8/1
                (dft-ct-dit/8
                  (dftw-direct-8/56 "t2fv_8_avx")
                  (dft-ct-dif/8
                    (dftw-directsq-8/28-x8 "q1fv_8_avx")
                    (dft-vrank>=1-x8/1
                      (dft-direct-64-x8 "n1fv_64_avx")))))
              (dft-r2hc-1
                (rdft-rank0-tiled/2-x8-x4096))))
          (dft-r2hc-1
            (rdft-rank0-iter-ci/2-x32768))
          (dft-nop))))))))";

TEST(FftwBuffers, BytesFromThePrintedPlan) {
  struct TCase {
    const char* Plan;
    std::size_t Bytes;
  } const cases[] = {
      {MeasuredRealPlan, std::size_t{32768} * 16},
      // Several transforms a buffer, and buffers apart by a skew.
      {"(dft-buffered-1024-x64/16-8 (dft-direct-1024 \"n\"))", std::size_t{16} * (1024 + 8) * 16},
      // The largest of two.
      {"(dft-buffered-64/4-0 (x)) (dft-buffered-256/2-0 (y))", std::size_t{2} * 256 * 16},
      // No buffered step, and a printed form cut short.
      {"(dft-ct-dit/8 (dftw-direct-8/28 \"t1fv_8_avx\"))", 0},
      {"(dft-buffered-4096", 0},
      {"", 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(FftwBufferBytes(std::string_view(c.Plan)), c.Bytes) << c.Plan;
}

TEST(FftwBuffers, NoPlanNoBuffers) {
  EXPECT_EQ(FftwBufferBytes(static_cast<fftw_plan>(nullptr)), 0u);
  ReadyFftwBuffers(0);
}

// The sanitizers' allocators keep freed memory apart for a while and serve
// requests from their own regions: what glibc does with a buffer is not theirs.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SanitizerHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool SanitizerHeap = true;
#else
constexpr bool SanitizerHeap = false;
#endif
#else
constexpr bool SanitizerHeap = false;
#endif

long ThreadFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// A buffered step's runs in one call of its plan: a buffer asked for, written
// whole and given back, 64 times, on a thread new to it as each step's worker
// is. Once readied, they fault in no page: unreadied, glibc gives them some
// 3.5 MiB of pages new to the thread.
TEST(FftwBuffers, ThreadWritesItsBuffersIntoPagesAlreadyThere) {
  if (SanitizerHeap) GTEST_SKIP() << "the sanitizer's allocator serves the buffers";
  constexpr std::size_t Bytes = std::size_t{32768} * 16;
  long faults = -1;
  std::thread([&] {
    ReadyFftwBuffers(Bytes);
    const long before = ThreadFaults();
    for (int run = 0; run < 64; ++run) {
      void* buffer = fftw_malloc(Bytes);
      std::memset(buffer, run, Bytes);
      fftw_free(buffer);
    }
    faults = ThreadFaults() - before;
  }).join();
  // A page or two where the heap's own bookkeeping lands; a buffer's worth
  // of new pages is 128.
  EXPECT_LT(faults, 16);
}

}  // namespace
}  // namespace spl
