// The matrix operations against bare OpenBLAS on the same data and the same
// single thread: a real 1000 x 1000 and a complex 500 x 500 product against
// dgemm/zgemm on column-major arrays, and real solves of order 1000 and 2000
// (with the transposed copy the row-major storage needs) against dgesv on a
// plain copy of the column-major matrix, as a caller that keeps one would
// make for the routine that overwrites it.
//
// Both sides first compute once and must agree: the solves to the bit (the
// same factorisation of the same numbers), the products within the bound of a
// sum of n products of positive numbers (n u of the exact value, u the unit
// roundoff, for each side). Then the sides take turns on one pinned core
// (bench/SideTurns.h) and it prints the median and quartiles of each and of
// the ratio round by round.
//
//   matrix_bench [--cpu=N] [--rounds=R]
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench/SideTurns.h"
#include "numeric/Numora.h"
#include "platform/lapack/Lapack.h"

extern "C" {
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc, std::size_t, std::size_t);
void zgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const std::complex<double>* alpha, const std::complex<double>* a, const int* lda,
            const std::complex<double>* b, const int* ldb, const std::complex<double>* beta,
            std::complex<double>* c, const int* ldc, std::size_t, std::size_t);
void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b, const int* ldb,
            int* info);
}

namespace {

using numeric::TMtx;
using numeric::TVec;
using orvel_bench::TTurnOptions;

constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2;

// Deterministic values in (0, 1]; the diagonal made dominant when asked, so
// that a solve is well conditioned.
void Fill(double* values, std::size_t count, int seed) {
  for (std::size_t i = 0; i < count; ++i) values[i] = 1.0 / (1.0 + static_cast<double>((i * 7919 + seed * 104729) % 1009));
}

void DominantDiagonal(double* values, int n) {
  for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i) * n + i] += n;
}

// The column-major copy of a row-major n x n matrix of T.
template <class T>
std::vector<T> Columns(const T* rows, int n) {
  std::vector<T> c(static_cast<std::size_t>(n) * n);
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) c[j * n + i] = rows[i * n + j];
  return c;
}

// Each side's product lies within gamma u S of the exact one (S = |A| |B|,
// gamma = n for real and sqrt(2) (n + 2) for complex numbers, to first
// order), so the two lie within twice that of each other. peer and size are
// column-major.
template <class T>
bool ProductsAgree(const T* ours, const std::vector<T>& peer, const std::vector<double>& size, int n, double gamma) {
  const double bound = 2.0 * gamma * kUnitRoundoff;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j)
      if (!(std::abs(ours[i * n + j] - peer[j * n + i]) <= bound * size[j * n + i])) return false;
  return true;
}

struct TPair {
  std::string Label;
  std::function<void()> Ours, Peer;
  std::function<bool()> Agree;
};

// Owned by the pairs' closures through shared pointers.
struct TProductCase {
  TMtx A, B, C;
  std::vector<double> Ac, Bc, Cc;
};

TPair RealProduct(int n) {
  auto d = std::make_shared<TProductCase>();
  d->A.Size(n, n, false);
  d->B.Size(n, n, false);
  Fill(d->A.Values(), d->A.DoubleCount(), 1);
  Fill(d->B.Values(), d->B.DoubleCount(), 2);
  d->Ac = Columns(d->A.Values(), n);
  d->Bc = Columns(d->B.Values(), n);
  d->Cc.resize(d->Ac.size());
  return {"real product " + std::to_string(n), [d] { d->C.Mul(d->A, d->B); },
          [d, n] {
            const double one = 1, zero = 0;
            dgemm_("N", "N", &n, &n, &n, &one, d->Ac.data(), &n, d->Bc.data(), &n, &zero, d->Cc.data(), &n, 1, 1);
          },
          // The values are positive: S is the product itself.
          [d, n] { return ProductsAgree(d->C.Values(), d->Cc, d->Cc, n, n); }};
}

struct TComplexProductCase {
  TMtx A, B, C;
  std::vector<std::complex<double>> Ac, Bc, Cc;
};

