// The signal file reader on files built byte by byte: framing, overlap,
// looping, records, the text formats, WAV files, the file information texts,
// malformed files and streaming by class name.
// Covers signal/files/SignalRead.cpp, signal/files/SignalReadFormats.cpp, signal/files/FileStorage.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/classlib/ClassRegistry.h"
#include "platform/classlib/Streams.h"
#include "platform/classlib/SysUtils.h"
#include "signal/SignalFiles.h"
#include "signal/tests/LibsndfileFrames.h"
#include "signal/tests/SignalFileBytes.h"
#include "testing/TestSupport.h"

namespace {

using orvel::testing::Raises;
using orvel::testing::RaisedMessage;
using orvel::testing::TTempDir;
using namespace signal_test;

struct TFrame {
  double First;  // the frame's first value: the ramp's index of its start
  std::uint8_t Code;
  bool operator==(const TFrame&) const = default;
};

// Pulls until end of data (or Limit pulls) and lists the frames.
std::vector<TFrame> Frames(sig::TSignalRead& Reader, int Limit = 100) {
  std::vector<TFrame> frames;
  for (int i = 0; i < Limit; ++i) {
    const std::uint8_t code = Reader.Pull();
    frames.push_back({code == 0 ? Reader.Data().Values()[0] : -1.0, code});
    if (code == 2) break;
  }
  return frames;
}

std::string Starts(const std::vector<TFrame>& Frames) {
  std::string text;
  for (const TFrame& f : Frames) text += (f.Code == 2 ? std::string("end") : std::to_string(static_cast<int>(f.First))) + " ";
  return text;
}

struct Reader : ::testing::Test {
  TTempDir Dir;
  sig::TSignalRead R;

  // A .dbn file of one record 0 .. N-1 at 1000 Hz, read in frames of 256.
  void Record(std::int32_t N) {
    R.SetFileName(Dir.Write("ramp.dbn", DbnRecord(Ramp(N), N / 1000.0)));
    R.SetLength(256);
  }
};

TEST_F(Reader, FramesRunToTheRecordsEndAndTheLastEndsInZeros) {
  Record(1000);
  EXPECT_EQ(Starts(Frames(R)), "0 256 512 768 end ");
  Record(1000);
  R.CloseFile();
  for (int i = 0; i < 4; ++i) ASSERT_EQ(R.Pull(), 0);
  const std::vector<double> last = ValuesOf(R);
  ASSERT_EQ(last.size(), 256u);
  EXPECT_EQ(last[0], 768.0);
  EXPECT_EQ(last[231], 999.0);
  for (std::size_t i = 232; i < 256; ++i) EXPECT_EQ(last[i], 0.0) << i;
}

TEST_F(Reader, LastFrameCheckReadsEveryWholeFrame) {
  R.SetLastFrameCheck(true);
  Record(1000);
  EXPECT_EQ(Starts(Frames(R)), "0 256 512 end ");
  // A last frame that fits exactly is read.
  Record(1024);
  EXPECT_EQ(Starts(Frames(R)), "0 256 512 768 end ");
}

TEST_F(Reader, OverlapInSamplesSetsThePercentage) {
  Record(1000);
  R.SetOverlappingSamples(128);
  EXPECT_EQ(R.OverlappingPercent(), 50.0);
  EXPECT_EQ(Starts(Frames(R)), "0 128 256 384 512 640 768 896 end ");
  R.SetOverlappingPercent(25);
  EXPECT_EQ(R.OverlappingSamples(), 64);
}

TEST_F(Reader, FullOverlapStillMovesOnOneSampleAFrame) {
  Record(1000);
  R.SetOverlappingPercent(150);
  EXPECT_EQ(R.OverlappingPercent(), 100.0);
  EXPECT_EQ(R.OverlappingSamples(), 256);
  EXPECT_EQ(Starts(Frames(R, 4)), "0 1 2 3 ");
  R.SetOverlappingSamples(1000);
  EXPECT_EQ(R.ProcessAll(), 2);
  EXPECT_EQ(R.MaxFrames(), 744);
}

TEST_F(Reader, LoopStartsAgainInsteadOfEnding) {
  Record(600);
  R.SetLoop(true);
  EXPECT_EQ(Starts(Frames(R, 7)), "0 256 512 0 256 512 0 ");
}

TEST_F(Reader, FinalRecordPositionEndsEarlier) {
  Record(1000);
  R.SetFinalRecordPosition(600);
  EXPECT_EQ(Starts(Frames(R)), "0 256 512 end ");
  Record(1000);
  R.SetFinalRecordPosition(600);
  R.SetLastFrameCheck(true);
  EXPECT_EQ(Starts(Frames(R)), "0 256 end ");
}

TEST_F(Reader, NotContinuousReadsTheSameFrameAgain) {
  Record(1000);
  R.SetContinuous(false);
  R.OpenFile();
  R.SetRecordPosition(300);
  EXPECT_EQ(Starts(Frames(R, 3)), "300 300 300 ");
}

TEST_F(Reader, PositionsInTimeAndInFrames) {
  Record(1000);
  R.OpenFile();
  EXPECT_EQ(R.RecordTime(), 1.0);
  R.SetRecordTimePosition(0.5);
  EXPECT_EQ(R.RecordPosition(), 500);
  EXPECT_EQ(R.Data().Values()[0], 500.0);
  EXPECT_EQ(R.RecordTimePosition(), 0.5);
  R.SetOverlappingPercent(50);
  R.SetFrameNumber(3);
  EXPECT_EQ(R.RecordPosition(), 384);
  EXPECT_EQ(R.FrameNumber(), 3);
  EXPECT_EQ(R.MaxFrames(), 5);
  EXPECT_EQ(R.FramesPerSecond(), 5.0);
}

TEST_F(Reader, ScaleFactorMultipliesEveryFrameAndZeroMeansOne) {
  Record(1000);
  R.SetScaleFactor(0.0);
  EXPECT_EQ(R.ScaleFactor(), 1.0);
  R.SetScaleFactor(-2.0);
  R.OpenFile();
  R.SetRecordPosition(10);
  EXPECT_EQ(R.Data().Values()[0], -20.0);
}

TEST_F(Reader, RecordsOfDifferentCountsAreFoundAndTheNumberIsClamped) {
  R.SetFileName(Dir.Write("three.dbn", DbnRecord(Ramp(3, 100), 0.3) + DbnRecord(Ramp(5, 200), 0.5) +
                                           DbnRecord(Ramp(2, 300), 0.02)));
  R.SetLength(4);
  R.OpenFile();
  EXPECT_EQ(R.NumberOfRecords(), 3);
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{100, 101, 102, 0}));
  R.SetRecordNumber(5);
  EXPECT_EQ(R.RecordNumber(), 2);
  EXPECT_EQ(R.RecordLength(), 2);
  EXPECT_EQ(R.SamplingFrequency(), 100.0);
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{300, 301, 0, 0}));
  R.SetRecordNumber(1);
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{200, 201, 202, 203}));
  R.SetRecordNumber(-4);
  EXPECT_EQ(R.RecordNumber(), 0);
  R.SetFraming(sig::frAcrossAllRecords);
  EXPECT_EQ(R.MaxFrames(), 3);
  EXPECT_EQ(R.FramesPerSecond(), 1.0);
}

