// The MetaTrader history file reader and the texts of history bars.
// Tested by: tests/HistoryFileTest.cpp
#include "workbench/logic/HistoryFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "platform/classlib/Cp1251.h"
#include "platform/classlib/Streams.h"
#include "platform/classlib/SysUtils.h"
#include "workbench/logic/FileErrors.h"

namespace workbench {

namespace {

// History files are little-endian, like the project's other binary formats,
// and a field is read as one load, which matters over millions of bars.
static_assert(std::endian::native == std::endian::little,
              "history files are little-endian and read without conversion");

std::int32_t I32At(const std::uint8_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

double F64At(const std::uint8_t* p) {
  double v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The volume of a version-400 bar, rounded halves to even into the 32-bit
// field; a volume beyond its range is held at the nearest end, NaN gives 0.
std::int32_t VolumeOf(double volume) {
  const double rounded = std::nearbyint(volume);
  if (std::isnan(rounded)) return 0;
  if (rounded >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (rounded <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

bool HeaderTextFound(const std::uint8_t* header, std::int32_t version) {
  std::string text;
  if (version == HistoryVersion400) {
    // The header text field, up to its first NUL byte.
    for (int i = 4; i < 68 && header[i] != 0; ++i) text += static_cast<char>(header[i]);
  } else {
    // Every printable byte among the first 143 of the file.
    for (int i = 0; i < 143; ++i)
      if (header[i] >= 32) text += static_cast<char>(header[i]);
  }
  return text.find(HistoryHeaderText) != std::string::npos;
}

void Tell(TUserMessages& messages, const std::string& fileName, const std::string& what, TMessageIcon icon) {
  messages.MessageBox(FileErrorText(fileName, what), capFileRefused, mbOK, icon);
}

bool Refuse(TUserMessages& messages, const std::string& fileName, const std::string& what) {
  Tell(messages, fileName, what, miError);
  return false;
}

}  // namespace

bool LoadHistoryFile(const std::string& fileName, TUserMessages& messages, THistory& history,
                     const THistory* known) {
  THistory loaded;
  std::int64_t partialBytes = 0;
  try {
    classlib::TFileStream file(fileName, classlib::fmOpenRead | classlib::fmShareDenyNone);
    const std::int64_t size = file.Size();
    if (size > HistoryLargeFileSize) {
      const std::string question = msgLargeFileBefore +
                                   classlib::IntToStr(static_cast<std::int64_t>(std::nearbyint(size / 1048576.0))) +
                                   msgLargeFileAfter;
      if (messages.MessageBox(question, capLargeFile, mbOKCancel, miQuestion) != mrOK) return false;
    }
    if (size <= HistoryMinimumSize)
      return Refuse(messages, fileName,
                    std::string(msgHistoryTooShort) + " (" + classlib::IntToStr(size) + " байт, нужно больше " +
                        classlib::IntToStr(HistoryMinimumSize) + ")");

    std::array<std::uint8_t, HistoryHeaderSize400> header{};
    file.ReadBuffer(header.data(), HistoryHeaderSize400);
    const std::int32_t version = I32At(header.data());
    if (version != HistoryVersion1 && version != HistoryVersion400) {
      const std::string text =
          msgUnknownFormatBefore + classlib::IntToHex(static_cast<std::uint32_t>(version), 2) + msgUnknownFormatAfter +
          "\r\n" + "Файл \"" + fileName + "\": если нужен этот формат, сообщите о нём разработчикам Orvel.";
      messages.MessageBox(text, capUnknownFormat, mbOK, miError);
      return false;
    }
    if (!HeaderTextFound(header.data(), version)) return Refuse(messages, fileName, msgHistoryNoHeaderText);

    const bool v400 = version == HistoryVersion400;
    const std::int64_t headerSize = v400 ? HistoryHeaderSize400 : HistoryHeaderSize1;
    const std::int64_t barSize = v400 ? HistoryBarSize400 : HistoryBarSize1;
    const std::int64_t barCount = (size - headerSize) / barSize;
    partialBytes = (size - headerSize) % barSize;
    if (barCount > std::numeric_limits<std::int32_t>::max())
      return Refuse(messages, fileName, std::string(msgHistoryTooManyBars) + " (" + classlib::IntToStr(barCount) + ")");

    if (v400) {
      // The first 8 bytes of the symbol field, padding included.
      loaded.Symbol.Length = 8;
      for (int i = 0; i < 8; ++i) loaded.Symbol.Chars[i] = static_cast<char>(header[68 + i]);
      loaded.Period = I32At(&header[80]);
    } else {
      // The printable bytes of the 8-byte symbol field, at most six: "EUR USD"
      // gives EURUSD.
      std::string symbol;
      for (int i = 68; i < 76 && symbol.size() < 6; ++i)
        if (header[i] > 32) symbol += static_cast<char>(header[i]);
      loaded.Symbol = symbol;
      loaded.Period = I32At(&header[76]);
    }

    // Appended, not sized and overwritten: a long history's memory is touched once.
    loaded.Bars.reserve(static_cast<std::size_t>(barCount));
    constexpr std::int64_t BarsPerBlock = 8192;
    std::vector<std::uint8_t> block(static_cast<std::size_t>(BarsPerBlock * barSize));
    file.SetPosition(headerSize);
    for (std::int64_t first = 0; first < barCount; first += BarsPerBlock) {
      const std::int64_t count = std::min(BarsPerBlock, barCount - first);
      file.ReadBuffer(block.data(), count * barSize);
      for (std::int64_t i = 0; i < count; ++i) {
        const std::uint8_t* p = block.data() + i * barSize;
        THistoryBar& bar = loaded.Bars.emplace_back();
        bar.Time = I32At(p);
        bar.Open = F64At(p + 4);
        bar.Low = F64At(p + 12);
        bar.High = F64At(p + 20);
        bar.Close = F64At(p + 28);
        bar.Volume = v400 ? VolumeOf(F64At(p + 36)) : I32At(p + 36);
      }
    }
    loaded.LastIndex = static_cast<std::int32_t>(barCount - 1);
    const bool knownCandles = known != nullptr && known->Candles.Times &&
                              known->Candles.Bars.size() == static_cast<std::size_t>(barCount) &&
                              SameHistory(loaded, *known);
    loaded.Candles = knownCandles ? known->Candles : MakeHistoryCandles(loaded);
  } catch (const std::bad_alloc&) {
    return Refuse(messages, fileName, msgOutOfMemory);
  } catch (const classlib::Exception& e) {
    return Refuse(messages, fileName, e.Message());
  }

  history = std::move(loaded);
  if (partialBytes != 0)
    Tell(messages, fileName,
         std::string(msgHistoryPartialBar) + " (" + classlib::IntToStr(partialBytes) + " байт)", miWarning);
  return true;
}

bool LoadHistoryFile(const std::string& fileName, TUserMessages& messages) {
  return LoadHistoryFile(fileName, messages, History);
}

bool SameHistory(const THistory& a, const THistory& b) {
  return a.Symbol == b.Symbol && a.Period == b.Period && a.LastIndex == b.LastIndex && a.Bars == b.Bars;
}

THistoryCandles MakeHistoryCandles(const THistory& history) {
  const int last = std::min<int>(history.LastIndex, static_cast<int>(history.Bars.size()) - 1);
  const auto count = static_cast<std::size_t>(std::max(last + 1, 0));
  // Reserved and appended rather than sized and overwritten: the memory of a
  // long history is touched once.
  TPriceColumns bars;
  auto times = std::make_shared<TBarTimes>();
  bars.reserve(count);
  times->reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const THistoryBar& b = history.Bars[i];
    bars.push_back({static_cast<double>(i + 1), b.Open, b.High, b.Low, b.Close});
    times->push_back(b.Time);
  }
  return {TPriceBars(std::move(bars)), std::move(times)};
}

std::string HistoryBarLabel(const THistoryBar& bar, std::int32_t period) {
  // The labels never follow the process-wide separators: the point, and the
  // format's own "." and ":".
  static const classlib::TFormatSettings point = [] {
    classlib::TFormatSettings settings;
    settings.DecimalSeparator = '.';
    settings.TimeSeparator = ':';
    return settings;
  }();
  const char* format = period < 1440 ? "dd.mm.yy hh:mm" : "dd.mm.yy";
  std::string label = classlib::FormatDateTime(format, UnixToDateTime(bar.Time), point);
  const int decimals = bar.Open > 10 ? 2 : 4;
  const auto price = [&](const char* word, double value) {
    label += "\r\n";
    label += word;
    label += classlib::FloatToStrF(value, classlib::ffFixed, 5, decimals, point);
  };
  price("Open: ", bar.Open);
  price("High: ", bar.High);
  price("Low: ", bar.Low);
  price("Close: ", bar.Close);
  return label;
}

std::string HistoryFileLabel(const THistory& history) {
  std::string symbol;
  for (char c : history.Symbol.Str())
    if (c != '\0') symbol += c;
  return classlib::Cp1251ToUtf8(symbol) + "," + PeriodName(history.Period) + " " +
         std::to_string(static_cast<std::int64_t>(history.LastIndex) + 1) + " записей";
}

}  // namespace workbench