TPair ComplexProduct(int n) {
  auto d = std::make_shared<TComplexProductCase>();
  d->A.Size(n, n, true);
  d->B.Size(n, n, true);
  Fill(d->A.Values(), d->A.DoubleCount(), 3);
  Fill(d->B.Values(), d->B.DoubleCount(), 4);
  d->Ac = Columns(reinterpret_cast<const std::complex<double>*>(d->A.Values()), n);
  d->Bc = Columns(reinterpret_cast<const std::complex<double>*>(d->B.Values()), n);
  d->Cc.resize(d->Ac.size());
  return {"complex product " + std::to_string(n), [d] { d->C.Mul(d->A, d->B); },
          [d, n] {
            const std::complex<double> one = 1, zero = 0;
            zgemm_("N", "N", &n, &n, &n, &one, d->Ac.data(), &n, d->Bc.data(), &n, &zero, d->Cc.data(), &n, 1, 1);
          },
          [d, n] {
            std::vector<double> am(d->Ac.size()), bm(d->Bc.size()), size(d->Cc.size());
            for (std::size_t i = 0; i < am.size(); ++i) {
              am[i] = std::abs(d->Ac[i]);
              bm[i] = std::abs(d->Bc[i]);
            }
            const double one = 1, zero = 0;
            dgemm_("N", "N", &n, &n, &n, &one, am.data(), &n, bm.data(), &n, &zero, size.data(), &n, 1, 1);
            const auto* ours = reinterpret_cast<const std::complex<double>*>(d->C.Values());
            return ProductsAgree(ours, d->Cc, size, n, std::sqrt(2.0) * (n + 2));
          }};
}

struct TSolveCase {
  TMtx A;
  TVec B, X;
  std::vector<double> A0, B0, Ac, Bc;
  std::vector<int> Pivots;
};

// dgesv overwrites its matrix and right-hand side, so each call gets fresh
// copies of both.
TPair RealSolve(int n) {
  auto d = std::make_shared<TSolveCase>();
  d->A.Size(n, n, false);
  Fill(d->A.Values(), d->A.DoubleCount(), 5);
  DominantDiagonal(d->A.Values(), n);
  d->B.Size(n, false);
  Fill(d->B.Values(), d->B.DoubleLength(), 6);
  d->A0 = Columns(d->A.Values(), n);
  d->B0.assign(d->B.Values(), d->B.Values() + n);
  d->Ac.resize(d->A0.size());
  d->Bc.resize(static_cast<std::size_t>(n));
  d->Pivots.resize(static_cast<std::size_t>(n));
  return {"real solve " + std::to_string(n), [d] { d->A.LinSolve(d->B, d->X); },
          [d, n] {
            const int one = 1;
            int info = 0;
            std::memcpy(d->Ac.data(), d->A0.data(), d->Ac.size() * sizeof(double));
            std::memcpy(d->Bc.data(), d->B0.data(), d->Bc.size() * sizeof(double));
            dgesv_(&n, &one, d->Ac.data(), &n, d->Pivots.data(), d->Bc.data(), &n, &info);
          },
          [d, n] { return std::memcmp(d->X.Values(), d->Bc.data(), static_cast<std::size_t>(n) * sizeof(double)) == 0; }};
}

}  // namespace

int main(int argc, char** argv) {
  const TTurnOptions options = orvel_bench::ParseTurnOptions(argc, argv, 21);
  if (!orvel_bench::PinForTurns(options)) return 1;
  numeric::InitNumora();
  // OpenBLAS on one thread for both sides, as the numeric core runs it.
  lapack::Initialize();
  const TPair pairs[] = {RealProduct(1000), ComplexProduct(500), RealSolve(1000), RealSolve(2000)};
  for (const TPair& p : pairs) {
    p.Ours();
    p.Peer();
    if (!p.Agree()) {
      std::fprintf(stderr, "%s: the sides disagree\n", p.Label.c_str());
      return 1;
    }
  }
  orvel_bench::PrintTurnsHeader("one thread", "OpenBLAS");
  for (const TPair& p : pairs) orvel_bench::PrintTurns(p.Label, orvel_bench::TakeTurns(p.Ours, p.Peer, options));
  numeric::DoneNumora();
  return 0;
}
