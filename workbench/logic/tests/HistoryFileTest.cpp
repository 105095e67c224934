// The MetaTrader history file reader: both header versions, refusals with
// their messages, the large-file question, a partial last bar, a long history,
// a file read again that holds the loaded history or has changed on disk since
// (through a shared mapping too),
// and the bar and file labels.
// Covers: HistoryFile.cpp.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "workbench/logic/FileErrors.h"
#include "workbench/logic/HistoryFile.h"
#include "workbench/logic/formRemezPreview.h"
#include "workbench/logic/testing/FileTimeStamps.h"
#include "workbench/logic/testing/HistoryFileBuilder.h"
#include "testing/TestSupport.h"
#include "workbench/logic/tests/ScriptedMessages.h"

namespace workbench {
namespace {

using testing::HistoryFileBytes;
using testing::THistoryFileSpec;

// Each test writes history-file bytes built by HistoryFileBytes into a temporary folder and loads
// them with LoadHistoryFile, which records every message in a TScriptedMessages and takes its
// scripted answers to questions. A refused load must leave the target THistory exactly as it was,
// which Sentinel and ExpectUnchanged check field by field. A load given a known history compares
// file stamps (THistorySource) and, where needed, the file's bytes or bars, and it reuses the
// known bars and candles only when the file still holds them. The candles made by a load are
// shared by every chart that SetHistoryBars fills from the same history. Bar builds a bar around
// base: low 0.002 below it, high 0.003 above it, close 0.001 above it.
THistoryBar Bar(std::int32_t time, double base, std::int32_t volume = 100) {
  return THistoryBar{time, base, base - 0.002, base + 0.003, base + 0.001, volume};
}

// A history that a refused load must leave as it is.
THistory Sentinel() {
  THistory h;
  h.Symbol = "KEEP";
  h.Period = 5;
  h.Bars = {Bar(1, 2.0)};
  h.LastIndex = 0;
  return h;
}

// The size is asserted before Bars[0] is read, so a wrongly sized history stops here instead of
// reading past the end.
void ExpectUnchanged(const THistory& h) {
  EXPECT_EQ(h.Symbol.Str(), "KEEP");
  EXPECT_EQ(h.Period, 5);
  ASSERT_EQ(h.Bars.size(), 1u);
  EXPECT_EQ(h.Bars[0], Bar(1, 2.0));
  EXPECT_EQ(h.LastIndex, 0);
}

TEST(HistoryFile, ReadsVersion400) {
  orvel::testing::TTempDir folder;
  THistoryFileSpec spec;
  spec.Symbol = "EURUSD";  // six letters, six NUL bytes of padding
  spec.Period = 240;
  spec.Bars = {Bar(1700000000, 1.1), Bar(1700014400, 1.2)};
  spec.Volumes = {12.5, 13.5};
  // A version 400 header takes 148 bytes and each bar 44, so two bars make 148 + 2 × 44 = 236
  // bytes.
  const std::string bytes = HistoryFileBytes(spec);
  ASSERT_EQ(bytes.size(), 236u);  // two bars, read from offsets 148 and 192
  const std::string path = folder.Write("EURUSD240.hst", bytes);

  TScriptedMessages messages;
  THistory h = Sentinel();
  ASSERT_TRUE(LoadHistoryFile(path, messages, h));
  EXPECT_TRUE(messages.Shown.empty());
  // Version 400 keeps all eight symbol bytes, the NUL padding included, so Length is 8 and not 6.
  EXPECT_EQ(h.Symbol.Length, 8);
  EXPECT_EQ(h.Symbol.Str(), std::string("EURUSD\0\0", 8));
  EXPECT_EQ(h.Period, 240);
  EXPECT_EQ(h.LastIndex, 1);
  ASSERT_EQ(h.Bars.size(), 2u);
  // Volumes are rounded halves to even.
  THistoryBar first = spec.Bars[0], second = spec.Bars[1];
  // The file's volumes come from spec.Volumes, not from the bars: 12.5 rounds down to the even 12
  // and 13.5 rounds up to the even 14.
  first.Volume = 12;
  second.Volume = 14;
  EXPECT_EQ(h.Bars[0], first);
  EXPECT_EQ(h.Bars[1], second);
}

TEST(HistoryFile, HoldsVersion400VolumesInTheirField) {
  orvel::testing::TTempDir folder;
  THistoryFileSpec spec;
  spec.Bars = {Bar(1, 1.0), Bar(2, 1.0), Bar(3, 1.0), Bar(4, 1.0)};
  // Out-of-range doubles clamp to the int32 limits, NaN becomes 0, and 2147483646.5 rounds half to
  // even, down to 2147483646.
  spec.Volumes = {3e9, -3e9, std::numeric_limits<double>::quiet_NaN(), 2147483646.5};
  TScriptedMessages messages;
  THistory h;
  ASSERT_TRUE(LoadHistoryFile(folder.Write("v.hst", HistoryFileBytes(spec)), messages, h));
  EXPECT_EQ(h.Bars[0].Volume, 2147483647);
  EXPECT_EQ(h.Bars[1].Volume, -2147483647 - 1);
  EXPECT_EQ(h.Bars[2].Volume, 0);
  EXPECT_EQ(h.Bars[3].Volume, 2147483646);
}

TEST(HistoryFile, ReadsVersion1) {
  orvel::testing::TTempDir folder;
  THistoryFileSpec spec;
  // Version 1 has a 144-byte header and 40-byte bars and stores int32 volumes, so the bar volumes,
  // negative and maximal ones included, come back exactly.
  spec.Version = 1;
  // The header text may sit anywhere among the printable bytes of the header.
  static constexpr char headerText[] = "(C)opyright 2001, MetaQuotes\x01 Software\0 Corp.";
  // sizeof - 1 drops only the final terminator and keeps the embedded NUL; building the string
  // from the bare pointer would stop at that NUL.
  spec.HeaderText = std::string(headerText, sizeof headerText - 1);
  spec.Symbol = "EUR USD";  // the blank is dropped
  spec.Period = 1440;
  spec.Bars = {Bar(86400, 1.3, 7), Bar(2 * 86400, 1.31, -5), Bar(3 * 86400, 1.32, 2147483647)};
  const std::string path = folder.Write("EURUSD1440.hst", HistoryFileBytes(spec));
  TScriptedMessages messages;
  THistory h = Sentinel();
  ASSERT_TRUE(LoadHistoryFile(path, messages, h));
  EXPECT_TRUE(messages.Shown.empty());
  EXPECT_EQ(h.Symbol.Str(), "EURUSD");
  EXPECT_EQ(h.Period, 1440);
  // LastIndex is the number of bars minus one: three bars give 2.
  EXPECT_EQ(h.LastIndex, 2);
  EXPECT_EQ(h.Bars, spec.Bars);

  // At most six characters of the eight-byte field.
  spec.Symbol = "XAU GOLD";
  ASSERT_TRUE(LoadHistoryFile(folder.Write("XAU.hst", HistoryFileBytes(spec)), messages, h));
  // The blank is dropped first and the rest cut to six characters: "XAUGOLD" becomes "XAUGOL".
  EXPECT_EQ(h.Symbol.Str(), "XAUGOL");
}

TEST(HistoryFile, RefusesMalformedFilesWithAMessageAndKeepsTheHistory) {
  THistoryFileSpec one400;
  // A file holding one whole bar is refused as too short in both versions, while two bars load in
  // the tests above.
  one400.Bars = {Bar(1, 1.0)};  // 148 + 44 = 192 bytes: too short
  THistoryFileSpec one1 = one400;
  one1.Version = 1;  // 144 + 40 = 184 bytes
  THistoryFileSpec two400 = one400;
  two400.Bars.push_back(Bar(2, 1.0));
  THistoryFileSpec version2 = two400;
  // Versions other than 400 and 1 are refused as unknown formats; -1 shows that the message prints
  // the version as unsigned 32-bit hex.
  version2.Version = 2;
  THistoryFileSpec versionMinus1 = two400;
  versionMinus1.Version = -1;
  THistoryFileSpec noText = two400;
  noText.HeaderText = "Some Other Corp.";
  // Version 400 reads its header text only up to the first NUL byte.
  THistoryFileSpec textAfterNul = two400;
  textAfterNul.HeaderText = std::string("x\0MetaQuotes Software Corp.", 27);
  THistoryFileSpec textWithControl = two400;
  textWithControl.HeaderText = "MetaQuotes\x01 Software Corp.";

  // Each case expects exactly one message with an OK button, the given caption, the given part of
  // the text, the file's path, and the sentinel left as it was.
  const struct {
    const char* name;
    std::string bytes;
    std::string caption;
    std::string text;  // a part of the message
  } cases[] = {
      {"one400.hst", HistoryFileBytes(one400), capFileRefused, msgHistoryTooShort},
      {"one1.hst", HistoryFileBytes(one1), capFileRefused, msgHistoryTooShort},
      {"empty.hst", "", capFileRefused, msgHistoryTooShort},
      {"v2.hst", HistoryFileBytes(version2), capUnknownFormat,
       "Неизвестный формат файла (v. 0x02). Отсутствует обработчик указанного формата.\r\n"},
      {"vm1.hst", HistoryFileBytes(versionMinus1), capUnknownFormat, "(v. 0xFFFFFFFF)"},
      {"notext.hst", HistoryFileBytes(noText), capFileRefused, msgHistoryNoHeaderText},
      {"nul.hst", HistoryFileBytes(textAfterNul), capFileRefused, msgHistoryNoHeaderText},
      {"control.hst", HistoryFileBytes(textWithControl), capFileRefused, msgHistoryNoHeaderText},
  };
  orvel::testing::TTempDir folder;
  for (const auto& c : cases) {
    // The cases share one loop, so SCOPED_TRACE tags every failure inside the iteration with its
    // file name.
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(c.name, c.bytes);
    TScriptedMessages messages;
    THistory h = Sentinel();
    EXPECT_FALSE(LoadHistoryFile(path, messages, h));
    ExpectUnchanged(h);
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Caption, c.caption);
    EXPECT_EQ(messages.Shown[0].Buttons, mbOK);
    EXPECT_NE(messages.Shown[0].Text.find(c.text), std::string::npos) << messages.Shown[0].Text;
    EXPECT_NE(messages.Shown[0].Text.find(path), std::string::npos) << messages.Shown[0].Text;
  }
}

TEST(HistoryFile, RefusesAFileThatCannotBeOpened) {
  orvel::testing::TTempDir folder;
  // Two paths that cannot be opened: a name that does not exist and the one made from an empty
  // name. Only the path's presence in the text is checked, not the caption.
  for (const std::string& path : {folder.File("missing.hst"), folder.File("")}) {
    TScriptedMessages messages;
    THistory h = Sentinel();
    EXPECT_FALSE(LoadHistoryFile(path, messages, h));
    ExpectUnchanged(h);
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_NE(messages.Shown[0].Text.find(path), std::string::npos) << messages.Shown[0].Text;
  }
}

TEST(HistoryFile, DropsAPartialLastBarAndSaysSo) {
  orvel::testing::TTempDir folder;
  THistoryFileSpec spec;
  spec.Bars = {Bar(10, 1.0), Bar(20, 1.1), Bar(30, 1.2)};
  const std::string whole = HistoryFileBytes(spec);
  // Cutting 30 bytes from the 44-byte last bar leaves 14 of its bytes, the figure the warning
  // reports. The two whole bars before it still load.
  const std::string path = folder.Write("cut.hst", whole.substr(0, whole.size() - 30));
  TScriptedMessages messages;
  THistory h;
  ASSERT_TRUE(LoadHistoryFile(path, messages, h));
  EXPECT_EQ(h.LastIndex, 1);
  EXPECT_EQ(h.Bars, THistoryBars(spec.Bars.begin(), spec.Bars.begin() + 2));
  ASSERT_EQ(messages.Shown.size(), 1u);
  // A partial bar is only a warning: the load still succeeds, with a single message.
  EXPECT_EQ(messages.Shown[0].Icon, miWarning);
  EXPECT_NE(messages.Shown[0].Text.find(msgHistoryPartialBar), std::string::npos);
  EXPECT_NE(messages.Shown[0].Text.find("(14 байт)"), std::string::npos) << messages.Shown[0].Text;
  EXPECT_NE(messages.Shown[0].Text.find(path), std::string::npos);
}

TEST(HistoryFile, AsksBeforeReadingAVeryLargeFile) {
  orvel::testing::TTempDir folder;
  THistoryFileSpec spec;
  spec.Bars = {Bar(10, 1.0), Bar(20, 1.1)};
  // Whole bars just above 128 MiB; the rest of the file reads as zero bars.
  const std::int64_t bars = (HistoryLargeFileSize - HistoryHeaderSize400) / HistoryBarSize400 + 1;
  const std::int64_t size = HistoryHeaderSize400 + bars * HistoryBarSize400;
  const std::string path = folder.Write("large.hst", HistoryFileBytes(spec));
  // resize_file pads with zero bytes, so every bar after the two written reads as an all-zero bar.
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));

  TScriptedMessages declined;
  // The scripted answer to the size question; mrCancel makes the load return false with the
  // history untouched.
  declined.Answers = {mrCancel};
  THistory h = Sentinel();
  EXPECT_FALSE(LoadHistoryFile(path, declined, h));
  ExpectUnchanged(h);
  ASSERT_EQ(declined.Shown.size(), 1u);
  EXPECT_EQ(declined.Shown[0].Text, "Размер файла очень большой (128 Мбайт). Продолжить?");
  EXPECT_EQ(declined.Shown[0].Caption, "Ограничение размера байла");
  EXPECT_EQ(declined.Shown[0].Buttons, mbOKCancel);

  TScriptedMessages accepted;
  accepted.Answers = {mrOK};
  ASSERT_TRUE(LoadHistoryFile(path, accepted, h));
  // Only the question is shown: the zero bars that follow raise no further message.
  EXPECT_EQ(accepted.Shown.size(), 1u);
  EXPECT_EQ(h.LastIndex, bars - 1);
  EXPECT_EQ(h.Bars[1], spec.Bars[1]);
  // The last bar is one of the padded ones, a value-initialized THistoryBar.
  EXPECT_EQ(h.Bars.back(), THistoryBar{});

  // Exactly 128 MiB is not asked about (its bar area ends in a partial bar).
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(HistoryLargeFileSize));
  TScriptedMessages notAsked;
  ASSERT_TRUE(LoadHistoryFile(path, notAsked, h));
  ASSERT_EQ(notAsked.Shown.size(), 1u);
  EXPECT_EQ(notAsked.Shown[0].Buttons, mbOK);
  // The one message here is the partial-bar warning with an OK button, not the question. LastIndex
  // counts whole bars only: floor((size − header) / 44) − 1.
  EXPECT_EQ(h.LastIndex, (HistoryLargeFileSize - HistoryHeaderSize400) / HistoryBarSize400 - 1);
}

