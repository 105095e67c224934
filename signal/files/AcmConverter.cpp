// TACMConverter: linear sources copied, compressed ones decoded by
// libsndfile through a virtual file or as a stream over the data chunk; the
// tag names and format texts.
// Tested by: signal/tests/AcmConverterTest.cpp, signal/tests/AdpcmBlocksTest.cpp,
// signal/tests/CompressedStreamOracleTest.cpp.
#include "signal/files/AcmConverter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>

#include "numeric/MathCore.h"
#include "signal/files/SndfileWave.h"

namespace sig {

namespace {

struct TTagRow {
  std::uint16_t Tag;
  const char* Name;
  bool Compressed;
  // A block holds a fixed number of frames, which the block align and the
  // channels fix (and the format's extra bytes may state).
  bool FixedBlockFrames;
};

// The tags that the converter reads: the linear ones it copies and the
// compressed ones that libsndfile decodes.
constexpr std::array<TTagRow, 9> kTags = {{
    {WAVE_FORMAT_PCM, "PCM", false, false},
    {0x0002, "ADPCM", true, true},
    {WAVE_FORMAT_IEEE_FLOAT, "IEEE Float", false, false},
    {WAVE_FORMAT_ALAW, "CCITT A-Law", true, false},
    {WAVE_FORMAT_MULAW, "CCITT u-Law", true, false},
    {0x0011, "IMA ADPCM", true, true},
    {0x0031, "GSM 6.10", true, true},
    {WAVE_FORMAT_G721_ADPCM, "G.721 ADPCM", true, false},
    {WAVE_FORMAT_EXTENSIBLE, "Extended format", false, false},
}};

const TTagRow* TagRow(std::uint16_t Tag) {
  for (const TTagRow& row : kTags)
    if (row.Tag == Tag) return &row;
  return nullptr;
}

std::string TagHex(std::uint16_t Tag) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(Tag));
  return text;
}

// The largest buffer of one block: its sizes are 32-bit.
constexpr std::int64_t kMaxBlockBytes = std::numeric_limits<std::int32_t>::max() / 2;

}  // namespace

std::string WaveFormatTagName(std::uint16_t Tag) {
  const TTagRow* row = TagRow(Tag);
  return row != nullptr ? row->Name : "Unknown";
}

bool WaveFormatTagKnown(std::uint16_t Tag) { return TagRow(Tag) != nullptr; }

std::string WaveFormatDetails(const TWaveFormat& Format) {
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.3f kHz", Format.nSamplesPerSec / 1000.0);
  std::string text = rate;
  if (Format.wBitsPerSample > 0) text += ", " + std::to_string(Format.wBitsPerSample) + " Bit";
  if (Format.nChannels == 1)
    text += ", Mono";
  else if (Format.nChannels == 2)
    text += ", Stereo";
  else
    text += ", " + std::to_string(Format.nChannels) + " Channels";
  return text;
}

// --- the decoder ---------------------------------------------------------

namespace {

// libsndfile's frames of Count bytes of a source's data in memory, decoded
// from a fresh start, at most MaxFrames of them into Out; -1 when libsndfile
// refuses the file, with why in Refusal when it is given.
std::int64_t DecodeBytes(std::span<const std::uint8_t> FormatBytes, std::int32_t Channels, const std::uint8_t* Bytes,
                         std::int64_t Count, std::int16_t* Out, std::int64_t MaxFrames,
                         std::string* Refusal = nullptr) {
  detail::TSndfileWave wave(
      FormatBytes,
      [Bytes, Count](std::int64_t Offset, std::uint8_t* Into, std::int64_t N) {
        const std::int64_t n = std::clamp<std::int64_t>(Count - Offset, 0, N);
        if (n > 0) std::memcpy(Into, Bytes + Offset, static_cast<std::size_t>(n));
        return n;
      },
      Count);
  if (!wave.Open(Channels)) {
    if (Refusal != nullptr) *Refusal = wave.Refusal();
    return -1;
  }
  return wave.Read(Out, std::min(MaxFrames, wave.Frames()));
}

}  // namespace

// --- TACMConverter -------------------------------------------------------

TACMConverter::TACMConverter() = default;

TACMConverter::~TACMConverter() = default;

void TACMConverter::SetSourceFormat(std::span<const std::uint8_t> Bytes) {
  Close();
  const std::size_t n = std::min<std::size_t>(Bytes.size(), MaxWaveFormatBytes);
  FSourceBytes.assign(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(n));
  FSource = ParseWaveFormat(FSourceBytes);
  FDestination = FSource;
  FCopies = true;
}

