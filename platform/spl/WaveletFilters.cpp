// The filter tables of the wavelet families and the layout of each pair.
// Tested by: platform/spl/tests/WaveletTest.cpp
#include "platform/spl/WaveletFilters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

#include "platform/spl/Wavelet.h"

namespace spl {

namespace {

// The synthesis low-pass filters h_0 .. h_(F-1), summing to sqrt 2; the
// analysis low-pass filter is the same reversed. Index n - 2 for Daublet n,
// n - 4 for Symlet n, n - 1 for Coiflet n.
const std::vector<double> kDaublet[] = {
    // 2
    {0.48296291314453416, 0.8365163037378079, 0.2241438680420134, -0.12940952255126037},
    // 3
    {0.33267055295008263, 0.8068915093110925, 0.45987750211849154, -0.13501102001025458, -0.08544127388202666,
     0.03522629188570953},
    // 4
    {0.2303778133088965, 0.7148465705529157, 0.6308807679298589, -0.027983769416859854, -0.18703481171909309,
     0.030841381835560764, 0.0328830116668852, -0.010597401785069032},
    // 5
    {0.16010239797419293, 0.6038292697971896, 0.7243085284377729, 0.13842814590132074, -0.24229488706638203,
     -0.032244869584638375, 0.07757149384004572, -0.006241490212798274, -0.012580751999081999, 0.0033357252854737712},
    // 6
    {0.11154074335010947, 0.49462389039845306, 0.7511339080210954, 0.31525035170919763, -0.22626469396543983,
     -0.12976686756726194, 0.09750160558732304, 0.027522865530305727, -0.03158203931748603, 0.0005538422011614961,
     0.004777257510945511, -0.0010773010853084796},
    // 7
    {0.07785205408500918, 0.3965393194819173, 0.7291320908462351, 0.4697822874051931, -0.14390600392856498,
     -0.22403618499387498, 0.07130921926683026, 0.08061260915108308, -0.03802993693501441, -0.01657454163066688,
     0.01255099855609984, 0.0004295779729213665, -0.0018016407040474908, 0.00035371379997452024},
    // 8
    {0.05441584224310401, 0.31287159091429995, 0.6756307362972898, 0.5853546836542067, -0.015829105256349306,
     -0.2840155429615469, 0.0004724845739132828, 0.12874742662047847, -0.017369301001807547, -0.044088253930794755,
     0.013981027917398282, 0.008746094047405777, -0.004870352993451574, -0.00039174037337694705, 0.0006754494064505693,
     -0.00011747678412476953},
    // 9
    {0.038077947363878345, 0.24383467461259034, 0.6048231236901112, 0.6572880780513005, 0.13319738582500756,
     -0.2932737832791749, -0.09684078322297646, 0.14854074933810638, 0.03072568147933338, -0.06763282906132997,
     0.00025094711483145197, 0.022361662123679096, -0.004723204757751397, -0.00428150368246343, 0.0018476468830562265,
     0.00023038576352319597, -0.0002519631889427101, 3.93473203162716e-05},
    // 10
    {0.026670057900555554,   0.1881768000776915,      0.5272011889317256,    0.6884590394536035,
     0.2811723436605775,     -0.24984642432731538,    -0.19594627437737705,  0.12736934033579325,
     0.09305736460357235,    -0.07139414716639708,    -0.029457536821875813, 0.033212674059341,
     0.0036065535669561697,  -0.010733175483330575,   0.001395351747052901,  0.001992405295185056,
     -0.0006858566949597116, -0.00011646685512928545, 9.358867032006959e-05, -1.3264202894521244e-05}};

// Only Symlets 4 to 7 are tabled, each with 2n taps for order n; WaveletFilters sends orders 1 to
// 3 to the Haar pair and the Daublet 2 and 3 tables instead.
const std::vector<double> kSymlet[] = {
    // 4
    {0.0322231006040427, -0.012603967262037833, -0.09921954357684722, 0.29785779560527736, 0.8037387518059161,
     0.49761866763201545, -0.02963552764599851, -0.07576571478927333},
    // 5
    {0.019538882735286728, -0.021101834024758855, -0.17532808990845047, 0.01660210576452232, 0.6339789634582119,
     0.7234076904024206, 0.1993975339773936, -0.039134249302383094, 0.029519490925774643, 0.027333068345077982},
    // 6
    {-0.007800708325034148, 0.0017677118642428036, 0.04472490177066578, -0.021060292512300564, -0.07263752278646252,
     0.3379294217276218, 0.787641141030194, 0.4910559419267466, -0.048311742585633, -0.11799011114819057,
     0.0034907120842174702, 0.015404109327027373},
    // 7
    {0.010268176708511255, 0.004010244871533663, -0.10780823770381774, -0.14004724044296152, 0.2886296317515146,
     0.767764317003164, 0.5361019170917628, 0.017441255086855827, -0.049552834937127255, 0.0678926935013727,
     0.03051551316596357, -0.01263630340325193, -0.0010473848886829163, 0.002681814568257878}};

// Coiflet n has 6n taps, from 6 for order 1 up to 30 for order 5, which is the longest filter of
// any family.
const std::vector<double> kCoiflet[] = {
    // 1
    {-0.07273261951252645, 0.3378976624574818, 0.8525720202116004, 0.3848648468648578, -0.07273261951252645,
     -0.015655728135791993},
    // 2
    {0.01638733646320364, -0.04146493678687178, -0.0673725547237256, 0.3861100668227629, 0.8127236354494135,
     0.4170051844232391, -0.07648859907828076, -0.05943441864643109, 0.02368017194684777, 0.005611434819368834,
     -0.0018232088709110323, -0.000720549445520347},
    // 3
    {-0.003793512864380802, 0.007782596425672746, 0.023452696142077168, -0.06577191128146936, -0.06112339000297255,
     0.40517690240911824, 0.7937772226260872, 0.42848347637737, -0.07179982161915484, -0.08230192710629983,
     0.03455502757329774, 0.015880544863669452, -0.009007976136730624, -0.0025745176881367972, 0.0011175187708306303,
     0.0004662169598204029, -7.0983302506379e-05, -3.459977319727278e-05},
    // 4
    {0.000892313902537003,  -0.001629492425226786,  -0.007346167936268051,  0.01606894713157503,
     0.02668230466960483,   -0.08126671024919373,   -0.05607731960356926,   0.41530842700068227,
     0.7822389344242826,    0.43438603311435653,    -0.06662747236681717,   -0.09622042453595264,
     0.03933442260558915,   0.02508225333794961,    -0.015211728187697211,  -0.0056582838001308835,
     0.0037514346971460866, 0.0012665610789256603,  -0.0005890202246332165, -0.0002599743371222568,
     6.233885431278719e-05, 3.1229861599195265e-05, -3.259647940030751e-06, -1.7849909144933469e-06},
    // 5
    {-0.000212081862067494,   0.0003585777411617577,   0.0021782943778456947,  -0.00415931262757864,
     -0.010131584846900276,   0.023408322118927783,    0.028169744270532353,   -0.09192158806008609,
     -0.052046670253554764,   0.42157126673075435,     0.7742936228603274,     0.4379823066591634,
     -0.06203775157498196,    -0.10556315130733723,    0.041287530472117834,   0.032674799467057355,
     -0.019758391600965465,   -0.009159507338676163,   0.006761520220620417,   0.0024315754425382886,
     -0.0016616273039298788,  -0.0006375589261258812,  0.0003018579416682448,  0.00014035632812373243,
     -4.12198619242655e-05,   -2.1270221672515614e-05, 3.7007277113394796e-06, 2.0612203985788783e-06,
     -1.6237995172048338e-07, -9.604010112767894e-08}};

// These 24 taps are given to only 12 digits; Orthogonal's Newton steps restore the orthonormality
// conditions to double precision.
const std::vector<double> kVaidyanathan = {
    -0.000062906118, 0.000343631905,  -0.00045395662,  -0.000944897136, 0.002843834547,  0.000708137504,
    -0.008839103409, 0.003153847056,  0.01968721501,   -0.014853448005, -0.035470398607, 0.038742619293,
    0.055892523691,  -0.077709750902, -0.083928884366, 0.131971661417,  0.135084227129,  -0.194450471766,
    -0.263494802488, 0.201612161775,  0.635601059872,  0.572797793211,  0.250184129505,  0.045799334111};

// The analysis low-pass filter of the B-spline pair p.q: Numerators / 2^Shift
// times sqrt 2.
struct TSplineDual {
  // P is matched against par1 and Q against par2. Shift is the power of two that every row's
  // numerators sum to, so each dual filter sums to sqrt 2.
  int P, Q, Shift;
  // The number of entries is the dual filter's length. It is odd for every P = 2 row (5, 9, 13,
  // 17) and even for the others, which is why SplinePair pads with a leading zero.
  std::vector<int> Numerators;
};

// nspdWtInit admits a B-spline pair only if it appears here, and the fixed pairs 2.2 and 3.3 used
// by LinSpline and QuadSpline are listed as well.
const std::vector<TSplineDual> kSplineDuals = {
    {1, 1, 1, {1, 1}},
    {1, 3, 4, {-1, 1, 8, 8, 1, -1}},
    {1, 5, 8, {3, -3, -22, 22, 128, 128, 22, -22, -3, 3}},
    {2, 2, 3, {-1, 2, 6, 2, -1}},
    {2, 4, 7, {3, -6, -16, 38, 90, 38, -16, -6, 3}},
    {2, 6, 10, {-5, 10, 34, -78, -123, 324, 700, 324, -123, -78, 34, 10, -5}},
    {2, 8, 15, {35, -70, -300, 670, 1228, -3126, -3796, 10718, 22050, 10718, -3796, -3126, 1228, 670, -300, -70, 35}},
    {3, 1, 2, {-1, 3, 3, -1}},
    {3, 3, 6, {3, -9, -7, 45, 45, -7, -9, 3}},
    {3, 5, 9, {-5, 15, 19, -97, -26, 350, 350, -26, -97, 19, 15, -5}},
    {3, 7, 14, {35, -105, -195, 865, 363, -3489, -307, 11025, 11025, -307, -3489, 363, 865, -195, -105, 35}},
    {3, 9, 17, {-63,   189, 469,    -1911, -1308, 9188,  1140,  -29676, 190, 87318,
                87318, 190, -29676, 1140,  9188,  -1308, -1911, 469,    189, -63}}};

// Solves a x = b for the small dense system of the Newton steps (Gaussian
// elimination with partial pivoting; a is K x K, row after row).
std::vector<double> Solve(std::vector<double> a, std::vector<double> b) {
  // a must hold k * k entries, where k is taken from b. Both arguments are copies, so the caller's
  // matrices are left unchanged.
  const std::size_t k = b.size();
  for (std::size_t c = 0; c < k; ++c) {
    // The pivot is the largest magnitude at or below the diagonal in column c, which limits the
    // growth of rounding errors.
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < k; ++r)
      if (std::fabs(a[r * k + c]) > std::fabs(a[pivot * k + c])) pivot = r;
    if (pivot != c) {
      for (std::size_t j = 0; j < k; ++j) std::swap(a[c * k + j], a[pivot * k + j]);
      std::swap(b[c], b[pivot]);
    }
    // j starts at c because the columns left of c are no longer read in these rows.
    for (std::size_t r = c + 1; r < k; ++r) {
      const double f = a[r * k + c] / a[c * k + c];
      for (std::size_t j = c; j < k; ++j) a[r * k + j] -= f * a[c * k + j];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(k);
  // Back substitution runs from row k - 1 down to row 0, and the `c-- > 0` test stops the loop
  // before the unsigned index can wrap.
  for (std::size_t c = k; c-- > 0;) {
    double s = b[c];
    for (std::size_t j = c + 1; j < k; ++j) s -= a[c * k + j] * x[j];
    x[c] = s / a[c * k + c];
  }
  return x;
}

// The least change of h that makes sum_k h_k h_(k+2m) = [m = 0] hold in
// double precision: Newton steps on those F/2 conditions, each the
// minimum-norm correction J^T (J J^T)^-1 g. Two steps take a table accurate
// to 1e-12 to the rounding.
std::vector<double> Orthonormalised(std::vector<double> h) {
  // There are F/2 conditions, m = 0 .. F/2 - 1, one for each even shift of the filter against
  // itself.
  const std::size_t f = h.size(), k = f / 2;
  for (int step = 0; step < 2; ++step) {
    std::vector<double> g(k), jac(k * f), jjt(k * k);
    for (std::size_t m = 0; m < k; ++m) {
      // g[m] is the residual of condition m: the autocorrelation at shift 2m, less 1 when m = 0.
      double s = m == 0 ? -1.0 : 0.0;
      for (std::size_t i = 0; i + 2 * m < f; ++i) s += h[i] * h[i + 2 * m];
      g[m] = s;
      // The derivative of sum_i h_i h_(i+2m) with respect to h_j is h_(j+2m) + h_(j-2m), each term
      // counted only within the filter. For m = 0 this gives 2 h_j.
      for (std::size_t j = 0; j < f; ++j)
        jac[m * f + j] = (j + 2 * m < f ? h[j + 2 * m] : 0.0) + (j >= 2 * m ? h[j - 2 * m] : 0.0);
    }
    // J J^T is only k x k and so cheaper to solve than any f x f system. For the two taps of Haar,
    // J is (2s, 2s) with s = sqrt 2 / 2, so J J^T = 8 s^2 = 4.
    for (std::size_t r = 0; r < k; ++r)
      for (std::size_t c = 0; c < k; ++c) {
        double s = 0;
        for (std::size_t j = 0; j < f; ++j) s += jac[r * f + j] * jac[c * f + j];
        jjt[r * k + c] = s;
      }
    const std::vector<double> y = Solve(jjt, g);
    // Each tap takes h -= J^T y. For Haar this is h_j -= 2s g / 4 = h_j g / 2, a first-order
    // rescaling back to unit norm.
    for (std::size_t j = 0; j < f; ++j)
      for (std::size_t m = 0; m < k; ++m) h[j] -= jac[m * f + j] * y[m];
  }
  return h;
}

// The high-pass filters follow from the low-pass ones of the other side,
// modulated: DecHi[k] = (-1)^(k+1) RecLo[k], RecHi[k] = (-1)^k DecLo[k].
WtFilters WithHighPass(std::vector<double> decLo, std::vector<double> recLo) {
  WtFilters f;
  f.DecHi.resize(recLo.size());
  f.RecHi.resize(decLo.size());
  // DecHi takes its length from recLo, and RecHi takes its length from decLo.
  for (std::size_t k = 0; k < recLo.size(); ++k) {
    f.DecHi[k] = k % 2 == 0 ? -recLo[k] : recLo[k];
    f.RecHi[k] = k % 2 == 0 ? decLo[k] : -decLo[k];
  }
  // The moves come after the loop because the loop still reads decLo and recLo.
  f.DecLo = std::move(decLo);
  f.RecLo = std::move(recLo);
  return f;
}

WtFilters Orthogonal(const std::vector<double>& table) {
  // The table is the synthesis low-pass filter, and its reverse is the analysis low-pass filter.
  std::vector<double> rec = Orthonormalised(table);
  std::vector<double> dec(rec.rbegin(), rec.rend());
  return WithHighPass(std::move(dec), std::move(rec));
}

// The B-spline pair p.q in one even length: the dual (analysis) filter from
// its table, the spline (synthesis) filter sqrt 2 binomial(p) / 2^p, placed
// so that both are centred alike (one sample apart for the odd lengths of
// p = 2). Exchanged for the dual pair.
WtFilters SplinePair(int p, int q, bool dual) {
  // The search is not checked against the end of the table; the pairs that reach it are those
  // listed in kSplineDuals.
  const auto entry = std::find_if(kSplineDuals.begin(), kSplineDuals.end(),
                                  [&](const TSplineDual& d) { return d.P == p && d.Q == q; });
  const std::size_t lengthDual = entry->Numerators.size();
  // An even p gives an odd dual length, so one zero is placed in front of the dual filter to make
  // both filters the even length f.
  const bool oddLengths = p % 2 == 0;
  const std::size_t f = oddLengths ? lengthDual + 1 : lengthDual;
  const std::size_t dualStart = oddLengths ? 1 : 0;
  // For 2.2, f = 6: the dual fills indices 1 .. 5 with its centre at 3, and the spline (1, 2, 1)
  // fills 1 .. 3 with its centre at 2. For 3.3, f = 8: the spline (1, 3, 3, 1) starts at (8 - 3 -
  // 1) / 2 = 2 and is centred at 3.5, like the dual.
  const std::size_t splineStart = oddLengths ? f / 2 - 2 : (f - static_cast<std::size_t>(p) - 1) / 2;
  std::vector<double> dec(f, 0.0), rec(f, 0.0);
  // ldexp gives 2^Shift exactly, so the only roundings come from sqrt 2 and one division per tap.
  const double scale = std::numbers::sqrt2 / std::ldexp(1.0, entry->Shift);
  for (std::size_t i = 0; i < lengthDual; ++i) dec[dualStart + i] = entry->Numerators[i] * scale;
  double binomial = 1;
  for (int i = 0; i <= p; ++i) {
    rec[splineStart + static_cast<std::size_t>(i)] = std::numbers::sqrt2 * binomial / std::ldexp(1.0, p);
    // This steps C(p, i) to C(p, i + 1). The values stay small whole numbers and are exact in
    // double.
    binomial = binomial * (p - i) / (i + 1);
  }
  // For the dual pair each side takes the other's filter reversed: the spline filter goes to
  // analysis and the dual filter to synthesis.
  if (dual) return WithHighPass(std::vector<double>(rec.rbegin(), rec.rend()), {dec.rbegin(), dec.rend()});
  return WithHighPass(std::move(dec), std::move(rec));
}

}  // namespace

std::vector<int> BSplineOrders(int par1) {
  std::vector<int> orders;
  // A par1 with no rows gives an empty list, and then no par2 can match it.
  for (const TSplineDual& d : kSplineDuals)
    if (d.P == par1) orders.push_back(d.Q);
  // Sorting gives, for example, {2, 4, 6, 8} for par1 2.
  std::sort(orders.begin(), orders.end());
  return orders;
}

WtFilters WaveletFilters(int wtType, int par1, int par2) {
  // The two-tap Haar low-pass filter, with taps summing to sqrt 2.
  const std::vector<double> haar = {std::numbers::sqrt2 / 2, std::numbers::sqrt2 / 2};
  switch (wtType) {
    // par1 is not range-checked here; nspdWtInit checks it per family before calling this
    // function.
    case NSP_Daublet: return Orthogonal(par1 == 1 ? haar : kDaublet[par1 - 2]);
    // Symmlets 1 to 3 take the same filters as Haar and Daublets 2 and 3.
    case NSP_Symmlet: return Orthogonal(par1 == 1 ? haar : par1 <= 3 ? kDaublet[par1 - 2] : kSymlet[par1 - 4]);
    case NSP_Coiflet: return Orthogonal(kCoiflet[par1 - 1]);
    case NSP_Vaidyanathan: return Orthogonal(kVaidyanathan);
    case NSP_BSpline: return SplinePair(par1, par2, false);
    case NSP_BSplineDual: return SplinePair(par1, par2, true);
    case NSP_LinSpline: return SplinePair(2, 2, false);
    case NSP_QuadSpline: return SplinePair(3, 3, false);
    // Every other value, NSP_Haar included, falls through to the Haar pair.
    default: return Orthogonal(haar);
  }
}

}  // namespace spl
