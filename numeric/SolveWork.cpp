// TSolveWork: the block a matrix keeps for its solves.
// Tested by: numeric/tests/MtxSolveTest.cpp
#include "numeric/SolveWork.h"

#include <cstdlib>

#include "numeric/MathCore.h"

namespace numeric {

namespace {
// A cache line: the factorisation's kernels read the columns in full lines.
constexpr std::size_t kAlignment = 64;
}  // namespace

void TSolveWork::TFree::operator()(double* p) const { std::free(p); }

double* TSolveWork::Doubles(std::size_t Count) {
  if (Count <= FCount && FBlock) return FBlock.get();
  Release();
  const std::size_t bytes = (Count * sizeof(double) + kAlignment - 1) / kAlignment * kAlignment;
  auto* block = static_cast<double*>(std::aligned_alloc(kAlignment, bytes > 0 ? bytes : kAlignment));
  if (block == nullptr) RaiseError("Out of memory");
  FBlock.reset(block);
  FCount = Count;
  return block;
}

}  // namespace numeric
