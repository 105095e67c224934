// The MetaTrader history file reader and the texts of history bars.
// Tested by: tests/HistoryFileTest.cpp
#include "workbench/logic/HistoryFile.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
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

std::uint64_t U64At(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::int64_t Nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + static_cast<std::int64_t>(t.tv_nsec);
}

// The shape of a file's bars: version 400 (44 bytes, a double volume) or 1
// (40 bytes, an integer volume). Time, open, low, high, close lie alike in both.
struct TBarLayout {
  bool V400 = true;
  std::int64_t Size = HistoryBarSize400;
  std::int32_t VolumeAt(const std::uint8_t* bar) const { return V400 ? VolumeOf(F64At(bar + 36)) : I32At(bar + 36); }
};

// The bars read in blocks of this many: a long history passes through one
// buffer of a few hundred KiB.
constexpr std::int64_t BarsPerBlock = 8192;

// count bars from the file's position, each field into its own array.
THistoryColumns ReadBars(classlib::TFileStream& file, const TBarLayout& layout, std::size_t count,
                         const std::stop_token& stop) {
  // Appended, not sized and overwritten: each array is touched once.
  THistoryColumns columns;
  if (!columns.ReserveToWrite(count, stop)) return columns;
  TPriceColumns& prices = columns.Prices;
  const auto stride = static_cast<std::size_t>(layout.Size);
  const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(BarsPerBlock) * stride);
  for (std::size_t first = 0; first < count; first += BarsPerBlock) {
    if (stop.stop_requested()) return columns;
    const std::size_t n = std::min<std::size_t>(BarsPerBlock, count - first);
    file.ReadBuffer(block.get(), static_cast<std::int64_t>(n) * layout.Size);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t* p = block.get() + i * stride;
      prices.X.push_back(static_cast<double>(first + i + 1));
      prices.Open.push_back(F64At(p + 4));
      prices.Low.push_back(F64At(p + 12));
      prices.High.push_back(F64At(p + 20));
      prices.Close.push_back(F64At(p + 28));
      columns.Times.push_back(I32At(p));
      columns.Volumes.push_back(layout.VolumeAt(p));
    }
  }
  return columns;
}

// Whether the file's bars from bar `from` on (the file's bars start at
// headerSize) are bars' bit for bit, read in one block's buffer up to the
// first block that differs.
bool FileHoldsBars(classlib::TFileStream& file, std::int64_t headerSize, const TBarLayout& layout,
                   const THistoryBarList& bars, std::size_t from, const std::stop_token& stop) {
  const std::span<const std::int32_t> times = bars.Times(), volumes = bars.Volumes();
  const std::span<const double> open = bars.Open(), low = bars.Low(), high = bars.High(), close = bars.Close();
  const std::size_t count = bars.size();
  if (from >= count) return true;
  const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(
      std::min<std::int64_t>(BarsPerBlock, static_cast<std::int64_t>(count - from)) * layout.Size));
  file.SetPosition(headerSize + static_cast<std::int64_t>(from) * layout.Size);
  for (std::size_t first = from; first < count; first += BarsPerBlock) {
    if (stop.stop_requested()) return false;
    const std::size_t n = std::min<std::size_t>(BarsPerBlock, count - first);
    file.ReadBuffer(block.get(), static_cast<std::int64_t>(n) * layout.Size);
    // Differences gathered over the block: one test a block, not six a bar.
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t* p = block.get() + i * static_cast<std::size_t>(layout.Size);
      const std::size_t k = first + i;
      differ |= static_cast<std::uint32_t>(I32At(p) ^ times[k]) |
                static_cast<std::uint32_t>(layout.VolumeAt(p) ^ volumes[k]);
      differ |= (U64At(p + 4) ^ std::bit_cast<std::uint64_t>(open[k])) |
                (U64At(p + 12) ^ std::bit_cast<std::uint64_t>(low[k])) |
                (U64At(p + 20) ^ std::bit_cast<std::uint64_t>(high[k])) |
                (U64At(p + 28) ^ std::bit_cast<std::uint64_t>(close[k]));
    }
    if (differ != 0) return false;
  }
  return true;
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

THistorySource HistorySourceOf(int handle) {
  THistorySource source;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  source.TakenNs = Nanoseconds(now);
  struct stat status {};
  if (fstat(handle, &status) != 0) return source;
  source.Device = static_cast<std::uint64_t>(status.st_dev);
  source.Inode = static_cast<std::uint64_t>(status.st_ino);
  source.Size = static_cast<std::int64_t>(status.st_size);
  source.ModifiedNs = Nanoseconds(status.st_mtim);
  source.ChangedNs = Nanoseconds(status.st_ctim);
  return source;
}