void TACMConverter::SuggestFormat() {
  FDestination = FSource;
  FLastErrorText.clear();
  const TTagRow* row = TagRow(FSource.wFormatTag);
  if (row == nullptr) {
    FLastErrorText = AcmParameterInvalidText;
    numeric::RaiseError("Error calling acmFormatSuggest! Wave format tag " + TagHex(FSource.wFormatTag) + " (" +
                        WaveFormatTagName(FSource.wFormatTag) + ") can not be decoded");
  }
  FCopies = !row->Compressed;
  if (FCopies) return;
  FDestination = TWaveFormat{};
  FDestination.wFormatTag = WAVE_FORMAT_PCM;
  FDestination.nChannels = FSource.nChannels;
  FDestination.nSamplesPerSec = FSource.nSamplesPerSec;
  FDestination.wBitsPerSample = 16;
  FDestination.nBlockAlign = static_cast<std::uint16_t>(FSource.nChannels * 2);
  FDestination.nAvgBytesPerSec = FSource.nSamplesPerSec * FDestination.nBlockAlign;
}

void TACMConverter::Open() {
  if (FCopies || FStreamOpen) return;
  // Blocks of silence tell whether libsndfile reads this source at all, and
  // how many frames a block of the formats of blocks holds. libsndfile
  // counts some formats in pairs of blocks (GSM: one block or two both give
  // two blocks' frames), so the count is the difference between four blocks
  // and two.
  if (const std::string fault = CompressedBlockAlignFault(FSource); !fault.empty())
    detail::RaiseStreamNotOpened(fault);
  const std::int64_t align = FSource.nBlockAlign;
  const std::int32_t channels = std::max<int>(FSource.nChannels, 1);
  // No codec of the table stores a sample in less than one bit.
  const std::int64_t room = 4 * (8 * align / channels + 8);
  std::vector<std::uint8_t> blocks(static_cast<std::size_t>(4 * align), 0);
  std::vector<std::int16_t> out(static_cast<std::size_t>(room * channels));
  std::string refusal;
  // The frames of Blocks blocks of silence; raises when libsndfile refuses them.
  const auto decode = [&](std::int64_t Blocks) {
    const std::int64_t frames =
        DecodeBytes(FSourceBytes, FSource.nChannels, blocks.data(), Blocks * align, out.data(), room, &refusal);
    if (frames < 0) detail::RaiseStreamNotOpened(refusal);
    return frames;
  };
  const std::string blockText = " blocks of nBlockAlign " + std::to_string(align) + " bytes";
  const std::int64_t two = decode(2);
  if (two == 0) detail::RaiseStreamNotOpened("libsndfile decodes no frame from 2" + blockText);
  // Samples of one width (A-law, u-law, G.721): a block holds the frames of
  // its bits, whatever blocks libsndfile decodes them in (G.721: 60 bytes
  // whatever the block align says, a block cut short decoded whole, so that
  // silence would count 120 frames in 64 bytes, and none more in 30 than
  // in 15).
  const std::int64_t frameBits = static_cast<std::int64_t>(channels) * WaveSampleBits(FSource);
  if (frameBits > 0) {
    FFramesPerBlock = 8 * align / frameBits;
  } else {
    const std::int64_t four = decode(4);
    if (four - two <= 0 || (four - two) % 2 != 0)
      detail::RaiseStreamNotOpened("libsndfile decodes " + std::to_string(two) + " frames from 2" + blockText +
                                   " and " + std::to_string(four) + " from 4: no whole number a block");
    FFramesPerBlock = (four - two) / 2;
  }
  FDirect = detail::TAdpcmLayout{};
  detail::TAdpcmLayout direct;
  if (detail::DirectAdpcmLayout(FSourceBytes, direct) && direct.FramesPerBlock == FFramesPerBlock)
    FDirect = direct;
  FStreamOpen = true;
}

void TACMConverter::SetData(detail::TDataReader Reader, std::int64_t DataSize) {
  Open();
  if (FCopies) return;
  FStream = std::make_unique<detail::TCompressedStream>(FSourceBytes, FSource.nChannels, FDirect, std::move(Reader),
                                                        DataSize);
}

std::int64_t TACMConverter::ReadFrames(std::int64_t First, std::int64_t Count) {
  FConvertedBytes = 0;
  if (FStream == nullptr) return 0;
  const std::int64_t frameBytes = 2LL * std::max<int>(FSource.nChannels, 1);
  const std::int64_t room =
      std::min<std::int64_t>(FDstByteCount, static_cast<std::int64_t>(FDestinationBuffer.size()) * 2) / frameBytes;
  const std::int64_t frames = FStream->Read(First, std::min(Count, room), FDestinationBuffer.data());
  FConvertedBytes = static_cast<std::int32_t>(frames * frameBytes);
  return frames;
}

void TACMConverter::Prepare() {
  if (FHeaderPrepared) return;
  Open();
  FSavedSrcLength = FSrcByteCount;
  FHeaderPrepared = true;
}

void TACMConverter::Unprepare() {
  if (!FHeaderPrepared) return;
  FSrcByteCount = FSavedSrcLength;
  FHeaderPrepared = false;
}

void TACMConverter::Close() {
  Unprepare();
  FStream.reset();
  FFramesPerBlock = 0;
  FDirect = detail::TAdpcmLayout{};
  FStreamOpen = false;
}

