// A compressed data chunk read as one stream: ADPCM blocks found directly,
// every other codec through libsndfile kept open on the data.
// Tested by: signal/tests/CompressedStreamOracleTest.cpp, signal/tests/CompressedWaveOracleTest.cpp.
#include "signal/files/CompressedStream.h"

#include <algorithm>

#include "numeric/MathCore.h"

namespace sig::detail {

namespace {

// Frames decoded and dropped at a time on the way to a frame asked.
constexpr std::int64_t kSkipFrames = 8192;

}  // namespace

TCompressedStream::TCompressedStream(std::span<const std::uint8_t> FormatBytes, std::int32_t Channels,
                                     const TAdpcmLayout& Direct, TDataReader Reader, std::int64_t DataSize)
    : FChannels(std::max(Channels, 1)), FDirect(Direct), FReader(std::move(Reader)),
      FDataSize(std::max<std::int64_t>(DataSize, 0)) {
  // Only a layout with no tag gets a libsndfile decoder; for a direct layout FWave stays null, and
  // Read sends only tag-0 streams to ReadSndfile, the one path that uses it.
  if (FDirect.Tag == 0) FWave = std::make_unique<TSndfileWave>(FormatBytes, FReader, FDataSize);
}

TCompressedStream::~TCompressedStream() = default;

std::int64_t TCompressedStream::Read(std::int64_t First, std::int64_t Count, std::int16_t* Out) {
  if (First < 0 || Count <= 0) return 0;
  return FDirect.Tag != 0 ? ReadBlocks(First, Count, Out) : ReadSndfile(First, Count, Out);
}

std::int64_t TCompressedStream::ReadBlocks(std::int64_t First, std::int64_t Count, std::int16_t* Out) {
  const std::int64_t perBlock = FDirect.FramesPerBlock;
  const std::int64_t align = FDirect.BlockAlign;
  const std::int64_t held = AdpcmFramesHeld(FDirect, FDataSize);
  if (First >= held) return 0;
  const std::int64_t count = std::min(Count, held - First);
  const std::int64_t block = First / perBlock;
  const std::int64_t skip = First % perBlock;
  const std::int64_t start = block * align;
  // Worked example with 505 frames in 256-byte blocks: First 1000 and count 100 give block 1, skip
  // 495, start 256 and end ceil(1100 / 505) = 3 blocks = 768 bytes, capped by FDataSize when the
  // last block is cut short.
  const std::int64_t end = std::min((First + count + perBlock - 1) / perBlock * align, FDataSize);
  FBytes.resize(static_cast<std::size_t>(end - start));
  if (FReader(start, FBytes.data(), end - start) != end - start)
    numeric::RaiseError("Unable to read the file: mmioRead error!");
  std::int64_t done = 0;
  const std::uint8_t* bytes = FBytes.data();
  std::int64_t bytesLeft = end - start;
  if (skip > 0) {
    // The frame asked lies inside its block: the block's head is decoded and dropped.
    const std::int64_t blockBytes = std::min(align, bytesLeft);
    FScratch.resize(static_cast<std::size_t>(perBlock * FChannels));
    const std::int64_t got =
        DecodeAdpcmBlocks(FDirect, bytes, blockBytes, FScratch.data(), std::min(perBlock, skip + count));
    // A cut-short block can hold fewer than skip frames, which leaves none to copy.
    done = std::max<std::int64_t>(got - skip, 0);
    std::copy_n(FScratch.data() + skip * FChannels, done * FChannels, Out);
    bytes += blockBytes;
    bytesLeft -= blockBytes;
  }
  // The remaining bytes start on a block boundary, so they decode straight into Out after the
  // frames already there.
  if (done < count && bytesLeft > 0)
    done += DecodeAdpcmBlocks(FDirect, bytes, bytesLeft, Out + done * FChannels, count - done);
  return done;
}

void TCompressedStream::Restart() {
  if (!FWave->Open(FChannels)) RaiseStreamNotOpened(FWave->Refusal());
  FNext = 0;
  FKept.clear();
  FKeptFirst = 0;
}

bool TCompressedStream::SkipTo(std::int64_t First) {
  FKept.clear();
  // Dropped frames land in scratch; FKept is cleared because once this reads on, its frames no
  // longer end at FNext.
  FScratch.resize(static_cast<std::size_t>(kSkipFrames * FChannels));
  while (FNext < First) {
    const std::int64_t got = FWave->Read(FScratch.data(), std::min(kSkipFrames, First - FNext));
    if (got <= 0) return false;
    FNext += got;
  }
  return true;
}

std::int64_t TCompressedStream::ReadSndfile(std::int64_t First, std::int64_t Count, std::int16_t* Out) {
  if (!FWave->IsOpen()) Restart();
  std::int64_t done = 0;
  const auto keptFrames = static_cast<std::int64_t>(FKept.size()) / FChannels;
  if (First != FNext) {
    // Kept frames end at FNext: with frames 100..199 kept, First 150 and Count 80, 50 are copied
    // and the loop reads the other 30 from 200. Only codecs that cannot seek fill FKept.
    if (First >= FKeptFirst && First < FKeptFirst + keptFrames) {
      // Inside the last read (frames that overlap): taken from it, the rest read on.
      done = std::min(Count, FNext - First);
      std::copy_n(FKept.data() + (First - FKeptFirst) * FChannels, done * FChannels, Out);
      if (done == Count) return done;
    } else if (FWave->Seekable()) {
      if (!FWave->Seek(First)) return 0;
      FNext = First;
    } else {
      // A jump back cannot be decoded in place, so libsndfile starts again at the data's start and
      // decodes forward.
      if (First < FNext) Restart();
      if (!SkipTo(First)) return 0;
    }
  }
  while (done < Count) {
    const std::int64_t got = FWave->Read(Out + done * FChannels, Count - done);
    if (got <= 0) break;
    done += got;
    FNext += got;
  }
  if (!FWave->Seekable()) {
    // The kept run starts at First and ends at FNext, including any frames copied from the
    // previous run.
    FKept.assign(Out, Out + done * FChannels);
    FKeptFirst = First;
  }
  return done;
}

}  // namespace sig::detail