TEST(HistoryFile, LoadsAHundredThousandBars) {
  orvel::testing::TTempDir folder;
  THistoryFileSpec spec;
  spec.Symbol = "GBPJPY";
  spec.Period = 1;
  // Time, price and volume all follow the index, so a bar read into the wrong place would break
  // the equality below.
  for (int i = 0; i < 100000; ++i) spec.Bars.push_back(Bar(1600000000 + 60 * i, 150.0 + i * 1e-4, i));
  const std::string path = folder.Write("GBPJPY1.hst", HistoryFileBytes(spec));
  TScriptedMessages messages;
  THistory h;
  ASSERT_TRUE(LoadHistoryFile(path, messages, h));
  EXPECT_TRUE(messages.Shown.empty());
  EXPECT_EQ(h.LastIndex, 99999);
  EXPECT_EQ(h.Bars, spec.Bars);
}

TEST(HistoryFile, MakesTheCandlesThatEveryChartOfTheHistoryShares) {
  orvel::testing::TTempDir folder;
  THistoryFileSpec spec;
  spec.Period = 60;
  spec.Bars = {Bar(3600, 1.5), Bar(7200, 1.6), Bar(10800, 1.4)};
  TScriptedMessages messages;
  THistory h;
  ASSERT_TRUE(LoadHistoryFile(folder.Write("a.hst", HistoryFileBytes(spec)), messages, h));
  ASSERT_EQ(h.Candles.Bars.size(), 3u);
  ASSERT_NE(h.Candles.Times, nullptr);
  for (std::size_t i = 0; i < 3; ++i) {
    const THistoryBar& b = spec.Bars[i];
    // X is i + 1 as a double, the same 1-based numbering as in the bars tests.
    EXPECT_EQ(h.Candles.Bars[i], (TPriceBar{static_cast<double>(i + 1), b.Open, b.High, b.Low, b.Close})) << i;
    EXPECT_EQ((*h.Candles.Times)[i], b.Time) << i;
  }
  TPriceChart first, second;
  // Both charts take the history's candles, so they and h.Candles share one column storage.
  SetHistoryBars(first, h);
  SetHistoryBars(second, h);
  EXPECT_TRUE(first.Bars.SharesWith(h.Candles.Bars));
  EXPECT_TRUE(second.Bars.SharesWith(first.Bars));
  EXPECT_EQ(BarLabel(second, 2), HistoryBarLabel(spec.Bars[2], 60));

  // Another history read into the same record leaves the chart made before
  // with its own bars, labels and range.
  THistoryFileSpec other;
  other.Period = 1440;
  other.Bars = {Bar(86400, 9.0), Bar(172800, 9.5)};
  // Reading another file into h replaces its candles. first keeps the old shared arrays, so its
  // bars, last index and labels stay those of the hourly file.
  ASSERT_TRUE(LoadHistoryFile(folder.Write("b.hst", HistoryFileBytes(other)), messages, h));
  EXPECT_FALSE(h.Candles.Bars.SharesWith(first.Bars));
  ASSERT_EQ(first.Bars.size(), 3u);
  EXPECT_EQ(first.Bars[2].Close, spec.Bars[2].Close);
  EXPECT_EQ(first.LastIndex, 2);
  EXPECT_EQ(BarLabel(first, 2), HistoryBarLabel(spec.Bars[2], 60));
  // Setting the chart again picks up the daily history now held in h.
  SetHistoryBars(second, h);
  EXPECT_EQ(second.LastIndex, 1);
  EXPECT_EQ(BarLabel(second, 1), HistoryBarLabel(other.Bars[1], 1440));
}

