// The band templates of a signal filter: band records, their stream, the
// band check and its texts.
// Tested by: signal/tests/FilterBandsTest.cpp.
#include "signal/processing/FilterBands.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "numeric/MathCore.h"
#include "signal/processing/SignalFilter.h"

namespace sig {

namespace {

// Record length as a 64-bit value, so that it can be compared with and divide stream sizes and
// byte counts.
constexpr std::int64_t RecordBytes = TFilterBand::RecordSize;

// Writes Count zero bytes from one record's worth of zeros; SaveToStream passes 33 (41 - 8) to pad
// the header.
void WriteZeroBands(classlib::TStream& Stream, std::int32_t Count) {
  const std::array<std::uint8_t, TFilterBand::RecordSize> zeros{};
  Stream.WriteBuffer(zeros.data(), Count);
}

}  // namespace

// --- TFilterBand -----------------------------------------------------------

double TFilterBand::PassDeviation() const { return (1.0 - std::pow(10.0, -Ripple / 20.0)) / 2.0; }

// A zero gain marks a stop band: 60 dB gives 10^-3 = 0.001, while a 1 dB pass band gives (1 -
// 0.891) / 2, about 0.054.
double TFilterBand::Deviation() const { return Gain == 0.0 ? std::pow(10.0, -Ripple / 20.0) : PassDeviation(); }

void TFilterBand::WriteRecord(classlib::TStream& Stream) const {
  for (double v : {Start, Stop, Gain, Ripple, Reserved}) Stream.WriteDouble(v);
  Stream.WriteUInt8(Checked ? 1 : 0);
}

TFilterBand TFilterBand::ReadRecord(classlib::TStream& Stream) {
  TFilterBand band;
  for (double* v : {&band.Start, &band.Stop, &band.Gain, &band.Ripple, &band.Reserved}) *v = Stream.ReadDouble();
  band.Checked = Stream.ReadUInt8() != 0;
  return band;
}

// --- TBandFilterList -------------------------------------------------------

void TBandFilterList::Sort() {
  std::stable_sort(Records().begin(), Records().end(),
                   [](const TFilterBand& a, const TFilterBand& b) { return a.Start < b.Start; });
}

// The whole stream is built in memory and written at once: two bands give 41 + 2 x 41 = 123 bytes.
void TBandFilterList::SaveToStream(classlib::TStream& Stream) {
  classlib::TMemoryStream bytes;
  bytes.WriteDouble(static_cast<double>(Count()));
  WriteZeroBands(bytes, TFilterBand::RecordSize - 8);
  for (const TFilterBand& band : Records()) band.WriteRecord(bytes);
  Stream.WriteBuffer(bytes.Memory(), bytes.Size());
}

// Bands are read into a local vector and replace Records only after all are read; any raise on the
// way moves the stream back to start and rethrows.
void TBandFilterList::LoadFromStream(classlib::TStream& Stream) {
  const std::int64_t start = Stream.Position();
  try {
    if (Stream.Size() - start < RecordBytes)
      numeric::RaiseError("Filter bands: " + std::to_string(Stream.Size() - start) +
                          " bytes are too few for the 41-byte header");
    const double stored = Stream.ReadDouble();
    std::array<std::uint8_t, TFilterBand::RecordSize> rest{};
    Stream.ReadBuffer(rest.data(), TFilterBand::RecordSize - 8);
    // The stored float is rounded to the nearest whole number. A NaN fails the next test, because
    // every comparison with NaN is false.
    const double count = std::nearbyint(stored);
    const std::int64_t left = Stream.Size() - Stream.Position();
    if (!(count >= 0.0)) numeric::RaiseError("Filter bands: the band count " + numeric::SampleToStr(stored) + " is not valid");
    // Integer division: 100 bytes left hold 2 records, so a count of 3 is refused.
    if (count > static_cast<double>(left / RecordBytes))
      numeric::RaiseError("Filter bands: " + numeric::SampleToStr(count) + " bands need more than the " +
                          std::to_string(left) + " bytes left");
    std::vector<TFilterBand> bands;
    bands.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(count); ++i) bands.push_back(TFilterBand::ReadRecord(Stream));
    Records() = std::move(bands);
  } catch (...) {
    Stream.SetPosition(start);
    throw;
  }
}

