// TSignalBrowse: the span over the signal file or its peak file.
// Tested by: signal/tests/SignalBrowseTest.cpp.
#include "signal/files/SignalBrowse.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "signal/core/SignalInternal.h"

namespace sig {

using detail::ToInt32;

namespace {

// The reader's channel count is the file's only once the file is open.
void OpenWhenThere(TSignalRead& Reader) {
  std::error_code error;
  // The error_code overload makes a failed existence check count as absent instead of throwing; a
  // reader already open or with no name is left as it is.
  if (!Reader.FileOpen() && !Reader.FileName().empty() && std::filesystem::exists(Reader.FileName(), error))
    Reader.OpenFile();
}

}  // namespace

const classlib::TClassInfo& TSignalBrowse::StaticClassInfo() {
  // SpanTime and the four record properties are marked not stored; RecordTime has no setter.
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalBrowse>("TSignalBrowse", TAnalysis::StaticClassInfo())
          .Property("Increment", &TSignalBrowse::Increment, &TSignalBrowse::SetIncrement, 100)
          .Property("SpanLimit", &TSignalBrowse::SpanLimit, &TSignalBrowse::SetSpanLimit, 8192)
          .Property("SpanLength", &TSignalBrowse::SpanLength, &TSignalBrowse::SetSpanLength, 16384)
          .Property("SpanTime", &TSignalBrowse::SpanTime, &TSignalBrowse::SetSpanTime)
          .Stored([](const TSignalBrowse&) { return false; })
          .Property("RecordPosition", &TSignalBrowse::RecordPosition, &TSignalBrowse::SetRecordPosition)
          .Stored([](const TSignalBrowse&) { return false; })
          .Property("RecordTimePosition", &TSignalBrowse::RecordTimePosition, &TSignalBrowse::SetRecordTimePosition)
          .Stored([](const TSignalBrowse&) { return false; })
          .Property("RecordNumber", &TSignalBrowse::RecordNumber, &TSignalBrowse::SetRecordNumber)
          .Stored([](const TSignalBrowse&) { return false; })
          .Property("RecordTime", &TSignalBrowse::RecordTime, nullptr)
          .Property("Threaded", &TSignalBrowse::Threaded, &TSignalBrowse::SetThreaded, true)
          .Creatable()
          .Build();
  return info;
}

TSignalBrowse::TSignalBrowse(classlib::TComponent* AOwner)
    : TAnalysis(AOwner),
      FSignalFile(std::make_unique<TSignalRead>()),
      FPeakFile(std::make_unique<TSignalRead>()),
      FProgressThread(std::make_unique<TMtxProgressDialog>()),
      FSpanData(std::make_unique<numeric::TVec>()) {}

TSignalBrowse::~TSignalBrowse() = default;

// With the defaults, SpanLength 16384 exceeds SpanLimit 8192, so the peak file is in use until the
// span is shortened.
TSignalRead& TSignalBrowse::InUse() const { return FSpanLength <= FSpanLimit ? *FSignalFile : *FPeakFile; }

void TSignalBrowse::SetIncrement(std::int32_t Value) { FIncrement = std::max(Value, 1); }

// The signal file's sampling frequency; 0 while it names no file.
double TSignalBrowse::SignalRate() const {
  const double fs = FSignalFile->SamplingFrequency();
  // The negated comparison also turns a NaN rate into 0.
  return FSignalFile->FileName().empty() || !(fs > 0.0) ? 0.0 : fs;
}

void TSignalBrowse::SetSpanLength(std::int32_t Value) {
  FSpanLength = Value;
  const double fs = SignalRate();
  // Without a rate, SpanTime keeps its old value.
  if (fs > 0.0) FSpanTime = FSpanLength / fs;
}

void TSignalBrowse::SetSpanTime(double T) {
  const double fs = SignalRate();
  if (!(fs > 0.0)) {
    FSpanTime = T;
    return;
  }
  // SpanTime is taken back from the truncated length, so it is a whole number of samples: T
  // 0.00002 at 44100 Hz gives SpanLength 0 and SpanTime 0.
  FSpanLength = ToInt32(detail::TruncIndex(T * fs));
  FSpanTime = FSpanLength / fs;
}

std::int32_t TSignalBrowse::RecordPosition() const {
  // The peak reader's position counts peak values, each covering Increment signal samples, so it
  // is scaled back in 64 bits before narrowing.
  if (&InUse() == FPeakFile.get()) return ToInt32(static_cast<std::int64_t>(FPeakFile->RecordPosition()) * FIncrement);
  return FSignalFile->RecordPosition();
}

void TSignalBrowse::SetRecordPosition(std::int32_t P) {
  TSignalRead& reader = InUse();
  // Opened first so that ChannelCount, which sizes the read and aligns the position, is the
  // file's.
  OpenWhenThere(reader);
  const std::int32_t channels = reader.ChannelCount();
  if (&reader == FSignalFile.get()) {
    reader.SetLength(ToInt32(static_cast<std::int64_t>(channels) * FSpanLength));
    // The position is rounded down to a whole frame of channels.
    reader.SetRecordPosition(P / channels * channels);
  } else {
    const std::int64_t n = FSpanLength / FIncrement;
    reader.SetLength(ToInt32(n * channels));
    // The peak file gives SpanLength / Increment frames: with SpanLength 16384, Increment 100, 2
    // channels and P 12345, Length is 326 and the position 12345 / 100 = 123, rounded down to 122.
    reader.SetRecordPosition(P / FIncrement / channels * channels);
  }
  FSpanData->Copy(reader.Data());
}

double TSignalBrowse::RecordTimePosition() const { return InUse().RecordTimePosition(); }

void TSignalBrowse::SetRecordTimePosition(double T) {
  // T is scaled by the signal file's rate even while the peak file is in use; SetRecordPosition
  // does the division by Increment.
  SetRecordPosition(ToInt32(detail::TruncIndex(T * FSignalFile->SamplingFrequency())));
}

std::int32_t TSignalBrowse::RecordNumber() const { return InUse().RecordNumber(); }

void TSignalBrowse::SetRecordNumber(std::int32_t Value) {
  // Both readers take the number, so the record stays the same when a change of span length
  // switches readers.
  FSignalFile->SetRecordNumber(Value);
  FPeakFile->SetRecordNumber(Value);
}

double TSignalBrowse::RecordTime() const { return InUse().RecordTime(); }

}  // namespace sig
