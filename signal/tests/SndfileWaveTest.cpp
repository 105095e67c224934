// The WAV file that libsndfile reads through the virtual file, against
// libsndfile reading the same file by path: data of odd size, laid out as a
// writer lays it out (its pad byte after it), whose first four bytes spell a
// chunk name that libsndfile's chunk scan looks for, in every format that
// libsndfile decodes for the reader (A-law and u-law, mono and stereo, GSM
// 6.10, G.721, the IMA ADPCM layouts left to libsndfile); the record holds
// the frames its rules give, with libsndfile's samples, read in sequence and
// after a jump.
// Covers signal/files/SndfileWave.cpp, and its use by
// signal/files/CompressedStream.cpp and signal/files/AcmConverter.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "signal/SignalFiles.h"
#include "signal/files/AdpcmBlocks.h"
#include "signal/files/SndfileWave.h"
#include "signal/tests/LibsndfileFrames.h"
#include "signal/tests/SignalFileBytes.h"
#include "testing/TestSupport.h"

namespace {

using orvel::testing::RaisedMessage;
using orvel::testing::TTempDir;
using namespace signal_test;

struct TCodec {
  const char* Name;
  std::string Format;  // the "fmt " chunk's bytes
  std::int32_t Channels;
  // Odd data: whole blocks and a block cut short, or whole samples and half a frame.
  std::int32_t Bytes;
  // The record by SignalRead.h's rules: the data's whole samples, or the frames of its whole blocks.
  std::int32_t RecordLength;
};

// The "fmt " bytes with an extra size of 0, as sox and libsndfile write A-law and u-law.
std::string G711Format(std::uint16_t Tag, std::uint16_t Channels) {
  return FormatChunk(Tag, Channels, 8000, 8000 * Channels, Channels, 8) + std::string(2, '\0');
}

std::vector<TCodec> Codecs() {
  return {
      {"A-law", G711Format(6, 1), 1, 1001, 1001},
      // Stereo: the last byte is half a frame.
      {"A-law stereo", G711Format(6, 2), 2, 1001, 500},
      {"u-law", G711Format(7, 1), 1, 999, 999},
      {"u-law stereo", G711Format(7, 2), 2, 1003, 501},
      // 25 blocks of 65 bytes and 320 samples.
      {"GSM 6.10", FormatChunk(0x31, 1, 8000, 1625, 65, 0, std::string("\x40\x01", 2)), 1, 25 * 65, 25 * 320},
      // Two samples a byte (libsndfile decodes the block of 60 bytes cut short whole).
      {"G.721", FormatChunk(0x40, 1, 8000, 4000, 64, 4, std::string(2, '\0')), 1, 1001, 2002},
      // IMA ADPCM whose blocks are no whole number of groups of 4 bytes a channel, the layouts
      // left to libsndfile that it reads (it refuses blocks stating other samples than they hold,
      // and Microsoft ADPCM blocks that state what they hold are all decoded directly): stereo
      // blocks of 508 bytes and 501 samples, the last one cut short (it gives none); mono blocks of
      // 11 bytes and 15 samples.
      {"IMA ADPCM stereo, 508-byte blocks", AdpcmFormat(0x11, 2, 8000, 8112, 508, 501), 2, 4 * 508 + 77, 4 * 501},
      {"IMA ADPCM, 11-byte blocks", AdpcmFormat(0x11, 1, 8000, 5867, 11, 15), 1, 91 * 11, 91 * 15},
  };
}

// Odd data whose first four bytes spell a chunk name: the reader gives the
// record its rules give (whole samples; the frames of whole blocks) with
// libsndfile's samples of the file read by path, in sequence and from a
// frame reached by a jump. Before, the data was read as a chunk: "data"
// moved it (the A-law record 8 frames late, GSM 6.10 differing almost
// throughout), "RIFF" and "PEAK" had it refused.
TEST(SndfileWave, OddDataStartingWithAChunkNameReadsAsLibsndfileReadsTheFile) {
  TTempDir dir;
  for (const TCodec& c : Codecs()) {
    sig::detail::TAdpcmLayout layout;
    ASSERT_FALSE(sig::detail::DirectAdpcmLayout(Bytes(c.Format), layout)) << c.Name << ": left to libsndfile";
    ASSERT_EQ(c.Bytes % 2, 1) << c.Name;
    for (const std::string& name : LibsndfileChunkNames()) {
      SCOPED_TRACE(std::string(c.Name) + ", data starting with \"" + name + "\"");
      std::mt19937 random(static_cast<std::uint32_t>(c.Bytes));
      std::string data(static_cast<std::size_t>(c.Bytes), '\0');
      for (char& b : data) b = static_cast<char>(random() & 0xFF);
      // The name, then a size of 3 bytes: a chunk that ends inside the data (a PEAK chunk of
      // another size than the channels give is refused).
      std::string head = name;
      PutI32(head, 3);
      data.replace(0, head.size(), head);
      const std::string path = dir.Write("odd.wav", WriterWaveFile(c.Format, data, c.RecordLength));
      const std::vector<double> byPath = LibsndfileValues(path);
      const auto values = static_cast<std::size_t>(c.RecordLength * c.Channels);
      ASSERT_GE(byPath.size(), values);
      const std::vector<double> expected(byPath.begin(), byPath.begin() + static_cast<std::ptrdiff_t>(values));
      sig::TSignalRead r;
      r.SetFileName(path);
      r.SetForceLength(false);
      r.SetLength(4096);
      const std::string refused = RaisedMessage([&] { r.OpenFile(); });
      EXPECT_EQ(refused, "<none>");
      if (refused != "<none>") continue;
      EXPECT_EQ(r.ChannelCount(), c.Channels);
      EXPECT_EQ(r.RecordLength(), c.RecordLength);
      r.CloseFile();
      EXPECT_EQ(WholeRecord(r), expected);
      const std::int32_t p = c.RecordLength / 3;
      r.SetRecordPosition(p);
      const std::vector<double> frame = ValuesOf(r);
      EXPECT_FALSE(frame.empty());
      const auto from = static_cast<std::ptrdiff_t>(p * c.Channels);
      EXPECT_EQ(frame, std::vector<double>(expected.begin() + from,
                                           expected.begin() + from + static_cast<std::ptrdiff_t>(frame.size())));
    }
  }
}

// Why Open failed, for the converter's message: libsndfile's reason (less
// its "Error : " label), followed by the field the format breaks and what
// belongs there where those words name none, or the channels libsndfile
// found where the format states others; nothing once it opens.
TEST(SndfileWave, OpenSaysWhyItFailed) {
  TTempDir dir;
  const std::string g721 = FormatChunk(0x40, 1, 8000, 4000, 64, 4, std::string(2, '\0'));
  const std::string g721Stereo = FormatChunk(0x40, 2, 8000, 8000, 64, 4, std::string(2, '\0'));
  const std::string data(128, '\0');
  const auto reader = [&data](std::int64_t Offset, std::uint8_t* Into, std::int64_t Count) {
    const std::int64_t n = std::clamp<std::int64_t>(static_cast<std::int64_t>(data.size()) - Offset, 0, Count);
    std::memcpy(Into, data.data() + Offset, static_cast<std::size_t>(n));
    return n;
  };
  const struct {
    const char* Case;
    std::string Format;
    std::int32_t Channels;  // what the caller expects
    std::string Why;        // empty: libsndfile's reason for the file by path
    std::string Field;      // after libsndfile's reason, in brackets
  } cases[] = {
      {"G.721 in two channels", g721Stereo, 2, "", ""},
      {"IMA ADPCM stating 504 samples a block of 505", AdpcmFormat(0x11, 1, 8000, 4055, 256, 504), 1, "",
       "wSamplesPerBlock 504 <> 2 x (nBlockAlign - 4 x nChannels) / nChannels + 1 = 505"},
      {"Microsoft ADPCM stating 0 samples a block of 500", AdpcmFormat(0x02, 1, 8000, 4096, 256, 0), 1, "",
       "wSamplesPerBlock 0 <> 2 x (nBlockAlign - 6 x nChannels) / nChannels = 500"},
      {"GSM 6.10 in blocks of 66 bytes", FormatChunk(0x31, 1, 8000, 1625, 66, 0, std::string("\x40\x01", 2)), 1, "",
       "nBlockAlign 66 <> 65, the bytes of a GSM 6.10 block"},
      {"G.721 at 2^31 Hz",
       FormatChunk(0x40, 1, std::numeric_limits<std::int32_t>::min(), 0, 64, 4, std::string(2, '\0')), 1, "",
       "nSamplesPerSec 2147483648, 2147483647 at most"},
      {"libsndfile finds 1 channel, 2 expected", g721, 2, "libsndfile reads 1 channel(s) where nChannels states 2", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    std::string why = c.Why;
    if (why.empty()) {
      const std::string path = dir.Write("refused.wav", WaveFile(c.Format, data));
      ASSERT_FALSE(LibsndfileRefusal(path).empty()) << "libsndfile reads the file by path";
      why = "libsndfile: " + LibsndfileRefusal(path) + (c.Field.empty() ? "" : " (" + c.Field + ")");
    }
    const std::vector<std::uint8_t> format = Bytes(c.Format);
    sig::detail::TSndfileWave wave(format, reader, static_cast<std::int64_t>(data.size()));
    EXPECT_FALSE(wave.Open(c.Channels));
    EXPECT_EQ(wave.Refusal(), why);
    EXPECT_FALSE(wave.IsOpen());
  }
  const std::vector<std::uint8_t> format = Bytes(g721);
  sig::detail::TSndfileWave wave(format, reader, static_cast<std::int64_t>(data.size()));
  EXPECT_FALSE(wave.Open(2));
  ASSERT_TRUE(wave.Open(1));
  EXPECT_EQ(wave.Refusal(), "");
}

}  // namespace