TEST_F(Reader, DatRecordsCarryTheirChannelsPrecisionAndComplexFlag) {
  // Stereo: 4 frames of (left, right); then a complex record.
  R.SetFileName(Dir.Write("mixed.dat", DatRecord({1, -1, 2, -2, 3, -3, 4, -4}, 50, 2) +
                                           DatRecord({1, 10, 2, 20}, 8, 1, true)));
  R.SetLength(6);
  R.OpenFile();
  EXPECT_EQ(R.ChannelCount(), 2);
  EXPECT_EQ(R.RecordLength(), 4);
  EXPECT_EQ(R.RecordTime(), 4 / 50.0);
  EXPECT_EQ(R.SamplingFrequency(), 50.0);
  EXPECT_EQ(R.Precision(), numeric::prDouble);
  R.SetRecordPosition(2);
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{3, -3, 4, -4, 0, 0}));
  R.SetRecordNumber(1);
  EXPECT_TRUE(R.Complex());
  EXPECT_EQ(R.ChannelCount(), 1);
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{1, 10, 2, 20, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Reader, DatPrecisionsDecodeAsTheSampleCodecWrites) {
  // Three int16 values, then three bytes of 24-bit samples.
  std::string rec;
  PutI32(rec, 3);
  PutF64(rec, 10.0);
  PutI32(rec, numeric::prSmallInt);
  PutI32(rec, 0);
  PutI32(rec, 1);
  rec += Int16Data({-32768, 0, 32767});
  std::string rec24;
  PutI32(rec24, 2);
  PutF64(rec24, 10.0);
  PutI32(rec24, numeric::prInt24);
  PutI32(rec24, 0);
  PutI32(rec24, 1);
  rec24 += std::string("\xFF\xFF\x7F\x00\x00\x80", 6);
  R.SetFileName(Dir.Write("int.dat", rec + rec24));
  R.SetLength(3);
  R.OpenFile();
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{-32768, 0, 32767}));
  EXPECT_EQ(R.Precision(), numeric::prSmallInt);
  R.SetRecordNumber(1);
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{8388607, -8388608, 0}));
}

TEST_F(Reader, BinRecordsAreSingleFloats) {
  R.SetFileName(Dir.Write("a.bin", BinRecord({0.5, -1.25, 3}, 0.75f)));
  R.SetLength(4);
  R.OpenFile();
  EXPECT_EQ(R.Precision(), numeric::prSingle);
  EXPECT_EQ(R.RecordTime(), 0.75);
  EXPECT_EQ(R.SamplingFrequency(), 4.0);
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{0.5, -1.25, 3, 0}));
}

TEST_F(Reader, SglDeliversRecordZeroAtOnce) {
  R.SetFileName(Dir.Write("a.sgl", "3\r\n0.5\r\n1;2.5;-3\r\n2\n2\n1+2i;-4i\n"));
  R.SetLength(4);
  R.OpenFile();
  EXPECT_EQ(R.NumberOfRecords(), 2);
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{1, 2.5, -3, 0}));
  EXPECT_EQ(R.SamplingFrequency(), 6.0);
  R.SetRecordNumber(1);
  EXPECT_TRUE(R.Complex());
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{1, 2, 0, -4, 0, 0, 0, 0}));
  EXPECT_EQ(R.SamplingFrequency(), 1.0);
}

TEST_F(Reader, SfsAndAscAreOneRecordOfOneChannel) {
  R.SetFileName(Dir.Write("a.sfs", "3\r\n0.003\r\n\r\n1.5\r\n-2\r\n1E-5\r\n"));
  R.SetLength(3);
  R.OpenFile();
  EXPECT_EQ(R.NumberOfRecords(), 1);
  EXPECT_EQ(R.RecordLength(), 3);
  EXPECT_EQ(R.RecordTime(), 0.003);
  EXPECT_NEAR(R.SamplingFrequency(), 1000.0, 1e-9);
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{1.5, -2, 1e-5}));
  // Time and value split at a TAB or a blank, LF or CR LF line ends.
  R.SetFileName(Dir.Write("a.asc", "0\t4\r\n0.01 5\n0.02\t  -6.5\n"));
  R.OpenFile();
  EXPECT_EQ(R.RecordLength(), 3);
  EXPECT_DOUBLE_EQ(R.SamplingFrequency(), 100.0);
  EXPECT_DOUBLE_EQ(R.RecordTime(), 0.03);
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{4, 5, -6.5}));
}

TEST_F(Reader, TextIsReadWithAPointWhateverTheProgramsSeparator) {
  classlib::SetDecimalSeparator(',');
  R.SetFileName(Dir.Write("a.sfs", "2\r\n0.5\r\n\r\n1.25\r\n2.5\r\n"));
  R.SetLength(2);
  const std::string raised = RaisedMessage([&] { R.OpenFile(); });
  classlib::SetDecimalSeparator('.');
  EXPECT_EQ(raised, "<none>");
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{1.25, 2.5}));
}

