// The work storage a matrix keeps between its solves: the column-major copy
// that LAPACK factorises in place. Kept, so that a repeated solve of a large
// system neither allocates nor faults in a fresh block on every call (which
// for a 1000 x 1000 system costs a sizeable part of the factorisation).
//
// It belongs to its matrix as the matrix's values do: a solve changes the
// matrix's results, so one matrix never solves on two threads at once, and
// two matrices never share the storage.
#pragma once

#include <cstddef>
#include <memory>

namespace numeric {

class TSolveWork {
 public:
  // At least Count doubles, aligned for the vector units, their contents left
  // from the last use. Raises "Out of memory" when the block cannot grow; the
  // storage is then empty.
  double* Doubles(std::size_t Count);
  // Gives the block back (a matrix returned to the object cache does).
  void Release() {
    FBlock.reset();
    FCount = 0;
  }
  std::size_t Count() const { return FCount; }

 private:
  struct TFree {
    void operator()(double* p) const;
  };
  std::unique_ptr<double, TFree> FBlock;
  std::size_t FCount = 0;
};

}  // namespace numeric
