// TSignalRead's formats: opening and checking each kind of file, selecting a
// record, and reading a frame of it.
// Tested by: signal/tests/SignalReadTest.cpp, signal/tests/CompressedWaveOracleTest.cpp,
// signal/tests/CompressedStreamOracleTest.cpp, signal/tests/SignalFileFuzzTest.cpp.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "numeric/MathCore.h"
#include "platform/classlib/Streams.h"
#include "platform/spl/SampleConversions.h"
#include "signal/files/SignalFileInternal.h"
#include "signal/core/SignalInternal.h"
#include "signal/files/SignalRead.h"

namespace sig {

namespace {

// Upper bound for record numbers, line counts and value counts, all of which the reader keeps in
// 32-bit signed fields.
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Size of the header in front of each record's samples. For .dat it is 24 bytes: a count, a double
// sampling frequency, then precision, complex and channel fields. For ffBin it is 8 bytes: a count
// and a float duration. Any other format, such as ffDbn, uses 12 bytes: a count and a double
// duration.
std::int32_t HeaderBytes(TFileFormat Format) {
  switch (Format) {
    case ffDat:
      return 24;
    case ffBin:
      return 8;
    default:
      return 12;
  }
}

// Builds the value little-endian whatever the host's byte order: b[3] is shifted in first and b[0]
// ends lowest. For example, bytes 01 02 00 00 give 0x0201 = 513.
std::int32_t Int32At(const std::uint8_t* b) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | b[i];
  return static_cast<std::int32_t>(u);
}

// memcpy avoids an unaligned read. Unlike Int32At, the bytes are taken in the host's byte order.
double DoubleAt(const std::uint8_t* b) {
  double x;
  std::memcpy(&x, b, 8);
  return x;
}

float FloatAt(const std::uint8_t* b) {
  float x;
  std::memcpy(&x, b, 4);
  return x;
}

// Prefix for error messages, e.g. "record 2: ".
std::string RecordText(std::size_t Index) { return "record " + std::to_string(Index) + ": "; }

// The lines of a text file: where each lies in Text.
std::vector<std::pair<std::size_t, std::size_t>> LinesOf(const std::string& Text) {
  // Stores each line as an offset and length rather than a view, so callers can index lines of
  // their own copy of the text. The offset arithmetic needs ForEachLine to hand out views into
  // Text itself.
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  detail::ForEachLine(Text, [&](std::string_view line) {
    lines.emplace_back(static_cast<std::size_t>(line.data() - Text.data()), line.size());
  });
  return lines;
}

// The first blank or TAB of a line of an .asc file.
std::size_t ColumnBreak(std::string_view Line) { return Line.find_first_of(" \t"); }

// Parses Count numbers, real or complex, Text(i) the i-th, into Values
// (complex when any of them is); Refuse(i) raises for one that is no number.
// Returns whether they are complex.
template <class FText, class FRefuse>
bool ParseValues(std::size_t Count, FText&& Text, FRefuse&& Refuse, numeric::TVec& Values) {
  // Real and imaginary parts go to slots 2i and 2i+1. All values are parsed before sizing, because
  // a single complex value makes the whole vector complex.
  std::vector<double> parts(2 * Count);
  bool complex = false;
  for (std::size_t i = 0; i < Count; ++i) {
    bool isComplex = false;
    // Refuse gets the index of the value that ParseComplex rejects and is expected to raise.
    if (!detail::ParseComplex(Text(i), parts[2 * i], parts[2 * i + 1], isComplex)) Refuse(i);
    complex = complex || isComplex;
  }
  // Sized only after the scan, so the layout matches the complex flag of the whole set.
  Values.Size(static_cast<std::int32_t>(Count), complex);
  double* v = Values.Values();
  for (std::size_t i = 0; i < Count; ++i) {
    if (complex) {
      v[2 * i] = parts[2 * i];
      v[2 * i + 1] = parts[2 * i + 1];
    } else {
      // Real data is packed one double per value; parts[2i+1] is not used.
      v[i] = parts[2 * i];
    }
  }
  return complex;
}

// The record of a text format: one channel of double values.
TSignalRecord TextRecord(std::int32_t Count, double Duration, bool Complex) {
  // Channels and Precision keep TSignalRecord's defaults. SamplingFrequency is Count/Duration; for
  // example, 1000 values over 0.5 s give 2000 Hz. Both callers refuse a Duration that is not
  // positive first.
  TSignalRecord record;
  record.Count = Count;
  record.Duration = Duration;
  record.SamplingFrequency = Count / Duration;
  record.Complex = Complex;
  return record;
}

}  // namespace

