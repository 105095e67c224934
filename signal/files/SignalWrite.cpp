// TSignalWrite: records written block by block beside the target file and
// put in its place when the file closes.
// Tested by: signal/tests/SignalWriteTest.cpp.
#include "signal/files/SignalWrite.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

#include "numeric/MathCore.h"
#include "platform/classlib/Streams.h"
#include "platform/classlib/SysUtils.h"
#include "platform/classlib/WarningSink.h"
#include "platform/spl/SampleConversions.h"
#include "signal/core/SignalInternal.h"
#include "signal/files/SignalFileInternal.h"
#include "signal/files/SignalRead.h"

namespace sig {

using detail::RoundingFlag;

namespace {

// A record's value count is kept in FTotalRecordLength and written as an int32 header field, so no
// record may exceed this.
constexpr std::int64_t kLargestInt32 = std::numeric_limits<std::int32_t>::max();

// Formats whose headers carry no channel count or complex flag, or that hold one column of values.
bool OneRealChannel(TFileFormat Format) {
  return Format == ffBin || Format == ffDbn || Format == ffSfs || Format == ffAsc;
}

// Formats whose files are back-to-back records that ScanSignalRecords can walk, so a new record
// can follow existing ones.
bool Appendable(TFileFormat Format) { return Format == ffDat || Format == ffBin || Format == ffDbn; }

// Bits per sample a wav file can hold for this precision, 8 times its byte width. It is 0 for any
// other precision, which CreateFile refuses.
std::int32_t WaveBits(numeric::TPrecision Precision) {
  switch (Precision) {
    case numeric::prSingle:
    case numeric::prInteger:
    case numeric::prSmallInt:
    case numeric::prByte:
    case numeric::prInt24:
      return 8 * numeric::PrecisionBytes(Precision, false);
    default:
      return 0;
  }
}

// Rounds the rate to whole Hz and checks that every field fits the wave header: 16-bit channel
// count and block align, 32-bit rate and byte rate. For example, 2 channels of 16 bits make a
// block of 4, which gives 176400 bytes a second at 44100 Hz.
TWaveFormat WaveFormatOf(const TSignal& Source, numeric::TPrecision Precision) {
  const std::int64_t bits = WaveBits(Precision);
  const std::int64_t channels = Source.ChannelCount();
  const double rate = std::nearbyint(Source.SamplingFrequency());
  const std::int64_t block = channels * bits / 8;
  // Written as a negation so that a NaN rate is refused too.
  if (!(rate >= 1.0 && rate <= 4294967295.0))
    numeric::RaiseError("Unsupported wav format: SamplingFrequency " + detail::ValueText(Source.SamplingFrequency()) +
                        " outside 1 .. 4294967295 Hz!");
  if (channels > 0xFFFF || block > 0xFFFF || block * static_cast<std::int64_t>(rate) > 0xFFFFFFFFll)
    numeric::RaiseError("Unsupported wav format: " + std::to_string(channels) + " channels of " +
                        std::to_string(bits) + " bits at " + detail::ValueText(rate) + " Hz!");
  return LinearWaveFormat(static_cast<std::uint16_t>(channels), static_cast<std::uint32_t>(rate),
                          static_cast<std::uint16_t>(bits),
                          Precision == numeric::prSingle ? KSDATAFORMAT_SUBTYPE_IEEE_FLOAT : KSDATAFORMAT_SUBTYPE_PCM);
}

// The settings of a record that every block must keep.
void CheckBlockShape(const TSignal& Source, std::int32_t Channels, bool Complex) {
  // Raised before any bytes of the block are written, so the record on disk keeps one shape.
  if (Source.ChannelCount() != Channels || Source.Complex() != Complex)
    numeric::RaiseError("Input changed its ChannelCount or Complex within a record: the block is not written!");
}

}  // namespace

const classlib::TClassInfo& TSignalWrite::StaticClassInfo() {
  // Built once on first call. RecordLength, RecordTime and TotalRecordLength have no setter and
  // are read-only.
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalWrite>("TSignalWrite", TFileStorage::StaticClassInfo())
          .Property("AuthorInfo", &TSignalWrite::AuthorInfo, &TSignalWrite::SetAuthorInfo, std::string())
          .Property(
              "Input", [](const TSignalWrite& w) { return w.Input(); },
              [](TSignalWrite& w, TSignal* v) { w.SetInput(v); })
          .Stored(&TSignalWrite::InputStored)
          .Property("AppendFile", &TSignalWrite::AppendFile, &TSignalWrite::SetAppendFile, false)
          .Property("Rounding", &TSignalWrite::Rounding, &TSignalWrite::SetRounding, numeric::rnTrunc)
          .TypeName("TRounding")
          .Names({"rnTrunc", "rnTruncNeg", "rnRound"})
          .Property("RecordNumber", &TSignalWrite::RecordNumber, &TSignalWrite::SetRecordNumber, 0)
          .Property("Precision", &TSignalWrite::Precision, &TSignalWrite::SetPrecision, numeric::prDouble)
          .TypeName("TPrecision")
          .Names({"prDouble", "prSingle", "prInteger", "prCardinal", "prSmallInt", "prWord", "prShortInt", "prByte",
                  "prMuLaw", "prALaw", "prInt24"})
          .Property("RecordLength", &TSignalWrite::RecordLength, nullptr)
          .Property("RecordTime", &TSignalWrite::RecordTime, nullptr)
          .Property("TotalRecordLength", &TSignalWrite::TotalRecordLength, nullptr)
          .Creatable()
          .Build();
  return info;
}

// Marks the component as driven by an input, whose blocks arrive through InternalUpdate.
TSignalWrite::TSignalWrite(classlib::TComponent* AOwner) : TFileStorage(AOwner) { SetUsesInputs(true); }

TSignalWrite::~TSignalWrite() {
  try {
    // Closing here finishes and commits an open file, so a writer going out of scope still
    // produces it.
    CloseFile();
  } catch (const std::exception& e) {
    // A destructor cannot raise: the user still hears that the file was not written.
    classlib::ReportWarning(e.what());
  }
}

// Null when no input is set or the input is not a TSignal.
TSignal* TSignalWrite::Input() const { return dynamic_cast<TSignal*>(GetInput()); }

void TSignalWrite::SetInput(TAnalysis* Value) {
  // Null is accepted and clears the input; any other non-TSignal is refused.
  if (Value != nullptr && dynamic_cast<TSignal*>(Value) == nullptr)
    numeric::RaiseError("Input must be a TSignal: " + Value->ClassName());
  TFileStorage::SetInput(Value);
}

// Values per channel; for example, 1000 values over 2 channels give 500.
std::int32_t TSignalWrite::RecordLength() const { return FTotalRecordLength / ChannelCount(); }

double TSignalWrite::RecordTime() const {
  // Zero when no positive rate is known, instead of dividing by it.
  return SamplingFrequency() > 0.0 ? RecordLength() / SamplingFrequency() : 0.0;
}

std::uint8_t TSignalWrite::InternalUpdate() {
  if (const TSignal* source = Input()) {
    // The writer's own channel count and rate follow the input before each block.
    SetChannelCount(source->ChannelCount());
    SetSamplingFrequency(source->SamplingFrequency());
  }
  AppendBlock();
  return 0;
}

void TSignalWrite::AppendBlock() {
  // An inactive writer ignores blocks and opens no file.
  if (!Active()) return;
  const TSignal* source = Input();
  if (source == nullptr) numeric::RaiseError("Input = nil!");
  // The file is created once per file, the header once per record, and then every block is
  // appended.
  if (!FileOpen()) CreateFile(*source);
  if (!FHeaderWritten) BeginRecord(*source);
  WriteBlock(*source);
}

void TSignalWrite::CreateFile(const TSignal& Source) {
  // Everything a record needs is checked before the file is touched.
  const TFileFormat format = FileFormat();
  const std::string ext = FileFormatExtension(format);
  if (FileName().empty()) numeric::RaiseError("FileName = '' !");
  // Written as a negation so that NaN is refused as well.
  if (!(std::isfinite(Source.SamplingFrequency()) && Source.SamplingFrequency() > 0.0))
    numeric::RaiseError("Input.SamplingFrequency " + detail::ValueText(Source.SamplingFrequency()) +
                        " is no positive number: nothing is written!");
  if (OneRealChannel(format) && Source.ChannelCount() > 1)
    numeric::RaiseError("A " + ext + " file holds one real channel: Input.ChannelCount = " +
                        std::to_string(Source.ChannelCount()) + "!");
  if ((OneRealChannel(format) || format == ffWav) && Source.Complex())
    numeric::RaiseError("A " + ext + " file holds real samples: Input.Complex = True!");
  if (format == ffDat && numeric::PrecisionBytes(FPrecision, false) == 0)
    numeric::RaiseError("Unknown precision: " + std::to_string(FPrecision));
  // prInt24 with rnTruncNeg is refused for .dat and .wav before anything is written.
  if ((format == ffDat || format == ffWav) && FPrecision == numeric::prInt24 && FRounding == numeric::rnTruncNeg)
    numeric::RaiseError("Not supported!");
  TWaveFormat wave;
  if (format == ffWav) {
    FWaveBits = WaveBits(FPrecision);
    if (FWaveBits == 0)
      numeric::RaiseError(
          "Unsupported wav format: Precision <> prInteger (32), prInt24 (24), prSmallInt (16),  prByte (8), "
          "prSingle(32)!");
    wave = WaveFormatOf(Source, FPrecision);
  }
  // With AppendFile the records already there are checked, so that the new
  // one follows records a reader can find.
  std::unique_ptr<classlib::TFileStream> existing;
  std::error_code error;
  // A failing exists() leaves error set and returns false, so the file is then treated as absent.
  if (FAppendFile && Appendable(format) && std::filesystem::exists(FileName(), error)) {
    existing = std::make_unique<classlib::TFileStream>(FileName(), classlib::fmOpenRead | classlib::fmShareDenyWrite);
    // Raises on a malformed existing file before the writer is created. The result is discarded
    // because only the check matters.
    ScanSignalRecords(*existing, format, FileName());
  }
  FStream = std::make_unique<classlib::TSafeFileWriter>(FileName());
  try {
    // The old records are copied from byte 0, so the new record follows them.
    if (existing) FStream->CopyFrom(*existing, 0);
    if (format == ffWav) WriteWaveHeader(*FStream, wave);
  } catch (...) {
    // The writer is dropped without Commit.
    FStream.reset();
    throw;
  }
  // Per-file counters start fresh for the first record.
  FText.clear();
  FWaveDataSize = 0;
  FHeaderWritten = false;
  FTotalRecordLength = 0;
  SetFileOpen(true);
}

void TSignalWrite::BeginRecord(const TSignal& Source) {
  // Remembered so that CloseFile can go back and overwrite the header's count and duration with
  // the totals.
  FHeaderPosition = FStream->Position();
  FRecordChannels = Source.ChannelCount();
  FRecordComplex = Source.Complex();
  // The first block's shape and rate hold for the whole record. CheckBlockShape enforces the
  // shape, and CloseFile and WriteTextBlock use the rate.
  FRecordRate = Source.SamplingFrequency();
  try {
    // The count and duration of the first block; CloseFile writes the totals.
    const std::int32_t count = Source.Length();
    switch (FileFormat()) {
      case ffDat:
        FStream->WriteInt32(count);
        FStream->WriteDouble(FRecordRate);
        FStream->WriteInt32(FPrecision);
        FStream->WriteInt32(FRecordComplex ? 1 : 0);
        FStream->WriteInt32(FRecordChannels);
        break;
      case ffBin:
        FStream->WriteInt32(count);
        // The duration is count/rate; for example, 500 values at 1000 Hz give 0.5 s.
        FStream->WriteFloat(static_cast<float>(count / FRecordRate));
        break;
      case ffDbn:
        FStream->WriteInt32(count);
        FStream->WriteDouble(count / FRecordRate);
        break;
      // Text formats and wav write no per-record header here. ffSfs writes its header at close and
      // wav wrote its header in CreateFile.
      default:
        break;
    }
  } catch (...) {
    ReleaseFile();
    throw;
  }
  FHeaderWritten = true;
}

void TSignalWrite::WriteBlock(const TSignal& Source) {
  // ffSgl is refused here, after CreateFile and BeginRecord have run.
  if (FileFormat() == ffSgl) numeric::RaiseError("Block save not supported for this FileFormat!");
  CheckBlockShape(Source, FRecordChannels, FRecordComplex);
  const std::int32_t count = Source.Length();
  // Checked in 64 bits before the int32 total could overflow.
  if (FTotalRecordLength + static_cast<std::int64_t>(count) > kLargestInt32)
    numeric::RaiseError("A record holds at most " + std::to_string(kLargestInt32) + " values: the block is not written!");
  if (FileFormat() == ffWav) {
    WriteWaveBlock(Source);
  } else {
    try {
      const numeric::TVec& data = Source.Data();
      const std::span<const double> values(data.Values(), static_cast<std::size_t>(data.DoubleLength()));
      switch (FileFormat()) {
        case ffDat:
          numeric::WriteSamples(*FStream, values, FPrecision, FRounding, count, FRecordComplex);
          break;
        case ffBin: {
          // One float per double; the data is a single real channel, which CreateFile enforced.
          std::vector<float> singles(values.begin(), values.end());
          if (!singles.empty()) FStream->WriteBuffer(singles.data(), static_cast<std::int64_t>(singles.size()) * 4);
          break;
        }
        case ffDbn:
          // Raw doubles in host byte order.
          if (!values.empty()) FStream->WriteBuffer(values.data(), static_cast<std::int64_t>(values.size()) * 8);
          break;
        default:
          WriteTextBlock(Source);
          break;
      }
    } catch (...) {
      ReleaseFile();
      throw;
    }
  }
  // Counted only after the write succeeds, since any failure above has released the file.
  FTotalRecordLength += count;
}

void TSignalWrite::WriteTextBlock(const TSignal& Source) {
  const numeric::TVec& data = Source.Data();
  const double* values = data.Values();
  const std::int32_t count = Source.Length();
  if (FileFormat() == ffSfs) {
    // ffSfs values are buffered, because CloseFile must write the count and duration in front of
    // them.
    for (std::int32_t i = 0; i < count; ++i) {
      FText += detail::ValueText(values[i]);
      FText += "\r\n";
    }
    return;
  }
  // .asc: the time of each sample counts on from the blocks before.
  std::string lines;
  const double period = 1.0 / FRecordRate;
  for (std::int32_t i = 0; i < count; ++i) {
    // Times continue from earlier blocks; for example, a second block of 100 values at 1000 Hz
    // starts at 0.1 s.
    lines += detail::ValueText((static_cast<double>(FTotalRecordLength) + i) * period);
    lines += '\t';
    lines += detail::ValueText(values[i]);
    lines += "\r\n";
  }
  if (!lines.empty()) FStream->WriteBuffer(lines.data(), static_cast<std::int64_t>(lines.size()));
}

void TSignalWrite::WriteWaveBlock(const TSignal& Source) {
  const numeric::TVec& data = Source.Data();
  const std::int32_t count = Source.Length();
  const std::int64_t bytes = static_cast<std::int64_t>(count) * (FWaveBits / 8);
  // The limit includes the trailer that CloseFile will add, computed for the grown data size and
  // the full AuthorInfo.
  if (WaveDataStart + FWaveDataSize + bytes + WaveTrailerBytes(FWaveDataSize + bytes, CreatedText(), FAuthorInfo) >
      FWavSizeLimit) {
    const std::string name = FileName();
    // The file is closed with the blocks written so far and this block left out; then the caller
    // is told.
    CloseFile();
    numeric::RaiseError("The wav file " + name +
                        " has reached the size limit of a RIFF file: it was closed before this block!");
  }
  // Checked after the size check, so an empty block still triggers it.
  if (count == 0) return;
  // The conversions read the input and write a scratch buffer: the input's
  // samples stay as they are.
  std::vector<std::uint8_t>& buffer = FBlockBytes;
  buffer.resize(static_cast<std::size_t>(bytes));
  const double* values = data.Values();
  const int flags = spl::NSP_Clip | RoundingFlag(FRounding);
  switch (FPrecision) {
    case numeric::prByte: {
      // A shifted copy keeps the input untouched. Adding 128 maps -128..127 onto the unsigned
      // 0..255 range, and NSP_Clip bounds anything outside it.
      FShifted.assign(values, values + count);
      for (double& x : FShifted) x += 128.0;
      spl::nspdbFloatToInt(FShifted.data(), buffer.data(), count, 8, flags | spl::NSP_Unsigned);
      break;
    }
    case numeric::prSmallInt:
      spl::nspdbFloatToInt(values, buffer.data(), count, 16, flags);
      break;
    case numeric::prInteger:
      spl::nspdbFloatToInt(values, buffer.data(), count, 32, flags);
      break;
    case numeric::prInt24:
      numeric::FloatToInt24(count, std::span<const double>(values, static_cast<std::size_t>(count)), buffer, FRounding);
      break;
    case numeric::prSingle:
      for (std::int32_t i = 0; i < count; ++i) {
        const auto x = static_cast<float>(values[i]);
        // Float bytes are stored in host byte order.
        std::memcpy(buffer.data() + 4 * static_cast<std::size_t>(i), &x, 4);
      }
      break;
    default:
      numeric::RaiseError("Dynamics not supported WaveFormat.wBitsPerSample = " + std::to_string(FWaveBits));
  }
  try {
    FStream->WriteBuffer(buffer.data(), bytes);
  } catch (...) {
    ReleaseFile();
    throw;
  }
  // Counted only after the write succeeded.
  FWaveDataSize += bytes;
}

const std::string& TSignalWrite::CreatedText() {
  // The date string is rebuilt only when the day changes, and kept in FCreated otherwise.
  const double today = classlib::Date();
  if (today != FCreatedDate) {
    FCreated = classlib::DateToStr(today);
    FCreatedDate = today;
  }
  return FCreated;
}

void TSignalWrite::CloseFile() {
  // With nothing open, only the counters are reset; a writer that never wrote does not raise.
  if (!FileOpen()) {
    FHeaderWritten = false;
    FTotalRecordLength = 0;
    return;
  }
  const std::int32_t total = FTotalRecordLength;
  if (FileFormat() == ffAsc && total < 2) {
    // Its reader takes the sampling frequency from the first two times.
    ReleaseFile();
    numeric::RaiseError(
        "An .asc file needs two samples at least, whose times give the sampling frequency: the record of " +
        std::to_string(total) + (total == 1 ? " sample" : " samples") + " is not written!");
  }
  try {
    // For example, 500 values at 1000 Hz give 0.5 s.
    const double duration = FRecordRate > 0.0 ? total / FRecordRate : 0.0;
    // Jumps back to the record's header, overwrites fields, and returns to the end so any later
    // output follows the data.
    const auto patch = [&](const std::function<void()>& fields) {
      const std::int64_t end = FStream->Position();
      FStream->SetPosition(FHeaderPosition);
      fields();
      FStream->SetPosition(end);
    };
    switch (FileFormat()) {
      case ffDat:
        // Only the count changes for .dat; its rate, precision, complex and channel fields stay
        // from the first block.
        if (FHeaderWritten) patch([&] { FStream->WriteInt32(total); });
        break;
      case ffBin:
        if (FHeaderWritten)
          patch([&] {
            FStream->WriteInt32(total);
            FStream->WriteFloat(static_cast<float>(duration));
          });
        break;
      case ffDbn:
        if (FHeaderWritten)
          patch([&] {
            FStream->WriteInt32(total);
            FStream->WriteDouble(duration);
          });
        break;
      case ffSfs: {
        // Count, duration and a blank line make the three header lines that OpenSfs expects.
        const std::string head = std::to_string(total) + "\r\n" + detail::ValueText(duration) + "\r\n\r\n";
        FStream->WriteBuffer(head.data(), static_cast<std::int64_t>(head.size()));
        if (!FText.empty()) FStream->WriteBuffer(FText.data(), static_cast<std::int64_t>(FText.size()));
        break;
      }
      case ffWav: {
        const std::string created = CreatedText();
        // The texts come last: one that would carry the file past its limit is cut.
        const std::int64_t room =
            FWavSizeLimit - WaveDataStart - FWaveDataSize - WaveTrailerBytes(FWaveDataSize, created, "");
        std::string software = FAuthorInfo;
        if (static_cast<std::int64_t>(software.size()) + 1 > room)
          software.resize(static_cast<std::size_t>(std::max<std::int64_t>(room - 1, 0)));
        FinishWave(*FStream, FWaveDataSize, created, software);
        break;
      }
      default:
        break;
    }
    // Commit runs only after every field is written. A failure before it releases the file
    // uncommitted.
    FStream->Commit();
  } catch (...) {
    ReleaseFile();
    throw;
  }
  ReleaseFile();
}

void TSignalWrite::ReleaseFile() {
  // Dropping the writer here follows Commit on the normal path and replaces it on the error paths.
  FStream.reset();
  FText.clear();
  FHeaderWritten = false;
  FTotalRecordLength = 0;
  FWaveDataSize = 0;
  // swap with an empty vector also frees the scratch buffers' capacity.
  std::vector<std::uint8_t>().swap(FBlockBytes);
  std::vector<double>().swap(FShifted);
  SetFileOpen(false);
}

}  // namespace sig
