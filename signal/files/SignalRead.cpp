// TSignalRead: its properties, the framing, the update step and the file
// information texts. The formats' own parts are in SignalReadFormats.cpp.
// Tested by: signal/tests/SignalReadTest.cpp.
#include "signal/files/SignalRead.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "numeric/MathCore.h"
#include "platform/classlib/Streams.h"
#include "signal/core/SignalInternal.h"
#include "signal/files/SndfileWave.h"

namespace sig {

using detail::ToInt32;

// Builds the class information once, on first use, on top of TFileStorage's. Each property gets
// its getter, setter and default; a nullptr setter makes it read-only. Stored(false) follows
// RecordTimePosition, so a loaded component gets its place back through RecordPosition. TypeName
// and Names give Framing and Precision their enumeration names.
const classlib::TClassInfo& TSignalRead::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalRead>("TSignalRead", TFileStorage::StaticClassInfo())
          .Property("LastFrameCheck", &TSignalRead::LastFrameCheck, &TSignalRead::SetLastFrameCheck, false)
          .Property("FinalRecordPosition", &TSignalRead::FinalRecordPosition, &TSignalRead::SetFinalRecordPosition, -1)
          .Property("Loop", &TSignalRead::Loop, &TSignalRead::SetLoop, false)
          .Property("ScaleFactor", &TSignalRead::ScaleFactor, &TSignalRead::SetScaleFactor, 1.0)
          .Property("NumberOfRecords", &TSignalRead::NumberOfRecords, nullptr)
          .Property("RecordLength", &TSignalRead::RecordLength, nullptr)
          .Property("RecordTime", &TSignalRead::RecordTime, nullptr)
          .Property("RecordTimePosition", &TSignalRead::RecordTimePosition, &TSignalRead::SetRecordTimePosition)
          .Stored([](const TSignalRead&) { return false; })
          .Property("RecordPosition", &TSignalRead::RecordPosition, &TSignalRead::SetRecordPosition, 0)
          .Property("RecordNumber", &TSignalRead::RecordNumber, &TSignalRead::SetRecordNumber, 0)
          .Property("OverlappingPercent", &TSignalRead::OverlappingPercent, &TSignalRead::SetOverlappingPercent, 0.0)
          .Property("OverlappingSamples", &TSignalRead::OverlappingSamples, &TSignalRead::SetOverlappingSamples, 0)
          .Property("MaxFrames", &TSignalRead::MaxFrames, nullptr)
          .Property("Framing", &TSignalRead::Framing, &TSignalRead::SetFraming, frSingleRecord)
          .TypeName("TFraming")
          .Names({"frSingleRecord", "frAcrossAllRecords"})
          .Property("FramesPerSecond", &TSignalRead::FramesPerSecond, nullptr)
          .Property("FrameNumber", &TSignalRead::FrameNumber, &TSignalRead::SetFrameNumber, 0)
          .Property("Precision", &TSignalRead::Precision, nullptr)
          .TypeName("TPrecision")
          .Names({"prDouble", "prSingle", "prInteger", "prCardinal", "prSmallInt", "prWord", "prShortInt", "prByte",
                  "prMuLaw", "prALaw", "prInt24"})
          .Property("ForceLength", &TSignalRead::ForceLength, &TSignalRead::SetForceLength, true)
          .Creatable()
          .Build();
  return info;
}

// The values vector and the converter are made here and never reset, so CloseFile and Converter()
// use them without checks.
TSignalRead::TSignalRead(classlib::TComponent* AOwner)
    : TFileStorage(AOwner), FValues(std::make_unique<numeric::TVec>()), FConverter(std::make_unique<TACMConverter>()) {}

TSignalRead::~TSignalRead() { CloseFile(); }

std::string TSignalRead::EditorClassName() const { return "TFileReadDialogForm"; }

// --- properties ------------------------------------------------------------

void TSignalRead::SetFinalRecordPosition(std::int32_t Value) {
  if (Value == FFinalRecordPosition) return;
  FFinalRecordPosition = Value;
  ApplyFraming();
}

