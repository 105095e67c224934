// The data chunk of a compressed WAV file decoded as one stream: any run of
// its frames, by frame number, as a decoder that read the data from its start
// gives them, whether they are asked in sequence or after a jump.
//
// The usual IMA and Microsoft ADPCM layouts (AdpcmBlocks.h) decode block by
// block: a frame is found in its block directly. Every other format goes
// through libsndfile (SndfileWave.h) kept open on the whole data, so the
// codec's state runs on from one read to the next. Where libsndfile can seek
// (A-law, u-law, other ADPCM layouts) a jump is its seek; where it cannot
// (GSM 6.10, G.721: each sample depends on all before it) a jump forward
// decodes up to the frame and a jump back starts again from the data's
// start, but the frames of the last read are kept, so frames that overlap
// the last ones cost no restart.
//
// Tested by: signal/tests/CompressedStreamOracleTest.cpp, signal/tests/CompressedWaveOracleTest.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "signal/files/AdpcmBlocks.h"
#include "signal/files/SndfileWave.h"

namespace sig::detail {

class TCompressedStream {
 public:
  // The source's stored "fmt " bytes and channels; Direct the layout decoded
  // here (no tag: libsndfile decodes); the data chunk of DataSize bytes that
  // Reader gives.
  TCompressedStream(std::span<const std::uint8_t> FormatBytes, std::int32_t Channels, const TAdpcmLayout& Direct,
                    TDataReader Reader, std::int64_t DataSize);
  ~TCompressedStream();

  // Frames First .. First + Count - 1 into Out (channels interleaved); the
  // frames decoded, fewer (none) where the data ends. Raises "Error opening
  // acm stream!" and libsndfile's reason when libsndfile refuses the data.
  std::int64_t Read(std::int64_t First, std::int64_t Count, std::int16_t* Out);

 private:
  std::int64_t ReadBlocks(std::int64_t First, std::int64_t Count, std::int16_t* Out);
  std::int64_t ReadSndfile(std::int64_t First, std::int64_t Count, std::int16_t* Out);
  // Opens libsndfile at the data's start.
  void Restart();
  // Decodes and drops frames up to First; false when the data ends first.
  bool SkipTo(std::int64_t First);

  std::int32_t FChannels;
  TAdpcmLayout FDirect;
  TDataReader FReader;
  std::int64_t FDataSize;
  std::vector<std::uint8_t> FBytes;
  std::vector<std::int16_t> FScratch;
  std::unique_ptr<TSndfileWave> FWave;
  // The frame that libsndfile gives next.
  std::int64_t FNext = 0;
  // The frames of the last read, which end at FNext: FKept / FChannels of
  // them from FKeptFirst on (codecs that cannot seek).
  std::vector<std::int16_t> FKept;
  std::int64_t FKeptFirst = 0;
};

}  // namespace sig::detail