// Without an owner or a selected template there is nothing to check, so the code is 0. Otherwise
// the template is refreshed before it is checked.
std::int32_t TBandFilterList::CheckBands(std::int32_t& Index) const {
  if (FOwner == nullptr) return 0;
  TFilterList& filters = FOwner->Filters();
  if (filters.TemplateIndex() < 0) return 0;
  filters.RefreshTemplate();
  return CheckBandList(filters.Template(), FOwner->DesignFrequency(), Index);
}

// The checks run in a fixed order. Codes 2 and 3 return at once; code 4 is only remembered, so
// codes 6 and 5 override it; 0 or 4 comes last. Fewer than two bands skip the pair scans.
std::int32_t CheckBandList(const TBandFilterList& Bands, double FS, std::int32_t& Index) {
  TBandFilterList work;
  for (std::int32_t i = 0; i < Bands.Count(); ++i) work.AddBand(Bands.GetBand(i));
  work.Sort();
  const std::int32_t n = work.Count();
  const auto band = [&](std::int32_t i) -> const TFilterBand& { return work.GetBand(i); };
  // Descending scans report the highest matching band; the ascending scans for 6 and 5 report the
  // lowest.
  for (std::int32_t i = n - 2; i >= 0; --i)
    if (band(i).Gain == 0.0 && band(i + 1).Gain == 0.0) {
      Index = i;
      return 2;
    }
  for (std::int32_t i = n - 1; i >= 0; --i)
    if (band(i).Stop <= band(i).Start) {
      Index = i;
      return 3;
    }
  std::int32_t code = 0;
  // Example: band 0 from 0 to 100 and band 1 from 90 to 200. Since 90 <= 100, the code is 4 with
  // Index 1.
  for (std::int32_t i = n - 2; i >= 0; --i)
    if (band(i + 1).Start <= band(i).Stop) {
      Index = i + 1;
      code = 4;
      break;
    }
  for (std::int32_t i = 0; i < n; ++i) {
    const TFilterBand& b = band(i);
    if ((b.Gain == 0.0 && b.Ripple <= 1.0) || (b.Gain >= 1.0 && b.Ripple > 1.0)) {
      Index = i;
      return 6;
    }
  }
  // Every edge, not only the starts: a band that runs past half the rate
  // cannot be designed either.
  const double half = FS / 2.0;
  // The negated form also counts a NaN edge as outside.
  const auto outside = [half](double f) { return !(f >= 0.0 && f <= half); };
  for (std::int32_t i = 0; i < n; ++i)
    if (outside(band(i).Start) || outside(band(i).Stop)) {
      Index = i;
      return 5;
    }
  return code;
}

std::string BandCheckText(std::int32_t Code, std::int32_t Index) {
  // The user counts bands from 1; code 4 names the upper band of the pair.
  const std::string band = std::to_string(Index + 1);
  switch (Code) {
    case 0: return "Filter is OK!";
    case 1: return "Filter needs at least two bands (stop and/or pass)!";
    case 2: return "A stop band follows stop band " + band + "!";
    case 3: return "End of filter band " + band + " overlaps start of the same filter band!";
    // Index is the upper band of the pair, so Index 1 reads "End of filter band 1 overlaps start
    // of filter band 2".
    case 4: return "End of filter band " + std::to_string(Index) + " overlaps start of filter band " + band + "!";
    case 5: return "Edge of band " + band + " exceeds signal bandwidth!";
    case 6: return "Ripple/attenuation of band " + band + " out of range!";
    default: return "";
  }
}

// --- TFilterList -----------------------------------------------------------

const classlib::TClassInfo& TFilterList::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TFilterList>("TFilterList", TStreamTemplates::StaticClassInfo()).Build();
  return info;
}

// The base is given the list that this object owns as its template.
TFilterList::TFilterList(TSignalFilter* AOwner) : FOwner(AOwner), FList(std::make_unique<TBandFilterList>(AOwner)) {
  TStreamTemplates::SetTemplate(FList.get());
}

// Detaches the list from the base before the FList member frees it.
TFilterList::~TFilterList() { TStreamTemplates::SetTemplate(nullptr); }

// The live list belongs to FList, so another list cannot be put in its place.
void TFilterList::SetTemplate(TBandFilterList*) { numeric::RaiseError("Operation not supported!"); }

}  // namespace sig