// Walks the records back to back from byte 0. Each header gives the sample count, and the next
// header sits right after that many sample bytes. Any malformed record raises through
// RaiseMalformed with its index, so a returned list covers the whole file. Each entry's Offset
// points at that record's first sample.
std::vector<TSignalRecord> ScanSignalRecords(classlib::TStream& Stream, TFileFormat Format,
                                             const std::string& FileName) {
  const auto refuse = [&](std::size_t record, const std::string& what) {
    detail::RaiseMalformed(FileName, RecordText(record) + what);
  };
  const std::int64_t size = Stream.Size();
  const std::int32_t header = HeaderBytes(Format);
  std::vector<TSignalRecord> records;
  std::int64_t pos = 0;
  while (pos < size) {
    const std::size_t r = records.size();
    // The reader numbers records in int32 (FNumberOfRecords), so more than kInt32Max would not be
    // addressable.
    if (r >= static_cast<std::size_t>(kInt32Max)) refuse(r, "more records than a reader can number");
    const std::int64_t left = size - pos;
    // A truncated header is refused instead of being read past the end of the stream.
    if (left < header)
      refuse(r, "header of " + std::to_string(header) + " bytes cut by the end of the file (" + std::to_string(left) +
                    " bytes left)");
    // Big enough for the largest header, the 24 bytes of .dat.
    std::uint8_t b[24];
    Stream.SetPosition(pos);
    Stream.ReadBuffer(b, header);
    TSignalRecord rec;
    // Samples start right after the header.
    rec.Offset = pos + header;
    rec.Count = Int32At(b);
    if (rec.Count < 0) refuse(r, "count " + std::to_string(rec.Count) + " is negative");
    std::int64_t bytes = 0;
    if (Format == ffDat) {
      rec.SamplingFrequency = DoubleAt(b + 4);
      const std::int32_t precision = Int32At(b + 12);
      const std::int32_t complex = Int32At(b + 16);
      rec.Channels = Int32At(b + 20);
      if (!(std::isfinite(rec.SamplingFrequency) && rec.SamplingFrequency > 0.0))
        refuse(r, "SamplingFrequency " + detail::ValueText(rec.SamplingFrequency) + " is no positive number");
      if (precision < numeric::prDouble || precision > numeric::prInt24)
        refuse(r, "Precision " + std::to_string(precision) + " is unknown");
      if (complex != 0 && complex != 1) refuse(r, "Complex " + std::to_string(complex) + " is neither 0 nor 1");
      if (rec.Channels < 1) refuse(r, "ChannelCount " + std::to_string(rec.Channels) + " is below 1");
      rec.Precision = static_cast<numeric::TPrecision>(precision);
      rec.Complex = complex == 1;
      // Duration counts whole frames. Count holds values over all channels and is integer-divided
      // by Channels; for example, Count 10 with 3 channels is 3 frames, which is 0.003 s at 1000
      // Hz.
      rec.Duration = static_cast<double>(rec.Count / rec.Channels) / rec.SamplingFrequency;
      // Computed in 64 bits so that a large count times a wide complex sample cannot overflow
      // before the size check below.
      bytes = static_cast<std::int64_t>(rec.Count) * numeric::PrecisionBytes(rec.Precision, rec.Complex);
    } else {
      const bool single = Format == ffBin;
      rec.Duration = single ? FloatAt(b + 4) : DoubleAt(b + 4);
      rec.Precision = single ? numeric::prSingle : numeric::prDouble;
      // A zero duration is accepted only for an empty record. Negative, NaN or infinite durations
      // are refused.
      if (!std::isfinite(rec.Duration) || rec.Duration < 0.0 || (rec.Count > 0 && rec.Duration == 0.0))
        refuse(r, "duration " + detail::ValueText(rec.Duration) + " is no positive number");
      // A tiny positive duration can make Count/Duration infinite; the next check catches that.
      rec.SamplingFrequency = rec.Count > 0 ? rec.Count / rec.Duration : 0.0;
      if (!std::isfinite(rec.SamplingFrequency))
        refuse(r, "duration " + detail::ValueText(rec.Duration) + " gives no finite sampling frequency");
      // ffBin samples are 4-byte floats and the other non-.dat format uses 8-byte doubles,
      // matching the precision set above.
      bytes = static_cast<std::int64_t>(rec.Count) * (single ? 4 : 8);
    }
    // Refuses counts whose samples would run past the end of the file, so ReadBinaryFrame never
    // seeks beyond the data.
    if (bytes > left - header)
      refuse(r, "count " + std::to_string(rec.Count) + " needs " + std::to_string(bytes) + " bytes, " +
                    std::to_string(left - header) + " are left");
    records.push_back(rec);
    // No padding: the next header follows the last sample byte directly.
    pos += header + bytes;
  }
  return records;
}