// Files written with 15 digits before the writer kept below the largest
// double hold its rounding, 1.79769313486232E308: read as the largest double.
TEST_F(Reader, TextFilesHoldingTheLargestDoubleRoundedUpAreRead) {
  constexpr double kMax = std::numeric_limits<double>::max();
  const struct {
    const char* Name;
    const char* Text;
  } files[] = {{"old.sfs", "2\r\n0.002\r\n\r\n1.79769313486232E308\r\n-1.79769313486232E308\r\n"},
               {"old.asc", "0\t1.79769313486232E308\r\n0.001\t-1.79769313486232E308\r\n"},
               {"old.sgl", "2\r\n0.002\r\n1.79769313486232E308;-1.79769313486232E308\r\n"}};
  for (const auto& f : files) {
    R.SetFileName(Dir.Write(f.Name, f.Text));
    R.SetLength(2);
    ASSERT_EQ(RaisedMessage([&] { R.OpenFile(); }), "<none>") << f.Name;
    EXPECT_EQ(ValuesOf(R), (std::vector<double>{kMax, -kMax})) << f.Name;
  }
}

// A WAV file of 64-bit floats is sound, of a precision not read here; with a
// broken field it is malformed all the same.
TEST_F(Reader, SixtyFourBitFloatWaveIsRefusedForItsPrecision) {
  const std::string samples(32, '\0');
  const struct {
    const char* Name;
    std::string Format;
    std::string Message;  // "" for "The wav file ... does not read!"
  } cases[] = {
      {"f64.wav", FormatChunk(3, 2, 8000, 128000, 16, 64), ""},
      {"f64ext.wav",
       FormatChunk(0xFFFE, 1, 8000, 64000, 8, 64, ExtensiblePart(64, 4, sig::KSDATAFORMAT_SUBTYPE_IEEE_FLOAT)), ""},
      {"f64align.wav", FormatChunk(3, 2, 8000, 128000, 8, 64), "nBlockAlign 8 <> nChannels x wBitsPerSample / 8 = 16"},
  };
  for (const auto& c : cases) {
    const std::string path = Dir.Write(c.Name, WaveFile(c.Format, samples));
    sig::TSignalRead r;
    r.SetFileName(path);
    const std::string message =
        c.Message.empty()
            ? "The wav file \"" + path + "\" holds 64-bit float samples: a precision this system does not read!"
            : "Malformed signal file \"" + path + "\": " + c.Message;
    EXPECT_TRUE(Raises([&] { r.OpenFile(); }, message)) << c.Name;
    EXPECT_FALSE(r.FileOpen()) << c.Name;
  }
}