// Three hourly bars, and the history read from their file.
struct TThreeBars {
  orvel::testing::TTempDir Folder;
  THistoryFileSpec Spec;
  TScriptedMessages Messages;
  THistory History;
  TThreeBars() {
    Spec.Bars = {Bar(60, 1.5), Bar(120, 1.6), Bar(180, 1.4)};
    // Members are built in declaration order, so Folder and Spec exist before the constructor body
    // writes and loads the file.
    EXPECT_TRUE(LoadHistoryFile(Folder.Write("a.hst", HistoryFileBytes(Spec)), Messages, History));
  }
};

TEST(HistoryFile, ARecordWhoseBarsNoLongerMatchItsCandlesGetsCandlesOfItsBars) {
  TThreeBars three;
  THistory& h = three.History;
  // Appending to h.Bars leaves h.Candles with three bars, so SetHistoryBars has to build candles
  // from the four bars instead of taking the stale ones.
  h.Bars.push_back(Bar(240, 2.0));
  h.LastIndex = 3;
  TPriceChart chart;
  SetHistoryBars(chart, h);
  ASSERT_EQ(chart.Bars.size(), 4u);
  EXPECT_EQ(chart.Bars[3].Close, Bar(240, 2.0).Close);
  EXPECT_EQ(BarLabel(chart, 3), HistoryBarLabel(Bar(240, 2.0), h.Period));
}

