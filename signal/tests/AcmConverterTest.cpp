// The compressed-audio converter: linear sources copied, compressed ones
// decoded in whole blocks, the sizes of a block, and the format texts.
// Covers signal/files/AcmConverter.cpp.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "signal/files/AcmConverter.h"
#include "signal/tests/LibsndfileFrames.h"
#include "signal/tests/SignalFileBytes.h"
#include "testing/TestSupport.h"

namespace {

using orvel::testing::Raises;
using orvel::testing::TTempDir;
using namespace signal_test;

// IMA ADPCM, mono, 256-byte blocks of 505 samples.
std::string ImaFormat() {
  std::string extra;
  // wSamplesPerBlock: 2 x (256 - 4 x 1) / 1 + 1 = 505 for one channel and 256-byte blocks.
  PutU16(extra, 505);
  return FormatChunk(0x11, 1, 8000, 4055, 256, 4, extra);
}

TEST(AcmConverter, PcmIsCopiedWithItsOwnFormat) {
  sig::TACMConverter c;
  c.SetSourceFormat(Bytes(PcmFormat(2, 44100, 16)));
  c.SuggestFormat();
  EXPECT_TRUE(c.Copies());
  EXPECT_EQ(c.DestinationFormat(), c.SourceFormat());
  // For a linear source, the byte count is Length times the bytes of one sample: 1000 x 2 = 2000.
  EXPECT_TRUE(c.PrepareForLength(1000));
  EXPECT_EQ(c.SourceByteCount(), 2000);
  std::memcpy(c.SourceBuffer(), "abcd", 4);
  c.SetBytesRead(4);
  // Copying passes exactly the bytes read, unchanged.
  c.Convert();
  EXPECT_EQ(c.ConvertedBytes(), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.Converted()), 4), "abcd");
}

TEST(AcmConverter, ExtensibleBlocksHoldAtLeastOneAlignment) {
  sig::TACMConverter c;
  c.SetSourceFormat(Bytes(FormatChunk(0xFFFE, 2, 48000, 288000, 6, 24, ExtensiblePart(24, 3, sig::KSDATAFORMAT_SUBTYPE_PCM))));
  c.SuggestFormat();
  EXPECT_TRUE(c.Copies());
  EXPECT_TRUE(c.PrepareForLength(1000));
  // 1000 x 3 bytes = 3000, a whole number of 6-byte frames.
  EXPECT_EQ(c.SourceByteCount(), 3000);
  EXPECT_TRUE(c.PrepareForLength(1));
  // One sample of 3 bytes is raised to the 6-byte block alignment.
  EXPECT_EQ(c.SourceByteCount(), 6);
}

TEST(AcmConverter, CompressedSourcesDecodeTo16BitPcm) {
  sig::TACMConverter c;
  c.SetSourceFormat(Bytes(ImaFormat()));
  c.SuggestFormat();
  EXPECT_FALSE(c.Copies());
  const sig::TWaveFormat& d = c.DestinationFormat();
  EXPECT_EQ(d.wFormatTag, 1);
  EXPECT_EQ(d.nChannels, 1);
  EXPECT_EQ(d.nSamplesPerSec, 8000u);
  EXPECT_EQ(d.wBitsPerSample, 16);
  EXPECT_EQ(d.nBlockAlign, 2);
  // 8000 samples a second of 2-byte mono frames give 16000 bytes a second.
  EXPECT_EQ(d.nAvgBytesPerSec, 16000u);
  // 1000 samples are no whole number of blocks: the block is 256 bytes
  // doubled up to 4096, sixteen blocks of 505 samples.
  EXPECT_FALSE(c.PrepareForLength(1000));
  EXPECT_EQ(c.SourceByteCount(), 4096);
  EXPECT_EQ(c.DestinationByteCount(), 16 * 505 * 2);
  // A zero-filled block still decodes, so the counts below depend on the byte count only.
  std::fill(c.SourceBuffer(), c.SourceBuffer() + 4096, 0);
  // Only whole blocks are decoded.
  c.SetBytesRead(600);
  c.Convert();
  // 600 bytes hold two whole 256-byte blocks; the remaining 88 bytes are left undecoded.
  EXPECT_EQ(c.ConvertedBytes(), 2 * 505 * 2);
  c.SetBytesRead(5000);
  // More bytes read than the 4096-byte source buffer holds is refused with this text.
  EXPECT_TRUE(Raises([&] { c.Convert(); }, "FinitialByteCount > FSrcByteCount"));
}