// A WAV whose samples have one width holds the whole samples of its data,
// whatever a writer's rounding made of its byte rate: G.721 at 11 025 Hz
// (5 512.5 bytes a second, written 5 512 or 5 513), half a frame at the end
// of a cut file; a frame read at any position holds the record's frames from
// there; no frame carries what the decoder gives past the record (libsndfile
// decodes a G.721 block cut short whole); and the samples are those of the
// same data with more bytes after it.
TEST_F(Reader, WavesOfOneSampleWidthHoldTheWholeSamplesOfTheirData) {
  const struct {
    const char* Name;
    std::string Format;
    std::int32_t Bytes, RecordLength;
  } cases[] = {
      {"alaw.wav", FormatChunk(6, 1, 8000, 8000, 1, 8), 1000, 1000},
      // Stereo u-law: the last of 1003 bytes is half a frame.
      {"ulaw.wav", FormatChunk(7, 2, 8000, 16000, 2, 8), 1003, 501},
      // G.721 as libsndfile writes it (its byte rate rounded down), the same rounded up, and a
      // block of 60 bytes cut short.
      {"g721_down.wav", FormatChunk(0x40, 1, 11025, 5512, 64, 4, std::string(2, '\0')), 2820, 5640},
      {"g721_up.wav", FormatChunk(0x40, 1, 11025, 5513, 64, 4, std::string(2, '\0')), 2820, 5640},
      {"g721_cut.wav", FormatChunk(0x40, 1, 8000, 4000, 64, 4, std::string(2, '\0')), 61, 122},
      // Linear samples of a file cut inside a frame.
      {"pcm16.wav", PcmFormat(1, 8000, 16), 103, 51},
      {"pcm24.wav", PcmFormat(2, 8000, 24), 604, 100},
      {"float.wav", FormatChunk(3, 1, 8000, 32000, 4, 32), 203, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Bytes 0x10 .. 0x6F: read as floats, no NaN.
    std::string data(static_cast<std::size_t>(c.Bytes + 120), '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(0x10 + 37 * i % 0x60);
    R.SetFileName(Dir.Write(std::string("longer_") + c.Name, WaveFile(c.Format, data)));
    R.SetForceLength(false);
    R.SetLength(4096);
    R.OpenFile();
    R.CloseFile();
    const std::vector<double> longer = WholeRecord(R);
    data.resize(static_cast<std::size_t>(c.Bytes));
    R.SetFileName(Dir.Write(c.Name, WaveFile(c.Format, data)));
    R.OpenFile();
    EXPECT_EQ(R.RecordLength(), c.RecordLength);
    EXPECT_DOUBLE_EQ(R.RecordTime(), static_cast<double>(c.RecordLength) / R.SamplingFrequency());
    const std::int32_t channels = R.ChannelCount();
    const auto values = static_cast<std::size_t>(c.RecordLength * channels);
    ASSERT_GT(longer.size(), values);
    const std::vector<double> whole(longer.begin(), longer.begin() + static_cast<std::ptrdiff_t>(values));
    R.CloseFile();
    std::string starts;
    EXPECT_EQ(WholeRecord(R, &starts), whole);
    EXPECT_EQ(starts, "0 ");
    // The frame at P, of the converter's block (longer than these records), holds the record from P on.
    for (const std::int32_t p : {c.RecordLength / 2, c.RecordLength - 1, c.RecordLength}) {
      R.SetRecordPosition(p);
      EXPECT_EQ(ValuesOf(R), std::vector<double>(whole.begin() + p * channels, whole.end())) << "frame at " << p;
    }
  }
}

// Samples of one width at a rate that the rate field truncated carry the
// byte rate that the writer rounded from the rate it was given: sox writes
// 8 000.7 Hz as 8 000 Hz and 8 001 bytes a second in A-law (16 001 in
// stereo, 32 003 in 16-bit stereo), 11 025.5 Hz as 11 025 Hz and 11 026
// (22 051). A byte rate up to a frame a second either way of rate x frame
// (a rate rounded, not truncated) is read as the exact one is, with the
// whole samples of the data; further off it is refused (MalformedFiles).
TEST_F(Reader, AByteRateThatAWriterRoundedFromAFractionalRateIsRead) {
  const struct {
    const char* Name;
    std::uint16_t Tag, Channels, Bits;
    std::int32_t Rate, Avg;
  } cases[] = {
      {"alaw_8000.7.wav", 6, 1, 8, 8000, 8001},       {"alaw_8000.7_stereo.wav", 6, 2, 8, 8000, 16001},
      {"ulaw_11025.5.wav", 7, 1, 8, 11025, 11026},    {"ulaw_11025.5_stereo.wav", 7, 2, 8, 11025, 22051},
      {"alaw_rounded_up.wav", 6, 1, 8, 8000, 7999},   {"ulaw_rounded_up.wav", 7, 2, 8, 8000, 15998},
      {"ulaw_frame_more.wav", 7, 2, 8, 8000, 16002},  {"pcm16_8000.7_stereo.wav", 1, 2, 16, 8000, 32003},
      {"pcm8_11025.5.wav", 1, 1, 8, 11025, 11026},    {"float_8000.7_stereo.wav", 3, 2, 32, 8000, 64006},
      {"pcm24_rounded_up.wav", 1, 1, 24, 8000, 23997},
  };
  std::string data(1001 * 12, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(0x10 + 37 * i % 0x60);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A-law and u-law a byte a sample, the linear formats their bits.
    const std::int32_t frame = c.Channels * c.Bits / 8;
    const auto read = [&](std::int32_t Avg) {
      R.SetFileName(Dir.Write(c.Name, WaveFile(FormatChunk(c.Tag, c.Channels, c.Rate, Avg, frame, c.Bits), data)));
      R.SetForceLength(false);
      R.SetLength(4096);
      EXPECT_EQ(RaisedMessage([&] { R.OpenFile(); }), "<none>");
      EXPECT_EQ(R.RecordLength(), static_cast<std::int32_t>(data.size()) / frame);
      EXPECT_EQ(R.SamplingFrequency(), c.Rate);
      R.CloseFile();
      return WholeRecord(R);
    };
    const std::vector<double> exact = read(c.Rate * frame);
    EXPECT_EQ(exact.size(), data.size() / frame * c.Channels);
    EXPECT_EQ(read(c.Avg), exact);
  }
}

// A-law, u-law and G.721 are runs of samples of one width: a block align of
// any whole number of frames reads as the usual one (libsndfile, which
// ignores the field, reads them all alike; G.721 below 16 bytes used to be
// refused with "Error opening acm stream!"); one that cuts a frame is
// refused naming it (MalformedFiles).
TEST_F(Reader, ABlockAlignOfWholeFramesReadsAsTheUsualOne) {
  const struct {
    std::uint16_t Tag, Channels;
    std::int32_t Avg;
    std::uint16_t Usual;
    std::vector<std::uint16_t> Others;
  } cases[] = {
      {6, 2, 16000, 2, {4, 6, 200}},
      {7, 1, 8000, 1, {2, 3, 1000}},
      {0x40, 1, 4000, 64, {1, 3, 15, 60, 65535}},
  };
  std::string data(1001, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(0x10 + 37 * i % 0x60);
  for (const auto& c : cases) {
    const auto read = [&](std::uint16_t Align) {
      SCOPED_TRACE("tag " + std::to_string(c.Tag) + ", block align " + std::to_string(Align));
      const std::string extra = c.Tag == 0x40 ? std::string(2, '\0') : "";
      R.SetFileName(Dir.Write("align.wav", WaveFile(FormatChunk(c.Tag, c.Channels, 8000, c.Avg, Align,
                                                                c.Tag == 0x40 ? 4 : 8, extra),
                                                    data)));
      R.SetForceLength(false);
      R.SetLength(4096);
      EXPECT_EQ(RaisedMessage([&] { R.OpenFile(); }), "<none>");
      EXPECT_EQ(R.RecordLength(), c.Tag == 0x40 ? 2002 : 1001 / c.Channels);
      R.CloseFile();
      return WholeRecord(R);
    };
    const std::vector<double> usual = read(c.Usual);
    ASSERT_FALSE(usual.empty());
    for (const std::uint16_t align : c.Others) EXPECT_EQ(read(align), usual) << align;
  }
}

// Data that ends before its record, as a file cut short while it is open
// does (196 608 A-law samples, 150 000 of them left after the first frame,
// beyond the 64 KiB that the decoder reads ahead): the pull after the data's
// last frame ends the record, or with Loop reads it again from its start; no
// silent frame past the data comes as a success.
TEST_F(Reader, ThePullPastACompressedWavesDataEndsOrRewindsTheRecord) {
  std::string data(3 << 16, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(0x10 + 37 * i % 0x60);
  const std::string file = WaveFile(FormatChunk(6, 1, 8000, 8000, 1, 8), data);
  const std::string path = Dir.File("short.wav");
  R.SetFileName(path);
  R.SetLength(32768);
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "Loop" : "no Loop");
    Dir.Write("short.wav", file);
    R.SetLoop(loop);
    R.OpenFile();
    EXPECT_EQ(R.RecordLength(), 3 << 16);
    const std::vector<double> first = ValuesOf(R);
    R.CloseFile();
    // Where each pull leaves the position; the frame after the rewind is the first again.
    std::string after;
    for (int pull = 0; pull < 7; ++pull) {
      if (R.Pull() == 2) {
        after += "end";
        break;
      }
      after += std::to_string(R.RecordPosition()) + " ";
      if (pull == 0) std::filesystem::resize_file(path, file.size() - data.size() + 150000);
      if (pull == 5) {
        EXPECT_EQ(ValuesOf(R), first);
      }
    }
    EXPECT_EQ(after, loop ? "32768 65536 98304 131072 150000 32768 65536 " : "32768 65536 98304 131072 150000 end");
  }
}

// A compressed WAV whose format states the samples of its blocks holds the
// frames of its blocks, a last block cut short counting the frames its
// bytes reach (none for GSM, decoded by libsndfile): its byte rate, rounded
// by the coder, wrong or 0 (as libsndfile writes it at a few hertz), changes
// neither its length nor its samples, and the frames step from block to
// block.
TEST_F(Reader, BlockFormatsHoldTheFramesOfTheirBlocksWhateverTheByteRate) {
  const struct {
    const char* Name;
    std::string Format;  // with a byte rate of 0, replaced below
    std::uint16_t Channels;
    std::int32_t Align, SamplesPerBlock, Blocks, Cut;
    std::int32_t RecordLength;
    std::string Frames;  // the frames' starts, read in turn
  } cases[] = {
      // 20 blocks of 505 samples, then 39 bytes: the header's sample and 2 x 35.
      {"ima.wav", AdpcmFormat(0x11, 1, 8000, 0, 256, 505), 1, 256, 505, 20, 39, 20 * 505 + 71, "0 8080 end "},
      // Stereo: 4 bytes of the left channel, then 4 of the right, 8 frames a group; the 92 bytes
      // after the headers hold 11 groups and 4 bytes of the left channel only.
      {"ima2.wav", AdpcmFormat(0x11, 2, 8000, 0, 512, 505), 2, 512, 505, 20, 100, 20 * 505 + 1 + 11 * 8,
       "0 4040 8080 end "},
      // Microsoft ADPCM: the headers' 7 bytes a channel give 2 frames, each further byte 2 samples.
      {"ms.wav", AdpcmFormat(0x02, 1, 8000, 0, 256, 500), 1, 256, 500, 20, 57, 20 * 500 + 2 + 2 * 50, "0 8000 end "},
      {"ms2.wav", AdpcmFormat(0x02, 2, 8000, 0, 512, 500), 2, 512, 500, 20, 57, 20 * 500 + 2 + 43,
       "0 4000 8000 end "},
      // GSM 6.10: 65-byte blocks of 320 samples; a block cut short gives none.
      {"gsm.wav", FormatChunk(0x31, 1, 8000, 0, 65, 0, std::string("\x40\x01", 2)), 1, 65, 320, 70, 30, 70 * 320,
       "0 20480 end "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::mt19937 random(static_cast<std::uint32_t>(c.Align + c.Cut));
    std::string data(static_cast<std::size_t>(c.Blocks * c.Align + c.Cut), '\0');
    for (char& b : data) b = static_cast<char>(random() & 0xFF);
    std::vector<double> first;
    // The byte rate that the blocks give, rounded down and up as coders do, and wrong ones.
    const double blockRate = 8000.0 * c.Align / c.SamplesPerBlock;
    for (const double avg : {std::floor(blockRate), std::ceil(blockRate) + 1, 144 * blockRate, blockRate / 3, 0.0}) {
      SCOPED_TRACE("byte rate " + std::to_string(avg));
      std::string format = c.Format;
      std::string rate;
      PutI32(rate, static_cast<std::int32_t>(avg));
      format.replace(8, 4, rate);
      R.SetFileName(Dir.Write(c.Name, WaveFile(format, data)));
      R.SetForceLength(false);
      R.SetLength(1024);
      R.OpenFile();
      EXPECT_EQ(R.RecordLength(), c.RecordLength);
      EXPECT_DOUBLE_EQ(R.RecordTime(), c.RecordLength / 8000.0);
      R.CloseFile();
      std::vector<double> all;
      std::string starts;
      for (int frame = 0; frame < 10; ++frame) {
        const std::int32_t p = R.RecordPosition();
        if (R.Pull() != 0) {
          starts += "end ";
          break;
        }
        starts += std::to_string(p) + " ";
        const std::vector<double> values = ValuesOf(R);
        all.insert(all.end(), values.begin(), values.end());
      }
      EXPECT_EQ(starts, c.Frames);
      EXPECT_EQ(all.size(), static_cast<std::size_t>(c.RecordLength * c.Channels));
      if (first.empty()) first = all;
      EXPECT_EQ(all, first);
      // A frame asked at a block's start holds the record's samples from that
      // block on (GSM's too, whose decoder carries its state from block to block).
      const auto at = static_cast<std::size_t>(3 * c.SamplesPerBlock * c.Channels);
      R.SetRecordPosition(3 * c.SamplesPerBlock);
      const std::vector<double> frame = ValuesOf(R);
      ASSERT_LT(at, first.size());
      ASSERT_FALSE(frame.empty());
      EXPECT_EQ(frame, std::vector<double>(first.begin() + static_cast<std::ptrdiff_t>(at),
                                           first.begin() + static_cast<std::ptrdiff_t>(
                                                               std::min(first.size(), at + frame.size()))));
    }
  }
}

TEST_F(Reader, PcmWaveIsReadInIntegerUnits) {
  // Stereo 16-bit: 3 frames; the data size field says "to the end" (a streamed file).
  const std::string data = Int16Data({1, -1, 32767, -32768, 5, 6});
  R.SetFileName(Dir.Write("s.wav", WaveFile(PcmFormat(2, 8000, 16), data, 0x7FFFFFFF)));
  R.SetLength(8);
  R.OpenFile();
  EXPECT_EQ(R.ChannelCount(), 2);
  EXPECT_EQ(R.SamplingFrequency(), 8000.0);
  EXPECT_EQ(R.RecordLength(), 3);
  EXPECT_EQ(R.Precision(), numeric::prSmallInt);
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{1, -1, 32767, -32768, 5, 6, 0, 0}));
  // 8-bit samples are unsigned: byte 128 reads 0.
  R.SetFileName(Dir.Write("u8.wav", WaveFile(PcmFormat(1, 8000, 8), std::string("\x00\x80\xFF", 3))));
  R.SetLength(3);
  R.OpenFile();
  EXPECT_EQ(R.Precision(), numeric::prByte);
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{-128, 0, 127}));
}

