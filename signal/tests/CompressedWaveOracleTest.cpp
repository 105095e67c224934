// Compressed WAV files against libsndfile and soxi: IMA and Microsoft ADPCM
// files that sox makes, mono and stereo, whose byte rate sox had to round,
// read with the frames and samples libsndfile gives; the same files ending in
// a block cut short; and data/ima_byte_rate_144x.wav, a header whose byte
// rate is about 145 times what its blocks give (3 blocks of 113 samples and
// 39 bytes), read with libsndfile's samples as far as its bytes hold them;
// formats whose extra size leaves out the samples a block holds
// (data/ima_no_block_size_field.wav and sox's files so changed), counted by
// their blocks; G.721 that python3-soundfile writes at even and odd rates,
// whole and cut inside a block, with libsndfile's frames and samples as far
// as the data reaches, whichever way the byte rate was rounded, and refused
// where it is further off (data/g721_one_data_byte.wav: one byte, a byte
// rate of 8 at 4 194 304 Hz); data that ends before its record (a file cut
// while it is open), which ends the record where it ends.
// Covers signal/files/SignalReadFormats.cpp, signal/files/AcmConverter.cpp,
// signal/files/AdpcmBlocks.cpp, signal/files/CompressedStream.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/classlib/Streams.h"
#include "signal/SignalFiles.h"
#include "signal/tests/LibsndfileFrames.h"
#include "signal/tests/SignalFileBytes.h"
#include "testing/TestSupport.h"

namespace {

using orvel::testing::CommandOutput;
using orvel::testing::FileBytes;
using orvel::testing::Raises;
using orvel::testing::TTempDir;
using namespace signal_test;

struct TWaveHeader {
  sig::TWaveFormat Format;
  sig::TWaveLayout Layout;
};

TWaveHeader HeaderOf(const std::string& Path) {
  classlib::TFileStream stream(Path, classlib::fmOpenRead);
  TWaveHeader h;
  h.Layout = sig::ReadWaveLayout(stream, Path);
  h.Format = sig::ParseWaveFormat(h.Layout.FormatBytes);
  return h;
}

// The file's bytes with its "data" chunk cut to Bytes.
std::string CutData(const std::string& Path, std::int64_t Bytes) {
  const TWaveHeader h = HeaderOf(Path);
  std::string b = FileBytes(Path).substr(0, static_cast<std::size_t>(h.Layout.DataStart + Bytes));
  const auto size = static_cast<std::uint32_t>(Bytes);
  for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(h.Layout.DataStart - 4 + i)] = static_cast<char>(size >> (8 * i));
  const auto riff = static_cast<std::uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(4 + i)] = static_cast<char>(riff >> (8 * i));
  return b;
}

// The file's bytes with Bytes put at Offset of its "fmt " chunk's body.
std::string PatchFormat(const std::string& Path, std::size_t Offset, const std::string& Bytes) {
  std::string b = FileBytes(Path);
  const std::size_t fmt = b.find("fmt ");
  b.replace(fmt + 8 + Offset, Bytes.size(), Bytes);
  return b;
}

const struct TSoxCase {
  const char* Name;
  const char* Options;  // sox's, before the file
  const char* Seconds;
  std::int32_t Channels, SamplesPerBlock;
  // The last block cut to Cut bytes holds CutFrames frames.
  std::int32_t Cut, CutFrames;
} kSoxCases[] = {
    // 1 s at 44.1 kHz: 88 blocks of 505 samples, a byte rate of 22 356 for 22 355.6.
    {"ima_44100.wav", "-r 44100 -c 1 -e ima-adpcm", "1", 1, 505, 39, 1 + 2 * 35},
    {"ima_8000.wav", "-r 8000 -c 1 -e ima-adpcm", "0.63", 1, 505, 39, 1 + 2 * 35},
    // Stereo: 22 bytes after the headers are 2 groups of 8 bytes, then 4 of the left channel and
    // 2 of the right.
    {"ima_stereo.wav", "-r 22050 -c 2 -e ima-adpcm", "1.43", 2, 505, 8 + 22, 1 + 16 + 4},
    {"ms_22050.wav", "-r 22050 -c 1 -e ms-adpcm", "0.96", 1, 1012, 57, 2 + 2 * 50},
    {"ms_stereo.wav", "-r 22050 -c 2 -e ms-adpcm", "1.1", 2, 1012, 57, 2 + 43},
};

// The case's file, made by sox in Dir.
std::string SoxFile(const TTempDir& Dir, const TSoxCase& c) {
  const std::string path = Dir.File(c.Name);
  CommandOutput(std::string("sox -n ") + c.Options + " '" + path + "' synth " + c.Seconds +
                " sine 440 sine 1234 vol 0.8");
  return path;
}

