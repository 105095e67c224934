// libsndfile over a WAV file made of "fmt " bytes and a data chunk that a
// reader function gives.
// Tested by: signal/tests/SndfileWaveTest.cpp, signal/tests/AcmConverterTest.cpp,
// signal/tests/CompressedStreamOracleTest.cpp, signal/tests/CompressedWaveOracleTest.cpp.
#include "signal/files/SndfileWave.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "signal/files/SignalFileInternal.h"
#include "signal/files/WaveFormat.h"

namespace sig::detail {

namespace {

// libsndfile reads a GSM 6.10 or G.721 file a block of tens of bytes at a
// time: the data is read ahead in pieces of this size.
constexpr std::int64_t kAheadBytes = 1 << 16;

constexpr std::uint16_t kMsAdpcmTag = 0x0002;
constexpr std::uint16_t kImaAdpcmTag = 0x0011;
constexpr std::uint16_t kGsm610Tag = 0x0031;

// The field that libsndfile refuses a format for and what belongs there, as
// its checks (of version 1.2) have it, for the refusals whose words name no
// field ("Unspecified internal error.", "Invalid format chunk.", "SF_INFO
// struct incomplete."); "" when the format meets those checks. The samples a
// block states are the chunk's bytes 18 and 19, where libsndfile reads them.
std::string FieldRefused(std::span<const std::uint8_t> FormatBytes) {
  if (FormatBytes.size() < 16) return "";
  const TWaveFormat format = ParseWaveFormat(FormatBytes);
  const std::int32_t channels = format.nChannels;
  const std::int32_t align = format.nBlockAlign;
  const bool stated = FormatBytes.size() >= 20;
  const std::int32_t samples = stated ? FormatBytes[18] | (FormatBytes[19] << 8) : 0;
  const std::string samplesText = "wSamplesPerBlock " + std::to_string(samples);
  // Its ADPCM takes one or two channels, and says so itself otherwise.
  const bool adpcm = (format.wFormatTag == kImaAdpcmTag || format.wFormatTag == kMsAdpcmTag) && channels >= 1 &&
                     channels <= 2 && align > 0;
  if (adpcm && format.wFormatTag == kImaAdpcmTag) {
    // A header of 4 bytes a channel, its sample among them, then two a byte.
    const std::int32_t held = 2 * (align - 4 * channels) / channels + 1;
    const std::string rule = "2 x (nBlockAlign - 4 x nChannels) / nChannels + 1 = " + std::to_string(held);
    if (held < 1) return "nBlockAlign " + std::to_string(align) + " holds " + rule + " samples a block, 1 at least";
    if (stated && samples != held) return samplesText + " <> " + rule;
  } else if (adpcm) {
    // A header of 7 bytes a channel, two samples among them, then two a byte.
    const std::int32_t held = 2 * (align - 6 * channels) / channels;
    const std::string rule = "2 x (nBlockAlign - 6 x nChannels) / nChannels = " + std::to_string(held);
    if (held < 7 * channels)
      return "nBlockAlign " + std::to_string(align) + " holds " + rule + " samples a block, 7 x nChannels = " +
             std::to_string(7 * channels) + " at least";
    if (stated && samples != held) return samplesText + " <> " + rule;
  } else if (format.wFormatTag == kGsm610Tag) {
    // One channel, in blocks of 65 bytes that hold 320 samples.
    if (channels != 1) return "nChannels " + std::to_string(channels) + " <> 1, the channels of GSM 6.10";
    if (align != 65) return "nBlockAlign " + std::to_string(align) + " <> 65, the bytes of a GSM 6.10 block";
    if (stated && samples != 320) return samplesText + " <> 320, the samples of a GSM 6.10 block";
  }
  // Its rates are ints.
  if (format.nSamplesPerSec > 0x7FFFFFFFu)
    return "nSamplesPerSec " + std::to_string(format.nSamplesPerSec) + ", 2147483647 at most";
  return "";
}

}  // namespace

TSndfileWave::TSndfileWave(std::span<const std::uint8_t> FormatBytes, TDataReader Reader, std::int64_t DataSize)
    : FReader(std::move(Reader)), FDataSize(std::max<std::int64_t>(DataSize, 0)) {
  const std::size_t fmt = FormatBytes.size();
  FFormatSize = fmt;
  FHeader.resize(12 + 8 + fmt + (fmt & 1) + 8);
  std::uint8_t* h = FHeader.data();
  std::memcpy(h, "RIFF", 4);
  PutLE32(h + 4, static_cast<std::uint32_t>(std::min<std::int64_t>(Size() - 8, 0xFFFFFFFF)));
  std::memcpy(h + 8, "WAVE", 4);
  std::memcpy(h + 12, "fmt ", 4);
  PutLE32(h + 16, static_cast<std::uint32_t>(fmt));
  if (fmt > 0) std::memcpy(h + 20, FormatBytes.data(), fmt);
  std::memcpy(h + FHeader.size() - 8, "data", 4);
  PutLE32(h + FHeader.size() - 4, static_cast<std::uint32_t>(std::min<std::int64_t>(FDataSize, 0xFFFFFFFF)));
}

TSndfileWave::~TSndfileWave() { Close(); }

bool TSndfileWave::Open(std::int32_t Channels) {
  Close();
  FPosition = 0;
  FRefusal.clear();
  SF_VIRTUAL_IO io{&GetLength, &SeekTo, &ReadBytes, &WriteBytes, &Tell};
  SF_INFO info{};
  FFile = sf_open_virtual(&io, SFM_READ, &info, this);
  if (FFile == nullptr) {
    // libsndfile keeps the reason of an open that failed where no file
    // handle can carry it, in one place for the process: another failing
    // at the same moment on another thread may leave its own reason there.
    std::string reason = sf_strerror(nullptr);
    constexpr std::string_view kLabel = "Error : ";
    if (reason.rfind(kLabel, 0) == 0) reason.erase(0, kLabel.size());
    FRefusal = "libsndfile: " + reason;
    if (const std::string field = FieldRefused(StoredFormat()); !field.empty()) FRefusal += " (" + field + ")";
    return false;
  }
  if (info.channels != Channels) {
    Close();
    FRefusal = "libsndfile reads " + std::to_string(info.channels) + " channel(s) where nChannels states " +
               std::to_string(Channels);
    return false;
  }
  FFrames = info.frames;
  FSeekable = info.seekable != 0;
  return true;
}

void TSndfileWave::Close() {
  if (FFile != nullptr) sf_close(FFile);
  FFile = nullptr;
  FFrames = 0;
  FSeekable = false;
}

std::int64_t TSndfileWave::Read(std::int16_t* Out, std::int64_t Count) {
  if (FFile == nullptr || Count <= 0) return 0;
  return std::max<sf_count_t>(sf_readf_short(FFile, Out, Count), 0);
}

bool TSndfileWave::Seek(std::int64_t Frame) {
  return FFile != nullptr && FSeekable && sf_seek(FFile, Frame, SEEK_SET) == Frame;
}

std::int64_t TSndfileWave::GetLength(void* Self) { return static_cast<TSndfileWave*>(Self)->Size(); }

std::int64_t TSndfileWave::SeekTo(std::int64_t Offset, int Whence, void* Self) {
  auto* w = static_cast<TSndfileWave*>(Self);
  std::int64_t to = Offset;
  if (Whence == SEEK_CUR) to += w->FPosition;
  if (Whence == SEEK_END) to += w->Size();
  // Past the end as a file on disk allows it: libsndfile's chunk scan seeks
  // over the data and its pad byte, and reads find nothing there.
  if (to < 0) return -1;
  w->FPosition = to;
  return to;
}

std::int64_t TSndfileWave::ReadBytes(void* Into, std::int64_t Count, void* Self) {
  auto* w = static_cast<TSndfileWave*>(Self);
  auto* out = static_cast<std::uint8_t*>(Into);
  const auto header = static_cast<std::int64_t>(w->FHeader.size());
  std::int64_t done = 0;
  if (w->FPosition < header && Count > 0) {
    const std::int64_t n = std::min(Count, header - w->FPosition);
    std::memcpy(out, w->FHeader.data() + w->FPosition, static_cast<std::size_t>(n));
    w->FPosition += n;
    done = n;
  }
  const std::int64_t dataEnd = header + w->FDataSize;
  if (done < Count && w->FPosition >= header && w->FPosition < dataEnd) {
    const std::int64_t want = std::min(Count - done, dataEnd - w->FPosition);
    const std::int64_t n = w->ReadData(w->FPosition - header, out + done, want);
    w->FPosition += n;
    done += n;
    // The data ended early (a file cut while it is open): nothing after it.
    if (n < want) return done;
  }
  if (done < Count && w->FPosition >= dataEnd && w->FPosition < w->Size()) {
    // The pad byte of odd data.
    out[done++] = 0;
    ++w->FPosition;
  }
  return done;
}

std::int64_t TSndfileWave::WriteBytes(const void*, std::int64_t, void*) { return 0; }

std::int64_t TSndfileWave::Tell(void* Self) { return static_cast<TSndfileWave*>(Self)->FPosition; }

std::int64_t TSndfileWave::ReadData(std::int64_t Offset, std::uint8_t* Into, std::int64_t Count) {
  if (Count >= kAheadBytes) return std::max<std::int64_t>(FReader(Offset, Into, Count), 0);
  if (Offset < FAheadOffset || Offset + Count > FAheadOffset + FAheadBytes) {
    FAhead.resize(static_cast<std::size_t>(kAheadBytes));
    FAheadOffset = Offset;
    FAheadBytes = std::max<std::int64_t>(
        FReader(Offset, FAhead.data(), std::min(kAheadBytes, FDataSize - Offset)), 0);
  }
  const std::int64_t n = std::clamp<std::int64_t>(FAheadOffset + FAheadBytes - Offset, 0, Count);
  if (n > 0) std::memcpy(Into, FAhead.data() + (Offset - FAheadOffset), static_cast<std::size_t>(n));
  return n;
}

void RaiseStreamNotOpened(const std::string& Reason) {
  throw EStreamNotOpened("Error opening acm stream! " + Reason);
}

}  // namespace sig::detail