TEST_F(Reader, WaveFramesRunSequentiallyToTheEnd) {
  R.SetFileName(Dir.Write("s.wav", WaveFile(PcmFormat(1, 1000, 16), Int16Data([] {
                                              std::vector<int> v(1000);
                                              for (int i = 0; i < 1000; ++i) v[static_cast<std::size_t>(i)] = i;
                                              return v;
                                            }()))));
  R.SetLength(256);
  EXPECT_EQ(Starts(Frames(R)), "0 256 512 768 end ");
  R.SetOverlappingSamples(128);
  EXPECT_EQ(Starts(Frames(R, 3)), "0 128 256 ");
}

TEST_F(Reader, FileInformationTexts) {
  EXPECT_EQ(sig::SignalFileInfoText(R), "");
  EXPECT_EQ(sig::FileFormatToText(R), "");
  R.SetFileName(Dir.Write("three.dat", DatRecord(Ramp(4), 1000, 1) + DatRecord(Ramp(4), 1000, 1) +
                                           DatRecord(Ramp(4), 1000, 1)));
  R.OpenFile();
  EXPECT_EQ(sig::SignalFileInfoText(R), "1000 Hz, float, 8 bytes, Ch: 1, Records: 3");
  EXPECT_EQ(sig::FileFormatToText(R), "Binary DAT");
  R.SetFileName(Dir.Write("a.wav", WaveFile(PcmFormat(2, 44100, 16), Int16Data({0, 0}))));
  R.SetLength(2);
  R.OpenFile();
  EXPECT_EQ(sig::SignalFileInfoText(R), "44.100 kHz, 16 Bit, Stereo");
  EXPECT_EQ(sig::FileFormatToText(R), "PCM");
  R.CloseFile();
  EXPECT_EQ(sig::SignalFileInfoText(R), "");
}