// A factor of 0 would blank every frame, so it is stored as 1, which ReadFrameAt treats as no
// scaling.
void TSignalRead::SetScaleFactor(double Value) { FScaleFactor = Value == 0.0 ? 1.0 : Value; }

void TSignalRead::SetRecordTimePosition(double T) {
  // Example: RecordLength 8000, RecordTime 2 s, T 0.5 gives round(4000 x 0.5) = 2000. A zero or
  // non-finite time goes to 0 instead of dividing by it.
  if (FRecordTime > 0.0 && std::isfinite(FRecordTime))
    SetRecordPosition(ToInt32(detail::RoundIndex(FRecordLength / FRecordTime * T)));
  else
    SetRecordPosition(0);
}

void TSignalRead::SetRecordPosition(std::int32_t P) {
  // While loading, the file and the other properties may not be set yet, so the value is only
  // stored, unclamped and without a read.
  if (HasState(classlib::csLoading)) {
    FRecordPosition = P;
    return;
  }
  FRecordPosition = std::max(P, 0);
  // ReadFrameAt sets the time position, and ApplyFraming then derives FrameNumber from the new
  // position.
  ReadFrameAt(FRecordPosition, false);
  ApplyFraming();
}

void TSignalRead::SetRecordNumber(std::int32_t Value) {
  // Without a file the number is only stored. OpenFile later calls SetRecordNumber(0) itself.
  if (!FileOpen()) {
    FRecordNumber = Value;
    return;
  }
  // Example: with 5 records, 9 becomes 4; with no records, 0. FCurrentRecord is -1 after opening,
  // so the first call always selects.
  const std::int32_t index = std::clamp(Value, 0, std::max(FNumberOfRecords - 1, 0));
  if (index == FCurrentRecord) return;
  SelectRecord(index);
}

void TSignalRead::SetOverlappingPercent(double Value) {
  // NaN would make every step undefined: it counts as no overlap.
  FOverlappingPercent = std::isnan(Value) ? 0.0 : std::min(100.0, Value);
  // Example: Length 1024 over 2 channels gives L 512; 25 % gives 128 overlapping samples.
  FOverlappingSamples = ToInt32(detail::RoundIndex(FrameSamples() * FOverlappingPercent * 0.01));
  ApplyFraming();
}

void TSignalRead::SetOverlappingSamples(std::int32_t Value) {
  FOverlappingSamples = Value;
  const std::int32_t l = FrameSamples();
  // Example: L 512 and 128 samples give 25 %; 1024 samples are capped at 100 %. While L is 0, the
  // percent keeps its old value.
  if (Length() > 0 && l > 0) FOverlappingPercent = std::min(1.0, static_cast<double>(Value) / l) * 100.0;
  ApplyFraming();
}

void TSignalRead::SetFraming(TFraming Value) {
  FFraming = Value;
  ApplyFraming();
}

void TSignalRead::SetFrameNumber(std::int32_t N) {
  // Example: L 512 at 25 % gives a step of 384, so frame 3 starts at 1152.
  const double step = std::max(FrameSamples() * (1.0 - 0.01 * FOverlappingPercent), 1.0);
  SetRecordPosition(ToInt32(detail::TruncIndex(step * N)));
}

void TSignalRead::DataSizeChanged(numeric::TVec& Sender) {
  TSignal::DataSizeChanged(Sender);
  // Recomputing from the percent keeps the overlap the same share of the new frame length.
  SetOverlappingPercent(FOverlappingPercent);
}

// --- framing -----------------------------------------------------------------

std::int32_t TSignalRead::FrameSamples() const { return Length() / ChannelCount(); }

std::int32_t TSignalRead::FrameStep() const {
  // Worked in 64 bits so that L minus a large negative overlap cannot overflow. Example: L 512,
  // overlap 128 gives 384; overlap 600 gives 1.
  return ToInt32(std::max<std::int64_t>(static_cast<std::int64_t>(FrameSamples()) - FOverlappingSamples, 1));
}