// The stream stays open for ReadBinaryFrame. Every record is scanned here, so SelectRecord only
// indexes FRecords.
void TSignalRead::OpenBinary() {
  FStream = std::make_unique<classlib::TFileStream>(FileName(), classlib::fmOpenRead | classlib::fmShareDenyWrite);
  SetFileSize(FStream->Size());
  FRecords = ScanSignalRecords(*FStream, FileFormat(), FileName());
  // The scan stops before kInt32Max records, so the cast cannot overflow.
  FNumberOfRecords = static_cast<std::int32_t>(FRecords.size());
}

// Keeps the whole text and its line offsets. Records are parsed only when SelectRecord picks one.
// Each record takes three lines (count, duration, values), so trailing lines short of three are
// ignored; for example, 7 lines make 2 records.
void TSignalRead::OpenSgl() {
  FText = classlib::ReadFileBytes(FileName());
  SetFileSize(static_cast<std::int64_t>(FText.size()));
  FLines = LinesOf(FText);
  // A file with no lines at all is refused.
  if (FLines.empty()) numeric::RaiseError(FileName() + ": Strings.Count = 0!");
  FNumberOfRecords = static_cast<std::int32_t>(std::min<std::size_t>(FLines.size() / 3, kInt32Max));
}

void TSignalRead::ParseSglRecord(std::int32_t Index, TSignalRecord& Info) {
  const auto line = [&](std::size_t i) {
    return std::string_view(FText).substr(FLines[i].first, FLines[i].second);
  };
  const auto refuse = [&](const std::string& what) {
    detail::RaiseMalformed(FileName(), RecordText(static_cast<std::size_t>(Index)) + what);
  };
  const std::size_t first = 3 * static_cast<std::size_t>(Index);
  std::int32_t count = 0;
  double duration = 0.0;
  if (!detail::ParseInt32(line(first), count) || count < 0)
    refuse("count " + detail::Quoted(line(first)) + " is no whole number of at least 0");
  if (!detail::ParseReal(line(first + 1), duration) || !std::isfinite(duration) || duration <= 0.0)
    refuse("duration " + detail::Quoted(line(first + 1)) + " is no positive number");
  // The values: split at ';', a last empty field (a line ending in ';') left out.
  std::vector<std::string_view> fields;
  std::string_view values = line(first + 2);
  // For example, "1;2;" gives "1" and "2", because the loop ends once nothing follows the last
  // ';'. "1;;2" gives "1", "" and "2", and the empty field then fails as no number.
  while (!values.empty()) {
    const std::size_t semicolon = values.find(';');
    fields.push_back(values.substr(0, semicolon));
    if (semicolon == std::string_view::npos) break;
    values.remove_prefix(semicolon + 1);
  }
  // The stated count must match the fields exactly, in either direction.
  if (static_cast<std::int64_t>(fields.size()) != count)
    refuse("count " + std::to_string(count) + " but " + std::to_string(fields.size()) + " values on its line");
  const bool complex = ParseValues(
      fields.size(), [&](std::size_t i) { return fields[i]; },
      [&](std::size_t i) { refuse("value " + std::to_string(i) + " " + detail::Quoted(fields[i]) + " is no number"); },
      *FValues);
  Info = TextRecord(count, duration, complex);
}