TEST_F(Reader, ExtensibleWaveTexts) {
  const std::string fmt = FormatChunk(0xFFFE, 2, 48000, 48000 * 6, 6, 24, ExtensiblePart(24, 3, sig::KSDATAFORMAT_SUBTYPE_PCM));
  R.SetFileName(Dir.Write("x.wav", WaveFile(fmt, std::string("\x01\x00\x00\xFF\xFF\xFF", 6))));
  R.SetLength(2);
  R.OpenFile();
  EXPECT_EQ(sig::SignalFileInfoText(R), "48000Hz, 24bit, 2ch ");
  EXPECT_EQ(sig::FileFormatToText(R), "Extended format");
  EXPECT_EQ(R.Precision(), numeric::prInt24);
  EXPECT_EQ(ValuesOf(R), (std::vector<double>{1, -1}));
}

TEST_F(Reader, TheExtensionChoosesTheFormat) {
  R.SetFileName("x.WAV");
  EXPECT_EQ(R.FileFormat(), sig::ffWav);
  EXPECT_TRUE(Raises([&] { R.SetFileName("x.txt"); }, "Unknown file file format extension: .txt"));
  EXPECT_EQ(R.FileName(), "x.WAV");
  R.SetAutoFileFormat(false);
  R.SetFileFormat(sig::ffAsc);
  R.SetFileName("y.dat");
  EXPECT_EQ(R.FileFormat(), sig::ffAsc);
  R.SetAutoFileFormat(true);
  EXPECT_EQ(R.FileFormat(), sig::ffDat);
  R.SetFileFormat(sig::ffBin);
  EXPECT_EQ(R.FileFormat(), sig::ffDat);
}

TEST_F(Reader, MissingFileRaisesOnlyWhenOpened) {
  R.SetFileName(Dir.File("none.dat"));
  R.SetRecordPosition(5);
  EXPECT_FALSE(R.FileOpen());
  EXPECT_TRUE(Raises([&] { R.OpenFile(); }, "File not found: " + Dir.File("none.dat")));
}

struct TMalformed {
  const char* Name;
  std::string Bytes;
  const char* Message;  // after "Malformed signal file "<name>": "
};

