// IMA and Microsoft ADPCM blocks to 16-bit samples, with libsndfile's
// arithmetic (its clamps, its 16-bit deltas).
// Tested by: signal/tests/AdpcmBlocksTest.cpp.
#include "signal/files/AdpcmBlocks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace sig::detail {

namespace {

constexpr std::uint16_t kMsAdpcm = 0x0002;
constexpr std::uint16_t kImaAdpcm = 0x0011;

std::uint16_t U16(std::span<const std::uint8_t> Bytes, std::size_t At) {
  return static_cast<std::uint16_t>(Bytes[At] | (Bytes[At + 1] << 8));
}

std::int16_t S16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

std::int32_t Clamp16(std::int32_t v) { return std::clamp<std::int32_t>(v, -32768, 32767); }

constexpr std::array<std::int32_t, 16> kImaIndexAdjust = {-1, -1, -1, -1, 2, 4, 6, 8,
                                                          -1, -1, -1, -1, 2, 4, 6, 8};

constexpr std::array<std::int32_t, 89> kImaStep = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr std::array<std::int32_t, 16> kMsAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                                        768, 614, 512, 409, 307, 230, 230, 230};
constexpr std::array<std::int32_t, 7> kMsCoefficient1 = {256, 512, 0, 192, 240, 460, 392};
constexpr std::array<std::int32_t, 7> kMsCoefficient2 = {0, -256, 0, 64, 0, -208, -232};

// For each step index and nibble: the difference it adds to the sample
// (libsndfile's sum of shifted steps).
constexpr std::array<std::array<std::int32_t, 16>, 89> kImaDiff = [] {
  std::array<std::array<std::int32_t, 16>, 89> table{};
  for (std::size_t index = 0; index < 89; ++index) {
    const std::int32_t step = kImaStep[index];
    for (std::size_t nibble = 0; nibble < 16; ++nibble) {
      std::int32_t diff = step >> 3;
      if ((nibble & 1) != 0) diff += step >> 2;
      if ((nibble & 2) != 0) diff += step >> 1;
      if ((nibble & 4) != 0) diff += step;
      table[index][nibble] = (nibble & 8) != 0 ? -diff : diff;
    }
  }
  return table;
}();

// One channel's state. The decoders keep the states of both channels in
// locals and run them side by side: each sample depends on the one before,
// so two channels in turn go twice as fast as one after the other.
struct TImaChannel {
  std::int32_t Sample;
  std::int32_t Index;

  std::int16_t Next(std::uint32_t Nibble) {
    Sample = Clamp16(Sample + kImaDiff[static_cast<std::size_t>(Index)][Nibble]);
    Index = std::clamp<std::int32_t>(Index + kImaIndexAdjust[Nibble], 0, 88);
    return static_cast<std::int16_t>(Sample);
  }
};

// A block of one or two channels: each channel's header of 4 bytes (first
// sample, step index, a zero), then groups of 4 bytes a channel, 8 samples
// in them, low nibble first. The layout holds whole groups.
template <std::int32_t Channels>
void DecodeImaBlock(const std::uint8_t* Block, std::int32_t Frames, std::int16_t* Out) {
  TImaChannel channel[Channels];
  for (std::int32_t c = 0; c < Channels; ++c) {
    const std::uint8_t* header = Block + 4 * c;
    channel[c] = TImaChannel{S16(header), std::min<std::int32_t>(header[2], 88)};
    Out[c] = static_cast<std::int16_t>(channel[c].Sample);
  }
  const std::int32_t groups = (Frames - 1) / 8;
  const std::uint8_t* group = Block + 4 * Channels;
  std::int16_t* out = Out + Channels;
  for (std::int32_t g = 0; g < groups; ++g, group += 4 * Channels, out += 8 * Channels) {
    for (std::int32_t b = 0; b < 4; ++b) {
      for (std::int32_t c = 0; c < Channels; ++c) {
        const std::uint32_t byte = group[4 * c + b];
        out[(2 * b) * Channels + c] = channel[c].Next(byte & 0x0F);
        out[(2 * b + 1) * Channels + c] = channel[c].Next(byte >> 4);
      }
    }
  }
}

struct TMsChannel {
  std::int32_t Coefficient1, Coefficient2;
  std::int16_t Delta;
  std::int32_t Previous, BeforePrevious;

  std::int16_t Next(std::int32_t Nibble) {
    const std::int32_t used = Delta;
    // The delta stays a 16-bit value, wrapped as libsndfile keeps it.
    Delta = static_cast<std::int16_t>((kMsAdaptation[static_cast<std::size_t>(Nibble)] * used) >> 8);
    if (Delta < 16) Delta = 16;
    const std::int32_t code = (Nibble & 8) != 0 ? Nibble - 16 : Nibble;
    const std::int32_t predict = (Previous * Coefficient1 + BeforePrevious * Coefficient2) >> 8;
    BeforePrevious = Previous;
    Previous = Clamp16(code * used + predict);
    return static_cast<std::int16_t>(Previous);
  }
};

