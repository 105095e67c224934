// The signal file writer: headers patched on close, the text formats, WAV
// chunks and sample conversions, the refusals, appending and the file put
// in place only when complete.
// Covers signal/files/SignalWrite.cpp, signal/files/WaveFormat.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/classlib/ClassRegistry.h"
#include "platform/classlib/Streams.h"
#include "platform/classlib/SysUtils.h"
#include "signal/SignalFiles.h"
#include "signal/tests/SignalFileBytes.h"
#include "testing/TestSupport.h"

namespace {

using orvel::testing::FileBytes;
using orvel::testing::Raises;
using orvel::testing::TTempDir;
using namespace signal_test;

// These helpers read a value at a byte offset of the file image in host byte order.
std::int32_t I32(const std::string& b, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
double F64(const std::string& b, std::size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}
float F32(const std::string& b, std::size_t at) {
  float v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// Source feeds W for every test, and each test's files go into its own temporary directory.
struct Writer : ::testing::Test {
  TTempDir Dir;
  sig::TSignal Source;
  sig::TSignalWrite W;
  Writer() { W.SetInput(&Source); }

  // Writes one block of Values through the pipeline.
  void Block(const std::vector<double>& Values, double Fs = 100.0, std::int32_t Channels = 1) {
    Fill(Source, Values, Fs, Channels);
    // Pull makes the writer take the current block from Source, and it must return 0 for each
    // written block.
    ASSERT_EQ(W.Pull(), 0);
  }
};

// The .dat header is 24 bytes: an int32 count at 0, the rate as a double at 4, the precision at
// 12, then two int32 fields reading 0 and 1.
TEST_F(Writer, DatHeaderCountsEveryBlockOnClose) {
  W.SetFileName(Dir.File("two.dat"));
  Block(Ramp(256), 250.0);
  Block(Ramp(256, 256), 250.0);
  // While the record is open the file is not yet listed; it is put in place only when the file
  // closes.
  EXPECT_EQ(Dir.Listing().find("two.dat;"), std::string::npos) << "the file appears only when complete";
  W.CloseFile();
  const std::string b = FileBytes(Dir.File("two.dat"));
  // 24 + 512 × 8 = 4120 bytes: the count covers both blocks of 256.
  ASSERT_EQ(b.size(), 24u + 512 * 8);
  EXPECT_EQ(I32(b, 0), 512);
  EXPECT_EQ(F64(b, 4), 250.0);
  EXPECT_EQ(I32(b, 12), numeric::prDouble);
  EXPECT_EQ(I32(b, 16), 0);
  EXPECT_EQ(I32(b, 20), 1);
  // The second block continues the ramp, so the samples run 0 to 511 without a gap.
  for (int i = 0; i < 512; ++i) ASSERT_EQ(F64(b, 24 + 8 * static_cast<std::size_t>(i)), i);
  EXPECT_EQ(Dir.Listing(), "two.dat;");
}

TEST_F(Writer, DatInAnIntegerPrecisionRoundsAsAsked) {
  W.SetFileName(Dir.File("r.dat"));
  W.SetPrecision(numeric::prSmallInt);
  W.SetRounding(numeric::rnRound);
  Block({1.5, -2.5, 40000});
  W.CloseFile();
  const std::string b = FileBytes(Dir.File("r.dat"));
  ASSERT_EQ(b.size(), 24u + 6);
  EXPECT_EQ(I32(b, 12), numeric::prSmallInt);
  // Six bytes hold three 16-bit values: 1.5 becomes 2, -2.5 becomes -2, and 40000 is clipped to
  // 32767.
  EXPECT_EQ(b.substr(24), Int16Data({2, -2, 32767}));
}

TEST_F(Writer, BinAndDbnPatchCountAndDuration) {
  W.SetFileName(Dir.File("a.bin"));
  Block(Ramp(100), 48.0);
  Block(Ramp(20), 48.0);
  W.CloseFile();
  const std::string b = FileBytes(Dir.File("a.bin"));
  // .bin uses an 8-byte header (int32 count, float duration) and float samples. The duration is
  // 120 / 48 = 2.5 s, and the last sample, at offset 8 + 4 × 119, closes the 20-sample block at
  // 19.
  ASSERT_EQ(b.size(), 8u + 120 * 4);
  EXPECT_EQ(I32(b, 0), 120);
  EXPECT_EQ(F32(b, 4), static_cast<float>(120 / 48.0));
  EXPECT_EQ(F32(b, 8 + 4 * 119), 19.0f);
  // The same writer opens a new file after CloseFile. A .dbn has a 12-byte header with a double
  // duration of 3 / 3 Hz = 1 s, and its third double sits at 12 + 16.
  W.SetFileName(Dir.File("a.dbn"));
  Block({0.1, 0.2, 0.3}, 3.0);
  W.CloseFile();
  const std::string d = FileBytes(Dir.File("a.dbn"));
  ASSERT_EQ(d.size(), 12u + 24);
  EXPECT_EQ(I32(d, 0), 3);
  EXPECT_EQ(F64(d, 4), 1.0);
  EXPECT_EQ(F64(d, 12 + 16), 0.3);
}

TEST_F(Writer, RecordLengthCountsPerChannel) {
  W.SetFileName(Dir.File("s.dat"));
  // Three blocks of 512 interleaved values over two channels give 1536 values in total, 768 per
  // channel, and 768 / 100 Hz = 7.68 s.
  for (int i = 0; i < 3; ++i) Block(Ramp(512), 100.0, 2);
  EXPECT_EQ(W.TotalRecordLength(), 1536);
  EXPECT_EQ(W.RecordLength(), 768);
  EXPECT_EQ(W.RecordTime(), 7.68);
  W.CloseFile();
  // Closing the file resets the running total.
  EXPECT_EQ(W.TotalRecordLength(), 0);
}

TEST_F(Writer, SfsHeaderHoldsTheTotals) {
  W.SetFileName(Dir.File("a.sfs"));
  Block(Ramp(10), 1000.0);
  Block(Ramp(20, 0.5), 1000.0);
  W.CloseFile();
  const std::string text = FileBytes(Dir.File("a.sfs"));
  // The .sfs header holds the total count (30) and the duration (30 / 1000 = 0.03 s), then a blank
  // line, and then the samples one per line.
  EXPECT_EQ(text.substr(0, 15), "30\r\n0.03\r\n\r\n0\r\n");
  EXPECT_NE(text.find("\r\n19.5\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 6), "19.5\r\n");
}

TEST_F(Writer, AscTimesContinueAcrossBlocks) {
  W.SetFileName(Dir.File("a.asc"));
  Block({1, 2}, 100.0);
  Block({3}, 100.0);
  W.CloseFile();
  // Each .asc line is time, tab, value, with the times carried across blocks: the third sample is
  // at 2 / 100 = 0.02 s.
  EXPECT_EQ(FileBytes(Dir.File("a.asc")), "0\t1\r\n0.01\t2\r\n0.02\t3\r\n");
}

TEST_F(Writer, TextIsWrittenWithAPointWhateverTheProgramsSeparator) {
  // The separator is global and is set back to a point after the file is closed, so later tests
  // are unaffected.
  classlib::SetDecimalSeparator(',');
  W.SetFileName(Dir.File("c.asc"));
  Block({1.5, 2.5}, 4.0);
  W.CloseFile();
  classlib::SetDecimalSeparator('.');
  EXPECT_EQ(FileBytes(Dir.File("c.asc")), "0\t1.5\r\n0.25\t2.5\r\n");
}

// The reader takes an .asc file's sampling frequency from its first two
// times: a shorter record is refused when it closes, and the file that was
// there stays.
TEST_F(Writer, AscRecordOfFewerThanTwoSamplesIsNotWritten) {
  const struct {
    std::vector<std::vector<double>> Blocks;
    const char* Message;  // "" when the record is written
  } cases[] = {
      {{{7}}, "An .asc file needs two samples at least, whose times give the sampling frequency: the record of 1 "
              "sample is not written!"},
      {{{}}, "An .asc file needs two samples at least, whose times give the sampling frequency: the record of 0 "
             "samples is not written!"},
      {{{7}, {8}}, ""},
  };
  for (const auto& c : cases) {
    // Each case starts from the same existing file, which a refused record must leave unchanged.
    const std::string path = Dir.Write("old.asc", "0\t1\r\n1\t2\r\n");
    W.SetFileName(path);
    for (const auto& b : c.Blocks) Block(b, 10.0);
    if (*c.Message != '\0') {
      // The refusal comes at CloseFile, once the record's length is known, and the writer ends
      // closed either way.
      EXPECT_TRUE(Raises([&] { W.CloseFile(); }, c.Message));
      EXPECT_EQ(FileBytes(path), "0\t1\r\n1\t2\r\n");
    } else {
      W.CloseFile();
      // Two one-sample blocks make a record of two: times 0 and 1 / 10 Hz = 0.1 s.
      EXPECT_EQ(FileBytes(path), "0\t7\r\n0.1\t8\r\n");
    }
    EXPECT_FALSE(W.FileOpen());
    EXPECT_EQ(Dir.Listing(), "old.asc;");
  }
}

// Every finite double the text formats take reads back finite, within the
// 15-digit text's rounding (one unit of the last digit, relative to a
// leading digit of at least 1) and the spacing of the doubles there, which
// for denormals is coarser than the text, and with its sign.
TEST_F(Writer, TextFormatsGiveBackEveryFiniteDouble) {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kMin = std::numeric_limits<double>::min();
  constexpr double kTiny = std::numeric_limits<double>::denorm_min();
  const std::vector<double> values{kMax,      -kMax,     std::nextafter(kMax, 0.0), -std::nextafter(kMax, 0.0),
                                   1.797693134862315e308, 1.79769313486231e308,   kMin,  -kMin,
                                   kTiny,     -kTiny,    3 * kTiny,                 kMin / 3,
                                   -kMin / 7, 0.0,       -0.0,                      1.0 / 3};
  for (const char* name : {"x.sfs", "x.asc"}) {
    SCOPED_TRACE(name);
    W.SetFileName(Dir.File(name));
    Block(values, 1000.0);
    W.CloseFile();
    sig::TSignalRead r;
    r.SetFileName(Dir.File(name));
    r.SetLength(static_cast<std::int32_t>(values.size()));
    ASSERT_EQ(orvel::testing::RaisedMessage([&] { r.OpenFile(); }), "<none>");
    const std::vector<double> back = ValuesOf(r);
    ASSERT_EQ(back.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_TRUE(std::isfinite(back[i])) << values[i];
      // The bound allows a relative 1e-14 plus one denormal step, which covers denormals whose
      // spacing is coarser than the text.
      EXPECT_LE(std::fabs(back[i] - values[i]), 1e-14 * std::fabs(values[i]) + kTiny) << values[i];
      // -0 is written "0", as the number text has always written it.
      if (values[i] != 0.0) {
        EXPECT_EQ(std::signbit(back[i]), std::signbit(values[i])) << values[i];
      }
    }
  }
}

TEST_F(Writer, SglRefusesBlocksAndLeavesAnEmptyFile) {
  W.SetFileName(Dir.File("a.sgl"));
  Fill(Source, {1, 2}, 10.0);
  // An .sgl file takes no blocks: Pull raises, and closing leaves an empty file in place.
  EXPECT_TRUE(Raises([&] { W.Pull(); }, ": Block save not supported for this FileFormat!"));
  W.CloseFile();
  EXPECT_EQ(Dir.Listing(), "a.sgl;");
  EXPECT_EQ(FileBytes(Dir.File("a.sgl")), "");
}

TEST_F(Writer, OneRealChannelFormatsRefuseOtherInputsBeforeWriting) {
  for (const char* name : {"s.bin", "s.dbn", "s.sfs", "s.asc"}) {
    W.SetFileName(Dir.File(name));
    Fill(Source, {1, 2, 3, 4}, 10.0, 2);
    // Two channels are refused first. The second Fill, with its final true argument, gives a
    // complex input, which is refused too; nothing is written, so the listing stays empty.
    EXPECT_TRUE(Raises([&] { W.AppendBlock(); }, std::string("A ") + std::strchr(name, '.') +
                                                     " file holds one real channel: Input.ChannelCount = 2!"));
    Fill(Source, {1, 2, 3, 4}, 10.0, 1, true);
    EXPECT_TRUE(
        Raises([&] { W.AppendBlock(); }, std::string("A ") + std::strchr(name, '.') + " file holds real samples: Input.Complex = True!"));
    W.CloseFile();
  }
  EXPECT_EQ(Dir.Listing(), "");
}

TEST_F(Writer, ABlockOfAnotherShapeIsRefusedWithinARecord) {
  W.SetFileName(Dir.File("m.dat"));
  Block({1, 2}, 10.0, 2);
  Fill(Source, {1, 2}, 10.0, 1);
  // The first block had two channels. A one-channel block in the same record is refused, and the
  // closed file's count of 2 comes from the first block alone.
  EXPECT_TRUE(Raises([&] { W.AppendBlock(); },
                     "Input changed its ChannelCount or Complex within a record: the block is not written!"));
  W.CloseFile();
  EXPECT_EQ(I32(FileBytes(Dir.File("m.dat")), 0), 2);
}

TEST_F(Writer, AFailedWriteLeavesTheOldFile) {
  const std::string path = Dir.Write("keep.dbn", "old");
  W.SetFileName(path);
  {
    // Within this scope files are capped at 12 + 8 × 100 bytes, so writing 1000 doubles fails
    // partway through.
    orvel::testing::TFileSizeLimit full(12 + 8 * 100);
    Fill(Source, Ramp(1000), 10.0);
    EXPECT_NE(orvel::testing::RaisedMessage([&] { W.AppendBlock(); }), "<none>");
  }
  // The failed write closes the writer, and the old contents stay in place under their name.
  EXPECT_FALSE(W.FileOpen());
  W.CloseFile();
  EXPECT_EQ(FileBytes(path), "old");
  EXPECT_EQ(Dir.Listing(), "keep.dbn;");
}

TEST_F(Writer, AppendFileKeepsTheRecordsOfBinaryFiles) {
  W.SetFileName(Dir.File("rec.dbn"));
  W.SetAppendFile(true);
  Block({1, 2}, 2.0);
  W.CloseFile();
  Block({3, 4, 5}, 3.0);
  W.CloseFile();
  sig::TSignalRead r;
  r.SetFileName(Dir.File("rec.dbn"));
  // The reader's length of 3 pads the first record's two samples with 0; record 1 holds the second
  // block.
  r.SetLength(3);
  r.OpenFile();
  ASSERT_EQ(r.NumberOfRecords(), 2);
  EXPECT_EQ(ValuesOf(r), (std::vector<double>{1, 2, 0}));
  r.SetRecordNumber(1);
  EXPECT_EQ(ValuesOf(r), (std::vector<double>{3, 4, 5}));
  // Text formats are replaced.
  W.SetFileName(Dir.File("rec.sfs"));
  Block({1}, 1.0);
  W.CloseFile();
  Block({2}, 1.0);
  W.CloseFile();
  // Text formats take no append: the file holds only the last record, with count 1, duration 1 / 1
  // Hz, a blank line, then 2.
  EXPECT_EQ(FileBytes(Dir.File("rec.sfs")), "1\r\n1\r\n\r\n2\r\n");
  // A malformed file is not appended to.
  const std::string bad = Dir.Write("bad.dat", "xyz");
  W.SetFileName(bad);
  Fill(Source, {1}, 1.0);
  // The 3-byte file is shorter than the 24-byte .dat header, so appending is refused and the bytes
  // stay unchanged.
  EXPECT_TRUE(Raises([&] { W.AppendBlock(); },
                     "Malformed signal file \"" + bad +
                         "\": record 0: header of 24 bytes cut by the end of the file (3 bytes left)"));
  EXPECT_EQ(FileBytes(bad), "xyz");
}

TEST_F(Writer, WaveIsPlainPcmUpTo16BitsAndTwoChannels) {
  W.SetFileName(Dir.File("s.wav"));
  W.SetPrecision(numeric::prSmallInt);
  W.SetAuthorInfo("Orvel");
  Block({1, -1, 2.9, -2.9}, 8000.0, 2);
  W.CloseFile();
  const std::string b = FileBytes(Dir.File("s.wav"));
  const std::string created = classlib::DateToStr(classlib::Date());
  ASSERT_EQ(b.substr(0, 4), "RIFF");
  EXPECT_EQ(I32(b, 4), static_cast<std::int32_t>(b.size() - 8));
  EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
  // The fmt chunk is 40 bytes even with the plain PCM tag: tag 1, two channels, 8000 Hz, a byte
  // rate of 8000 × 4 = 32000, a block of 2 × 2 bytes, 16 bits, then 24 zero bytes.
  EXPECT_EQ(I32(b, 16), 40);
  std::string fmt;
  PutU16(fmt, 1);
  PutU16(fmt, 2);
  PutI32(fmt, 8000);
  PutI32(fmt, 32000);
  PutU16(fmt, 4);
  PutU16(fmt, 16);
  fmt += std::string(24, '\0');
  EXPECT_EQ(b.substr(20, 40), fmt);
  EXPECT_EQ(b.substr(60, 4), "data");
  EXPECT_EQ(I32(b, 64), 8);
  // With the rounding left unset, 2.9 and -2.9 are written as 2 and -2.
  EXPECT_EQ(b.substr(68, 8), Int16Data({1, -1, 2, -2}));
  std::string list = "LIST";
  const std::int32_t icrd = static_cast<std::int32_t>(created.size());
  // The LIST size counts "INFO", the ICRD header and date text padded to even length, and the ISFT
  // header with the 5-character author text plus its terminating null.
  PutI32(list, 4 + 8 + icrd + (icrd & 1) + 8 + 6);
  list += "INFOICRD";
  PutI32(list, icrd);
  list += created + std::string(static_cast<std::size_t>(icrd & 1), '\0') + "ISFT";
  PutI32(list, 5);
  list += std::string("Orvel\0", 6);
  EXPECT_EQ(b.substr(76), list);
}

TEST_F(Writer, WaveBeyond16BitsOrTwoChannelsIsExtensible) {
  struct TCase {
    numeric::TPrecision Precision;
    std::int32_t Channels;
    std::uint16_t Tag;
    const sig::TWaveGuid* Sub;
  };
  // Precisions beyond 16 bits, floats, and more than two channels take the extensible tag 0xFFFE
  // with a sub-format GUID; 8-bit stereo keeps tag 1.
  const TCase cases[] = {{numeric::prInt24, 1, 0xFFFE, &sig::KSDATAFORMAT_SUBTYPE_PCM},
                         {numeric::prSmallInt, 3, 0xFFFE, &sig::KSDATAFORMAT_SUBTYPE_PCM},
                         {numeric::prSingle, 1, 0xFFFE, &sig::KSDATAFORMAT_SUBTYPE_IEEE_FLOAT},
                         {numeric::prInteger, 2, 0xFFFE, &sig::KSDATAFORMAT_SUBTYPE_PCM},
                         {numeric::prByte, 2, 1, nullptr}};
  for (const TCase& c : cases) {
    W.SetFileName(Dir.File("x.wav"));
    W.SetPrecision(c.Precision);
    Block(Ramp(6 * c.Channels), 44100.0, c.Channels);
    W.CloseFile();
    const std::string b = FileBytes(Dir.File("x.wav"));
    const sig::TWaveFormat f = sig::ParseWaveFormat(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(b.data()) + 20, 40));
    EXPECT_EQ(f.wFormatTag, c.Tag) << c.Precision;
    EXPECT_EQ(f.nChannels, c.Channels);
    EXPECT_EQ(f.wBitsPerSample, 8 * numeric::PrecisionBytes(c.Precision, false));
    if (c.Sub != nullptr) {
      EXPECT_EQ(f.cbSize, 22);
      EXPECT_EQ(f.wValidBitsPerSample, f.wBitsPerSample);
      // The channel mask reads 3 in every extensible case here, whatever the channel count.
      EXPECT_EQ(f.dwChannelMask, 3u);
      EXPECT_EQ(f.SubFormat, *c.Sub);
    }
    sig::TSignalRead r;
    r.SetFileName(Dir.File("x.wav"));
    r.SetLength(6 * c.Channels);
    r.OpenFile();
    EXPECT_EQ(ValuesOf(r), Ramp(6 * c.Channels)) << c.Precision;
  }
}

// The reader counts a linear WAV by its byte rate, which the writer puts as
// rate x block: a file written in blocks of odd sizes, at rates that round
// or are odd, reads back with every frame it was given, and no more.
TEST_F(Writer, WrittenWavesReadBackWithTheFramesWritten) {
  const struct {
    numeric::TPrecision Precision;
    std::int32_t Channels;
    double Fs;
    // Fractional rates are rounded in the header: 22050.4 gives 22050 and 95999.6 gives 96000. The
    // last case is the largest 32-bit unsigned rate.
    std::int64_t Rate;  // the header's
  } cases[] = {{numeric::prSmallInt, 2, 44100.0, 44100},  {numeric::prByte, 1, 7.0, 7},
               {numeric::prInt24, 3, 22050.4, 22050},     {numeric::prSingle, 1, 95999.6, 96000},
               {numeric::prInteger, 2, 11025.0, 11025},   {numeric::prByte, 1, 4294967295.0, 4294967295}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Precision) + ", " + std::to_string(c.Channels) + " channels at " +
                 std::to_string(c.Fs));
    W.SetFileName(Dir.File("w.wav"));
    W.SetPrecision(c.Precision);
    std::vector<double> all;
    // Blocks of 1001, 1, 4096 and 333 frames (5431 in all), with values cycling from -100 to 99.
    for (const std::int32_t frames : {1001, 1, 4096, 333}) {
      std::vector<double> values(static_cast<std::size_t>(frames * c.Channels));
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>((all.size() + i) % 200) - 100;
      Block(values, c.Fs, c.Channels);
      all.insert(all.end(), values.begin(), values.end());
    }
    W.CloseFile();
    const auto frames = static_cast<std::int32_t>(all.size()) / c.Channels;
    sig::TSignalRead r;
    r.SetFileName(Dir.File("w.wav"));
    // The reader asks for one frame more than was written. That frame must read back as zeros,
    // which shows no extra frames were counted.
    r.SetLength(static_cast<std::int32_t>(all.size()) + c.Channels);
    r.OpenFile();
    EXPECT_EQ(r.SamplingFrequency(), c.Rate);
    EXPECT_EQ(r.RecordLength(), frames);
    EXPECT_DOUBLE_EQ(r.RecordTime(), static_cast<double>(frames) / c.Rate);
    std::vector<double> expected = all;
    expected.resize(all.size() + static_cast<std::size_t>(c.Channels), 0.0);
    EXPECT_EQ(ValuesOf(r), expected);
  }
}

TEST_F(Writer, EightBitWaveIsUnsignedAndTheInputStays) {
  W.SetFileName(Dir.File("u.wav"));
  W.SetPrecision(numeric::prByte);
  const std::vector<double> values = {-128, 0, 127, 1e-17};
  Block(values, 8000.0);
  // Converting to 8 bits leaves Source's samples unchanged.
  EXPECT_EQ(ValuesOf(Source), values);
  W.CloseFile();
  // 8-bit WAV samples are unsigned with an offset of 128: -128 becomes 0x00, 0 and 1e-17 become
  // 0x80, and 127 becomes 0xFF.
  EXPECT_EQ(FileBytes(Dir.File("u.wav")).substr(68, 4), std::string("\x00\x80\xFF\x80", 4));
}

TEST_F(Writer, WaveRefusesPrecisionsItCannotHold) {
  W.SetFileName(Dir.File("d.wav"));
  Fill(Source, {1}, 8000.0);
  // The writer's default precision is not among the WAV precisions, so the block is refused before
  // a file is made.
  EXPECT_TRUE(Raises([&] { W.AppendBlock(); },
                     "Unsupported wav format: Precision <> prInteger (32), prInt24 (24), prSmallInt (16),  prByte (8), "
                     "prSingle(32)!"));
  W.SetPrecision(numeric::prSmallInt);
  W.SetFileName("");
  EXPECT_TRUE(Raises([&] { W.AppendBlock(); }, "FileName = '' !"));
  EXPECT_EQ(Dir.Listing(), "");
}

// A writer whose WAV files are full after a few hundred bytes.
class TSmallWaveWriter : public sig::TSignalWrite {
 public:
  // Replaces the writer's WAV size limit with a small one, so the limit can be reached within a
  // test.
  explicit TSmallWaveWriter(std::int64_t Limit) { FWavSizeLimit = Limit; }
};

TEST_F(Writer, AFullWaveIsClosedValid) {
  TSmallWaveWriter w(400);
  w.SetInput(&Source);
  w.SetFileName(Dir.File("full.wav"));
  w.SetPrecision(numeric::prSmallInt);
  Fill(Source, Ramp(100), 8000.0);
  // 100 16-bit samples make 200 data bytes, which fit under 400. The next block would not, so the
  // file is closed first and the call raises.
  w.AppendBlock();
  EXPECT_TRUE(Raises([&] { w.AppendBlock(); }, "The wav file " + Dir.File("full.wav") +
                                                   " has reached the size limit of a RIFF file: it was closed before "
                                                   "this block!"));
  EXPECT_FALSE(w.FileOpen());
  sig::TSignalRead r;
  r.SetFileName(Dir.File("full.wav"));
  r.SetLength(200);
  r.OpenFile();
  EXPECT_EQ(r.RecordLength(), 100);
  // The closed file reads back whole, holding only the first block's 100 frames.
  EXPECT_LE(static_cast<std::int64_t>(FileBytes(Dir.File("full.wav")).size()), 400);
}

TEST(SignalWriteStream, IsCreatedByClassNameWithItsSettings) {
  sig::TSignalWrite w;
  w.SetFileName("out.wav");
  w.SetAuthorInfo("Orvel");
  w.SetAppendFile(true);
  w.SetRounding(numeric::rnRound);
  w.SetPrecision(numeric::prInt24);
  // The stream recreates the writer from its class name. Its file format follows the .wav name,
  // and the other settings are carried over.
  const std::unique_ptr<sig::TSignalWrite> copy = RoundTrip(w);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->FileName(), "out.wav");
  EXPECT_EQ(copy->FileFormat(), sig::ffWav);
  EXPECT_EQ(copy->AuthorInfo(), "Orvel");
  EXPECT_TRUE(copy->AppendFile());
  EXPECT_EQ(copy->Rounding(), numeric::rnRound);
  EXPECT_EQ(copy->Precision(), numeric::prInt24);
}

}  // namespace
