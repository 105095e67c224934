// IMA and Microsoft ADPCM blocks decoded directly against libsndfile on the
// same bytes: one and two channels, several block sizes, blocks of random
// bytes (step indices beyond the table, predictors beyond the seven
// coefficient pairs, negative and overflowing deltas) and of constant bytes,
// decoded whole, cut short by the room for frames, and through the
// converter with a last short block that neither decodes; the layouts left
// to libsndfile; a last block cut short, decoded as far as its bytes reach.
// Covers signal/files/AdpcmBlocks.cpp and the converter's use of it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "signal/files/AcmConverter.h"
#include "signal/files/AdpcmBlocks.h"
#include "signal/tests/LibsndfileFrames.h"
#include "signal/tests/SignalFileBytes.h"
#include "testing/TestSupport.h"

namespace {

using namespace signal_test;

constexpr std::uint16_t kIma = 0x11, kMs = 0x02;

struct TLayoutCase {
  std::uint16_t Tag;
  std::uint16_t Channels;
  std::uint16_t Align;
};

std::int32_t FramesPerBlock(const TLayoutCase& c) {
  return c.Tag == kIma ? 2 * (c.Align - 4 * c.Channels) / c.Channels + 1 : 2 * (c.Align - 6 * c.Channels) / c.Channels;
}

// The "fmt " bytes as the coders write them.
std::string Format(const TLayoutCase& c, std::int32_t Stated) {
  return AdpcmFormat(c.Tag, c.Channels, 8000, 4000, c.Align, Stated);
}

// Blocks of random bytes, then one of zeros and one of 0xFF bytes.
std::string Blocks(const TLayoutCase& c, int Random, std::uint64_t Seed) {
  std::mt19937_64 random(Seed);
  std::string data;
  for (int b = 0; b < Random * c.Align; ++b) data += static_cast<char>(random() & 0xFF);
  data += std::string(c.Align, '\0');
  data += std::string(c.Align, '\xFF');
  return data;
}

// libsndfile's samples of a WAV file of the format and data.
std::vector<std::int16_t> LibsndfileSamples(const orvel::testing::TTempDir& Dir, const std::string& Format,
                                            const std::string& Data) {
  const std::string path = Dir.File("blocks.wav");
  std::ofstream(path, std::ios::binary) << WaveFile(Format, Data);
  return LibsndfileFrames(path);
}

const TLayoutCase kCases[] = {{kIma, 1, 8},    {kIma, 1, 256},  {kIma, 1, 1024}, {kIma, 2, 16},  {kIma, 2, 512},
                              {kIma, 2, 2048}, {kMs, 1, 64},    {kMs, 1, 256},   {kMs, 1, 2048}, {kMs, 2, 140},
                              {kMs, 2, 512},   {kMs, 2, 1024}};

TEST(AdpcmBlocks, EveryLayoutDecodesAsLibsndfileDecodes) {
  orvel::testing::TTempDir dir;
  for (const TLayoutCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.Tag) + " " + std::to_string(c.Channels) + " channels, blocks of " +
                 std::to_string(c.Align));
    const std::int32_t frames = FramesPerBlock(c);
    const std::string format = Format(c, frames);
    sig::detail::TAdpcmLayout layout;
    ASSERT_TRUE(sig::detail::DirectAdpcmLayout(Bytes(format), layout));
    EXPECT_EQ(layout.FramesPerBlock, frames);
    const std::string data = Blocks(c, 40, c.Align * 31 + c.Channels);
    const std::vector<std::int16_t> expected = LibsndfileSamples(dir, format, data);
    const std::int64_t blocks = static_cast<std::int64_t>(data.size()) / c.Align;
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(blocks * frames * c.Channels));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    std::vector<std::int16_t> got(expected.size() + 5, 777);
    EXPECT_EQ(sig::detail::DecodeAdpcmBlocks(layout, bytes, static_cast<std::int64_t>(data.size()), got.data(),
                                             blocks * frames + 100),
              blocks * frames);
    EXPECT_EQ(std::vector<std::int16_t>(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    EXPECT_EQ(got[expected.size()], 777) << "written past the frames";
    // Cut short inside the third block: its first frames only.
    const std::int64_t cut = 2 * frames + frames / 2 + 1;
    std::vector<std::int16_t> part(static_cast<std::size_t>((cut + 1) * c.Channels), 777);
    EXPECT_EQ(sig::detail::DecodeAdpcmBlocks(layout, bytes, static_cast<std::int64_t>(data.size()), part.data(), cut),
              std::min<std::int64_t>(cut, blocks * frames));
    for (std::int64_t i = 0; i < cut * c.Channels; ++i)
      ASSERT_EQ(part[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(part[static_cast<std::size_t>(cut * c.Channels)], 777);
  }
}

// Through the converter: the whole blocks of the bytes read decode as
// libsndfile decodes them; a last short block is left out.
TEST(AdpcmBlocks, TheConverterDecodesWholeBlocksAsLibsndfile) {
  orvel::testing::TTempDir dir;
  for (const TLayoutCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.Tag) + " " + std::to_string(c.Channels) + " channels, blocks of " +
                 std::to_string(c.Align));
    const std::string format = Format(c, FramesPerBlock(c));
    sig::TACMConverter converter;
    converter.SetSourceFormat(Bytes(format));
    converter.SuggestFormat();
    converter.PrepareForLength(-1);
    const std::int32_t room = converter.SourceByteCount();
    const std::int32_t whole = room / c.Align * c.Align;
    std::string data = Blocks(c, whole / c.Align - 2, c.Align * 7 + c.Channels);
    ASSERT_EQ(static_cast<std::int32_t>(data.size()), whole);
    const std::vector<std::int16_t> expected = LibsndfileSamples(dir, format, data);
    // A short block behind the whole ones, where the source buffer has room.
    const std::int32_t read = std::min(room, whole + c.Align / 2);
    std::memcpy(converter.SourceBuffer(), data.data(), data.size());
    std::memset(converter.SourceBuffer() + whole, 0x5A, static_cast<std::size_t>(read - whole));
    converter.SetBytesRead(read);
    converter.Convert();
    ASSERT_EQ(converter.ConvertedBytes(), static_cast<std::int32_t>(expected.size() * 2));
    EXPECT_EQ(std::memcmp(converter.Converted(), expected.data(), expected.size() * 2), 0);
  }
}