bool TSignalRead::AtEnd() const {
  std::int64_t limit = FRecordLength;
  if (FFinalRecordPosition > 0) limit = std::min<std::int64_t>(limit, FFinalRecordPosition);
  // Example: limit 1000, L 512, position 600 leaves 400 < 512, so reading ends with
  // LastFrameCheck; without it, it ends only at 1000.
  if (FLastFrameCheck) return limit - FRecordPosition < std::max(FrameSamples(), 1);
  return FRecordPosition >= limit;
}

void TSignalRead::ApplyFraming() {
  // With no length, L would be 0 and every figure meaningless, so the last values stay.
  if (Length() == 0) return;
  if (FFraming == frAcrossAllRecords) {
    // Across records, each record counts as one frame at one frame a second.
    FMaxFrames = FNumberOfRecords;
    FFramesPerSecond = 1.0;
    FFrameNumber = FRecordNumber;
    return;
  }
  const std::int32_t l = FrameSamples();
  // A frame moves on by one sample at least, whatever the overlap.
  const double step = std::max((1.0 - 0.01 * FOverlappingPercent) * l, 1.0);
  const bool timed = FRecordTime > 0.0 && std::isfinite(FRecordTime);
  if (FFinalRecordPosition > 0) {
    // Example: final position 10000, L 512, step 384 gives trunc(9488 / 384) = 24 frames. Untimed
    // records keep the previous FramesPerSecond.
    FMaxFrames = ToInt32(detail::TruncIndex((FFinalRecordPosition - l) / step));
    if (timed && SamplingFrequency() > 0.0) FFramesPerSecond = FMaxFrames / (FFinalRecordPosition / SamplingFrequency());
  } else {
    FMaxFrames = ToInt32(detail::TruncIndex((FRecordLength - l) / step));
    if (timed) FFramesPerSecond = FMaxFrames / FRecordTime;
  }
  FFrameNumber = ToInt32(detail::TruncIndex(FRecordPosition / step));
}

// --- opening, closing, the update step ---------------------------------------

void TSignalRead::OpenFile() {
  // Closing first drops the previous file's records, text and stream. The format openers start
  // from one channel.
  CloseFile();
  SetChannelCount(1);
  std::error_code error;
  // The error_code overload reports an unreadable path as not found instead of throwing.
  if (FileName().empty() || !std::filesystem::exists(FileName(), error))
    numeric::RaiseError("File not found: " + FileName());
  try {
    switch (FileFormat()) {
      case ffDat:
      case ffBin:
      case ffDbn:
        OpenBinary();
        break;
      case ffSgl:
        OpenSgl();
        break;
      case ffSfs:
        OpenSfs();
        break;
      case ffAsc:
        OpenAsc();
        break;
      case ffWav:
        OpenWave();
        break;
    }
    // Set to -1 so that SetRecordNumber(0) sees a new index and selects record 0. SetFileOpen must
    // come first, or the call would only store the number.
    FCurrentRecord = -1;
    SetFileOpen(true);
    SetRecordNumber(0);
  } catch (detail::EStreamNotOpened& refusal) {
    // The converter knows the format and the data, not the file (its stream
    // opens on the first record's first frame): the file is named here.
    CloseFile();
    // Only the message changes; the bare throw keeps the exception's type for callers.
    refusal.SetMessage(refusal.Message() + " in \"" + FileName() + "\"");
    throw;
  } catch (...) {
    // Any other failure also closes, so no half-opened file stays behind.
    CloseFile();
    throw;
  }
}

void TSignalRead::CloseFile() {
  FConverter->Close();
  FStream.reset();
  FRecords.clear();
  // Shrinking frees the memory a large text file's text and line index took.
  FRecords.shrink_to_fit();
  FText.clear();
  FText.shrink_to_fit();
  FLines.clear();
  FLines.shrink_to_fit();
  FCurrentRecord = -1;
  SetFileSize(0);
  FRecordPosition = 0;
  SetFileOpen(false);
}