TEST(HistoryFile, SameHistoryNeedsEveryFieldAndEveryBarEqual) {
  TThreeBars three;
  orvel::testing::TTempDir& folder = three.Folder;
  THistoryFileSpec& spec = three.Spec;
  TScriptedMessages& messages = three.Messages;
  const THistory& h = three.History;
  THistory again;
  // The same bytes under another name give an equal history, but with candles of its own.
  ASSERT_TRUE(LoadHistoryFile(folder.Write("b.hst", HistoryFileBytes(spec)), messages, again));
  EXPECT_TRUE(SameHistory(h, again));
  EXPECT_FALSE(again.Candles.Bars.SharesWith(h.Candles.Bars));
  // Read against a known history of the same bars, it takes the known candles.
  THistory known;
  // With &h given as the known history, equal bars let the load reuse h's candle arrays, the Times
  // pointer included.
  ASSERT_TRUE(LoadHistoryFile(folder.File("b.hst"), messages, known, &h));
  EXPECT_TRUE(known.Candles.Bars.SharesWith(h.Candles.Bars));
  EXPECT_EQ(known.Candles.Times, h.Candles.Times);
  spec.Bars[1].Close = 1.65;
  THistory other;
  // One changed close makes the bars differ from h, so fresh candles are made and hold the new
  // value.
  ASSERT_TRUE(LoadHistoryFile(folder.Write("c.hst", HistoryFileBytes(spec)), messages, other, &h));
  EXPECT_FALSE(other.Candles.Bars.SharesWith(h.Candles.Bars));
  EXPECT_EQ(other.Candles.Bars[1].Close, 1.65);
  struct TCase {
    const char* Change;
    void (*Apply)(THistory&);
  };
  // Each field SameHistory compares is changed on its own, on a copy of the equal history.
  const TCase cases[] = {
      {"symbol", [](THistory& x) { x.Symbol = std::string("GBPUSD"); }},
      {"period", [](THistory& x) { x.Period = 1440; }},
      {"last index", [](THistory& x) { x.LastIndex = 1; }},
      {"a close", [](THistory& x) { x.Bars[2].Close = 1.41; }},
      {"a time", [](THistory& x) { x.Bars[0].Time += 60; }},
      {"a volume", [](THistory& x) { x.Bars[1].Volume += 1; }},
      {"one bar more", [](THistory& x) { x.Bars.push_back(x.Bars.back()); }},
  };
  for (const TCase& c : cases) {
    THistory changed = again;
    c.Apply(changed);
    EXPECT_FALSE(SameHistory(h, changed)) << c.Change;
    // Both argument orders are checked, so the comparison must fail either way round for every
    // change.
    EXPECT_FALSE(SameHistory(changed, h)) << c.Change;
  }
}

