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
// rate of 8 at 4 194 304 Hz); G.721 whatever its block align says; the files
// that sox and python3-soundfile make at the edges of their headers (A-law,
// u-law and PCM at fractional rates, GSM 6.10 and ADPCM at a few hertz with
// a byte rate of 0) and their odd data starting with each chunk name that
// libsndfile looks for, read as libsndfile reads them; data that ends before
// its record (a file cut while it is open), which ends the record where it
// ends.
// Covers signal/files/SignalReadFormats.cpp, signal/files/AcmConverter.cpp,
// signal/files/AdpcmBlocks.cpp, signal/files/CompressedStream.cpp,
// signal/files/SndfileWave.cpp, signal/files/WaveFormat.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/classlib/Streams.h"
#include "signal/SignalFiles.h"
#include "signal/files/AdpcmBlocks.h"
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

// The file's bytes with its "data" chunk cut to Bytes and, when Bytes is
// odd, the pad byte after it, as a writer that stopped there lays it out.
std::string CutDataPadded(const std::string& Path, std::int64_t Bytes) {
  std::string b = CutData(Path, Bytes);
  if (Bytes % 2 != 0) b += '\0';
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
// byte, the same with any byte rate a writer's rounding gives (of a rate the
// field truncated or rounded, a frame a second either way, and of the figure
// to whole bytes: 3 999 to 4 001 at 8 000 Hz, 5 512 and 5 513 at 11 025 Hz);
// cut inside a block it holds the frames of the bytes left (libsndfile
// decodes the block whole, and its samples of the whole file start the
// same); a byte rate beyond those roundings is refused, naming it.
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
    // The writer's roundings of (rate - 1) / 2 down and (rate + 1) / 2 up.
    const std::uint32_t low = (rate - 1) / 2, high = (rate + 2) / 2;
    // The data cut 31 bytes into its last block of 60, which libsndfile decodes whole.
    const std::int64_t cutBytes = h.Layout.DataSize - 29;
    const std::string cut = dir.Write("cut_" + std::to_string(rate) + ".wav", CutData(path, cutBytes));
    ASSERT_EQ(LibsndfileValues(cut).size(), expected.size());
    const struct {
      std::string Path;
      std::int64_t Frames;
    } reads[] = {{path, 2 * h.Layout.DataSize},
                 {withByteRate(low), 2 * h.Layout.DataSize},
                 {withByteRate(high), 2 * h.Layout.DataSize},
                 {cut, 2 * cutBytes}};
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
    for (const std::uint32_t avg : {low - 1, high + 1}) {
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

// G.721's block align fixes nothing: the data is a run of 4-bit samples,
// which libsndfile decodes in blocks of 60 bytes whatever the field says (it
// writes 64). Any block align reads as libsndfile reads the file, the
// data's 2 frames a byte, and frames of whole blocks read with ForceLength;
// before, a block align below 16 bytes was refused with "Error opening acm
// stream!", which names no field, and no Length could be forced. (A block
// that cuts a frame, as 3 bytes of stereo A-law do, is refused naming it:
// MalformedFiles.)
TEST(CompressedWaveOracle, G721ReadsWhateverItsBlockAlignSays) {
  TTempDir dir;
  const std::string made = dir.File("g721.wav");
  CommandOutput(std::string(ORVEL_PYTHON) + " '" + ORVEL_TEST_SOURCE_DIR + "/signal_file_oracle.py' g721 '" + made +
                "'");
  const TWaveHeader h = HeaderOf(made);
  ASSERT_EQ(h.Format.nBlockAlign, 64);
  const std::vector<double> expected = LibsndfileValues(made);
  ASSERT_EQ(static_cast<std::int64_t>(expected.size()), 2 * h.Layout.DataSize);
  for (const std::uint16_t align : {1, 3, 15, 16, 60, 64, 99, 65535}) {
    SCOPED_TRACE("block align " + std::to_string(align));
    std::string field;
    PutU16(field, align);
    const std::string path = dir.Write(std::to_string(align) + ".wav", PatchFormat(made, 12, field));
    ASSERT_EQ(HeaderOf(path).Format.nBlockAlign, align);
    ASSERT_EQ(LibsndfileValues(path), expected);
    sig::TSignalRead r;
    r.SetFileName(path);
    r.SetForceLength(false);
    r.SetLength(4096);
    ASSERT_EQ(orvel::testing::RaisedMessage([&] { r.OpenFile(); }), "<none>");
    EXPECT_EQ(r.RecordLength(), 2 * h.Layout.DataSize);
    r.CloseFile();
    EXPECT_EQ(WholeRecord(r), expected);
    // A frame reached by a jump.
    const std::int32_t p = 7777;
    r.SetRecordPosition(p);
    const std::vector<double> frame = ValuesOf(r);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame, std::vector<double>(expected.begin() + p, expected.begin() + p +
                                                                   static_cast<std::ptrdiff_t>(frame.size())));
  }
  // A block holds 2 frames a byte, so that frames of a whole number of blocks
  // can be read with ForceLength (counted as libsndfile's 120 frames a block
  // of 64 bytes, none could).
  sig::TSignalRead r;
  r.SetFileName(made);
  r.SetForceLength(true);
  r.SetLength(10 * 128);
  ASSERT_EQ(orvel::testing::RaisedMessage([&] { r.OpenFile(); }), "<none>");
  r.CloseFile();
  std::vector<double> whole = expected;
  whole.resize((whole.size() + 1279) / 1280 * 1280, 0.0);
  EXPECT_EQ(WholeRecord(r), whole);
}

// The record's frames by SignalRead.h's rules: the whole samples of the data
// (A-law, u-law, G.721); the frames of its blocks, a last block cut short
// counting as far as its bytes reach in the ADPCM layouts decoded directly
// and not at all in GSM 6.10 and the layouts left to libsndfile (their
// blocks hold the samples their format states).
std::int64_t RuleFrames(const TWaveHeader& H) {
  const std::int64_t bytes = H.Layout.DataSize;
  const int sampleBits = sig::WaveSampleBits(H.Format);
  if (sampleBits > 0) return 8 * bytes / (sampleBits * H.Format.nChannels);
  sig::detail::TAdpcmLayout layout;
  if (sig::detail::DirectAdpcmLayout(H.Layout.FormatBytes, layout)) return sig::detail::AdpcmFramesHeld(layout, bytes);
  const std::vector<std::uint8_t>& f = H.Layout.FormatBytes;
  return bytes / H.Format.nBlockAlign * (f.at(18) | (f.at(19) << 8));
}

// The files that sox and python3-soundfile make at the edges of their
// headers (A-law, u-law and 16-bit PCM at 8 000, 8 000.3, 8 000.7 and
// 11 025.5 Hz, mono and stereo; GSM 6.10, IMA and Microsoft ADPCM at 1, 2
// and 3 Hz), and the same writers' odd data starting with each chunk name
// that libsndfile's chunk scan looks for, in every format read through
// libsndfile: each file that libsndfile reads by path opens (none is refused
// for a field a writer rounds) with the frames of SignalRead.h's rules and
// libsndfile's samples, in sequence and after a jump. A file that libsndfile
// itself refuses (data starting "wvpk" or "OggS", which it takes for
// WavPack or Ogg data) is refused, libsndfile's reason after the system's
// words (which gave none before), and the file after them. Before, sox's
// files at fractional rates were refused for their byte rate, libsndfile's
// GSM 6.10, IMA and Microsoft ADPCM at a few hertz for a byte rate of 0, and
// odd data starting "data", "RIFF", "RIFX" or "PEAK" was misread or refused.
TEST(CompressedWaveOracle, WritersFilesReadAsLibsndfileReadsThem) {
  TTempDir dir;
  std::vector<std::string> files;
  // Two tones (below half the rate at a few hertz) for Length, made at the rate itself.
  const auto sox = [&](const std::string& Name, const std::string& Rate, const std::string& Options,
                       const std::string& Length, const std::string& Tones = "sine 440 sine 1234") {
    const std::string path = dir.File(Name);
    CommandOutput("sox -r " + Rate + " -n -r " + Rate + " " + Options + " '" + path + "' synth " + Length + " " +
                  Tones + " vol 0.8");
    return path;
  };
  for (const char* encoding : {"a-law", "u-law", "signed-integer"})
    for (const char* rate : {"8000", "8000.3", "8000.7", "11025.5"})
      for (const char* channels : {"1", "2"})
        files.push_back(sox(std::string("sox_") + encoding + "_" + rate + "_" + channels + ".wav", rate,
                            std::string("-c ") + channels + " -e " + encoding +
                                (std::string(encoding) == "signed-integer" ? " -b 16" : " -b 8"),
                            "0.5"));
  for (const char* rate : {"1", "2", "3"}) {
    files.push_back(sox(std::string("sox_gsm_") + rate + ".wav", rate, "-c 1 -e gsm-full-rate", "2000s",
                        "sine 0.1 sine 0.37"));
    for (const char* encoding : {"ima-adpcm", "ms-adpcm"})
      for (const char* channels : {"1", "2"})
        files.push_back(sox(std::string("sox_") + encoding + "_" + rate + "_" + channels + ".wav", rate,
                            std::string("-c ") + channels + " -e " + encoding, "2000s", "sine 0.1 sine 0.37"));
  }
  const std::string made = CommandOutput(std::string(ORVEL_PYTHON) + " '" + ORVEL_TEST_SOURCE_DIR +
                                         "/signal_file_oracle.py' soundfile '" + dir.Path().string() + "'");
  std::istringstream names(made);
  for (std::string name; names >> name;) files.push_back(dir.File(name));
  ASSERT_EQ(files.size(), 24u + 15u + 26u) << made;
  // Odd data of each format read through libsndfile: sox's A-law of 1 001 samples,
  // python3-soundfile's u-law of 1 001 and GSM 6.10 of 7 blocks, its G.721 cut to 1 001 bytes,
  // and sox's IMA ADPCM in stereo made a layout left to libsndfile (blocks of 508 bytes and 501
  // samples, no whole number of groups) cut inside its fifth block.
  std::string ima = PatchFormat(sox("ima_stereo.wav", "8000", "-c 2 -e ima-adpcm", "0.5"), 12, "\xFC\x01");
  ima = PatchFormat(dir.Write("ima_508.wav", ima), 18, "\xF5\x01");
  const std::string odd[] = {
      sox("alaw_odd.wav", "8000", "-c 1 -e a-law", "1001s"),
      dir.File("sf_ulaw_odd.wav"),
      dir.File("sf_gsm_odd.wav"),
      dir.Write("g721_odd.wav", CutDataPadded(dir.File("sf_g721.wav"), 1001)),
      dir.Write("ima_508_odd.wav", CutDataPadded(dir.Write("ima_508.wav", ima), 4 * 508 + 77)),
  };
  std::vector<std::string> starts = LibsndfileChunkNames();
  starts.insert(starts.end(), {"wvpk", "OggS"});
  for (const std::string& base : odd) {
    const TWaveHeader h = HeaderOf(base);
    ASSERT_EQ(h.Layout.DataSize % 2, 1) << base;
    for (std::size_t n = 0; n < starts.size(); ++n) {
      std::string b = FileBytes(base);
      b.replace(static_cast<std::size_t>(h.Layout.DataStart), 4, starts[n]);
      files.push_back(dir.Write(std::filesystem::path(base).stem().string() + "_" + std::to_string(n) + ".wav", b));
    }
  }
  int read = 0, refusedByBoth = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const TWaveHeader h = HeaderOf(path);
    const std::vector<double> byPath = LibsndfileValues(path);
    sig::TSignalRead r;
    r.SetFileName(path);
    r.SetForceLength(false);
    r.SetLength(4096);
    const std::string refused = orvel::testing::RaisedMessage([&] { r.OpenFile(); });
    if (byPath.empty()) {
      // The system's words, then libsndfile's reason, as it gives it for the file read by path.
      const std::string why = LibsndfileRefusal(path);
      EXPECT_FALSE(why.empty());
      EXPECT_EQ(refused, "Error opening acm stream! libsndfile: " + why + " in \"" + path + "\"")
          << "libsndfile refuses the file";
      ++refusedByBoth;
      continue;
    }
    EXPECT_EQ(refused, "<none>");
    if (refused != "<none>") continue;
    ++read;
    const std::int32_t channels = r.ChannelCount();
    EXPECT_EQ(channels, h.Format.nChannels);
    EXPECT_EQ(r.RecordLength(), RuleFrames(h));
    const auto values = static_cast<std::size_t>(r.RecordLength() * channels);
    ASSERT_GE(byPath.size(), values);
    ASSERT_GT(values, 0u);
    const std::vector<double> expected(byPath.begin(), byPath.begin() + static_cast<std::ptrdiff_t>(values));
    r.CloseFile();
    EXPECT_EQ(WholeRecord(r), expected);
    const std::int32_t p = r.RecordLength() / 2;
    r.SetRecordPosition(p);
    const std::vector<double> frame = ValuesOf(r);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame, std::vector<double>(expected.begin() + p * channels,
                                         expected.begin() + p * channels + static_cast<std::ptrdiff_t>(frame.size())));
  }
  std::printf("writers' files: %d read as libsndfile reads them, %d refused by libsndfile and the reader\n", read,
              refusedByBoth);
  // "wvpk" and "OggS" in each of the five formats.
  EXPECT_EQ(refusedByBoth, 5 * 2);
  EXPECT_EQ(read + refusedByBoth, static_cast<int>(files.size()));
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