std::vector<TMalformed> MalformedFiles() {
  std::string twoRecords = DbnRecord(Ramp(2), 1.0);
  return {
      {"negative.dbn", DbnRecord({}, 1.0).replace(0, 4, "\xFF\xFF\xFF\xFF"), "record 0: count -1 is negative"},
      {"long.dbn", twoRecords.substr(0, twoRecords.size() - 1), "record 0: count 2 needs 16 bytes, 15 are left"},
      {"tail.dbn", twoRecords + "abc", "record 1: header of 12 bytes cut by the end of the file (3 bytes left)"},
      {"nan.dbn", DbnRecord({1}, std::nan("")), "record 0: duration NAN is no positive number"},
      {"zero.bin", BinRecord({1}, 0.0f), "record 0: duration 0 is no positive number"},
      {"channels.dat", DatRecord({1}, 10, 0), "record 0: ChannelCount 0 is below 1"},
      {"rate.dat", DatRecord({1}, 0, 1), "record 0: SamplingFrequency 0 is no positive number"},
      {"complex.dat", DatRecord({1}, 10, 1).replace(16, 4, std::string("\x02\x00\x00\x00", 4)),
       "record 0: Complex 2 is neither 0 nor 1"},
      {"precision.dat", DatRecord({1}, 10, 1).replace(12, 4, std::string("\x0B\x00\x00\x00", 4)),
       "record 0: Precision 11 is unknown"},
      {"count.sfs", "5\r\n1\r\n\r\n1\r\n2\r\n", "count 5 but 2 value lines"},
      {"header.sfs", "5\r\n", "1 lines, a header of 3 needed"},
      {"word.sfs", "1\r\n1\r\n\r\nabc\r\n", "line 3 \"abc\" is no number"},
      {"one.asc", "0\t1\r\n", "1 lines, two at least needed for the sampling frequency"},
      {"equal.asc", "0\t1\r\n0\t2\r\n", "times 0 and 0 give no sampling frequency"},
      {"column.asc", "0\t1\r\n0.1\r\n", "line 1 \"0.1\" holds no time and value"},
      {"count.sgl", "3\r\n1\r\n1;2\r\n", "record 0: count 3 but 2 values on its line"},
      {"nowave.wav", "RIFX" + std::string(40, '\0'), "no RIFF \"WAVE\" header"},
      {"short.wav", WaveFile(PcmFormat(1, 8000, 16).substr(0, 14), ""), "\"fmt \" chunk of 14 bytes, 16 at least"},
      {"nodata.wav", WaveFile(PcmFormat(1, 8000, 16), "").substr(0, 36), "no \"data\" chunk"},
      // A field of 0 says what belongs there, as a wrong one does.
      {"align.wav", WaveFile(FormatChunk(1, 1, 8000, 16000, 0, 16), ""),
       "nBlockAlign 0 <> nChannels x wBitsPerSample / 8 = 2"},
      {"avg.wav", WaveFile(FormatChunk(1, 1, 8000, 0, 2, 16), ""),
       "nAvgBytesPerSec 0 <> nSamplesPerSec x nBlockAlign = 16000"},
      // At 1 Hz a byte rate of 0 is within a block of the right one, but no writer's rounding.
      {"avg1hz.wav", WaveFile(FormatChunk(3, 2, 1, 0, 8, 32), ""),
       "nAvgBytesPerSec 0 <> nSamplesPerSec x nBlockAlign = 8"},
      {"alaw_align0.wav", WaveFile(FormatChunk(6, 2, 8000, 16000, 0, 8), "\x10\x10"),
       "nBlockAlign 0 holds no frame of nChannels x 8 / 8 = 2 bytes: a whole number of frames, a multiple of 2 "
       "bytes"},
      {"ulaw_align0.wav", WaveFile(FormatChunk(7, 1, 8000, 8000, 0, 8), "\x10"),
       "nBlockAlign 0 holds no frame of nChannels x 8 / 8 = 1 bytes: a whole number of frames, a multiple of 1 "
       "byte"},
      {"g721_align0.wav", WaveFile(FormatChunk(0x40, 3, 8000, 12000, 0, 4, std::string(2, '\0')), "\x10\x10\x10"),
       "nBlockAlign 0 holds no frame of nChannels x 4 / 8 = 1.5 bytes: a whole number of frames, a multiple of 3 "
       "bytes"},
      {"gsm_align0.wav", WaveFile(FormatChunk(0x31, 1, 8000, 1625, 0, 0, std::string("\x40\x01", 2)), "\x10"),
       "nBlockAlign 0, the bytes of a block: 1 at least"},
      {"chan.wav", WaveFile(FormatChunk(1, 0, 8000, 16000, 2, 16), ""),
       "nChannels 0, the channels of a frame: 1 at least"},
      {"rate0.wav", WaveFile(FormatChunk(1, 1, 0, 0, 2, 16), ""), "nSamplesPerSec 0, the frames a second: 1 at least"},
      {"bits.wav", WaveFile(FormatChunk(1, 1, 8000, 16000, 2, 12), ""), "wBitsPerSample 12 not supported"},
      {"block.wav", WaveFile(FormatChunk(1, 2, 8000, 16000, 2, 16), ""), "nBlockAlign 2 <> nChannels x wBitsPerSample / 8 = 4"},
      {"rate.wav", WaveFile(FormatChunk(1, 1, 8000, 15000, 2, 16), ""),
       "nAvgBytesPerSec 15000 <> nSamplesPerSec x nBlockAlign = 16000"},
      // Beyond a frame a second either way.
      {"rate3.wav", WaveFile(FormatChunk(1, 1, 8000, 16003, 2, 16), ""),
       "nAvgBytesPerSec 16003 <> nSamplesPerSec x nBlockAlign = 16000"},
      {"ratef.wav", WaveFile(FormatChunk(3, 2, 8000, 63991, 8, 32), ""),
       "nAvgBytesPerSec 63991 <> nSamplesPerSec x nBlockAlign = 64000"},
      // A codec of one sample width: its byte rate as far as a writer's rounding goes (a rate
      // the field truncated or rounded: a frame a second either way; G.721's figure rounded to
      // whole bytes), no further.
      {"alaw.wav", WaveFile(FormatChunk(6, 1, 8000, 8064, 1, 8), "\x10"),
       "nAvgBytesPerSec 8064 <> nSamplesPerSec x nChannels x 8 / 8 = 8000"},
      {"alaw2.wav", WaveFile(FormatChunk(6, 1, 8000, 8002, 1, 8), "\x10"),
       "nAvgBytesPerSec 8002 <> nSamplesPerSec x nChannels x 8 / 8 = 8000"},
      {"ulaw.wav", WaveFile(FormatChunk(7, 2, 8000, 15997, 2, 8), "\x10\x10"),
       "nAvgBytesPerSec 15997 <> nSamplesPerSec x nChannels x 8 / 8 = 16000"},
      {"ulaw3.wav", WaveFile(FormatChunk(7, 2, 8000, 16003, 2, 8), "\x10\x10"),
       "nAvgBytesPerSec 16003 <> nSamplesPerSec x nChannels x 8 / 8 = 16000"},
      // A block of samples of one width that cuts a frame.
      {"alaw_align.wav", WaveFile(FormatChunk(6, 2, 8000, 16000, 3, 8), "\x10\x10"),
       "nBlockAlign 3 holds no whole number of frames of nChannels x 8 / 8 = 2 bytes: a whole number of frames, a "
       "multiple of 2 bytes"},
      {"ulaw_align.wav", WaveFile(FormatChunk(7, 3, 8000, 24000, 7, 8), "\x10\x10\x10"),
       "nBlockAlign 7 holds no whole number of frames of nChannels x 8 / 8 = 3 bytes: a whole number of frames, a "
       "multiple of 3 bytes"},
      {"g721_align.wav", WaveFile(FormatChunk(0x40, 3, 8000, 12000, 64, 4, std::string(2, '\0')), "\x10\x10\x10"),
       "nBlockAlign 64 holds no whole number of frames of nChannels x 4 / 8 = 1.5 bytes: a whole number of frames, "
       "a multiple of 3 bytes"},
      {"g721low.wav", WaveFile(FormatChunk(0x40, 1, 11025, 5511, 64, 4, std::string(2, '\0')), "\x10"),
       "nAvgBytesPerSec 5511 <> nSamplesPerSec x nChannels x 4 / 8 = 5512.5"},
      {"g721high.wav", WaveFile(FormatChunk(0x40, 1, 11025, 5514, 64, 4, std::string(2, '\0')), "\x10"),
       "nAvgBytesPerSec 5514 <> nSamplesPerSec x nChannels x 4 / 8 = 5512.5"},
      // A rate that no data of one byte can fill: half a million frames by it.
      {"g721rate.wav", WaveFile(FormatChunk(0x40, 1, 4194304, 8, 65535, 4, std::string(2, '\0')), "\x10"),
       "nAvgBytesPerSec 8 <> nSamplesPerSec x nChannels x 4 / 8 = 2097152"},
      {"ext.wav", WaveFile(FormatChunk(0xFFFE, 1, 8000, 16000, 2, 16) + std::string("\x16\x00", 2), ""),
       "extensible format of 18 bytes with cbSize 22, 40 and 22 at least"},
  };
}