// Minute bars over three of the reader's blocks, so that a change in the
// last block counts as much as one in the first.
THistoryFileSpec BlocksOfBars() {
  THistoryFileSpec spec;
  spec.Period = 1;
  // 20000 bars of 44 bytes each; prices repeat every 97 bars and volumes every 5, so neighbouring
  // bars differ.
  for (int i = 0; i < 20000; ++i) spec.Bars.push_back(Bar(1700000000 + 60 * i, 1.1 + 1e-5 * (i % 97), 100 + i % 5));
  return spec;
}

using testing::ShiftTimeStamps;

void RewriteKeepingTimeStamps(const std::string& path, const THistoryFileSpec& spec) {
  // The file gets new bytes while its earlier time stamps are put back, so only its content tells
  // of the change.
  testing::WriteKeepingTimeStamps(path, HistoryFileBytes(spec));
}

TEST(HistoryFile, AFileChangedOnDiskSinceItWasLoadedIsReadAgain) {
  struct TCase {
    const char* Change;
    // Changes the file at path and spec to what the file now holds.
    std::function<void(const std::string& path, THistoryFileSpec& spec)> Apply;
    // Whether the file still holds the loaded history.
    bool Same;
  };
  const auto rewrite = [](const std::string& path, const THistoryFileSpec& spec) {
    // A plain rewrite, which updates the file's stamps as any write does.
    orvel::testing::PutFile(path, HistoryFileBytes(spec));
  };
  // For the cases marked Same, the reload must reuse the loaded bars and candles; for the others
  // it must read fresh ones, whichever check finds the change.
  const TCase cases[] = {
      {"nothing", [](const std::string&, THistoryFileSpec&) {}, true},
      {"a newer time stamp alone", [](const std::string& path, THistoryFileSpec&) { ShiftTimeStamps(path, 10); },
       true},
      {"the same bars written again", rewrite, true},
      {"a volume that rounds to the loaded one",
       [&](const std::string& path, THistoryFileSpec& spec) {
         spec.Volumes.assign(spec.Bars.size(), 0);
         for (std::size_t i = 0; i < spec.Bars.size(); ++i) spec.Volumes[i] = spec.Bars[i].Volume;
         // A quarter added to the stored double changes the file's bytes, but the volume still
         // rounds to the same int, so the bars read are equal and the loaded ones are kept.
         spec.Volumes[15000] += 0.25;
         rewrite(path, spec);
       },
       true},
      {"a bar appended",
       [&](const std::string& path, THistoryFileSpec& spec) {
         spec.Bars.push_back(Bar(spec.Bars.back().Time + 60, 1.3));
         rewrite(path, spec);
       },
       false},
      {"the last close, at the same size",
       [&](const std::string& path, THistoryFileSpec& spec) {
         // Only the last close changes and the size stays the same, so just the stamps or the
         // bytes can reveal it.
         spec.Bars.back().Close += 1e-4;
         rewrite(path, spec);
       },
       false},
      {"a volume in the middle, at the same size",
       [&](const std::string& path, THistoryFileSpec& spec) {
         spec.Bars[10000].Volume += 1;
         rewrite(path, spec);
       },
       false},
      {"the first time, its time stamps put back",
       [](const std::string& path, THistoryFileSpec& spec) {
         // With the stamps put back, only the changed bytes in the first block can show this
         // change.
         spec.Bars[0].Time -= 60;
         RewriteKeepingTimeStamps(path, spec);
       },
       false},
      {"an open in the second block, its time stamps put back",
       [](const std::string& path, THistoryFileSpec& spec) {
         spec.Bars[9000].Open = -spec.Bars[9000].Open;
         RewriteKeepingTimeStamps(path, spec);
       },
       false},
      {"the symbol",
       [&](const std::string& path, THistoryFileSpec& spec) {
         spec.Symbol = "GBPUSD";
         rewrite(path, spec);
       },
       false},
      {"another file of the same size moved over it",
       [](const std::string& path, THistoryFileSpec& spec) {
         spec.Bars[19999].High += 1e-3;
         const std::string other = path + ".new";
         orvel::testing::PutFile(other, HistoryFileBytes(spec));
         // rename puts a different file of the same size at the path.
         std::filesystem::rename(other, path);
       },
       false},
  };
  for (const TCase& c : cases) {
    orvel::testing::TTempDir folder;
    THistoryFileSpec spec = BlocksOfBars();
    const std::string path = folder.Write("M1.hst", HistoryFileBytes(spec));
    TScriptedMessages messages;
    THistory loaded;
    ASSERT_TRUE(LoadHistoryFile(path, messages, loaded)) << c.Change;
    c.Apply(path, spec);
    THistory again;
    // The first load is offered as the known history.
    ASSERT_TRUE(LoadHistoryFile(path, messages, again, &loaded)) << c.Change;
    // No case may raise a message: every rewrite keeps the file well formed.
    EXPECT_TRUE(messages.Shown.empty()) << c.Change;
    EXPECT_EQ(again.Bars.SharesWith(loaded.Bars), c.Same) << c.Change;
    EXPECT_EQ(again.Candles.Bars.SharesWith(loaded.Candles.Bars), c.Same) << c.Change;
    // Whatever it holds now is what a first load of it gives.
    THistory fresh;
    ASSERT_TRUE(LoadHistoryFile(path, messages, fresh)) << c.Change;
    EXPECT_TRUE(SameHistory(again, fresh)) << c.Change;
    EXPECT_EQ(again.Bars, spec.Bars) << c.Change;
    // Only the first spec.Symbol.size() characters are compared, because version 400 keeps the NUL
    // padding after them.
    EXPECT_EQ(again.Symbol.Str().substr(0, spec.Symbol.size()), spec.Symbol) << c.Change;
    EXPECT_EQ(again.LastIndex, static_cast<std::int32_t>(spec.Bars.size()) - 1) << c.Change;
    // The loaded history is as it was.
    EXPECT_EQ(loaded.Bars, BlocksOfBars().Bars) << c.Change;
  }
}

