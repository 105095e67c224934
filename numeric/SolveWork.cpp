// TSolveWork: the block a matrix keeps for its solves.
// Tested by: numeric/tests/MtxSolveTest.cpp
#include "numeric/SolveWork.h"

#include <cstdlib>

#include "numeric/MathCore.h"

namespace numeric {

namespace {
// A cache line: the factorisation's kernels read the columns in full lines.
constexpr std::size_t kWorkAlignment = 64;
}  // namespace

void TSolveWork::TFree::operator()(double* p) const { std::free(p); }

double* TSolveWork::Doubles(std::size_t Count) {
  if (Count <= FCount && FBlock) return FBlock.get();
  Release();
  const std::size_t bytes =
      (Count * sizeof(double) + kWorkAlignment - 1) / kWorkAlignment * kWorkAlignment;
  auto* block =
      static_cast<double*>(std::aligned_alloc(kWorkAlignment, bytes > 0 ? bytes : kWorkAlignment));
  if (block == nullptr) RaiseError("Out of memory");
  FBlock.reset(block);
  FCount = Count;
  return block;
}

}  // namespace numeric
