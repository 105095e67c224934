// TBiSpectrumAnalyzer and its TBiAnalyzer: the frame's triple products, their
// averages, the result matrix and the row shown.
// Tested by: signal/tests/BispectrumAnalyzerTest.cpp,
// signal/tests/CrossBispectrumOracleTest.cpp.
#include "signal/analyzers/BispectrumAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "numeric/MathCore.h"
#include "numeric/ObjectCache.h"
#include "platform/classlib/ClassRegistry.h"
#include "signal/analyzers/AnalyzerInternal.h"
#include "signal/analyzers/SpectrumStats.h"

namespace sig {

namespace {

using numeric::TCplx;

// The most the averages and the result of one analyser may hold.
constexpr std::int64_t MatrixBudget = std::int64_t{1} << 30;

// How a frame's row enters the averages.
enum TCombine : std::uint8_t { cbCopy, cbSum, cbAverage };

// Combines one frame's row into one row of the averages. The template and the overloaded Add and
// Mix serve both the complex B rows and the real N rows. The default cbCopy with Weight 1 starts a
// fresh average.
struct TCombiner {
  TCombine Mode = cbCopy;
  double Weight = 1.0;

  // Avg := Row (copy), Avg + Row (sum) or (Avg (n - 1) + Row) / n, the
  // rounding of dsp::AverageMtx.
  template <class T>
  void operator()(T* Avg, const T* Row, std::int32_t Count) const {
    switch (Mode) {
      case cbCopy:
        std::copy(Row, Row + Count, Avg);
        break;
      case cbSum:
        for (std::int32_t k = 0; k < Count; ++k) Avg[k] = Add(Avg[k], Row[k]);
        break;
      case cbAverage: {
        // keep is n - 1 and scale is 1/n. With Weight 3, Avg 4 and Row 7, the result is (4·2 +
        // 7)/3 = 5.
        const double keep = Weight - 1.0, scale = 1.0 / Weight;
        for (std::int32_t k = 0; k < Count; ++k) Avg[k] = Mix(Avg[k], Row[k], keep, scale);
        break;
      }
    }
  }

