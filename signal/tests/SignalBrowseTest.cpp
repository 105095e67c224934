// The signal browser over a signal file and its peak file, and the progress
// dialog component it owns.
// Covers signal/files/SignalBrowse.cpp, signal/files/MtxProgressDialog.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/classlib/ClassRegistry.h"
#include "platform/classlib/Streams.h"
#include "signal/SignalFiles.h"
#include "signal/tests/SignalFileBytes.h"
#include "testing/TestSupport.h"

namespace {

using orvel::testing::TTempDir;
using namespace signal_test;

// Each test gets its own temporary directory and browser, with the signal file and the peak file
// already named. The peak file's rate, 441 Hz against 44100 Hz, gives one peak frame for every 100
// signal frames, so peak frame k stands for signal frame 100 k.
struct Browser : ::testing::Test {
  TTempDir Dir;
  sig::TSignalBrowse B;
  // A stereo signal of 20000 frames (left i, right -i) and its peak file of
  // one stereo value per 100 frames (left k, right -k).
  Browser() {
    std::vector<double> signal, peaks;
    for (int i = 0; i < 20000; ++i) {
      signal.push_back(i);
      signal.push_back(-i);
    }
    for (int k = 0; k < 200; ++k) {
      peaks.push_back(k);
      peaks.push_back(-k);
    }
    B.SignalFile().SetFileName(Dir.Write("s.dat", DatRecord(signal, 44100, 2)));
    B.PeakFile().SetFileName(Dir.Write("p.dat", DatRecord(peaks, 441, 2)));
  }
};

// 8192 frames is the longest span read here from the signal file; the next test's 8193 frames
// switches to the peak file.
TEST_F(Browser, ShortSpansComeFromTheSignalFile) {
  B.SetSpanLength(8192);
  B.SetRecordPosition(1001);
  const numeric::TVec& span = B.SpanData();
  ASSERT_EQ(span.Length(), 2 * 8192);
  // The position is rounded down to a multiple of the channel count.
  EXPECT_EQ(B.RecordPosition(), 1000);
  EXPECT_EQ(span.Values()[0], 1000.0);
  EXPECT_EQ(span.Values()[1], -1000.0);
  // RecordTime is the length of the file being read: 20000 frames at 44100 Hz, about 0.4535 s.
  EXPECT_EQ(B.RecordTime(), 20000 / 44100.0);
}

TEST_F(Browser, LongSpansComeFromThePeakFile) {
  B.SetSpanLength(8193);
  B.SetRecordPosition(1000);
  const numeric::TVec& span = B.SpanData();
  // 8193 frames over 100 frames per peak is 81.93, which gives 81 whole peak frames of two values
  // each.
  ASSERT_EQ(span.Length(), 2 * 81);
  // Signal frame 1000 is peak frame 10, so the span starts at left 10 and right -10.
  EXPECT_EQ(span.Values()[0], 10.0);
  EXPECT_EQ(span.Values()[1], -10.0);
  // The position stays in signal frames even though the values come from the peak file.
  EXPECT_EQ(B.RecordPosition(), 1000);
  // 200 peak frames at 441 Hz give the same duration as the signal file.
  EXPECT_EQ(B.RecordTime(), 200 / 441.0);
}

TEST_F(Browser, SpanTimeFollowsTheSignalFilesRate) {
  // An increment of 0 is raised to 1.
  B.SetIncrement(0);
  EXPECT_EQ(B.Increment(), 1);
  // The file is opened so the browser knows its 44100 Hz rate: 0.5 s times 44100 is 22050 frames,
  // 4410 frames is 0.1 s, and 0.1 s is frame 4410.
  B.SignalFile().OpenFile();
  B.SetSpanTime(0.5);
  EXPECT_EQ(B.SpanLength(), 22050);
  EXPECT_EQ(B.SpanTime(), 0.5);
  B.SetSpanLength(4410);
  EXPECT_EQ(B.SpanTime(), 0.1);
  B.SetRecordTimePosition(0.1);
  EXPECT_EQ(B.RecordPosition(), 4410);
}

TEST(SignalBrowse, WithoutASignalFileSpanTimesAreOnlyStored) {
  sig::TSignalBrowse b;
  // With a rate of 0, spans cannot be converted between frames and seconds, so SpanTime reads 0
  // until it is set directly.
  b.SignalFile().SetSamplingFrequency(0.0);
  b.SetSpanLength(100);
  EXPECT_EQ(b.SpanTime(), 0.0);
  b.SetSpanTime(2.5);
  EXPECT_EQ(b.SpanTime(), 2.5);
  EXPECT_EQ(b.SpanLength(), 100);
  EXPECT_EQ(b.InternalUpdate(), 0);
}

TEST(SignalBrowse, IsCreatedByClassNameWithItsSettings) {
  sig::TSignalBrowse b;
  b.SetIncrement(50);
  b.SetSpanLimit(4096);
  b.SetSpanLength(1000);
  b.SetThreaded(false);
  const std::unique_ptr<sig::TSignalBrowse> copy = RoundTrip(b);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Increment(), 50);
  EXPECT_EQ(copy->SpanLimit(), 4096);
  EXPECT_EQ(copy->SpanLength(), 1000);
  EXPECT_FALSE(copy->Threaded());
  // The progress dialog the browser owns comes back with its one loop.
  EXPECT_EQ(copy->ProgressThread().Loops(), 1);
}