TEST(AcmConverter, ExactBlocksWhereTheCodecAllowsThem) {
  sig::TACMConverter c;
  c.SetSourceFormat(Bytes(FormatChunk(7, 2, 8000, 16000, 2, 8)));
  c.SuggestFormat();
  // 100 bytes are 50 whole 2-byte frames, so the length fits exactly and true comes back.
  EXPECT_TRUE(c.PrepareForLength(100));
  EXPECT_EQ(c.SourceByteCount(), 100);
  // Decoding to 16 bits doubles each 8-bit sample: 200 bytes.
  EXPECT_EQ(c.DestinationByteCount(), 200);
}

TEST(AcmConverter, TagsOutsideTheTableAreRefused) {
  sig::TACMConverter c;
  c.SetSourceFormat(Bytes(FormatChunk(0x55, 2, 44100, 16000, 1, 0)));
  // A tag outside the name table fails at SuggestFormat, before any stream is opened.
  EXPECT_TRUE(Raises([&] { c.SuggestFormat(); },
                     "Error calling acmFormatSuggest! Wave format tag 0x0055 (Unknown) can not be decoded"));
  EXPECT_EQ(c.LastErrorText(), "At least one parameter is invalid.");
}

// A source of a tag of the table that no block of can be decoded: the
// system's words, then why: libsndfile's reason, the one it gives for a file
// of that format read by path, or the field that no decoder takes. Before,
// the words said nothing more. Where libsndfile's words name no field that
// the format breaks ("Unspecified internal error.", "Invalid format
// chunk.", "SF_INFO struct incomplete."), the field and what belongs there
// follow them; before, they came alone.
TEST(AcmConverter, OpenSaysWhyASourceCannotBeDecoded) {
  TTempDir dir;
  const struct {
    const char* Case;
    std::string Format;
    std::string Why;    // the field's fault; empty: libsndfile's reason
    std::string Field;  // after libsndfile's reason, in brackets
  } cases[] = {
      {"IMA ADPCM stating 0 samples a block", FormatChunk(0x11, 1, 8000, 4055, 256, 4, std::string(2, '\0')), "",
       "wSamplesPerBlock 0 <> 2 x (nBlockAlign - 4 x nChannels) / nChannels + 1 = 505"},
      {"IMA ADPCM stating 504 samples a block of 505", AdpcmFormat(0x11, 1, 8000, 4055, 256, 504), "",
       "wSamplesPerBlock 504 <> 2 x (nBlockAlign - 4 x nChannels) / nChannels + 1 = 505"},
      {"IMA ADPCM in stereo, stating 505 samples a block of 249", AdpcmFormat(0x11, 2, 8000, 8110, 256, 505), "",
       "wSamplesPerBlock 505 <> 2 x (nBlockAlign - 4 x nChannels) / nChannels + 1 = 249"},
      {"IMA ADPCM, a block shorter than its header", AdpcmFormat(0x11, 2, 8000, 8110, 7, 1), "",
       "nBlockAlign 7 holds 2 x (nBlockAlign - 4 x nChannels) / nChannels + 1 = 0 samples a block, 1 at least"},
      {"Microsoft ADPCM stating 505 samples a block of 500", AdpcmFormat(0x02, 1, 8000, 4096, 256, 505), "",
       "wSamplesPerBlock 505 <> 2 x (nBlockAlign - 6 x nChannels) / nChannels = 500"},
      {"Microsoft ADPCM in stereo, blocks of 6 samples", AdpcmFormat(0x02, 2, 8000, 8000, 18, 6), "",
       "nBlockAlign 18 holds 2 x (nBlockAlign - 6 x nChannels) / nChannels = 6 samples a block, 7 x nChannels = "
       "14 at least"},
      {"GSM 6.10 in blocks of 64 bytes", FormatChunk(0x31, 1, 8000, 1625, 64, 0, std::string("\x40\x01", 2)), "",
       "nBlockAlign 64 <> 65, the bytes of a GSM 6.10 block"},
      {"GSM 6.10 stating 160 samples a block", FormatChunk(0x31, 1, 8000, 1625, 65, 0, std::string("\xA0\x00", 2)),
       "", "wSamplesPerBlock 160 <> 320, the samples of a GSM 6.10 block"},
      {"GSM 6.10 in two channels", FormatChunk(0x31, 2, 8000, 3250, 65, 0, std::string("\x40\x01", 2)), "",
       "nChannels 2 <> 1, the channels of GSM 6.10"},
      {"IMA ADPCM at 2^31 Hz", AdpcmFormat(0x11, 1, std::numeric_limits<std::int32_t>::min(), 0, 256, 505), "",
       "nSamplesPerSec 2147483648, 2147483647 at most"},
      {"A-law at 2^32 - 1 Hz", FormatChunk(6, 1, -1, -1, 1, 8), "", "nSamplesPerSec 4294967295, 2147483647 at most"},
      {"G.721 in two channels", FormatChunk(0x40, 2, 8000, 8000, 64, 4, std::string(2, '\0')), "", ""},
      {"A-law without a block", FormatChunk(6, 2, 8000, 16000, 0, 8),
       "nBlockAlign 0 holds no frame of nChannels x 8 / 8 = 2 bytes: a whole number of frames, a multiple of 2 "
       "bytes",
       ""},
      {"u-law, a block that cuts a frame", FormatChunk(7, 2, 8000, 16000, 3, 8),
       "nBlockAlign 3 holds no whole number of frames of nChannels x 8 / 8 = 2 bytes: a whole number of frames, a "
       "multiple of 2 bytes",
       ""},
      {"GSM 6.10 without a block", FormatChunk(0x31, 1, 8000, 1625, 0, 0, std::string("\x40\x01", 2)),
       "nBlockAlign 0, the bytes of a block: 1 at least", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Case);
    // An empty Why means the expected reason is taken from libsndfile, read from a wave file of
    // this format with 1024 zero data bytes.
    std::string why = k.Why;
    if (why.empty()) {
      const std::string path = dir.Write("refused.wav", WaveFile(k.Format, std::string(1024, '\0')));
      // The expected text must not rest on an empty libsndfile reason.
      ASSERT_FALSE(LibsndfileRefusal(path).empty()) << "libsndfile reads the file by path";
      // The field text, when given, follows the reason in brackets.
      why = "libsndfile: " + LibsndfileRefusal(path) + (k.Field.empty() ? "" : " (" + k.Field + ")");
    }
    sig::TACMConverter c;
    c.SetSourceFormat(Bytes(k.Format));
    // SuggestFormat accepts these formats; only Open refuses them.
    c.SuggestFormat();
    EXPECT_TRUE(Raises([&] { c.Open(); }, "Error opening acm stream! " + why));
  }
}