TEST(HistoryFile, ASettledFileUnchangedSinceItsBarsWereReadIsNotReadAgain) {
  orvel::testing::TTempDir folder;
  const THistoryFileSpec spec = BlocksOfBars();
  const std::string path = folder.Write("M1.hst", HistoryFileBytes(spec));
  TScriptedMessages messages;
  THistory h;
  ASSERT_TRUE(LoadHistoryFile(path, messages, h));
  // A fresh load records the stamps of the file it read.
  ASSERT_NE(h.Bars.Source(), nullptr);
  // Bars that the file does not hold, said to be read from it as it is now.
  THistory known = h;
  // Editing one bar detaches known.Bars from h and clears its source.
  known.Bars[12345].Close = 9.0;
  EXPECT_EQ(known.Bars.Source(), nullptr) << "changed bars come from no file";
  THistorySource read = *h.Bars.Source();
  // Said to be read long after the file's last change: trusted, the file unread.
  read.TakenNs = read.ChangedNs + HistorySourceSettledNs + 1;
  // WithSource attaches the file's stamps again, so known claims to match a file that does not
  // hold it.
  known.Bars = known.Bars.WithSource(read);
  THistory again;
  ASSERT_TRUE(LoadHistoryFile(path, messages, again, &known));
  // Shared bars and the 9.0 close show the file's bars were never read: the stamps alone decided.
  EXPECT_TRUE(again.Bars.SharesWith(known.Bars));
  EXPECT_EQ(again.Bars[12345].Close, 9.0);
  // Said to be read in the moment of a change: the file's bars tell.
  read.TakenNs = read.ChangedNs + HistorySourceSettledNs;
  known.Bars = known.Bars.WithSource(read);
  ASSERT_TRUE(LoadHistoryFile(path, messages, again, &known));
  // At exactly the settling time the stamps are not trusted, so the bars are compared, differ, and
  // the file's bars replace the known ones.
  EXPECT_FALSE(again.Bars.SharesWith(known.Bars));
  EXPECT_EQ(again.Bars, spec.Bars);
  EXPECT_TRUE(messages.Shown.empty());
}

