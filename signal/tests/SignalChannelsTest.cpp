// The channel multiplexer and demultiplexer.
// Covers: signal/processing/SignalChannels.cpp.
#include <gtest/gtest.h>

#include <vector>

#include "signal/processing/SignalChannels.h"
#include "signal/core/SignalCollections.h"
#include "signal/tests/ProcessingTestSupport.h"
#include "testing/TestSupport.h"

namespace sig {
namespace {

using orvel::testing::RaisedMessage;
using testutil::Values;

// Two real inputs of 3 samples are interleaved sample by sample as a0, b0, a1, b1, a2, b2, which
// gives 6 values in 2 channels. Only a has a rate set, and the mux reports that rate and a's
// duration.
TEST(SignalMux, InterleavesItsInputs) {
  TSignal a, b;
  a.Data().SetIt(false, std::vector<double>{1, 2, 3});
  b.Data().SetIt(false, std::vector<double>{4, 5, 6});
  a.SetSamplingFrequency(100);
  TSignalMux mux;
  mux.Inputs()->Add()->SetInput(&a);
  mux.Inputs()->Add()->SetInput(&b);
  mux.Update();
  EXPECT_EQ(Values(mux.Data()), (std::vector<double>{1, 4, 2, 5, 3, 6}));
  EXPECT_EQ(mux.ChannelCount(), 2);
  // Each channel keeps the rate of its input.
  EXPECT_EQ(mux.SamplingFrequency(), 100);
  EXPECT_DOUBLE_EQ(mux.Duration(), a.Duration());
}

// Each complex sample is stored as a (re, im) pair, and the mux moves whole pairs: a's (1, 10) is
// followed by b's (3, 30).
TEST(SignalMux, InterleavesComplexSamplesAsPairs) {
  TSignal a, b;
  a.Data().SetIt(true, std::vector<double>{1, 10, 2, 20});
  b.Data().SetIt(true, std::vector<double>{3, 30, 4, 40});
  TSignalMux mux;
  mux.Inputs()->Add()->SetInput(&a);
  mux.Inputs()->Add()->SetInput(&b);
  mux.Update();
  EXPECT_EQ(Values(mux.Data()), (std::vector<double>{1, 10, 3, 30, 2, 20, 4, 40}));
}

// b has 4 samples against a's 3, so Update raises a length message naming Inputs[1]. Once b is
// complex with 3 samples (6 values), the lengths agree and the complex check raises instead.
TEST(SignalMux, RefusesInputsThatDoNotMatch) {
  TSignal a, b;
  a.Data().SetIt(false, std::vector<double>{1, 2, 3});
  b.Data().SetIt(false, std::vector<double>{4, 5, 6, 7});
  TSignalMux mux;
  mux.SetName("Mux");
  mux.Inputs()->Add()->SetInput(&a);
  mux.Inputs()->Add()->SetInput(&b);
  EXPECT_EQ(RaisedMessage([&] { mux.Update(); }), "Mux: Inputs[1].Input.Length <> Self.Length!");
  b.Data().SetIt(true, std::vector<double>{4, 5, 6, 7, 8, 9});
  EXPECT_EQ(RaisedMessage([&] { mux.Update(); }), "Mux: Inputs[1].Input.Complex <> Self.Complex!");
}

// An empty mux reports one channel, and Update raises because Inputs[0] is nil.
TEST(SignalMux, WithoutInputsItHasOneChannelAndRefusesToRun) {
  TSignalMux mux;
  mux.SetName("Mux");
  EXPECT_EQ(mux.ChannelCount(), 1);
  EXPECT_EQ(RaisedMessage([&] { mux.Update(); }), "Mux: Inputs[0] = nil!");
}

// Channel 1 of a 2-channel input takes every second value starting at index 1, giving 4, 5, 6. The
// result has one channel and keeps the input's rate of 100.
TEST(SignalDemux, TakesOneChannelOut) {
  TSignal input;
  input.Data().SetIt(false, std::vector<double>{1, 4, 2, 5, 3, 6});
  input.SetChannelCount(2);
  input.SetSamplingFrequency(100);
  TSignalDemux demux;
  demux.SetInput(&input);
  demux.SetChannel(1);
  demux.Update();
  EXPECT_EQ(Values(demux.Data()), (std::vector<double>{4, 5, 6}));
  EXPECT_EQ(demux.ChannelCount(), 1);
  EXPECT_EQ(demux.SamplingFrequency(), 100);
  demux.SetChannel(0);
  demux.Update();
  EXPECT_EQ(Values(demux.Data()), (std::vector<double>{1, 2, 3}));
}

// The channel must lie in 0 to ChannelCount-1. Out-of-range channels are reported in terms of
// Phase and Factor.
TEST(SignalDemux, RefusesAChannelTheInputDoesNotHave) {
  TSignal input;
  input.SetChannelCount(2);
  TSignalDemux demux;
  demux.SetName("Demux");
  demux.SetInput(&input);
  demux.SetChannel(2);
  EXPECT_EQ(RaisedMessage([&] { demux.Update(); }), "Demux: Phase >= Factor");
  demux.SetChannel(-1);
  EXPECT_EQ(RaisedMessage([&] { demux.Update(); }), "Demux: Phase < 0");
}

// Three inputs of 4 values are muxed into 12. Pulling the demux on channel 2 makes the mux update
// first, and the demux gets back exactly c.
TEST(SignalDemux, UndoesTheMux) {
  TSignal a, b, c;
  a.Data().SetIt(false, std::vector<double>{1, 2, 3, 4});
  b.Data().SetIt(false, std::vector<double>{5, 6, 7, 8});
  c.Data().SetIt(false, std::vector<double>{9, 10, 11, 12});
  TSignalMux mux;
  for (TSignal* s : {&a, &b, &c}) mux.Inputs()->Add()->SetInput(s);
  TSignalDemux demux;
  demux.SetInput(&mux);
  demux.SetChannel(2);
  demux.Pull();
  EXPECT_EQ(Values(demux.Data()), Values(c.Data()));
}

}  // namespace
}  // namespace sig
