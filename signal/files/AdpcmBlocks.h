// The blocks of IMA ADPCM (tag 0x0011) and Microsoft ADPCM (tag 0x0002) WAV
// files decoded directly, to the same 16-bit samples that libsndfile gives,
// block by block and without a file around them (twice as fast as decoding
// through it). Only the layouts that both coders write are taken: one or two
// channels of 4 bits, a block of at least one whole group of samples, and
// the samples a block states in its format (the two bytes after the extra
// size, read as libsndfile reads them even where the extra size is 0 or 1)
// equal to those the block holds.
// Any other layout stays with libsndfile (AcmConverter.h). Damaged blocks
// (step indices beyond the table, predictors beyond the seven coefficient
// pairs, deltas that overflow) decode as libsndfile decodes them.
// A data chunk may end in a block cut short: it holds the frames its bytes
// reach (a frame only when every channel's sample is there), decoded as
// the first frames of the whole block; libsndfile pads such a block to its
// full count.
//
// Tested by: signal/tests/AdpcmBlocksTest.cpp.
#pragma once

#include <cstdint>
#include <span>

#include "signal/files/WaveFormat.h"

namespace sig::detail {

struct TAdpcmLayout {
  std::uint16_t Tag = 0;
  std::int32_t Channels = 0;
  std::int32_t BlockAlign = 0;
  std::int32_t FramesPerBlock = 0;
};

// Whether the format (its stored bytes) has a layout decoded here, and that
// layout.
bool DirectAdpcmLayout(std::span<const std::uint8_t> FormatBytes, TAdpcmLayout& Layout);

// The frames that Count bytes, from the start of a block, hold: whole blocks
// of FramesPerBlock, then those a last block cut short holds.
std::int64_t AdpcmFramesHeld(const TAdpcmLayout& Layout, std::int64_t Count);

// The frames that Bytes (Count bytes, the last block maybe cut short) hold,
// at most MaxFrames of them, into Out (channels interleaved); the frames
// written.
std::int64_t DecodeAdpcmBlocks(const TAdpcmLayout& Layout, const std::uint8_t* Bytes, std::int64_t Count,
                               std::int16_t* Out, std::int64_t MaxFrames);

}  // namespace sig::detail
