// Compressed WAV files read as one stream, against libsndfile: GSM 6.10 that
// sox makes and G.721 that python3-soundfile (libsndfile's own writer)
// makes, 8 kHz mono, whose decoders carry their state through the whole
// data; beside them IMA ADPCM and stereo Microsoft ADPCM that sox makes,
// whose blocks decode alone. Read in sequence, every position of the record
// comes once and each frame holds libsndfile's samples from the file's
// start; frames that overlap and frames reached by a jump (forward, back,
// into the frames just read, inside a block) hold libsndfile's samples after
// a seek to the same frame (LibsndfileFrames.h).
// Covers signal/files/CompressedStream.cpp, signal/files/SndfileWave.cpp,
// signal/files/AcmConverter.cpp, signal/files/SignalReadFormats.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "signal/SignalFiles.h"
#include "signal/tests/LibsndfileFrames.h"
#include "signal/tests/SignalFileBytes.h"
#include "testing/TestSupport.h"

namespace {

using orvel::testing::CommandOutput;
using orvel::testing::TTempDir;
using namespace signal_test;

struct TCodecFile {
  const char* Name;
  // sox's options, or none for the G.721 file that signal_file_oracle.py makes.
  const char* Sox;
  std::int32_t Channels;
  // The frames a pull gives without ForceLength: the converter's block of
  // 4096 bytes at least (GSM: 64 blocks of 65 bytes and 320 frames; G.721:
  // 64 blocks of 64 bytes and 128 frames, 2 a byte; IMA:
  // 16 blocks of 256 bytes and 505 frames; Microsoft ADPCM in stereo: 8
  // blocks of 512 bytes and 500 frames).
  std::int64_t BlockFrames;
};

// 5.5 s at 8 kHz. sox pads the last block; GSM's count of blocks is even, so
// that no pad byte follows them (libsndfile would count it a block of its
// own). The ADPCM files are decoded block by block; a frame inside a block
// is libsndfile's after its own seek.
const TCodecFile kFiles[] = {
    {"gsm.wav", "-r 8000 -c 1 -e gsm-full-rate", 1, 64 * 320},
    {"g721.wav", nullptr, 1, 64 * 128},
    {"ima.wav", "-r 8000 -c 1 -e ima-adpcm", 1, 16 * 505},
    {"ms_stereo.wav", "-r 8000 -c 2 -e ms-adpcm", 2, 8 * 500},
};

class CompressedStreamOracle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Dir = std::make_unique<TTempDir>();
    for (const TCodecFile& f : kFiles) {
      if (f.Sox != nullptr)
        CommandOutput(std::string("sox -n ") + f.Sox + " '" + PathOf(f) + "' synth 5.5 sine 200-3000 vol 0.8");
      else
        CommandOutput(std::string(ORVEL_PYTHON) + " '" + ORVEL_TEST_SOURCE_DIR + "/signal_file_oracle.py' g721 '" +
                      PathOf(f) + "'");
    }
  }
  static void TearDownTestSuite() { Dir.reset(); }

  static std::string PathOf(const TCodecFile& File) { return Dir->File(File.Name); }

  static void Open(sig::TSignalRead& Reader, const std::string& Path, std::int32_t Length) {
    Reader.SetFileName(Path);
    Reader.SetForceLength(false);
    Reader.SetLength(Length);
  }

  static std::unique_ptr<TTempDir> Dir;
};

std::unique_ptr<TTempDir> CompressedStreamOracle::Dir;

// Count frames of All (Channels values each) from frame First, as far as All reaches.
std::vector<double> Frames(const std::vector<double>& All, std::int32_t Channels, std::int64_t First,
                           std::int64_t Count) {
  const auto size = static_cast<std::int64_t>(All.size());
  const std::int64_t from = std::min(First * Channels, size);
  const std::int64_t to = std::min((First + Count) * Channels, size);
  return std::vector<double>(All.begin() + from, All.begin() + to);
}