// sox's files hold whole blocks whose count the byte rate, rounded, misses
// by a frame: the reader gives libsndfile's frames and samples, the count
// soxi gives, and the frames step from block to block.
TEST(CompressedWaveOracle, SoxAdpcmFilesHoldTheFramesAndSamplesOfLibsndfile) {
  TTempDir dir;
  for (const TSoxCase& c : kSoxCases) {
    SCOPED_TRACE(c.Name);
    const std::string path = SoxFile(dir, c);
    const TWaveHeader h = HeaderOf(path);
    const std::int64_t blocks = h.Layout.DataSize / h.Format.nBlockAlign;
    ASSERT_EQ(h.Layout.DataSize, blocks * h.Format.nBlockAlign) << "sox pads the last block";
    // The case shows the fault: the byte rate's count is not the blocks'.
    const double byRate = std::nearbyint(static_cast<double>(h.Format.nSamplesPerSec) *
                                         static_cast<double>(h.Layout.DataSize) / h.Format.nAvgBytesPerSec);
    ASSERT_NE(byRate, static_cast<double>(blocks * c.SamplesPerBlock));
    const std::vector<double> expected = LibsndfileValues(path);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(blocks * c.SamplesPerBlock * c.Channels));
    sig::TSignalRead r;
    r.SetFileName(path);
    r.SetForceLength(false);
    r.SetLength(4096);
    r.OpenFile();
    EXPECT_EQ(r.ChannelCount(), c.Channels);
    EXPECT_EQ(r.RecordLength() * c.Channels, static_cast<std::int32_t>(expected.size()));
    EXPECT_EQ(std::to_string(r.RecordLength()) + "\n", CommandOutput("soxi -s '" + path + "'"));
    EXPECT_DOUBLE_EQ(r.RecordTime(), static_cast<double>(r.RecordLength()) / h.Format.nSamplesPerSec);
    r.CloseFile();
    std::string starts;
    const std::vector<double> read = WholeRecord(r, &starts);
    EXPECT_EQ(read, expected);
    // Each frame starts where the one before ended: at whole blocks, 4096
    // bytes of them a frame (the converter's block for a Length that no
    // whole number of blocks gives).
    std::string blockStarts;
    const std::int64_t frameBlocks = std::max<std::int64_t>(4096 / h.Format.nBlockAlign, 1);
    for (std::int64_t b = 0; b < blocks; b += frameBlocks) blockStarts += std::to_string(b * c.SamplesPerBlock) + " ";
    EXPECT_EQ(starts, blockStarts);
  }
}

// The same files with their last block cut short: the frames its bytes
// reach, with the samples that libsndfile decodes from the whole block.
TEST(CompressedWaveOracle, ALastBlockCutShortHoldsTheFramesItsBytesReach) {
  TTempDir dir;
  for (const TSoxCase& c : kSoxCases) {
    SCOPED_TRACE(c.Name);
    const std::string whole = SoxFile(dir, c);
    const TWaveHeader h = HeaderOf(whole);
    const std::int64_t blocks = h.Layout.DataSize / h.Format.nBlockAlign;
    const std::string cut = dir.Write(std::string("cut_") + c.Name,
                                      CutData(whole, (blocks - 1) * h.Format.nBlockAlign + c.Cut));
    const std::int64_t frames = (blocks - 1) * c.SamplesPerBlock + c.CutFrames;
    std::vector<double> expected = LibsndfileValues(whole);
    ASSERT_GT(expected.size(), static_cast<std::size_t>(frames * c.Channels));
    expected.resize(static_cast<std::size_t>(frames * c.Channels));
    sig::TSignalRead r;
    r.SetFileName(cut);
    r.SetForceLength(false);
    r.SetLength(4096);
    r.OpenFile();
    EXPECT_EQ(r.RecordLength(), frames);
    r.CloseFile();
    EXPECT_EQ(WholeRecord(r), expected);
  }
}