void TACMConverter::SetSourceSize(std::int32_t Bytes) {
  if (Bytes == FSrcByteCount && FSourceBuffer.size() == static_cast<std::size_t>(Bytes)) return;
  FSrcByteCount = Bytes;
  Unprepare();
  FSourceBuffer.resize(static_cast<std::size_t>(std::max(Bytes, 0)));
}

void TACMConverter::SetDestinationSize(std::int32_t Bytes) {
  if (Bytes == FDstByteCount && FDestinationBuffer.size() * 2 >= static_cast<std::size_t>(Bytes)) return;
  FDstByteCount = Bytes;
  Unprepare();
  FDestinationBuffer.resize(static_cast<std::size_t>(std::max(Bytes, 0)) / 2 + 1);
}

std::int64_t TACMConverter::BlockFrames() const {
  const TTagRow* row = TagRow(FSource.wFormatTag);
  if (FCopies || !FStreamOpen || row == nullptr || !row->FixedBlockFrames) return 0;
  // What the decoder gives a block, stated in the format or not: the block
  // align and the channels fix it.
  return FFramesPerBlock;
}

std::int64_t TACMConverter::FramesIn(std::int64_t Bytes) const {
  if (!FStreamOpen || FSource.nBlockAlign == 0 || Bytes <= 0) return 0;
  if (FDirect.Tag != 0) return detail::AdpcmFramesHeld(FDirect, Bytes);
  return Bytes / FSource.nBlockAlign * FFramesPerBlock;
}

std::int64_t TACMConverter::StreamSize(std::int64_t Bytes) const {
  if (!FStreamOpen || FSource.nBlockAlign == 0) return 0;
  return Bytes / FSource.nBlockAlign * FFramesPerBlock * FSource.nChannels * 2;
}

bool TACMConverter::PrepareForLength(std::int32_t N) {
  if (N == -1) N = 1024;
  N = std::max(N, 0);
  Open();
  const std::int64_t align = FSource.nBlockAlign;
  const std::int64_t srcBytes = static_cast<std::int64_t>(FSource.wBitsPerSample) * N / 8;
  const std::int64_t dstBytes = static_cast<std::int64_t>(FDestination.wBitsPerSample) * N / 8;
  const auto setSizes = [this](std::int64_t src, std::int64_t dst) {
    if (src > kMaxBlockBytes || dst > kMaxBlockBytes)
      numeric::RaiseError("The block of " + std::to_string(src) + " bytes is too large for the audio format!");
    SetSourceSize(static_cast<std::int32_t>(src));
    SetDestinationSize(static_cast<std::int32_t>(dst));
  };
  if (FCopies) {
    // At least one whole block, so that every read moves on.
    const std::int64_t bytes = std::max(srcBytes, align);
    setSizes(bytes, bytes);
    return true;
  }
  const std::int64_t exact = StreamSize(srcBytes);
  if (exact == dstBytes && exact > 0) {
    setSizes(srcBytes, exact);
    return true;
  }
  std::int64_t block = std::max<std::int64_t>(align, 1);
  while (block < 4096) block *= 2;
  const std::int64_t size = StreamSize(block);
  if (size <= 0) numeric::RaiseError("Problem with acmStreamSize!");
  setSizes(block, size);
  return false;
}

void TACMConverter::Convert() {
  if (FCopies) {
    FConvertedBytes = std::clamp(FInitialByteCount, 0, FSrcByteCount);
    return;
  }
  Prepare();
  if (FInitialByteCount > FSrcByteCount) numeric::RaiseError("FinitialByteCount > FSrcByteCount");
  const std::int64_t align = FSource.nBlockAlign;
  const std::int64_t read = std::max(FInitialByteCount, 0);
  const std::int64_t whole = read / align * align;
  // A block cut short is the data's last, or a read that fell short.
  const std::int64_t bytes = FEndOfData ? read : whole;
  FConvertedBytes = 0;
  const std::int64_t held = FramesIn(bytes);
  if (held == 0) return;
  const std::int64_t frameBytes = 2LL * FSource.nChannels;
  const std::int64_t room = std::min<std::int64_t>(FDstByteCount, static_cast<std::int64_t>(FDestinationBuffer.size()) * 2) /
                            frameBytes;
  // Only the frames of the bytes read: none that the decoder counts beyond them.
  const std::int64_t most = std::min(room, held);
  const std::int64_t frames =
      FDirect.Tag != 0
          ? detail::DecodeAdpcmBlocks(FDirect, FSourceBuffer.data(), bytes, FDestinationBuffer.data(), most)
          : DecodeBytes(FSourceBytes, FSource.nChannels, FSourceBuffer.data(), whole, FDestinationBuffer.data(), most);
  if (frames < 0) numeric::RaiseError("Error converting with acm!");
  FConvertedBytes = static_cast<std::int32_t>(frames * frameBytes);
}

const std::uint8_t* TACMConverter::Converted() const {
  if (FCopies) return FSourceBuffer.data();
  return reinterpret_cast<const std::uint8_t*>(FDestinationBuffer.data());
}

}  // namespace sig
