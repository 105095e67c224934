// libsndfile reading a WAV file that exists only as parts: a source's stored
// "fmt " bytes, from which the file's header is made, and a "data" chunk
// whose bytes a reader function gives (from memory, or from the data chunk of
// the file being read). The compressed-audio converter decodes through it the
// formats that are not the system's own (AcmConverter.h).
//
// The file is laid out as a WAV writer lays it out, so that libsndfile reads
// it as it reads the same chunks from a file on disk: the data chunk is the
// file's last (libsndfile takes the data's length from the size of the whole
// file for some codecs, GSM 6.10), followed only by its pad byte when its
// size is odd. libsndfile's chunk scan seeks past the data and that pad byte
// and stops at the end of the file; a seek past the end is taken, as a file
// on disk takes it, so the scan never reads data bytes as a chunk's name
// (data that starts with "data", "RIFF" or "PEAK" would otherwise be read
// as a chunk, moved or refused).
//
// Tested by: signal/tests/SndfileWaveTest.cpp, signal/tests/AcmConverterTest.cpp,
// signal/tests/CompressedStreamOracleTest.cpp, signal/tests/CompressedWaveOracleTest.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/classlib/Exception.h"

struct sf_private_tag;

namespace sig::detail {

// Reads Count bytes from byte Offset of a data chunk into Into; the bytes read.
using TDataReader = std::function<std::int64_t(std::int64_t Offset, std::uint8_t* Into, std::int64_t Count)>;

class TSndfileWave {
 public:
  TSndfileWave(std::span<const std::uint8_t> FormatBytes, TDataReader Reader, std::int64_t DataSize);
  ~TSndfileWave();
  TSndfileWave(const TSndfileWave&) = delete;
  TSndfileWave& operator=(const TSndfileWave&) = delete;

  // Opens libsndfile on the file from its start (closing it first when it is
  // open); false when libsndfile refuses the file or finds other channels
  // than Channels, and Refusal() says which.
  bool Open(std::int32_t Channels);
  // Why the last Open failed: "libsndfile: " and libsndfile's reason (less
  // its "Error : " label), followed, where its words name no field that the
  // format breaks, by that field and what belongs there in brackets; or the
  // channels it found; "" after one that opened.
  const std::string& Refusal() const { return FRefusal; }
  void Close();
  bool IsOpen() const { return FFile != nullptr; }
  // libsndfile's count of the data's frames, and whether it can seek in
  // them (it cannot in GSM 6.10 or G.721, whose decoders carry their state
  // from sample to sample).
  std::int64_t Frames() const { return FFrames; }
  bool Seekable() const { return FSeekable; }
  // The next Count frames into Out (channels interleaved); the frames read,
  // fewer at the end of the data.
  std::int64_t Read(std::int16_t* Out, std::int64_t Count);
  // Moves to frame Frame; false when libsndfile cannot.
  bool Seek(std::int64_t Frame);

 private:
  static std::int64_t GetLength(void* Self);
  static std::int64_t SeekTo(std::int64_t Offset, int Whence, void* Self);
  static std::int64_t ReadBytes(void* Into, std::int64_t Count, void* Self);
  static std::int64_t WriteBytes(const void* From, std::int64_t Count, void* Self);
  static std::int64_t Tell(void* Self);
  // The header, the data and the data's pad byte when its size is odd.
  std::int64_t Size() const { return static_cast<std::int64_t>(FHeader.size()) + FDataSize + (FDataSize & 1); }
  // The "fmt " bytes, as the header holds them.
  std::span<const std::uint8_t> StoredFormat() const {
    return std::span<const std::uint8_t>(FHeader).subspan(20, FFormatSize);
  }
  // Count bytes of the data from Offset into Into, through the read-ahead.
  std::int64_t ReadData(std::int64_t Offset, std::uint8_t* Into, std::int64_t Count);

  std::vector<std::uint8_t> FHeader;
  std::size_t FFormatSize = 0;
  TDataReader FReader;
  std::int64_t FDataSize = 0;
  std::int64_t FPosition = 0;
  // Data bytes read ahead: those from FAheadOffset on.
  std::vector<std::uint8_t> FAhead;
  std::int64_t FAheadOffset = 0;
  std::int64_t FAheadBytes = 0;
  sf_private_tag* FFile = nullptr;
  std::string FRefusal;
  std::int64_t FFrames = 0;
  bool FSeekable = false;
};

// The system's "Error opening acm stream!": a reader that knows the file
// adds its name.
class EStreamNotOpened : public classlib::Exception {
 public:
  using classlib::Exception::Exception;
};

// Raises EStreamNotOpened, "Error opening acm stream!" with Reason after it:
// what libsndfile refused, or the field of the format that no decoder can
// take.
[[noreturn]] void RaiseStreamNotOpened(const std::string& Reason);

}  // namespace sig::detail