TEST(AcmConverter, TagNamesAndFormatTexts) {
  const struct {
    std::uint16_t Tag;
    const char* Name;
  } names[] = {{1, "PCM"},           {2, "ADPCM"},       {3, "IEEE Float"}, {6, "CCITT A-Law"},
               {7, "CCITT u-Law"},   {0x11, "IMA ADPCM"}, {0x31, "GSM 6.10"}, {0x40, "G.721 ADPCM"},
               {0xFFFE, "Extended format"}, {0x55, "Unknown"}};
  // 0x55 names as Unknown, matching the refused tag above.
  for (const auto& n : names) EXPECT_EQ(sig::WaveFormatTagName(n.Tag), n.Name);
  sig::TWaveFormat f;
  f.nSamplesPerSec = 8000;
  f.nChannels = 1;
  f.wBitsPerSample = 4;
  // The rate is in kHz with three decimals, the bits follow, and one channel reads Mono.
  EXPECT_EQ(sig::WaveFormatDetails(f), "8.000 kHz, 4 Bit, Mono");
  f.wBitsPerSample = 0;
  // A bit count of 0 drops the bits part.
  EXPECT_EQ(sig::WaveFormatDetails(f), "8.000 kHz, Mono");
  f.nSamplesPerSec = 44100;
  f.nChannels = 2;
  f.wBitsPerSample = 16;
  EXPECT_EQ(sig::WaveFormatDetails(f), "44.100 kHz, 16 Bit, Stereo");
  f.nChannels = 6;
  // Beyond two channels, the count is written out.
  EXPECT_EQ(sig::WaveFormatDetails(f), "44.100 kHz, 16 Bit, 6 Channels");
}

}  // namespace