// A header whose byte rate is far above what its blocks give: 410 frames
// (libsndfile pads the cut block to 452), read in one frame, and a frame
// asked at a block starts with that block's samples.
TEST(CompressedWaveOracle, AByteRateThatDisagreesWithTheBlocksChangesNothing) {
  const std::string path = std::string(ORVEL_TEST_SOURCE_DIR) + "/data/ima_byte_rate_144x.wav";
  const TWaveHeader h = HeaderOf(path);
  // Blocks of 60 bytes and 113 samples at 8000 Hz give 4 248 bytes a second.
  ASSERT_EQ(h.Format.nAvgBytesPerSec, 614400u);
  ASSERT_EQ(h.Format.nBlockAlign, 60);
  ASSERT_EQ(h.Layout.DataSize, 3 * 60 + 39);
  const std::vector<double> padded = LibsndfileValues(path);
  ASSERT_EQ(padded.size(), 452u);
  const std::vector<double> expected(padded.begin(), padded.begin() + 410);
  sig::TSignalRead r;
  r.SetFileName(path);
  r.SetForceLength(false);
  r.SetLength(1024);
  r.OpenFile();
  EXPECT_EQ(r.RecordLength(), 3 * 113 + 71);
  EXPECT_DOUBLE_EQ(r.RecordTime(), 410 / 8000.0);
  r.CloseFile();
  std::string starts;
  EXPECT_EQ(WholeRecord(r, &starts), expected);
  EXPECT_EQ(starts, "0 ");
  for (const std::int32_t p : {113, 226, 339}) {
    r.SetRecordPosition(p);
    const std::vector<double> frame = ValuesOf(r);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(410 - p)) << p;
    EXPECT_EQ(frame, std::vector<double>(expected.begin() + p, expected.end())) << p;
  }
}

// A format whose extra size is 0 or 1 states no samples a block, though
// the block align and the channels fix them (libsndfile takes them from the
// two bytes where the field would be): the record is counted by its blocks,
// not by its byte rate, here 2 147 483 647 (no sample at all by it).
TEST(CompressedWaveOracle, AdpcmWithoutTheSamplesOfItsBlocksIsCountedByTheBlocks) {
  TTempDir dir;
  std::vector<std::string> paths = {std::string(ORVEL_TEST_SOURCE_DIR) + "/data/ima_no_block_size_field.wav"};
  for (const TSoxCase& c : kSoxCases) {
    const std::string made = SoxFile(dir, c);
    for (const std::uint16_t extra : {0, 1}) {
      std::string fields;
      PutI32(fields, 0x7FFFFFFF);
      std::string cbSize;
      PutU16(cbSize, extra);
      const std::string bytes = PatchFormat(made, 8, fields);
      paths.push_back(dir.Write(std::to_string(extra) + "_" + c.Name,
                                PatchFormat(dir.Write("rate.wav", bytes), 16, cbSize)));
    }
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const TWaveHeader h = HeaderOf(path);
    ASSERT_LT(h.Format.cbSize, 2);
    ASSERT_EQ(h.Format.nAvgBytesPerSec, 0x7FFFFFFFu);
    const std::vector<double> expected = LibsndfileValues(path);
    ASSERT_FALSE(expected.empty());
    sig::TSignalRead r;
    r.SetFileName(path);
    r.SetForceLength(false);
    r.SetLength(4096);
    r.OpenFile();
    EXPECT_EQ(static_cast<std::size_t>(r.RecordLength() * r.ChannelCount()), expected.size());
    r.CloseFile();
    EXPECT_EQ(WholeRecord(r), expected);
  }
}