// A terminal rewrites its current bar through a shared mapping of the file:
// once the page is dirty, further writes to it leave the size and the
// modification and change times as they were. A file whose stamps say
// unchanged since its bars were read still has its last 64 KiB compared: a
// bar rewritten there shows on the next Open; one further back is what the
// rule cannot see.
TEST(HistoryFile, ABarRewrittenThroughASharedMappingAtTheEndShowsOnTheNextOpen) {
  const THistoryFileSpec spec = BlocksOfBars();
  const auto size = static_cast<std::int64_t>(HistoryFileBytes(spec).size());
  const auto lastBar = static_cast<int>(spec.Bars.size()) - 1;
  // The first bar that has bytes in the file's last 64 KiB.
  const auto firstInTail =
      static_cast<int>((size - HistoryTailCheckBytes - HistoryHeaderSize400) / HistoryBarSize400);
  ASSERT_GT(firstInTail, 0);
  const struct {
    int Bar;
    bool Seen;
  } cases[] = {{lastBar, true}, {firstInTail, true}, {firstInTail - 1, false}};
  for (const auto& c : cases) {
    orvel::testing::TTempDir folder;
    const std::string path = folder.Write("M1.hst", HistoryFileBytes(spec));
    const int handle = open(path.c_str(), O_RDWR);
    ASSERT_GE(handle, 0);
    void* mapped = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, handle, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* bytes = static_cast<std::uint8_t*>(mapped);
    const auto writeClose = [&](double value) {
      // Offset 28 into a 44-byte bar is its Close, as the 1.25 read back below confirms.
      std::memcpy(bytes + HistoryHeaderSize400 + static_cast<std::int64_t>(c.Bar) * HistoryBarSize400 + 28, &value,
                  sizeof value);
    };
    // The page made dirty before the bars are read, as by the terminal's last tick.
    writeClose(1.25);
    TScriptedMessages messages;
    THistory known;
    // The mapping is shared, so this load already sees the close of 1.25 written through it.
    ASSERT_TRUE(LoadHistoryFile(path, messages, known)) << c.Bar;
    ASSERT_EQ(std::as_const(known).Bars[static_cast<std::size_t>(c.Bar)].Close, 1.25);
    writeClose(1.5);
    // The file as it is now, said to have been so since long before the bars
    // were read: whatever the kernel did with the stamps, they say unchanged.
    THistorySource read = HistorySourceOf(handle);
    read.TakenNs = read.ChangedNs + HistorySourceSettledNs + 1;
    // This guards the premise: if the stamps did not say unchanged, the test would show nothing
    // about the tail check.
    ASSERT_TRUE(SourceUnchanged(read, HistorySourceOf(handle)));
    known.Bars = known.Bars.WithSource(read);
    THistory again;
    ASSERT_TRUE(LoadHistoryFile(path, messages, again, &known)) << c.Bar;
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_EQ(std::as_const(again).Bars[static_cast<std::size_t>(c.Bar)].Close, c.Seen ? 1.5 : 1.25) << c.Bar;
    // Shared bars mean the tail compare found no difference and the known bars were kept.
    EXPECT_EQ(again.Bars.SharesWith(known.Bars), !c.Seen) << c.Bar;
    munmap(mapped, static_cast<std::size_t>(size));
    close(handle);
  }
}