// Max stays equal to Min + Loops - 1: Min 5 with one loop gives Max 5, and ten loops give 14. A
// Max below Min pulls Min down to it and sets one loop. Loop counts below 1 become 1 and leave Max
// at 3.
TEST(MtxProgressDialog, LoopsMinAndMaxKeepOneAnother) {
  sig::TMtxProgressDialog d;
  EXPECT_EQ(d.Loops(), 1);
  EXPECT_EQ(d.UpdateInterval(), 200);
  EXPECT_EQ(d.ThreadPriority(), sig::tpNormal);
  EXPECT_TRUE(d.InternalLoop());
  EXPECT_TRUE(d.Stopped());
  d.SetMin(5);
  EXPECT_EQ(d.Max(), 5);
  EXPECT_EQ(d.Loops(), 1);
  d.SetLoops(10);
  EXPECT_EQ(d.Max(), 14);
  d.SetMax(3);
  EXPECT_EQ(d.Min(), 3);
  EXPECT_EQ(d.Loops(), 1);
  d.SetLoops(0);
  EXPECT_EQ(d.Loops(), 1);
  EXPECT_EQ(d.Max(), 3);
  d.SetLoops(-7);
  EXPECT_EQ(d.Max(), 3);
}

TEST(MtxProgressDialog, ItsWindowComesFromTheInstalledFactoryAndFollowsTheRange) {
  // Records the range each time it is told to show it again.
  struct TWindow : sig::TProgressWindow {
    sig::TMtxProgressDialog& Dialog;
    std::vector<std::pair<int, int>> Shown;
    // It records its range once on creation, so the first entry is the new dialog's {0, 0}.
    explicit TWindow(sig::TMtxProgressDialog& ADialog) : Dialog(ADialog) { RangeChanged(); }
    void RangeChanged() override { Shown.push_back({Dialog.Min(), Dialog.Max()}); }
  };
  EXPECT_EQ(sig::TMtxProgressDialog().Window(), nullptr);
  auto previous = sig::SetProgressWindowFactory(
      [](sig::TMtxProgressDialog& d) -> std::unique_ptr<sig::TProgressWindow> { return std::make_unique<TWindow>(d); });
  sig::TMtxProgressDialog d;
  // The previous factory is restored once d is built, so only d gets a recording window.
  sig::SetProgressWindowFactory(previous);
  ASSERT_NE(d.Window(), nullptr);
  d.SetMin(5);
  d.SetLoops(10);
  d.SetMax(3);
  // There is one entry for the window's creation and one for each range setter after it.
  EXPECT_EQ(dynamic_cast<TWindow*>(d.Window())->Shown,
            (std::vector<std::pair<int, int>>{{0, 0}, {5, 5}, {5, 14}, {3, 3}}));
}

TEST(MtxProgressDialog, IsCreatedByClassNameWithItsSettings) {
  sig::TMtxProgressDialog d;
  d.SetMin(5);
  d.SetLoops(10);
  d.SetThreadPriority(sig::tpHigher);
  d.SetShowDialog(true);
  d.SetInfiniteLoop(true);
  d.SetUpdateInterval(50);
  const std::unique_ptr<sig::TMtxProgressDialog> copy = RoundTrip(d);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Min(), 5);
  // Max 14 follows from the restored Min 5 and 10 loops.
  EXPECT_EQ(copy->Max(), 14);
  EXPECT_EQ(copy->Loops(), 10);
  EXPECT_EQ(copy->ThreadPriority(), sig::tpHigher);
  EXPECT_TRUE(copy->ShowDialog());
  EXPECT_TRUE(copy->InfiniteLoop());
  EXPECT_EQ(copy->UpdateInterval(), 50);
}

}  // namespace
