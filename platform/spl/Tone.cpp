// Tone and triangle generators, each sample from its own index: the angles
// come exact from PhaseRamp, block by block of a size that stays in the
// first-level cache, and the cosines from the vector functions of
// VectorTrig.
// Tested by: dsp/tests/FilterStatesTest.cpp, dsp/tests/FilterStatesOracleTest.cpp,
// platform/spl/tests/ToneLongRunTest.cpp
#include "platform/spl/Tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/classlib/Exception.h"
#include "platform/spl/PhaseRamp.h"
#include "platform/spl/SimdLoops.h"
#include "platform/spl/VectorTrig.h"

namespace spl {

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;
// Samples per piece of a block: their angles stay in the first-level cache
// between the passes, and the block's memory is written once, by the pass
// that has the most arithmetic to hide the writes behind.
constexpr int kPiece = 2048;

// The triangle at the angles theta - offset (within [-4 pi, 4 pi): AngleRamp
// gives angles within 3 pi of 0), into every stride-th double of dst:
// wrapped into [0, 2 pi), it falls from mag at 0 to -mag at pi + h and
// rises back to mag at 2 pi. The slopes are worked out once; the slope of
// an empty side (h = -pi or pi) is never chosen.
ORVEL_WIDE_LOOP void Triangle(double mag, double h, double offset, const double* theta, double* dst, int n,
                              int stride) {
  const double fall = std::numbers::pi + h;
  const double fallSlope = 2 / fall, riseSlope = 2 / (kFullTurn - fall);
  for (int i = 0; i < n; ++i) {
    double t = theta[i] - offset;
    t = t < 0 ? t + kFullTurn : t;
    t = t < 0 ? t + kFullTurn : t;
    t = t >= kFullTurn ? t - kFullTurn : t;
    dst[i * stride] = mag * (t < fall ? 1 - t * fallSlope : (t - fall) * riseSlope - 1);
  }
}

template <class State>
void Check(const State& state, bool complex, const char* routine) {
  if (!state.Initialized) throw classlib::Exception(std::string(routine) + ": the state is not initialised");
  if (state.Complex != complex) throw classlib::Exception(std::string(routine) + ": the state is of the other kind");
}

void InitTone(ToneState& state, bool complex, double freq, double phase, double mag) {
  state = ToneState{true, complex, freq, phase, mag, 0};
}

void InitTrngl(TrnglState& state, bool complex, double freq, double phase, double mag, double asym) {
  const double pi = std::numbers::pi;
  state = TrnglState{true, complex, freq, phase, mag, std::clamp(asym, -pi, pi), 0};
}

}  // namespace

void nspdToneInit(double freq, double phase, double mag, ToneState& state) {
  InitTone(state, false, freq, phase, mag);
}
void nspzToneInit(double freq, double phase, double mag, ToneState& state) { InitTone(state, true, freq, phase, mag); }

void nspdbTone(ToneState& state, double* dst, int n) {
  Check(state, false, "bTone");
  double theta[kPiece];
  for (int done = 0; done < n; done += kPiece) {
    const int count = std::min(kPiece, n - done);
    AngleRamp(state.Freq, state.Phase, state.Next + done, theta, count);
    ScaledCos(state.Mag, theta, dst + done, count);
  }
  if (n > 0) state.Next += n;
}

void nspzbTone(ToneState& state, DCplx* dst, int n) {
  Check(state, true, "bTone");
  double theta[kPiece];
  for (int done = 0; done < n; done += kPiece) {
    const int count = std::min(kPiece, n - done);
    AngleRamp(state.Freq, state.Phase, state.Next + done, theta, count);
    ScaledCosSin(state.Mag, theta, dst + done, count);
  }
  if (n > 0) state.Next += n;
}

void nspdTrnglInit(double freq, double phase, double mag, double asym, TrnglState& state) {
  InitTrngl(state, false, freq, phase, mag, asym);
}
void nspzTrnglInit(double freq, double phase, double mag, double asym, TrnglState& state) {
  InitTrngl(state, true, freq, phase, mag, asym);
}

void nspdbTrngl(TrnglState& state, double* dst, int n) {
  Check(state, false, "bTrngl");
  for (int done = 0; done < n; done += kPiece) {
    const int count = std::min(kPiece, n - done);
    AngleRamp(state.Freq, state.Phase, state.Next + done, dst + done, count);
    Triangle(state.Mag, state.Asym, 0, dst + done, dst + done, count, 1);
  }
  if (n > 0) state.Next += n;
}

// Complex: the imaginary part runs a quarter period behind.
void nspzbTrngl(TrnglState& state, DCplx* dst, int n) {
  Check(state, true, "bTrngl");
  double theta[kPiece];
  for (int done = 0; done < n; done += kPiece) {
    const int count = std::min(kPiece, n - done);
    AngleRamp(state.Freq, state.Phase, state.Next + done, theta, count);
    double* pairs = reinterpret_cast<double*>(dst + done);
    Triangle(state.Mag, state.Asym, 0, theta, pairs, count, 2);
    Triangle(state.Mag, state.Asym, std::numbers::pi / 2, theta, pairs + 1, count, 2);
  }
  if (n > 0) state.Next += n;
}

}  // namespace spl