void TSignalRead::OpenSfs() {
  const std::string text = classlib::ReadFileBytes(FileName());
  SetFileSize(static_cast<std::int64_t>(text.size()));
  const auto lines = LinesOf(text);
  const auto line = [&](std::size_t i) { return std::string_view(text).substr(lines[i].first, lines[i].second); };
  const auto refuse = [&](const std::string& what) { detail::RaiseMalformed(FileName(), what); };
  if (lines.size() < 3) refuse(std::to_string(lines.size()) + " lines, a header of 3 needed");
  std::int32_t count = 0;
  double duration = 0.0;
  if (!detail::ParseInt32(line(0), count) || count < 0)
    refuse("count " + detail::Quoted(line(0)) + " is no whole number of at least 0");
  if (!detail::ParseReal(line(1), duration) || !std::isfinite(duration) || duration <= 0.0)
    refuse("duration " + detail::Quoted(line(1)) + " is no positive number");
  // Fewer value lines than the count is refused. Lines beyond the count are ignored.
  if (static_cast<std::size_t>(count) > lines.size() - 3)
    refuse("count " + std::to_string(count) + " but " + std::to_string(lines.size() - 3) + " value lines");
  const bool complex = ParseValues(
      static_cast<std::size_t>(count), [&](std::size_t i) { return line(3 + i); },
      [&](std::size_t i) { refuse("line " + std::to_string(3 + i) + " " + detail::Quoted(line(3 + i)) + " is no number"); },
      *FValues);
  FRecord = TextRecord(count, duration, complex);
  FNumberOfRecords = 1;
}

// Each line holds a time, a blank or TAB, then a value, giving one real channel. Only the first
// two times are used, to derive the sampling frequency; later times are not checked against it.
// The value count is the number of lines once trailing empty lines are dropped.
void TSignalRead::OpenAsc() {
  const std::string text = classlib::ReadFileBytes(FileName());
  SetFileSize(static_cast<std::int64_t>(text.size()));
  auto lines = LinesOf(text);
  // Empty lines at the end are no samples.
  while (!lines.empty() && lines.back().second == 0) lines.pop_back();
  const auto line = [&](std::size_t i) { return std::string_view(text).substr(lines[i].first, lines[i].second); };
  const auto refuse = [&](const std::string& what) { detail::RaiseMalformed(FileName(), what); };
  if (lines.size() < 2) refuse(std::to_string(lines.size()) + " lines, two at least needed for the sampling frequency");
  if (lines.size() > static_cast<std::size_t>(kInt32Max)) refuse("more lines than a record can hold");
  double t[2] = {0.0, 0.0};
  for (int i = 0; i < 2; ++i) {
    const std::string_view l = line(static_cast<std::size_t>(i));
    if (!detail::ParseReal(l.substr(0, ColumnBreak(l)), t[i]))
      refuse("line " + std::to_string(i) + " " + detail::Quoted(l) + " starts with no time");
  }
  // For example, times 0 and 0.001 give 1000 Hz. Equal times give an infinite result and falling
  // times a negative one; both are refused below.
  const double fs = 1.0 / (t[1] - t[0]);
  if (!(std::isfinite(fs) && fs > 0.0))
    refuse("times " + detail::ValueText(t[0]) + " and " + detail::ValueText(t[1]) + " give no sampling frequency");
  FValues->Size(static_cast<std::int32_t>(lines.size()), false);
  double* v = FValues->Values();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view l = line(i);
    const std::size_t gap = ColumnBreak(l);
    // The value is parsed from the text starting at the first blank or TAB. A line without one is
    // refused.
    if (gap == std::string_view::npos || !detail::ParseReal(l.substr(gap), v[i]))
      refuse("line " + std::to_string(i) + " " + detail::Quoted(l) + " holds no time and value");
  }
  FRecord = TSignalRecord{};
  FRecord.Count = static_cast<std::int32_t>(lines.size());
  FRecord.SamplingFrequency = fs;
  // For example, 100 lines at 1000 Hz last 0.1 s.
  FRecord.Duration = FRecord.Count / fs;
  FNumberOfRecords = 1;
}

