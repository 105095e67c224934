// Uniform and Gaussian random generators of the signal-primitives layer.
//
// Each generator lives in a state record of its own: initialised with a seed
// and its parameters, it continues its sequence from call to call. The same
// seed and parameters always give the same sequence on every machine, in
// whatever lengths it is drawn: xoshiro256** streams whose states are
// filled from the bit pattern of the seed by splitmix64 (RandEngine), uniform
// values from the top 53 bits of a draw, Gaussian values by a 256-layer
// ziggurat (one 64-bit draw gives the layer, the sign and 52 bits of
// position; about one value in seventy goes on to the wedge or tail test). Complex arrays receive the real part, then the imaginary part, of
// each element from consecutive draws.
//
// Tested by: numeric/tests/VecRandomTest.cpp, platform/spl/tests/RandomTest.cpp
#pragma once

#include <cstdint>

#include "platform/spl/SplTypes.h"

namespace spl {

// The engine: value k of a sequence comes from stream k mod 2 (two chains
// of draws that a processor runs side by side), and the rare extra draws of
// the Gaussian's wedge and tail from a third stream, so that each value
// takes its place in the sequence whatever the lengths it is drawn in.
struct RandEngine {
  std::uint64_t Streams[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  bool Odd = false;  // the next value comes from the second stream
};

struct RandUniState {
  double Low = 0.0;
  double High = 1.0;
  RandEngine Engine;
};

struct RandGausState {
  // The parameters of the last initialisation stand first.
  double Mean = 0.0;
  double StdDev = 1.0;
  RandEngine Engine;
};

// Values uniform in [low, high).
void nspdRandUniInit(double seed, double low, double high, RandUniState& state);
void nspdbRandUni(RandUniState& state, double* dst, int n);
void nspzbRandUni(RandUniState& state, DCplx* dst, int n);

// Values normal with the given mean and standard deviation.
void nspdRandGausInit(double seed, double mean, double stdDev, RandGausState& state);
void nspdbRandGaus(RandGausState& state, double* dst, int n);
void nspzbRandGaus(RandGausState& state, DCplx* dst, int n);

}  // namespace spl