TEST_F(Reader, MalformedFilesAreRefusedNamingTheField) {
  for (const TMalformed& m : MalformedFiles()) {
    const std::string path = Dir.Write(m.Name, m.Bytes);
    sig::TSignalRead r;
    r.SetFileName(path);
    EXPECT_TRUE(Raises([&] { r.OpenFile(); }, "Malformed signal file \"" + path + "\": " + m.Message)) << m.Name;
    EXPECT_FALSE(r.FileOpen()) << m.Name;
  }
}

// A compressed file that libsndfile refuses for a field its words do not
// name: the system's words, libsndfile's, then the field and what belongs
// there, and the file. Before, libsndfile's words came alone.
TEST_F(Reader, FilesLibsndfileRefusesForAFieldNameItAndTheFile) {
  const std::string blocks(1024, '\0');
  const struct {
    const char* Name;
    std::string Bytes;
    const char* Field;
  } cases[] = {
      {"ima.wav", WaveFile(AdpcmFormat(0x11, 1, 8000, 4055, 256, 504), blocks),
       "wSamplesPerBlock 504 <> 2 x (nBlockAlign - 4 x nChannels) / nChannels + 1 = 505"},
      {"ms.wav", WaveFile(AdpcmFormat(0x02, 2, 8000, 8000, 512, 1012), blocks),
       "wSamplesPerBlock 1012 <> 2 x (nBlockAlign - 6 x nChannels) / nChannels = 500"},
      {"gsm.wav", WaveFile(FormatChunk(0x31, 1, 8000, 1625, 64, 0, std::string("\x40\x01", 2)), blocks),
       "nBlockAlign 64 <> 65, the bytes of a GSM 6.10 block"},
      {"rate.wav", WaveFile(AdpcmFormat(0x11, 1, std::numeric_limits<std::int32_t>::min(), 0, 256, 505), blocks),
       "nSamplesPerSec 2147483648, 2147483647 at most"},
  };
  for (const auto& c : cases) {
    const std::string path = Dir.Write(c.Name, c.Bytes);
    const std::string reason = LibsndfileRefusal(path);
    ASSERT_FALSE(reason.empty()) << c.Name << ": libsndfile reads the file by path";
    sig::TSignalRead r;
    r.SetFileName(path);
    EXPECT_EQ(RaisedMessage([&] { r.OpenFile(); }),
              "Error opening acm stream! libsndfile: " + reason + " (" + c.Field + ") in \"" + path + "\"")
        << c.Name;
    EXPECT_FALSE(r.FileOpen()) << c.Name;
  }
}

TEST_F(Reader, EmptyFiles) {
  R.SetFileName(Dir.Write("empty.sgl", ""));
  EXPECT_TRUE(Raises([&] { R.OpenFile(); }, Dir.File("empty.sgl") + ": Strings.Count = 0!"));
  R.SetFileName(Dir.Write("empty.dat", ""));
  EXPECT_TRUE(Raises([&] { R.OpenFile(); }, "Record number: 0 not found!"));
  EXPECT_EQ(R.RecordLength(), 0);
}

TEST_F(Reader, UnknownWaveTagIsRefusedByName) {
  R.SetFileName(Dir.Write("mp3.wav", WaveFile(FormatChunk(0x55, 1, 8000, 1000, 1, 0), "abcd")));
  EXPECT_TRUE(Raises([&] { R.OpenFile(); },
                     "Error calling acmFormatSuggest! Wave format tag 0x0055 (Unknown) can not be decoded"));
  EXPECT_EQ(R.Converter().LastErrorText(), sig::AcmParameterInvalidText);
}

TEST(SignalReadStream, IsCreatedByClassNameWithItsSettings) {
  sig::TSignalRead r;
  r.SetFileName("frames.dbn");
  r.SetLoop(true);
  r.SetLastFrameCheck(true);
  r.SetScaleFactor(0.5);
  r.SetFinalRecordPosition(900);
  r.SetForceLength(false);
  r.SetFraming(sig::frAcrossAllRecords);
  r.SetLength(512);
  r.SetOverlappingSamples(128);
  const std::unique_ptr<sig::TSignalRead> copy = RoundTrip(r);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->FileName(), "frames.dbn");
  EXPECT_EQ(copy->FileFormat(), sig::ffDbn);
  EXPECT_TRUE(copy->Loop());
  EXPECT_TRUE(copy->LastFrameCheck());
  EXPECT_EQ(copy->ScaleFactor(), 0.5);
  EXPECT_EQ(copy->FinalRecordPosition(), 900);
  EXPECT_FALSE(copy->ForceLength());
  EXPECT_EQ(copy->Framing(), sig::frAcrossAllRecords);
  EXPECT_EQ(copy->Length(), 512);
  EXPECT_EQ(copy->OverlappingSamples(), 128);
  EXPECT_EQ(copy->OverlappingPercent(), 25.0);
  EXPECT_EQ(copy->EditorClassName(), "TFileReadDialogForm");
}

}  // namespace