// The stream stays open because the converter pulls data-chunk bytes through the callback below.
// The destination format the converter settles on sets the record's channels, rate and precision.
// The frame count comes from the source data.
void TSignalRead::OpenWave() {
  FStream = std::make_unique<classlib::TFileStream>(FileName(), classlib::fmOpenRead | classlib::fmShareDenyWrite);
  FWave = ReadWaveLayout(*FStream, FileName());
  const TWaveFormat source = ParseWaveFormat(FWave.FormatBytes);
  CheckWaveFormat(source, FWave.FormatBytes.size(), FileName());
  FConverter->SetSourceFormat(FWave.FormatBytes);
  FConverter->SuggestFormat();
  FConverter->Open();
  // Compressed samples are decoded as one stream over the data chunk.
  FConverter->SetData(
      [this](std::int64_t Offset, std::uint8_t* Into, std::int64_t Count) -> std::int64_t {
        // Bytes left in the data chunk from Offset, clamped to 0..Count. At or past the end, and
        // on a seek that lands elsewhere, the callback returns 0 bytes.
        const std::int64_t n = std::clamp<std::int64_t>(FWave.DataSize - Offset, 0, Count);
        if (n <= 0 || FStream->Seek(FWave.DataStart + Offset, classlib::soBeginning) != FWave.DataStart + Offset)
          return 0;
        return FStream->Read(Into, n);
      },
      FWave.DataSize);
  const TWaveFormat& destination = FConverter->DestinationFormat();
  FRecord = TSignalRecord{};
  FRecord.Channels = destination.nChannels;
  FRecord.SamplingFrequency = destination.nSamplesPerSec;
  // A record holds the frames of its data, never what the byte rate makes of
  // them: coders round it (sox's IMA blocks, G.721 at an odd rate) and it
  // would cut or pad a long record by a frame every second or so. Blocks of
  // a fixed number of frames are counted by their blocks (a wrong byte rate
  // is harmless there), any other data by the whole samples it holds.
  double frames = 0.0;
  // Without fixed-size blocks, frames are floor(8*DataSize / (bits*channels)). For example, 16-bit
  // stereo with 1003 data bytes gives floor(8024/32) = 250 frames, and the partial frame is
  // dropped.
  if (FConverter->BlockFrames() > 0)
    frames = static_cast<double>(FConverter->FramesIn(FWave.DataSize));
  else
    frames = std::floor(8.0 * static_cast<double>(FWave.DataSize) / (WaveSampleBits(source) * source.nChannels));
  // The duration uses the source rate, while SamplingFrequency above takes the destination's rate.
  FRecord.Duration = frames / source.nSamplesPerSec;
  // Checked in double before the int32 multiplication below can overflow.
  if (frames > static_cast<double>(kInt32Max) / destination.nChannels)
    detail::RaiseMalformed(FileName(), detail::ValueText(frames) + " samples a channel, more than a record can hold");
  FRecord.Count = static_cast<std::int32_t>(frames) * destination.nChannels;
  switch (destination.wBitsPerSample) {
    case 8:
      FRecord.Precision = numeric::prByte;
      break;
    case 16:
      FRecord.Precision = numeric::prSmallInt;
      break;
    case 24:
      FRecord.Precision = numeric::prInt24;
      break;
    default:
      // For any other width, a float source maps to prSingle and an integer source to prInteger.
      FRecord.Precision = IsFloatWave(source) ? numeric::prSingle : numeric::prInteger;
      break;
  }
  // The reported file size is the RIFF size from the layout, not the stream length.
  SetFileSize(FWave.RiffSize);
  FNumberOfRecords = 1;
}

