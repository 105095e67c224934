// TACMConverter: turns the sample blocks of a WAV file into linear samples
// for the signal file reader, and the names and descriptions of wave formats.
//
// Linear sources (PCM, IEEE float, the extensible form) are copied: their
// destination format is the source format. Every other format tag of the
// table below is decoded to 16-bit PCM by libsndfile, which reads the blocks
// through a virtual file: the source's own "fmt " bytes, then the blocks;
// the usual layouts of IMA and Microsoft ADPCM are decoded directly instead,
// to the same samples (AdpcmBlocks.h), once libsndfile has shown that it
// reads the source.
// A tag outside the table is refused when the format is suggested.
//
// Two ways in. Convert decodes the blocks put in the source buffer, each
// call from a fresh start of the codec (as a conversion that starts a
// stream). ReadFrames decodes frames of the file's data chunk (SetData) as
// one stream, so that codecs whose state runs from block to block (GSM
// 6.10, G.721) give every frame as a decoder reading the data from its start
// does (CompressedStream.h); the reader takes compressed samples that way.
//
// Sizes: a source block is a whole number of the source's block alignment;
// compressed formats decode each block to a fixed number of frames: those of
// its bits in the formats of one sample width (A-law, u-law, G.721, whose
// block align may be any whole number of frames: libsndfile decodes G.721
// in blocks of 60 bytes whatever the field says), else those found by
// decoding blocks of silence when the stream opens. Only the last block of
// the data may be cut short; the IMA and Microsoft ADPCM layouts decoded
// directly give the frames its bytes hold, a layout left to libsndfile
// (IMA stereo blocks of 508 bytes, GSM 6.10) none.
//
// Tested by: signal/tests/AcmConverterTest.cpp, signal/tests/AdpcmBlocksTest.cpp,
// signal/tests/CompressedWaveOracleTest.cpp, signal/tests/CompressedStreamOracleTest.cpp,
// signal/tests/SignalReadTest.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/classlib/Persistent.h"
#include "signal/files/AdpcmBlocks.h"
#include "signal/files/CompressedStream.h"
#include "signal/files/SndfileWave.h"
#include "signal/files/WaveFormat.h"

namespace sig {

// The texts that a failed suggestion of a destination format leaves in
// LastErrorText.
inline constexpr const char* AcmFlagsInvalidText = "At least one flag is invalid.";
inline constexpr const char* AcmHandleInvalidText = "The specified handle is invalid.";
inline constexpr const char* AcmParameterInvalidText = "At least one parameter is invalid.";

// The name of a format tag: "PCM", "IEEE Float", "ADPCM", "CCITT A-Law",
// "CCITT u-Law", "IMA ADPCM", "GSM 6.10", "G.721 ADPCM"; "Extended format"
// for the extensible form; "Unknown" for others.
std::string WaveFormatTagName(std::uint16_t Tag);
// The tag is one that the converter decodes (compressed) or copies (linear).
bool WaveFormatTagKnown(std::uint16_t Tag);
// "44.100 kHz, 16 Bit, Stereo": the rate in kHz with three decimals, the
// bits per sample (left out when the format stores none) and "Mono",
// "Stereo" or "<n> Channels".
std::string WaveFormatDetails(const TWaveFormat& Format);

class TACMConverter : public classlib::TPersistent {
 public:
  TACMConverter();
  ~TACMConverter() override;