bool SourceUnchanged(const THistorySource& read, const THistorySource& now) {
  return read.Size >= 0 && read.Device == now.Device && read.Inode == now.Inode && read.Size == now.Size &&
         read.ModifiedNs == now.ModifiedNs && read.ChangedNs == now.ChangedNs &&
         read.ChangedNs < read.TakenNs - HistorySourceSettledNs;
}

namespace {

// The question about a file of size bytes above 128 MiB: whether the user
// goes on. True for a smaller file, which asks nothing.
bool GoesOnWithSize(std::int64_t size, TUserMessages& messages) {
  if (size <= HistoryLargeFileSize) return true;
  const std::string question = msgLargeFileBefore +
                               classlib::IntToStr(static_cast<std::int64_t>(std::nearbyint(size / 1048576.0))) +
                               msgLargeFileAfter;
  return messages.MessageBox(question, capLargeFile, mbOKCancel, miQuestion) == mrOK;
}

}  // namespace

bool ConfirmLargeHistoryFile(const std::string& fileName, TUserMessages& messages) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(fileName, error);
  return error || GoesOnWithSize(static_cast<std::int64_t>(size), messages);
}

bool LoadHistoryFile(const std::string& fileName, TUserMessages& messages, THistory& history,
                     const THistory* known, std::stop_token stop, bool sizeAsked) {
  THistory loaded;
  std::int64_t partialBytes = 0;
  try {
    classlib::TFileStream file(fileName, classlib::fmOpenRead | classlib::fmShareDenyNone);
    // Before a byte is read: a write after this gives the file a later change time.
    const THistorySource source = HistorySourceOf(file.Handle());
    const std::int64_t size = file.Size();
    if (!sizeAsked && !GoesOnWithSize(size, messages)) return false;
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

    TBarLayout layout;
    layout.V400 = version == HistoryVersion400;
    const std::int64_t headerSize = layout.V400 ? HistoryHeaderSize400 : HistoryHeaderSize1;
    layout.Size = layout.V400 ? HistoryBarSize400 : HistoryBarSize1;
    const std::int64_t barCount = (size - headerSize) / layout.Size;
    partialBytes = (size - headerSize) % layout.Size;
    if (barCount > std::numeric_limits<std::int32_t>::max())
      return Refuse(messages, fileName, std::string(msgHistoryTooManyBars) + " (" + classlib::IntToStr(barCount) + ")");

    if (layout.V400) {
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
    loaded.LastIndex = static_cast<std::int32_t>(barCount - 1);

    // The history already loaded, when the file still holds it: when the
    // file is the one it was read from and its stamps say unchanged since,
    // its last HistoryTailCheckBytes are compared with it (a write through a
    // mapping leaves the stamps as they were); otherwise all its bars are,
    // block by block, up to the first bar that differs.
    const auto count = static_cast<std::size_t>(barCount);
    const bool sameFields = known != nullptr && known->Symbol == loaded.Symbol && known->Period == loaded.Period &&
                            known->LastIndex == loaded.LastIndex && known->Bars.size() == count;
    const THistorySource* read = sameFields ? known->Bars.Source() : nullptr;
    std::size_t from = 0;
    if (read != nullptr && SourceUnchanged(*read, source)) {
      const std::int64_t tail = std::max<std::int64_t>(size - HistoryTailCheckBytes - headerSize, 0);
      from = static_cast<std::size_t>(tail / layout.Size);
    }
    const bool same = sameFields && FileHoldsBars(file, headerSize, layout, known->Bars, from, stop);
    if (same) {
      loaded.Bars = known->Bars.WithSource(source);
    } else {
      file.SetPosition(headerSize);
      loaded.Bars = THistoryBarList(ReadBars(file, layout, count, stop), &source);
    }
    if (stop.stop_requested()) return false;
    loaded.Candles = loaded.Bars.Candles();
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
  if (count == history.Bars.size()) return history.Bars.Candles();
  // Fewer bars than the record holds: candles of their own. Reserved and
  // appended rather than sized and overwritten: the memory is touched once.
  TPriceColumns bars;
  auto times = std::make_shared<TBarTimes>();
  bars.reserve(count);
  times->reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const THistoryBar b = history.Bars[i];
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