// Out-of-range indexes clear length and time before raising, so no earlier record's values remain
// visible.
void TSignalRead::SelectRecord(std::int32_t Index) {
  if (Index >= FNumberOfRecords) {
    FRecordLength = 0;
    FRecordTime = 0.0;
    numeric::RaiseError("Record number: " + std::to_string(Index) + " not found!");
  }
  // Binary formats copy the scanned header and ffSgl parses its lines now. The other formats
  // (ffSfs, ffAsc, ffWav) keep the FRecord that their Open method filled in.
  if (FileFormat() == ffDat || FileFormat() == ffBin || FileFormat() == ffDbn)
    FRecord = FRecords[static_cast<std::size_t>(Index)];
  else if (FileFormat() == ffSgl)
    ParseSglRecord(Index, FRecord);
  FCurrentRecord = Index;
  FRecordNumber = Index;
  SetChannelCount(FRecord.Channels);
  FPrecision = FRecord.Precision;
  // RecordLength counts frames per channel; for example, 10 values over 2 channels give 5.
  FRecordLength = FRecord.Count / FRecord.Channels;
  FRecordTime = FRecord.Duration;
  SetSamplingFrequency(FRecord.SamplingFrequency);
  // Selecting a record rewinds to its start.
  FRecordTimePosition = 0.0;
  SetRecordPosition(0);
}

// P is a frame index, and the first value read is P*Channels. Up to Length() values are read, and
// the rest of Data is zero. For example, with Count 10, one channel, Length 4 and P 8, two values
// are read and two zeros follow.
void TSignalRead::ReadBinaryFrame(std::int32_t P) {
  const TSignalRecord& rec = FRecord;
  numeric::TVec& data = Data();
  const std::int32_t length = Length();
  data.Size(length, rec.Complex);
  const std::int64_t first = static_cast<std::int64_t>(P) * rec.Channels;
  const std::int64_t n = std::clamp<std::int64_t>(rec.Count - first, 0, length);
  const std::int32_t bytes = numeric::PrecisionBytes(rec.Precision, rec.Complex);
  const std::span<double> values(data.Values(), static_cast<std::size_t>(data.DoubleLength()));
  if (n > 0) {
    // The byte offset is rec.Offset plus the values skipped times the bytes per value for this
    // precision and complex flag.
    FStream->SetPosition(rec.Offset + first * bytes);
    numeric::ReadSamples(*FStream, values, rec.Precision, rec.Complex, static_cast<std::int32_t>(n));
  }
  const std::size_t done = static_cast<std::size_t>(n) * (rec.Complex ? 2 : 1);
  // Zero-fills past the read values, which covers frames beyond the record's end.
  std::fill(values.begin() + static_cast<std::ptrdiff_t>(done), values.end(), 0.0);
}

// Copies from FValues, the text formats' parsed samples, starting at frame P. At most
// FRecordLength - P values are copied and the rest is zero. Complex data takes two doubles per
// value.
void TSignalRead::ReadValueFrame(std::int32_t P) {
  numeric::TVec& data = Data();
  const bool complex = FValues->Complex();
  const std::int32_t length = Length();
  data.Size(length, complex);
  const std::int64_t n = std::clamp<std::int64_t>(static_cast<std::int64_t>(FRecordLength) - P, 0, length);
  const std::size_t width = complex ? 2 : 1;
  double* dst = data.Values();
  const double* src = FValues->Values();
  if (n > 0) std::copy_n(src + static_cast<std::size_t>(P) * width, static_cast<std::size_t>(n) * width, dst);
  std::fill(dst + static_cast<std::size_t>(n) * width, dst + static_cast<std::size_t>(length) * width, 0.0);
}

