// MetaTrader history files (*.hst), header versions 1 and 400: the reader
// that fills the loaded price history, and the texts shown for its bars.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>

#include "workbench/logic/Classes_Remez.h"
#include "workbench/logic/UserMessages.h"

namespace workbench {

inline constexpr std::int32_t HistoryVersion1 = 1;
inline constexpr std::int32_t HistoryVersion400 = 400;
inline constexpr std::int64_t HistoryHeaderSize1 = 144;
inline constexpr std::int64_t HistoryHeaderSize400 = 148;
inline constexpr std::int64_t HistoryBarSize1 = 40;
inline constexpr std::int64_t HistoryBarSize400 = 44;
// A history file must be larger than this.
inline constexpr std::int64_t HistoryMinimumSize = 192;
// Above this size the reader asks before it goes on.
inline constexpr std::int64_t HistoryLargeFileSize = 134217728;
// The text that the header of every history file carries.
inline constexpr const char* HistoryHeaderText = "MetaQuotes Software Corp.";

// The question about a very large file: text before and after the size in MiB.
inline constexpr const char* msgLargeFileBefore = "Размер файла очень большой (";
inline constexpr const char* msgLargeFileAfter = " Мбайт). Продолжить?";
inline constexpr const char* capLargeFile = "Ограничение размера байла";
// An unknown version: text before and after the version in hexadecimal.
inline constexpr const char* msgUnknownFormatBefore = "Неизвестный формат файла (v. 0x";
inline constexpr const char* msgUnknownFormatAfter = "). Отсутствует обработчик указанного формата.";
inline constexpr const char* capUnknownFormat = "Неизвестный формат файла";
// What else a refused or shortened history file is told with.
inline constexpr const char* msgHistoryTooShort = "файл истории слишком короткий";
inline constexpr const char* msgHistoryNoHeaderText = "в заголовке нет текста \"MetaQuotes Software Corp.\"";
inline constexpr const char* msgHistoryTooManyBars = "слишком много баров";
inline constexpr const char* msgHistoryPartialBar = "неполный последний бар пропущен";

// Reads a history file into history. Returns true when history has been
// refilled from the file; false when the file was refused, in which case
// history is as it was. The question about a file above 128 MiB and every
// refusal go through messages, naming the file. A last bar that the file holds
// only in part is dropped, and messages tells so after the load.
// When the file holds the bars of `known` (the same symbol, period and bars
// bit for bit), history takes known's arrays rather than a copy of them: when
// the file is the one known was read from, unchanged since by its stamps
// (SourceUnchanged), only its last HistoryTailCheckBytes are read and
// compared with known; otherwise all its bars are, through one buffer of a
// few hundred KiB, up to the first block that differs.
// A stop asked on stop ends the read within a block of bars, history as it
// was, with nothing told; with sizeAsked the question about a large file has
// been asked already (ConfirmLargeHistoryFile).
bool LoadHistoryFile(const std::string& fileName, TUserMessages& messages, THistory& history,
                     const THistory* known = nullptr, std::stop_token stop = {}, bool sizeAsked = false);
// The question about a file above 128 MiB, when fileName is one: whether the
// user goes on. True for a file that cannot be measured: reading it tells.
bool ConfirmLargeHistoryFile(const std::string& fileName, TUserMessages& messages);
// The same into the process-wide History.
bool LoadHistoryFile(const std::string& fileName, TUserMessages& messages);

// The open file of handle as the file system describes it now.
THistorySource HistorySourceOf(int handle);
// A file whose change time is older than this when it is read is settled:
// any later write() gives it a later change time, whatever the file system's
// time stamp granularity (2 s at most) or the coarseness of the clock.
// Writes through a shared mapping do not always: Linux stamps a file when a
// clean mapped page is first written, not when a page already dirty is
// written again, so the stamps can stay while the bytes change. A terminal
// rewrites the current bar at the end of its history file; a file whose
// stamps say unchanged has its last HistoryTailCheckBytes compared all the
// same. What this cannot see is a change through a mapping further back in
// the file that leaves the stamps as they were.
inline constexpr std::int64_t HistorySourceSettledNs = 3000000000;
inline constexpr std::int64_t HistoryTailCheckBytes = 65536;
// Whether the file described `now` is unchanged by its stamps since bars
// were read from it as `read` described it: the same file (device and inode),
// the same size and modification and change times, and settled when read. A
// file written in the moment of the reading is never taken as unchanged: its
// bars are compared.
bool SourceUnchanged(const THistorySource& read, const THistorySource& now);

// Whether a and b hold the same bars (symbol, period, last index and every
// field of every bar, bit for bit).
bool SameHistory(const THistory& a, const THistory& b);

// The candles of history's bars 0 .. LastIndex (bar i at X = i + 1) with
// their times: the bars' own arrays when they number LastIndex + 1 (the
// reader's), so that every window showing the history shares one set.
THistoryCandles MakeHistoryCandles(const THistory& history);

// A bar's label: its time ("dd.mm.yy hh:mm" below daily bars, else "dd.mm.yy"),
// then "Open: ", "High: ", "Low: ", "Close: " each after a CR LF with the price
// in fixed notation (5 significant digits; 2 decimals when the open is above 10,
// else 4).
std::string HistoryBarLabel(const THistoryBar& bar, std::int32_t period);
// "<symbol>,<period name> <bars> записей" (UTF-8; the symbol's padding dropped).
std::string HistoryFileLabel(const THistory& history);

}  // namespace workbench