// In sequence, whatever the Length: the record is libsndfile's frames, each
// once, in frames of the converter's block that follow one another, none
// empty, and the pull after the last ends the record.
TEST_F(CompressedStreamOracle, FramesInSequenceAreLibsndfilesFromTheStart) {
  for (const TCodecFile& f : kFiles) {
    const std::vector<double> expected = LibsndfileValues(PathOf(f));
    const auto frames = static_cast<std::int64_t>(expected.size()) / f.Channels;
    ASSERT_GT(frames, 2 * f.BlockFrames) << f.Name;
    for (const std::int32_t length : {1000, 8192, 30000}) {
      SCOPED_TRACE(std::string(f.Name) + ", Length " + std::to_string(length));
      sig::TSignalRead r;
      Open(r, PathOf(f), length * f.Channels);
      r.OpenFile();
      ASSERT_EQ(r.ChannelCount(), f.Channels);
      ASSERT_EQ(r.RecordLength(), frames);
      r.CloseFile();
      std::string starts, wanted;
      std::vector<double> all;
      for (int pull = 0; pull < 100; ++pull) {
        const std::int32_t p = r.RecordPosition();
        if (r.Pull() == 2) break;
        starts += std::to_string(p) + " ";
        const std::vector<double> frame = ValuesOf(r);
        EXPECT_EQ(frame, Frames(expected, f.Channels, p, f.BlockFrames)) << "frame at " << p;
        all.insert(all.end(), frame.begin(), frame.end());
      }
      for (std::int64_t p = 0; p < frames; p += f.BlockFrames) wanted += std::to_string(p) + " ";
      EXPECT_EQ(starts, wanted);
      EXPECT_EQ(all, expected);
    }
  }
}

// Frames that overlap, of Lengths that no whole number of the codecs' blocks
// gives, step by less than a frame (the first by the Length asked, the rest
// by the converter's block, whose length the frame takes):
// each holds libsndfile's samples from its start, the starts rise, and
// together they cover the record.
TEST_F(CompressedStreamOracle, OverlappingFramesAreLibsndfilesFromTheirStart) {
  const struct {
    std::int32_t Length;
    double Percent;
  } reads[] = {{1000, 50}, {4000, 25}, {333, 90}, {20000, 75}};
  for (const TCodecFile& f : kFiles) {
    const std::vector<double> expected = LibsndfileValues(PathOf(f));
    for (const auto& read : reads) {
      SCOPED_TRACE(std::string(f.Name) + ", Length " + std::to_string(read.Length) + ", overlap " +
                   std::to_string(read.Percent) + " %");
      sig::TSignalRead r;
      Open(r, PathOf(f), read.Length * f.Channels);
      r.SetOverlappingPercent(read.Percent);
      std::int64_t covered = 0, last = -1;
      int pulls = 0;
      for (; pulls < 5000; ++pulls) {
        const std::int32_t p = r.RecordPosition();
        if (r.Pull() == 2) break;
        const std::vector<double> frame = ValuesOf(r);
        ASSERT_FALSE(frame.empty()) << "frame at " << p;
        ASSERT_EQ(frame, Frames(expected, f.Channels, p, f.BlockFrames)) << "frame at " << p;
        ASSERT_GT(p, last);
        ASSERT_LE(p, covered) << "a gap before the frame at " << p;
        last = p;
        covered = std::max<std::int64_t>(covered, p + static_cast<std::int64_t>(frame.size()) / f.Channels);
      }
      EXPECT_LT(pulls, 5000);
      EXPECT_EQ(covered * f.Channels, static_cast<std::int64_t>(expected.size()));
    }
  }
}

// A frame reached by a jump, and the frames read in sequence after it, hold
// libsndfile's samples after a seek to the same frame: jumps forward and
// back, into the frames just read, onto and inside blocks, up to the last
// frame.
TEST_F(CompressedStreamOracle, AFrameReachedByAJumpIsLibsndfilesAfterASeekThere) {
  for (const TCodecFile& f : kFiles) {
    sig::TSignalRead r;
    Open(r, PathOf(f), 1000 * f.Channels);
    r.OpenFile();
    const std::int32_t end = r.RecordLength();
    const auto framesFrom = [&](std::int64_t At) {
      return LibsndfileValues(PathOf(f), At, std::min<std::int64_t>(f.BlockFrames, end - At));
    };
    for (const std::int32_t p : {12345, 17, 320, 319, 12346, 20000, 0, 15359, 15360, end / 2, 641, end - 1, 5000,
                                 end - 300}) {
      SCOPED_TRACE(std::string(f.Name) + ", frame at " + std::to_string(p));
      r.SetRecordPosition(p);
      const std::vector<double> frame = ValuesOf(r);
      ASSERT_EQ(static_cast<std::int64_t>(frame.size()), std::min<std::int64_t>(f.BlockFrames, end - p) * f.Channels);
      EXPECT_EQ(frame, framesFrom(p));
      // On in sequence from there: the same frame, then the next.
      for (std::int64_t at = p; at < std::min<std::int64_t>(p + 2 * f.BlockFrames, end); at += f.BlockFrames) {
        ASSERT_EQ(r.RecordPosition(), at);
        ASSERT_EQ(r.Pull(), 0);
        EXPECT_EQ(ValuesOf(r), framesFrom(at)) << at;
      }
    }
  }
}

}  // namespace