// Linear data whose converter only copies is read as whole blocks by ReadLinearWaveBlock. Other
// data is decoded as one stream with ReadFrames. In both cases the converted bytes are then turned
// into doubles according to the destination's bits per sample.
void TSignalRead::ReadWaveFrame(std::int32_t P, bool Sequential) {
  TACMConverter& converter = *FConverter;
  const bool exact = converter.PrepareForLength(Length());
  // ForceLength requires the converter to hit Length exactly.
  if (FForceLength && !exact)
    numeric::RaiseError("The suggested Length of the data block can not be used with the current audio format!");
  const std::int32_t channels = converter.DestinationFormat().nChannels;
  // The frame's first sample of the record, and the frames decoded from there.
  std::int64_t start = P;
  std::int64_t frames = 0;
  std::int64_t next = P;
  if (converter.Copies()) {
    next = ReadLinearWaveBlock(P, start);
    // Frames come from the converted bytes divided by bytes per sample and by channels.
    frames = converter.ConvertedBytes() / (converter.DestinationFormat().wBitsPerSample / 8) / channels;
  } else {
    // The frames from P on, decoded as one stream: as many as Length holds,
    // or the converter's block without ForceLength.
    const std::int64_t block = (FForceLength ? Length() : converter.DestinationByteCount() / 2) / channels;
    // The request never exceeds the frames left in the record, and never goes below zero.
    frames = converter.ReadFrames(P, std::min<std::int64_t>(block, std::max<std::int64_t>(FRecordLength - P, 0)));
    next = P + frames;
  }
  // The record holds RecordLength samples: no frame carries what a decoder
  // gives past them (libsndfile decodes a G.721 block cut short whole).
  const std::int64_t left = std::max<std::int64_t>(FRecordLength - start, 0);
  // Frames beyond the record's end are cut, so values is at most (RecordLength - start) *
  // channels.
  const std::int32_t values = static_cast<std::int32_t>(std::min(frames, left) * channels);
  // Without ForceLength, Data is exactly as long as the values decoded.
  const std::int32_t length = FForceLength ? Length() : values;
  numeric::TVec& data = Data();
  data.Size(length, false);
  double* dst = data.Values();
  const auto m = std::min(values, length);
  const std::uint8_t* src = converter.Converted();
  switch (converter.DestinationFormat().wBitsPerSample) {
    case 8:
      spl::nspdbIntToFloat(src, dst, m, 8, spl::NSP_Unsigned);
      // Unsigned 8-bit samples are centred on zero; for example, byte 128 becomes 0.
      for (std::int32_t i = 0; i < m; ++i) dst[i] -= 128.0;
      break;
    case 24:
      numeric::Int24ToFloat(m, std::span<const std::uint8_t>(src, static_cast<std::size_t>(m) * 3),
                            std::span<double>(dst, static_cast<std::size_t>(m)), 0);
      break;
    case 32:
      if (IsFloatWave(converter.SourceFormat())) {
        for (std::int32_t i = 0; i < m; ++i) {
          float x;
          std::memcpy(&x, src + 4 * static_cast<std::size_t>(i), 4);
          dst[i] = x;
        }
      } else {
        spl::nspdbIntToFloat(src, dst, m, 32, 0);
      }
      break;
    default:
      // Any other width is read as 16-bit.
      spl::nspdbIntToFloat(src, dst, m, 16, 0);
      break;
  }
  // Zero-fills when ForceLength makes Data longer than the decoded values.
  std::fill(dst + m, dst + length, 0.0);
  // A frame inside the record whose bytes decode nothing: the data ends there.
  FDataEnded = m == 0 && left > 0;
  // Each read moves on, also where the rounding would hold it back.
  if (Sequential)
    FRecordPosition = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::max<std::int64_t>(next, static_cast<std::int64_t>(P) + 1), 0, kInt32Max));
}

// Reads whole frames of SourceBlockAlign bytes, starting at frame P and up to SourceByteCount
// bytes, into the converter's source buffer, then converts them. Start receives the frame actually
// read from. The return value is the frame after the last one read.
std::int64_t TSignalRead::ReadLinearWaveBlock(std::int32_t P, std::int64_t& Start) {
  TACMConverter& converter = *FConverter;
  const std::int64_t align = converter.SourceBlockAlign();
  // The data size is rounded down to whole frames; for example, 1003 bytes with an align of 4
  // become 1000.
  const std::int64_t wholeData = FWave.DataSize / align * align;
  // The record is the data's whole frames: frame P starts at its P-th block.
  const std::int64_t pos = std::clamp<std::int64_t>(static_cast<std::int64_t>(P) * align, 0, wholeData);
  std::int64_t n = std::min<std::int64_t>(converter.SourceByteCount(), wholeData - pos);
  // Drops a partial frame at the end of the source buffer.
  n -= n % align;
  Start = pos / align;
  if (FStream->Seek(FWave.DataStart + pos, classlib::soBeginning) != FWave.DataStart + pos)
    numeric::RaiseError("Seek Error");
  if (n > 0 && FStream->Read(converter.SourceBuffer(), n) != n)
    numeric::RaiseError("Unable to read the file: mmioRead error!");
  converter.SetBytesRead(static_cast<std::int32_t>(n));
  converter.Convert();
  return (pos + n) / align;
}

}  // namespace sig