// A block of one or two channels: the predictors, the 16-bit deltas, the
// second and the first sample of each channel, then the nibbles in order,
// high first, the channels taking turns.
template <std::int32_t Channels>
void DecodeMsBlock(const std::uint8_t* Block, std::int32_t Frames, std::int16_t* Out) {
  TMsChannel channel[Channels];
  for (std::int32_t c = 0; c < Channels; ++c) {
    // A predictor beyond the table counts as the first.
    const std::size_t p = static_cast<std::size_t>(Block[c]) < kMsCoefficient1.size() ? Block[c] : 0;
    const std::int16_t second = S16(Block + 3 * Channels + 2 * c), first = S16(Block + 5 * Channels + 2 * c);
    channel[c] = TMsChannel{kMsCoefficient1[p], kMsCoefficient2[p], S16(Block + Channels + 2 * c), second, first};
    Out[c] = first;
    Out[Channels + c] = second;
  }
  const std::uint8_t* nibbles = Block + 7 * Channels;
  std::int16_t* out = Out + 2 * Channels;
  // Each byte holds two samples: of one channel, or one of each of two.
  const std::int32_t bytes = (Frames - 2) * Channels / 2;
  for (std::int32_t i = 0; i < bytes; ++i, out += 2) {
    const std::int32_t byte = nibbles[i];
    out[0] = channel[0].Next(byte >> 4);
    out[1] = channel[Channels - 1].Next(byte & 0x0F);
  }
}

using TBlockDecoder = void (*)(const std::uint8_t*, std::int32_t, std::int16_t*);

TBlockDecoder BlockDecoder(const TAdpcmLayout& Layout) {
  if (Layout.Tag == kImaAdpcm) return Layout.Channels == 1 ? DecodeImaBlock<1> : DecodeImaBlock<2>;
  return Layout.Channels == 1 ? DecodeMsBlock<1> : DecodeMsBlock<2>;
}

}  // namespace

bool DirectAdpcmLayout(std::span<const std::uint8_t> FormatBytes, TAdpcmLayout& Layout) {
  if (FormatBytes.size() < 20) return false;
  const TWaveFormat format = ParseWaveFormat(FormatBytes);
  const std::int32_t channels = format.nChannels;
  const std::int32_t align = format.nBlockAlign;
  if ((format.wFormatTag != kImaAdpcm && format.wFormatTag != kMsAdpcm) || format.wBitsPerSample != 4 ||
      channels < 1 || channels > 2)
    return false;
  // The samples a block states, where libsndfile reads them: in the chunk's
  // bytes 18 and 19, whatever its extra size says.
  const std::int32_t stated = U16(FormatBytes, 18);
  std::int32_t frames = 0;
  if (format.wFormatTag == kImaAdpcm) {
    // Whole groups of 4 bytes a channel after the headers.
    if (align <= 4 * channels || (align - 4 * channels) % (4 * channels) != 0) return false;
    frames = 2 * (align - 4 * channels) / channels + 1;
  } else {
    if (align <= 7 * channels) return false;
    frames = 2 * (align - 6 * channels) / channels;
  }
  if (stated != frames) return false;
  Layout = TAdpcmLayout{format.wFormatTag, channels, align, frames};
  return true;
}

std::int64_t AdpcmFramesHeld(const TAdpcmLayout& Layout, std::int64_t Count) {
  if (Layout.BlockAlign <= 0 || Count <= 0) return 0;
  const std::int64_t channels = Layout.Channels;
  const std::int64_t whole = Count / Layout.BlockAlign * Layout.FramesPerBlock;
  const std::int64_t tail = Count % Layout.BlockAlign;
  std::int64_t more = 0;
  if (Layout.Tag == kImaAdpcm) {
    // The headers give the first frame; then each group of 4 bytes a
    // channel gives 8 frames once the last channel's bytes are there, two
    // for each byte of it.
    if (tail >= 4 * channels) {
      const std::int64_t groups = (tail - 4 * channels) / (4 * channels);
      const std::int64_t rest = (tail - 4 * channels) % (4 * channels);
      more = 1 + 8 * groups + 2 * std::clamp<std::int64_t>(rest - 4 * (channels - 1), 0, 4);
    }
  } else if (tail >= 7 * channels) {
    // The headers give two frames; each byte then holds two samples.
    more = 2 + 2 * (tail - 7 * channels) / channels;
  }
  return whole + std::min<std::int64_t>(more, Layout.FramesPerBlock);
}

std::int64_t DecodeAdpcmBlocks(const TAdpcmLayout& Layout, const std::uint8_t* Bytes, std::int64_t Count,
                               std::int16_t* Out, std::int64_t MaxFrames) {
  const std::int64_t frames = std::min(AdpcmFramesHeld(Layout, Count), std::max<std::int64_t>(MaxFrames, 0));
  const TBlockDecoder decode = BlockDecoder(Layout);
  std::vector<std::uint8_t> cut;
  std::vector<std::int16_t> last;
  for (std::int64_t b = 0, done = 0; done < frames; ++b, done += Layout.FramesPerBlock) {
    const std::int64_t at = b * Layout.BlockAlign;
    const std::uint8_t* block = Bytes + at;
    if (Count - at < Layout.BlockAlign) {
      // A block cut short by the end of the data: its bytes, then zeros
      // that no frame returned depends on.
      cut.assign(static_cast<std::size_t>(Layout.BlockAlign), 0);
      std::copy_n(block, Count - at, cut.data());
      block = cut.data();
    }
    std::int16_t* out = Out + done * Layout.Channels;
    if (frames - done >= Layout.FramesPerBlock) {
      decode(block, Layout.FramesPerBlock, out);
    } else {
      // A block cut short by MaxFrames or by its bytes: its first frames only.
      last.resize(static_cast<std::size_t>(Layout.FramesPerBlock * Layout.Channels));
      decode(block, Layout.FramesPerBlock, last.data());
      std::copy_n(last.data(), (frames - done) * Layout.Channels, out);
    }
  }
  return frames;
}

}  // namespace sig::detail