  static double Add(double a, double b) { return a + b; }
  static TCplx Add(const TCplx& a, const TCplx& b) { return TCplx{a.Re + b.Re, a.Im + b.Im}; }
  static double Mix(double a, double b, double keep, double scale) { return (a * keep + b) * scale; }
  static TCplx Mix(const TCplx& a, const TCplx& b, double keep, double scale) {
    return TCplx{(a.Re * keep + b.Re) * scale, (a.Im * keep + b.Im) * scale};
  }
};

double SquaredMagnitude(const TCplx& z) { return z.Re * z.Re + z.Im * z.Im; }

// a / b, or 0 where b is 0 (or not a number).
double Ratio(double a, double b) { return b > 0.0 ? a / b : 0.0; }

}  // namespace

// --- TBiAnalyzer -------------------------------------------------------------

const classlib::TClassInfo& TBiAnalyzer::StaticClassInfo() {
  // The result matrix is published with Stored returning false, while Lines is a plain sub-object.
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TBiAnalyzer>("TBiAnalyzer", TPersistent::StaticClassInfo())
          .Property("BicoherenceType", &TBiAnalyzer::BicoherenceType, &TBiAnalyzer::SetBicoherenceType, bctModified)
          .TypeName("TBicoherenceType")
          .Names({"bctDefault", "bctModified"})
          .Property("Recursive", &TBiAnalyzer::Recursive, &TBiAnalyzer::SetRecursive, true)
          .Property("Transform", &TBiAnalyzer::Transform, &TBiAnalyzer::SetTransform, hoBicoherence)
          .TypeName("TBiAnalysis")
          .Names({"hoBicoherence", "hoBispectrum"})
          .Property("Frequency", &TBiAnalyzer::Frequency, &TBiAnalyzer::SetFrequency, 0.0)
          .SubObject("Bispectrum", [](const TBiAnalyzer& a) { return &a.Bispectrum(); })
          .Stored([](const TBiAnalyzer&) { return false; })
          .Property("SingleLinesOnly", &TBiAnalyzer::SingleLinesOnly, &TBiAnalyzer::SetSingleLinesOnly, false)
          .SubObject("Lines", [](const TBiAnalyzer& a) { return &a.Lines(); })
          .Build();
  return info;
}

// All four objects start empty; AddFrame gives FB and FN their shape on its first copying frame.
TBiAnalyzer::TBiAnalyzer(TBiSpectrumAnalyzer& Owner)
    : FOwner(Owner),
      FBispectrum(std::make_unique<numeric::TMtx>()),
      FLines(std::make_unique<numeric::TVec>()),
      FB(std::make_unique<numeric::TMtx>()),
      FN(std::make_unique<numeric::TMtx>()) {}

TBiAnalyzer::~TBiAnalyzer() = default;

// Sums and running averages cannot be mixed, so setting Averaged to 0 makes the next frame copy.
void TBiAnalyzer::SetRecursive(bool Value) {
  if (Value == FRecursive) return;
  FRecursive = Value;
  FOwner.Stats().SetAveraged(0);
}

void TBiAnalyzer::SetSingleLinesOnly(bool Value) {
  if (Value == FSingleLinesOnly) return;
  FSingleLinesOnly = Value;
  FOwner.Stats().SetAveraged(0);
}

// The negated test also rejects NaN. The clamp uses the owner's current Length: with Length 1024
// and HzRes 10, at most 512·10 = 5120 Hz is stored.
void TBiAnalyzer::SetFrequency(double Value) {
  if (Value == FFrequency || !(Value >= 0.0)) return;
  FFrequency = std::min(Value, (FOwner.Length() / 2) * FOwner.HzRes());
}

// With L 1024, HzRes 10 and a line at 1234 Hz, the bin is RoundIndex(123.4), capped above at h - 1
// = 511. There is no lower bound, so a negative frequency gives a negative bin, which AddFrame
// refuses. A HzRes of 0 maps every line to bin 0.
std::vector<std::int32_t> TBiAnalyzer::LineBins(std::int32_t L) const {
  const double hzRes = FOwner.HzRes();
  const std::int32_t h = L / 2;
  std::vector<std::int32_t> bins(static_cast<std::size_t>(FLines->Length()));
  for (std::size_t j = 0; j < bins.size(); ++j) {
    const double f = FLines->GetValue(static_cast<std::int32_t>(j));
    const std::int64_t bin = hzRes > 0.0 ? detail::RoundIndex(f / hzRes) : 0;
    bins[j] = static_cast<std::int32_t>(std::min<std::int64_t>(h - 1, bin));
  }
  return bins;
}

// Counts 16 bytes per entry of complex B plus 8 per entry of the real result, and 8 per entry of
// N. N is rows·cols for bctModified and one row of L otherwise. For bctModified, L 8192
// (4097×4096) needs about 512 MiB and passes; L 16384 (8193×8192) needs about 2 GiB and is
// refused.
void TBiAnalyzer::CheckBudget(std::int32_t L) const {
  const std::int32_t h = L / 2;
  const std::int64_t rows = FSingleLinesOnly ? FLines->Length() : h + 1;
  const std::int64_t cols = FSingleLinesOnly ? L : h;
  const std::int64_t power = FBicoherenceType == bctModified ? rows * cols : L;
  // B (complex), N and the result.
  const std::int64_t bytes = rows * cols * (2 + 1) * 8 + power * 8;
  if (bytes <= MatrixBudget) return;
  // Rounds up to whole MiB by adding 2^20 - 1 before the shift.
  const std::string need = std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
  if (FSingleLinesOnly)
    numeric::RaiseError("Bispectrum: " + std::to_string(rows) + " single lines of " + std::to_string(L) +
                        " lines need " + need + ", more than 1 GiB!");
  numeric::RaiseError("Bispectrum: a frame of " + std::to_string(L) + " lines needs " + need +
                      ", more than 1 GiB! Use single lines (SingleLinesOnly) for longer frames.");
}

void TBiAnalyzer::AddFrame(const numeric::TVec& X) {
  if (!X.Complex()) numeric::RaiseError("The spectrum of a frame must be complex");
  const std::int32_t L = X.Length(), h = L / 2;
  const bool modified = FBicoherenceType == bctModified;
  const std::vector<std::int32_t> bins = FSingleLinesOnly ? LineBins(L) : std::vector<std::int32_t>();
  const std::int32_t rows = FSingleLinesOnly ? static_cast<std::int32_t>(bins.size()) : h + 1;
  const std::int32_t cols = FSingleLinesOnly ? L : h;
  // With bctModified, N has B's shape; with bctDefault, N is a single row of the L line powers.
  const std::int32_t powerRows = modified ? rows : 1, powerCols = modified ? cols : L;
  // The budget is checked before any matrix is resized.
  CheckBudget(L);
  // bins is empty unless SingleLinesOnly is set; a negative entry can only come from a negative
  // frequency in Lines.
  for (std::int32_t b : bins)
    if (b < 0) numeric::RaiseError("Bispectrum: line " + std::to_string(b) + " below 0!");

  TSpectrumStats& stats = FOwner.Stats();
  numeric::TMtx& B = *FB;
  numeric::TMtx& N = *FN;
  // Any change of shape, line count or chosen bins since the averages were started restarts the
  // average, so old rows never mix with this frame.
  if (B.Rows() != rows || B.Cols() != cols || !B.Complex() || N.Rows() != powerRows || N.Cols() != powerCols ||
      L != FLineCount || bins != FBins)
    stats.SetAveraged(0);
  const bool mean = detail::MeanAveraging(stats.Averaging());
  // In a mode that does not average, Averaged stays 0, so every frame is copied.
  if (!mean) stats.SetAveraged(0);
  TCombiner combine;
  // After the first frame, Recursive keeps running averages with weight n and otherwise adds plain
  // sums. With Averaged 2 under avLinearInf, n is 3. A weight of 1 or less falls back to a copy.
  if (stats.Averaged() > 0) {
    combine.Mode = FRecursive ? cbAverage : cbSum;
    combine.Weight = detail::AverageWeight(stats);
    if (combine.Mode == cbAverage && !(combine.Weight > 1.0)) combine.Mode = cbCopy;
  }
  // Only a copying frame resizes the matrices and records L and the bins; a combining frame has
  // passed the shape test above.
  if (combine.Mode == cbCopy) {
    B.Size(rows, cols, true);
    N.Size(powerRows, powerCols, false);
    FLineCount = L;
    FBins = bins;
  }

  // Each row of products is made and taken into the averages at once, so
  // the frame's own matrices never exist whole.
  const std::span<const TCplx> x(X.CValues(), static_cast<std::size_t>(L));
  std::vector<TCplx> row(static_cast<std::size_t>(cols));
  std::vector<double> power(static_cast<std::size_t>(cols));
  for (std::int32_t i = 0; i < rows; ++i) {
    // Each row starts from zero before the kernel fills it, because the buffer is reused across
    // rows.
    std::fill(row.begin(), row.end(), TCplx{0.0, 0.0});
    if (FSingleLinesOnly)
      dsp::BispectrumLine(x, bins[static_cast<std::size_t>(i)], row);
    else
      dsp::BispectrumRow(x, i, row);
    combine(B.CRowValues(i), row.data(), cols);
    // With bctDefault, N holds the line powers, not the products' powers.
    if (!modified) continue;
    for (std::int32_t k = 0; k < cols; ++k) power[static_cast<std::size_t>(k)] = SquaredMagnitude(row[k]);
    combine(N.RowValues(i), power.data(), cols);
  }
  // With bctDefault, N's only row takes |X[k]|² for all L lines.
  if (!modified) {
    power.resize(static_cast<std::size_t>(L));
    for (std::int32_t k = 0; k < L; ++k) power[static_cast<std::size_t>(k)] = SquaredMagnitude(x[k]);
    combine(N.RowValues(0), power.data(), L);
  }
  // Only averaging modes count the frame, which keeps Averaged at 0 in the others.
  if (mean) stats.CountFrame();
}

void TBiAnalyzer::ComputeResult() {
  const numeric::TMtx& B = *FB;
  const numeric::TMtx& N = *FN;
  numeric::TMtx& result = *FBispectrum;
  const std::int32_t rows = B.Rows(), cols = B.Cols();
  // The result takes B's shape; an empty B leaves an empty result.
  result.Size(rows, cols, false);
  if (rows == 0 || cols == 0) return;
  // Sums become averages here; the averages themselves stay sums.
  const TSpectrumStats& stats = FOwner.Stats();
  double s = 1.0;
  // Without Recursive, B and N hold sums. s = 1/Averaged turns them into averages here: four
  // summed frames give s = 0.25. Running averages keep s = 1.
  if (!FRecursive && detail::MeanAveraging(stats.Averaging()) && stats.Averaged() > 1)
    s = 1.0 / static_cast<double>(stats.Averaged());
  if (FTransform == hoBispectrum) {
    for (std::int32_t i = 0; i < rows; ++i) {
      const TCplx* b = B.CRowValues(i);
      double* r = result.RowValues(i);
      // The triple product is cubic in the amplitude, so the cube root brings |B| back to
      // amplitude units.
      for (std::int32_t k = 0; k < cols; ++k) r[k] = std::cbrt(std::hypot(b[k].Re, b[k].Im) * s);
    }
    return;
  }
  // |B|² scales with s² while N scales with s, so each is scaled by its own factor before
  // dividing.
  const double s2 = s * s;
  if (FBicoherenceType == bctModified) {
    for (std::int32_t i = 0; i < rows; ++i) {
      const TCplx* b = B.CRowValues(i);
      const double* n = N.RowValues(i);
      double* r = result.RowValues(i);
      for (std::int32_t k = 0; k < cols; ++k) r[k] = Ratio(SquaredMagnitude(b[k]) * s2, n[k] * s);
    }
    return;
  }
  // The product of the averaged powers of the three lines of each pair, made
  // by the same row kernels as the triple products.
  std::vector<double> v(N.RowValues(0), N.RowValues(0) + N.Cols());
  for (double& p : v) p *= s;
  std::vector<double> product(static_cast<std::size_t>(cols));
  for (std::int32_t i = 0; i < rows; ++i) {
    std::fill(product.begin(), product.end(), 0.0);
    if (FSingleLinesOnly)
      dsp::BispectrumLine(v, FBins[static_cast<std::size_t>(i)], product);
    else
      dsp::BispectrumRow(v, i, product);
    const TCplx* b = B.CRowValues(i);
    double* r = result.RowValues(i);
    for (std::int32_t k = 0; k < cols; ++k) r[k] = Ratio(SquaredMagnitude(b[k]) * s2, product[k]);
  }
}

// Amplt is sized to the owner's Length and zeroed first. Every early return below therefore leaves
// a zero spectrum.
void TBiAnalyzer::Display(numeric::TVec& Amplt) const {
  const std::int32_t L = FOwner.Length();
  Amplt.Size(L, false);
  Amplt.SetZero();
  const numeric::TMtx& m = *FBispectrum;
  const std::int32_t R = m.Rows(), C = m.Cols();
  const double hzRes = FOwner.HzRes();
  // Mismatches leave zeros: the result may be empty, HzRes may not be positive, or the averages
  // may hold another line count than Length.
  if (R == 0 || C == 0 || !(hzRes > 0.0) || L != FLineCount) return;
  double* a = Amplt.Values();
  if (FSingleLinesOnly) {
    if (R != FLines->Length() || C != L) return;
    // Looks for the Lines entry nearest to Frequency; on a tie the first entry wins. If even that
    // entry lies more than one HzRes away, nothing is shown.
    std::int32_t nearest = -1;
    double distance = 0.0;
    for (std::int32_t j = 0; j < R; ++j) {
      const double d = std::fabs(FLines->GetValue(j) - FFrequency);
      if (nearest < 0 || d < distance) {
        nearest = j;
        distance = d;
      }
    }
    if (distance > hzRes) return;
    std::copy(m.RowValues(nearest), m.RowValues(nearest) + C, a);
    return;
  }
  if (R != L / 2 + 1 || C != L / 2) return;
  // For example, a Frequency of 30 Hz with HzRes 10 gives r = 3.
  const std::int64_t r = detail::RoundIndex(FFrequency / hzRes);
  if (r < 0 || r >= L) return;
  // The pairs (r, k), k >= r: below the fold from column r of row k, past it
  // from the folded part of row k - R.
  if (r < C)
    for (std::int64_t k = r; k < R && k < L; ++k) a[k] = m.RowValues(static_cast<std::int32_t>(k))[r];
  for (std::int64_t k = R; k < 2 * C - r && k < L; ++k)
    a[k] = m.RowValues(static_cast<std::int32_t>(k - R))[k - R + 1 + r];
}

// --- TBiSpectrumAnalyzer -----------------------------------------------------

const classlib::TClassInfo& TBiSpectrumAnalyzer::StaticClassInfo() {
  // Creatable, so the registry can construct it by name.
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TBiSpectrumAnalyzer>("TBiSpectrumAnalyzer", TSpectrumAnalyzer::StaticClassInfo())
          .SubObject("BiAnalyzer", [](const TBiSpectrumAnalyzer& a) { return &a.BiAnalyzer(); })
          .Creatable()
          .Build();
  return info;
}

TBiSpectrumAnalyzer::TBiSpectrumAnalyzer(classlib::TComponent* AOwner)
    : TSpectrumAnalyzer(AOwner), FBiAnalyzer(std::make_unique<TBiAnalyzer>(*this)) {
  // avLinearInf is an averaging mode, so frames are averaged from the start.
  Stats().SetAveraging(avLinearInf);
}

TBiSpectrumAnalyzer::~TBiSpectrumAnalyzer() = default;

// Both paths run the same base update; only the non-recursive one holds a detail::TSilentScope for
// the duration of the call.
std::uint8_t TBiSpectrumAnalyzer::Update() {
  if (FBiAnalyzer->Recursive()) return TSpectrumAnalyzer::Update();
  detail::TSilentScope silent(*this);
  return TSpectrumAnalyzer::Update();
}

void TBiSpectrumAnalyzer::PrepareUpdate() {
  SetMethod(smFFT);
  TSpectrumAnalyzer::PrepareUpdate();
}

std::uint8_t TBiSpectrumAnalyzer::InternalUpdate() {
  TSignal* input = InputSignal();
  if (input == nullptr) numeric::RaiseError("Inputs[0] = nil!");
  const TSpectrumStats& stats = Stats();
  // Once an avLinear average has taken its Averages frames, new frames are not added; the finished
  // result is only shown again.
  if (stats.Averaging() == avLinear && stats.Averaged() >= stats.Averages()) {
    DisplayResult();
    return 0;
  }
  if (input->Length() == 0) return 0;
  SetMethod(smFFT);
  numeric::TCachedVec x;
  // The vector is emptied and made complex before the handler fills it. Its output is checked,
  // since the products need complex lines.
  if (FOnGetSpectrum) {
    x->Size(0, true);
    FOnGetSpectrum(this, *x);
    if (!x->Complex()) numeric::RaiseError("The spectrum of a frame must be complex");
  } else {
    ComputeSpectrum(input->Length(), x.Get());
  }
  // Refused before the spectrum takes the frame's lines.
  FBiAnalyzer->CheckBudget(x->Length());
  // Length changes only after the budget check, so a refused frame leaves the analyser's length as
  // it was.
  SetLength(x->Length());
  if (SpectrumType() != dsp::spAmplt) {
    // The change restarts the average; it must not run an update of its
    // own from inside this one.
    const bool automatic = AutoCalculate();
    // With AutoCalculate off, SetSpectrumType does not start a nested update; the previous setting
    // is restored afterwards.
    SetAutoCalculate(false);
    SetSpectrumType(dsp::spAmplt);
    SetAutoCalculate(automatic);
  }
  // Display needs the line count AddFrame records to equal the Length set above, so this order
  // must hold.
  FBiAnalyzer->AddFrame(*x);
  FBiAnalyzer->ComputeResult();
  DisplayResult();
  return 0;
}

// The shown row is real, so the phase is zeroed. Peaks, bands and extremes are then computed from
// this row.
void TBiSpectrumAnalyzer::DisplayResult() {
  FBiAnalyzer->Display(Amplt());
  ZeroPhase();
  KeepFrameTiming();
  UpdatePeaksAndBands();
  UpdateMinMax();
}

// --- Registration ------------------------------------------------------------

void RegisterBispectrumAnalyzerClasses() { classlib::RegisterClasses({&TBiSpectrumAnalyzer::StaticClassInfo()}); }

// Takes out the one class that RegisterBispectrumAnalyzerClasses adds.
void UnregisterBispectrumAnalyzerClasses() { classlib::UnRegisterClass(TBiSpectrumAnalyzer::StaticClassInfo()); }

}  // namespace sig