// The last byte of a block that sample Frame of channel Channel needs: its
// nibble's byte; the frames in the headers need the headers of every channel.
std::int32_t ByteOfSample(const TLayoutCase& c, std::int32_t Frame, std::int32_t Channel) {
  if (c.Tag == kIma) {
    if (Frame == 0) return 4 * c.Channels - 1;
    const std::int32_t group = (Frame - 1) / 8;
    return 4 * c.Channels + group * 4 * c.Channels + 4 * Channel + (Frame - 1) % 8 / 2;
  }
  if (Frame < 2) return 7 * c.Channels - 1;
  return 7 * c.Channels + ((Frame - 2) * c.Channels + Channel) / 2;
}

// The frames of a block cut to Bytes bytes: those whose every sample's byte
// is there.
std::int64_t FramesReached(const TLayoutCase& c, std::int32_t Bytes) {
  std::int64_t frames = 0;
  while (frames < FramesPerBlock(c)) {
    bool there = true;
    for (std::int32_t ch = 0; ch < c.Channels; ++ch)
      there = there && ByteOfSample(c, static_cast<std::int32_t>(frames), ch) < Bytes;
    if (!there) break;
    ++frames;
  }
  return frames;
}

// Data that ends in a block cut short: the frames its bytes reach, equal to
// the first frames that libsndfile decodes from the whole block (libsndfile
// itself pads an IMA block cut short and drops a Microsoft one), alone and
// through the converter when the bytes end the data.
TEST(AdpcmBlocks, ALastBlockCutShortGivesTheFramesItsBytesReach) {
  orvel::testing::TTempDir dir;
  for (const TLayoutCase& c : kCases) {
    const std::int32_t frames = FramesPerBlock(c);
    const std::string format = Format(c, frames);
    sig::detail::TAdpcmLayout layout;
    ASSERT_TRUE(sig::detail::DirectAdpcmLayout(Bytes(format), layout));
    const std::int32_t header = c.Tag == kIma ? 4 * c.Channels : 7 * c.Channels;
    // Two whole blocks of random bytes, decoded whole by libsndfile.
    std::string whole = Blocks(c, 2, static_cast<std::uint64_t>(c.Align * 13 + c.Channels));
    whole.resize(2 * static_cast<std::size_t>(c.Align));
    const std::vector<std::int16_t> full = LibsndfileSamples(dir, format, whole);
    ASSERT_EQ(full.size(), static_cast<std::size_t>(2 * frames * c.Channels));
    for (const std::int32_t cut : {1, header - 1, header, header + 1, header + 2, header + 3, header + 4, header + 5,
                                   header + 9, c.Align / 2, c.Align - 1}) {
      if (cut < 1 || cut >= c.Align) continue;
      SCOPED_TRACE(std::to_string(c.Tag) + " " + std::to_string(c.Channels) + " channels, blocks of " +
                   std::to_string(c.Align) + ", the last cut to " + std::to_string(cut) + " bytes");
      // The converter's buffer holds two blocks at least.
      const std::string data = whole.substr(0, static_cast<std::size_t>(c.Align + cut));
      const std::int64_t held = frames + FramesReached(c, cut);
      EXPECT_EQ(sig::detail::AdpcmFramesHeld(layout, static_cast<std::int64_t>(data.size())), held);
      const std::vector<std::int16_t> expected(full.begin(), full.begin() + held * c.Channels);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
      std::vector<std::int16_t> got(expected.size() + 1, 777);
      EXPECT_EQ(sig::detail::DecodeAdpcmBlocks(layout, bytes, static_cast<std::int64_t>(data.size()), got.data(),
                                               held + 100),
                held);
      EXPECT_EQ(std::vector<std::int16_t>(got.begin(), got.end() - 1), expected);
      EXPECT_EQ(got.back(), 777) << "written past the frames";
      sig::TACMConverter converter;
      converter.SetSourceFormat(Bytes(format));
      converter.SuggestFormat();
      converter.PrepareForLength(-1);
      ASSERT_GE(converter.SourceByteCount(), static_cast<std::int32_t>(data.size()));
      EXPECT_EQ(converter.BlockFrames(), frames);
      EXPECT_EQ(converter.FramesIn(static_cast<std::int64_t>(data.size())), held);
      std::memcpy(converter.SourceBuffer(), data.data(), data.size());
      converter.SetBytesRead(static_cast<std::int32_t>(data.size()), true);
      converter.Convert();
      ASSERT_EQ(converter.ConvertedBytes(), static_cast<std::int32_t>(expected.size() * 2));
      EXPECT_EQ(std::memcmp(converter.Converted(), expected.data(), expected.size() * 2), 0);
    }
  }
}

TEST(AdpcmBlocks, OtherLayoutsStayWithLibsndfile) {
  sig::detail::TAdpcmLayout layout;
  // Samples stated that the block does not hold.
  EXPECT_FALSE(sig::detail::DirectAdpcmLayout(Bytes(Format({kIma, 1, 256}, 504)), layout));
  EXPECT_FALSE(sig::detail::DirectAdpcmLayout(Bytes(Format({kMs, 2, 512}, 1000)), layout));
  // Three channels; an IMA block that is no whole number of groups.
  EXPECT_FALSE(sig::detail::DirectAdpcmLayout(Bytes(Format({kIma, 3, 60}, 33)), layout));
  EXPECT_FALSE(sig::detail::DirectAdpcmLayout(Bytes(Format({kIma, 1, 10}, 13)), layout));
  // No samples stated; another tag.
  EXPECT_FALSE(sig::detail::DirectAdpcmLayout(Bytes(FormatChunk(kIma, 1, 8000, 4055, 256, 4)), layout));
  EXPECT_FALSE(sig::detail::DirectAdpcmLayout(Bytes(FormatChunk(0x31, 1, 8000, 1625, 65, 0, "\x40\x01")), layout));
}

}  // namespace