// G.721 as libsndfile writes it, whose byte rate is the rate's half rounded
// down: the record holds libsndfile's frames and samples, the data's 2 a
// byte, the same with the byte rate rounded up; cut inside a block it holds
// the frames of the bytes left (libsndfile decodes the block whole, and its
// samples of the whole file start the same); a byte rate beyond either
// rounding is refused, naming it.
TEST(CompressedWaveOracle, G721IsCountedByItsDataAndItsByteRateChecked) {
  TTempDir dir;
  for (const std::uint32_t rate : {8000u, 11025u, 22050u, 7u}) {
    SCOPED_TRACE(std::to_string(rate) + " Hz");
    const std::string path = dir.File(std::to_string(rate) + ".wav");
    CommandOutput(std::string(ORVEL_PYTHON) + " '" + ORVEL_TEST_SOURCE_DIR + "/signal_file_oracle.py' g721 '" + path +
                  "' " + std::to_string(rate));
    const TWaveHeader h = HeaderOf(path);
    ASSERT_EQ(h.Format.nAvgBytesPerSec, rate / 2);
    const std::vector<double> expected = LibsndfileValues(path);
    ASSERT_EQ(static_cast<std::int64_t>(expected.size()), 2 * h.Layout.DataSize);
    const auto withByteRate = [&](std::uint32_t Avg) {
      std::string field;
      PutI32(field, static_cast<std::int32_t>(Avg));
      return dir.Write(std::to_string(Avg) + "_" + std::to_string(rate) + ".wav", PatchFormat(path, 8, field));
    };
    const std::uint32_t down = rate / 2, up = (rate + 1) / 2;
    // The data cut 31 bytes into its last block of 60, which libsndfile decodes whole.
    const std::int64_t cutBytes = h.Layout.DataSize - 29;
    const std::string cut = dir.Write("cut_" + std::to_string(rate) + ".wav", CutData(path, cutBytes));
    ASSERT_EQ(LibsndfileValues(cut).size(), expected.size());
    const struct {
      std::string Path;
      std::int64_t Frames;
    } reads[] = {{path, 2 * h.Layout.DataSize}, {withByteRate(up), 2 * h.Layout.DataSize}, {cut, 2 * cutBytes}};
    for (const auto& c : reads) {
      SCOPED_TRACE(c.Path);
      sig::TSignalRead r;
      r.SetFileName(c.Path);
      r.SetForceLength(false);
      r.SetLength(4096);
      r.OpenFile();
      EXPECT_EQ(r.RecordLength(), c.Frames);
      EXPECT_DOUBLE_EQ(r.RecordTime(), static_cast<double>(c.Frames) / rate);
      r.CloseFile();
      EXPECT_EQ(WholeRecord(r), std::vector<double>(expected.begin(), expected.begin() + c.Frames));
    }
    for (const std::uint32_t avg : {down - 1, up + 1}) {
      const std::string refused = withByteRate(avg);
      sig::TSignalRead r;
      r.SetFileName(refused);
      EXPECT_TRUE(Raises([&] { r.OpenFile(); }, "Malformed signal file \"" + refused + "\": nAvgBytesPerSec " +
                                                    std::to_string(avg) + " <> nSamplesPerSec x nChannels x 4 / 8 = " +
                                                    (rate % 2 == 0 ? std::to_string(rate / 2)
                                                                   : std::to_string(rate / 2) + ".5")));
      EXPECT_FALSE(r.FileOpen());
    }
  }
  // One byte at 4 194 304 Hz, 8 bytes a second: a record of 524 288 frames by its byte rate,
  // libsndfile's 120 frames of a block cut short, 2 of its data.
  const std::string path = std::string(ORVEL_TEST_SOURCE_DIR) + "/data/g721_one_data_byte.wav";
  ASSERT_EQ(LibsndfileValues(path).size(), 120u);
  sig::TSignalRead r;
  r.SetFileName(path);
  EXPECT_TRUE(Raises([&] { r.OpenFile(); },
                     "Malformed signal file \"" + path +
                         "\": nAvgBytesPerSec 8 <> nSamplesPerSec x nChannels x 4 / 8 = 2097152"));
  EXPECT_FALSE(r.FileOpen());
}

// Data that ends before its record, as a file cut short while it is open
// does (after the first frame, beyond the 64 KiB that the decoder reads
// ahead): the frames hold libsndfile's samples of what is left, and the
// pull whose frame decodes nothing ends the record instead of handing out
// empty (or silent) frames up to its length.
TEST(CompressedWaveOracle, ThePullPastTheDataEndsTheRecord) {
  TTempDir dir;
  const struct {
    const char* Name;
    const char* Options;  // sox's: 196 608 bytes of data
    const char* Seconds;
    std::int32_t Length;
    const char* Starts;
  } cases[] = {
      {"alaw.wav", "-r 8000 -c 1 -e a-law", "24.576", 32768, "0 32768 65536 98304 131072 "},
      {"ulaw.wav", "-r 8000 -c 2 -e u-law", "12.288", 65536, "0 32768 65536 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir.File(c.Name);
    CommandOutput(std::string("sox -n ") + c.Options + " '" + path + "' synth " + c.Seconds + " sine 440 vol 0.8");
    const TWaveHeader h = HeaderOf(path);
    ASSERT_EQ(h.Layout.DataSize, 3 << 16);
    const std::int64_t left = 150000;
    sig::TSignalRead r;
    r.SetFileName(path);
    r.SetForceLength(true);
    r.SetLength(c.Length);
    r.OpenFile();
    const std::int32_t channels = r.ChannelCount();
    EXPECT_EQ(r.RecordLength() * channels, 3 << 16);
    r.CloseFile();
    std::string starts = std::to_string(r.RecordPosition()) + " ";
    ASSERT_EQ(r.Pull(), 0);
    std::vector<double> read = ValuesOf(r);
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(h.Layout.DataStart + left));
    const std::vector<double> rest = WholeRecord(r, &starts);
    read.insert(read.end(), rest.begin(), rest.end());
    std::vector<double> expected = LibsndfileValues(path);
    ASSERT_EQ(static_cast<std::int64_t>(expected.size()), left);
    // With ForceLength the last frame ends in zeros.
    expected.resize((expected.size() + c.Length - 1) / c.Length * c.Length, 0.0);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(starts, c.Starts);
    EXPECT_FALSE(r.FileOpen());
  }
}

}  // namespace