TEST(HistoryFile, ASourceIsUnchangedOnlyWhenEveryStampIsAndItHadSettled) {
  THistorySource read;
  // Fixed stamps for a file that was read 60 seconds after its last change.
  read.Device = 2049;
  read.Inode = 77;
  read.Size = 176000148;
  read.ModifiedNs = 1765000000000000000;
  read.ChangedNs = 1765000000500000000;
  read.TakenNs = read.ChangedNs + 60000000000;
  struct TCase {
    const char* Change;
    void (*Apply)(THistorySource& read, THistorySource& now);
    bool Unchanged;
  };
  const TCase cases[] = {
      {"none", [](THistorySource&, THistorySource&) {}, true},
      {"read just past the settling time",
       [](THistorySource& r, THistorySource&) { r.TakenNs = r.ChangedNs + HistorySourceSettledNs + 1; }, true},
      {"read within the settling time",
       [](THistorySource& r, THistorySource&) { r.TakenNs = r.ChangedNs + HistorySourceSettledNs; }, false},
      {"changed after it was read", [](THistorySource& r, THistorySource&) { r.TakenNs = r.ChangedNs - 1; }, false},
      {"device", [](THistorySource&, THistorySource& n) { n.Device += 1; }, false},
      {"inode", [](THistorySource&, THistorySource& n) { n.Inode += 1; }, false},
      {"size", [](THistorySource&, THistorySource& n) { n.Size += 44; }, false},
      {"modification time", [](THistorySource&, THistorySource& n) { n.ModifiedNs += 1; }, false},
      {"modification time put back", [](THistorySource&, THistorySource& n) { n.ModifiedNs -= 1000000000; }, false},
      {"change time", [](THistorySource&, THistorySource& n) { n.ChangedNs += 1; }, false},
      {"unknown when read", [](THistorySource& r, THistorySource& n) { r.Size = n.Size = -1; }, false},
  };
  for (const TCase& c : cases) {
    THistorySource r = read, now = read;
    // The second look comes five seconds later, which by itself must not count as a change.
    now.TakenNs = read.TakenNs + 5000000000;
    c.Apply(r, now);
    EXPECT_EQ(SourceUnchanged(r, now), c.Unchanged) << c.Change;
  }
}

TEST(HistoryFile, LoadsIntoTheProcessWideHistory) {
  orvel::testing::TTempDir folder;
  THistoryFileSpec spec;
  spec.Bars = {Bar(10, 1.0), Bar(20, 1.1)};
  TScriptedMessages messages;
  // Without a target history, the load fills the process-wide History.
  ASSERT_TRUE(LoadHistoryFile(folder.Write("g.hst", HistoryFileBytes(spec)), messages));
  EXPECT_EQ(History.Bars, spec.Bars);
  EXPECT_EQ(History.LastIndex, 1);
  // Reset so that the global history carries no bars into other tests.
  History = THistory{};
}

TEST(HistoryBarLabel, ShowsTimeBelowDailyBarsAndPricesByMagnitude) {
  // 2023-11-14 22:13:20 UTC
  const THistoryBar fx{1700000000, 1.23456, 1.2, 1.3, 1.25, 0};
  // Below a period of 1440 the label shows the time as well as the date. An open below 10 gives
  // every price four decimals.
  EXPECT_EQ(HistoryBarLabel(fx, 60),
            "14.11.23 22:13\r\nOpen: 1.2346\r\nHigh: 1.3000\r\nLow: 1.2000\r\nClose: 1.2500");
  EXPECT_EQ(HistoryBarLabel(fx, 1439).substr(0, 14), "14.11.23 22:13");
  // From 1440 minutes up only the date is shown.
  EXPECT_EQ(HistoryBarLabel(fx, 1440).substr(0, 10), "14.11.23\r\n");
  const THistoryBar index{1700000000, 10.5, 10.0, 11.0, 10.25, 0};
  // An open above 10 gives every price two decimals, High and Low included.
  EXPECT_EQ(HistoryBarLabel(index, 10080),
            "14.11.23\r\nOpen: 10.50\r\nHigh: 11.00\r\nLow: 10.00\r\nClose: 10.25");
  // An open of exactly 10 keeps four decimals.
  EXPECT_NE(HistoryBarLabel(THistoryBar{0, 10.0, 9.0, 11.0, 10.0, 0}, 60).find("Open: 10.0000"), std::string::npos);
}

TEST(HistoryFileLabel, DropsTheSymbolsPadding) {
  THistory h;
  h.Symbol.Length = 8;
  const char symbol[8] = {'E', 'U', 'R', 'U', 'S', 'D', 0, 0};
  // The symbol is filled by hand with two NUL bytes of padding, as a version 400 file leaves it.
  for (int i = 0; i < 8; ++i) h.Symbol.Chars[i] = symbol[i];
  h.Period = 60;
  h.LastIndex = 1;
  // Period 60 shows as 1H, and the count shown is LastIndex + 1.
  EXPECT_EQ(HistoryFileLabel(h), "EURUSD,1H 2 записей");
  h.Period = 30;
  h.LastIndex = -1;
  EXPECT_EQ(HistoryFileLabel(h), "EURUSD,30\u041C 0 записей");
}

}  // namespace
}  // namespace workbench