void TSignalRead::ReadFrameAt(std::int32_t P, bool Sequential) {
  if (!Active()) return;
  if (!FileOpen()) {
    std::error_code error;
    // Unlike OpenFile, a missing file here leaves the data untouched instead of raising.
    if (FileName().empty() || !std::filesystem::exists(FileName(), error)) return;
    OpenFile();
  }
  FRecordPosition = P;
  // Example: P 4000 of 8000 samples over 2 s gives 1.0 s.
  FRecordTimePosition = FRecordLength > 0 ? static_cast<double>(P) / FRecordLength * FRecordTime : 0.0;
  switch (FileFormat()) {
    case ffDat:
    case ffBin:
    case ffDbn:
      ReadBinaryFrame(P);
      break;
    case ffSgl:
    case ffSfs:
    case ffAsc:
      ReadValueFrame(P);
      break;
    case ffWav:
      ReadWaveFrame(P, Sequential);
      break;
  }
  // Scaling follows every format's reader, so it applies to each frame alike.
  if (FScaleFactor != 1.0) Data().Scale(FScaleFactor);
  if (FOnRecordPositionChange) FOnRecordPositionChange(this);
}

std::uint8_t TSignalRead::InternalUpdate() {
  if (!Continuous()) {
    ReadFrameAt(FRecordPosition, false);
    return 0;
  }
  // Only a WAV without overlap is read in sequence; its position is not stepped here.
  const bool sequential = FileFormat() == ffWav && FOverlappingSamples == 0;
  // The first pull after a close opens the file and reads from FRecordPosition, which CloseFile
  // set to 0.
  if (!FileOpen() || !AtEnd()) {
    if (!FileOpen()) OpenFile();
    const std::int32_t p = FRecordPosition;
    // Cleared before each read; only the WAV path sets it, when a frame decodes nothing.
    FDataEnded = false;
    ReadFrameAt(p, sequential);
    if (!FDataEnded) {
      if (!sequential) FRecordPosition = ToInt32(static_cast<std::int64_t>(p) + FrameStep());
      ApplyFraming();
      return 0;
    }
  }
  // The end of the record, or of a WAV's data before it (a frame whose
  // bytes decoded nothing).
  if (!FLoop) {
    // Closing resets the position to 0, so a later pull starts the record again.
    CloseFile();
    return 2;
  }
  // Looping restarts at 0 and sets the next frame one step on.
  ReadFrameAt(0, sequential);
  if (!sequential) FRecordPosition = FrameStep();
  ApplyFraming();
  return 0;
}

// --- the file information texts ----------------------------------------------

std::string FileFormatToText(const TSignalRead& Reader) {
  if (!Reader.FileOpen()) return "";
  // A WAV is named by its format tag; the other formats by their fixed names.
  if (Reader.FileFormat() == ffWav) return WaveFormatTagName(Reader.Converter().SourceFormat().wFormatTag);
  return FileFormatName(Reader.FileFormat());
}

std::string SignalFileInfoText(const TSignalRead& Reader) {
  if (!Reader.FileOpen()) return "";
  if (Reader.FileFormat() == ffWav) {
    const TWaveFormat& source = Reader.Converter().SourceFormat();
    // Extensible files are described by rate, bits and channels from the header fields; others by
    // WaveFormatDetails.
    if (source.wFormatTag != WAVE_FORMAT_EXTENSIBLE) return WaveFormatDetails(source);
    return std::to_string(source.nSamplesPerSec) + "Hz, " + std::to_string(source.wBitsPerSample) + "bit, " +
           std::to_string(source.nChannels) + "ch ";
  }
  std::string text = numeric::FloatToStrPrec(Reader.SamplingFrequency(), 7, 0) + " Hz, " +
                     numeric::PrecisionToStr(Reader.Precision()) + ", Ch: " + std::to_string(Reader.ChannelCount());
  // The record count is added only when the file has records.
  if (Reader.NumberOfRecords() > 0) text += ", Records: " + std::to_string(Reader.NumberOfRecords());
  return text;
}

}  // namespace sig