  // The format as stored in the file; closes the stream first. At most
  // MaxWaveFormatBytes of Bytes are kept.
  void SetSourceFormat(std::span<const std::uint8_t> Bytes);
  const TWaveFormat& SourceFormat() const { return FSource; }
  const TWaveFormat& DestinationFormat() const { return FDestination; }
  // Destination := source for linear sources; 16-bit PCM of the same rate
  // and channels otherwise. A tag the converter cannot decode sets
  // LastErrorText and raises "Error calling acmFormatSuggest! Wave format tag
  // <0x....> (<name>) can not be decoded".
  void SuggestFormat();
  // Opens the decoder of a compressed source (nothing for linear ones):
  // "Error opening acm stream!" when it cannot decode a block of the source,
  // followed by why: libsndfile's reason, or the field of the format.
  void Open();
  void Prepare();
  void Unprepare();
  void Close();
  // Sizes of one source block and of its converted bytes.
  void SetSourceSize(std::int32_t Bytes);
  void SetDestinationSize(std::int32_t Bytes);
  // Sizes the buffers for N samples (all channels; -1 means 1024) and
  // returns whether exactly N samples fit one block. When they do not, the
  // source block is the block alignment doubled up to 4096 bytes at least.
  bool PrepareForLength(std::int32_t N);
  // Converts the bytes read into the source buffer (SetBytesRead).
  void Convert();
  // Bytes of the last conversion.
  std::int32_t ConvertedBytes() const { return FConvertedBytes; }
  std::int32_t SourceBlockAlign() const { return FSource.nBlockAlign; }
  // The bytes read into the source buffer; EndOfData when they end the
  // data, so that a last block cut short is decoded as far as it reaches.
  void SetBytesRead(std::int32_t Bytes, bool EndOfData = false) {
    FInitialByteCount = Bytes;
    FEndOfData = EndOfData;
  }
  // For a source whose blocks hold a fixed number of frames (IMA and
  // Microsoft ADPCM, GSM 6.10, whether the format states it or not): the
  // frames each block decodes to, once the stream is open; 0 for every other
  // source, whose samples have one width (WaveSampleBits).
  std::int64_t BlockFrames() const;
  // The frames that Bytes source bytes from the start of a block decode to,
  // the last block maybe cut short (for a source of BlockFrames).
  std::int64_t FramesIn(std::int64_t Bytes) const;

  // The data chunk of a compressed source, DataSize bytes that Reader gives,
  // for ReadFrames; opens the stream first. Nothing for a linear source.
  void SetData(detail::TDataReader Reader, std::int64_t DataSize);
  // Decodes Count frames of the data from frame First on (at most the frames
  // that DestinationByteCount holds) into the converted bytes; the frames
  // decoded, fewer (none) where the data ends. 0 before SetData.
  std::int64_t ReadFrames(std::int64_t First, std::int64_t Count);

  // The buffer that the reader fills with SourceByteCount bytes at most.
  std::uint8_t* SourceBuffer() { return FSourceBuffer.data(); }
  std::int32_t SourceByteCount() const { return FSrcByteCount; }
  std::int32_t DestinationByteCount() const { return FDstByteCount; }
  // The converted bytes (ConvertedBytes of them).
  const std::uint8_t* Converted() const;
  // The source's samples are copied, not decoded.
  bool Copies() const { return FCopies; }
  const std::string& LastErrorText() const { return FLastErrorText; }

 private:
  // Destination bytes of Bytes source bytes: whole blocks only.
  std::int64_t StreamSize(std::int64_t Bytes) const;

  std::int32_t FSavedSrcLength = 0;
  // The frames a block decodes to, found by Open.
  std::int64_t FFramesPerBlock = 0;
  std::unique_ptr<detail::TCompressedStream> FStream;
  // The layout decoded directly; no tag when libsndfile decodes.
  detail::TAdpcmLayout FDirect;
  std::vector<std::uint8_t> FSourceBuffer;
  std::vector<std::int16_t> FDestinationBuffer;
  std::string FLastErrorText;
  std::int32_t FSrcByteCount = 0;
  std::int32_t FDstByteCount = 0;
  std::int32_t FInitialByteCount = 0;
  std::int32_t FConvertedBytes = 0;
  bool FStreamOpen = false;
  bool FHeaderPrepared = false;
  bool FEndOfData = false;
  bool FCopies = true;
  std::vector<std::uint8_t> FSourceBytes;
  TWaveFormat FSource;
  TWaveFormat FDestination;
};

}  // namespace sig
