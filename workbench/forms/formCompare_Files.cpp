// The comparison window's files: price history, expert sampling files, the
// coefficient import and a Source row written as MQL text.
// Tested by: tests/CompareWindowTest.cpp
#include <filesystem>
#include <memory>

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>

#include "chart/ChartControl.h"
#include "chart/series/FastLineSeries.h"
#include "platform/classlib/Cp1251.h"
#include "workbench/forms/BackgroundStep.h"
#include "workbench/forms/ChartUpdate.h"
#include "workbench/forms/FormCompareBruteForce.h"
#include "workbench/forms/FormCompareImport.h"
#include "workbench/forms/UserDialogs.h"
#include "workbench/forms/formCompare.h"
#include "workbench/logic/CompareImport.h"
#include "workbench/logic/FileNames.h"
#include "workbench/logic/HistoryFile.h"
#include "workbench/logic/QuoteCsv.h"
#include "workbench/logic/TextFiles.h"

namespace workbench {

namespace {

constexpr const char* OpenFilter =
    "MQL-II script (*.mql)|*.mql|MQL-4 script (*.mq4)|*.mq4|Expert sampling (*.csv)|*.csv|"
    "MetaTrader 3.x, 4.x history (*.hst)|*.hst";
// From this size on an MQL file is read on a worker: below it the read takes
// a few milliseconds.
constexpr std::uintmax_t MqlImportWorkerBytes = std::uintmax_t{1} << 20;
// From this size on (about 140 000 lines) an expert sampling file is read on
// a worker.
constexpr std::uintmax_t ExpertSamplingWorkerBytes = std::uintmax_t{8} << 20;
constexpr const char* SaveFilter = "Текст индикатора MQL2 (*.mql)|*.mql|Текст индикатора MQL4 (*.mq4)|*.mq4";

std::string NameWithoutFolder(const std::string& fileName) {
  return std::filesystem::path(fileName).filename().string();
}

}  // namespace

void TfrmCompare::actFileOpenExecute() {
  const auto choice = FDialogs.OpenFileDialog(this, TFileDialogOptions{OpenFilter, 1, FMain.TakeSampleFolder(), {}});
  if (choice) OpenFile(choice->FileName);
}

void TfrmCompare::OpenFile(const std::string& fileName) {
  switch (CompareFileKind(NameWithoutFolder(fileName))) {
    case cfExpertSampling: OpenExpertSampling(fileName); break;
    case cfMqlImport: ImportCoefficients(fileName); break;
    case cfHistory: OpenHistory(fileName); break;
  }
  // Once, after the rows the file brought are computed.
  InTurn("grid", [this] { RebuildFilterGrid(); });
}

void TfrmCompare::OpenHistory(const std::string& fileName) {
  // One command: the read, then every row over the new candles; the candles,
  // the lines, the name and History change together once all are computed.
  // A refused or cancelled file leaves the window as it was.
  ReadHistory(*this, FDialogs, fileName, [this](THistory& read) {
    auto history = std::make_shared<THistory>(std::move(read));
    TPriceChart candles = FTable->Candles();
    SetHistoryBars(candles, *history);
    ShowRecomputed(FTable->RecomputeJob(std::move(candles), true), [this, history] {
      History = std::move(*history);
      SetFileLabel(QString::fromStdString(HistoryFileLabel(History)), true);
    });
  });
}

void TfrmCompare::OpenExpertSampling(const std::string& fileName) {
  // The whole file is read before anything is replaced: a file of some
  // megabytes on a worker, as the generator's quotes are. The rows are then
  // computed over its bars, and all of it shows at once.
  const bool onWorker = IsLongFile(fileName, ExpertSamplingWorkerBytes);
  auto sampling = std::make_shared<TExpertSampling>();
  StartStep(
      *this, FDialogs,
      [fileName, sampling](std::stop_token stop, TUserMessages&) {
        *sampling = ReadExpertSampling(fileName, stop);
      },
      [this, sampling, fileName] {
        const std::size_t count = sampling->Bars.size();
        auto points = std::make_shared<TRowPoints>();
        int r = -1;
        TRecomputeJob job =
            FTable->ExpertSamplingJob(std::move(*sampling), classlib::Utf8ToCp1251(fileName), r, *points);
        ShowRecomputed(std::move(job), [this, r, points, count, fileName] {
          chart::TFastLineSeries* series = EnsureRowSeries(r);
          DrawRow(r, *points);
          series->SetActive(FTable->Row(r).On != 0);
          SetFileLabel(QString::fromStdString(NameWithoutFolder(fileName)) + " " + QString::number(count) +
                           " записей",
                       true);
        });
      },
      onWorker, {}, {}, soOwn);
}

void TfrmCompare::ImportCoefficients(const std::string& fileName) {
  // A file of a megabyte or more is read on a worker; the chooser and the row
  // follow once it has been read, and a cancelled read adds nothing.
  const bool onWorker = IsLongFile(fileName, MqlImportWorkerBytes);
  auto sets = std::make_shared<TMqlCoefficientSets>();
  StartStep(
      *this, FDialogs,
      [fileName, sets](std::stop_token stop, TUserMessages&) { *sets = ReadMqlCoefficientSets(fileName, stop); },
      [this, sets, fileName] { AddImportedRow(sets, fileName); }, onWorker, {}, {}, soOwn);
}

void TfrmCompare::AddImportedRow(const std::shared_ptr<const TMqlCoefficientSets>& sets, const std::string& fileName) {
  if (const std::string refusal = MqlImportRefusal(*sets, fileName); !refusal.empty()) {
    FDialogs.MessageBox(refusal, "Orvel", mbOK, miNone);
    return;
  }
  auto row = std::make_shared<TCompareFilterRecord>(ImportRow(classlib::Utf8ToCp1251(fileName)));
  auto chosen = std::make_shared<TCoefficientRecord>(sets->Record(0));
  const auto add = [this, row, chosen] {
    row->Coefficients = *chosen;
    row->Name = chosen->Name.Str();
    ComputeRows([this, row] { return FTable->AddJob(std::move(*row)); },
                [this](TRowComputation done, const TRowPoints& points) { ShowRow(FTable->Count() - 1, done, points); });
  };
  if (sets->size() <= 1) {
    add();
    return;
  }
  // The chooser is opened, not run in a loop of its own inside this step's
  // continuation; its OK adds the row in the window's turn.
  auto* chooser = new TfrmCmpImport(FDialogs, *sets, *chosen, this);
  FDialogs.OpenModal(*chooser, [this, chooser, sets, chosen, add](int) {
    chooser->deleteLater();
    // Cancel leaves the table as it was.
    if (chooser->Result() != 1) return;
    InTurn("import", [this, add] {
      add();
      InTurn("grid", [this] { RebuildFilterGrid(); });
    });
  });
}

void TfrmCompare::actFileSaveExecute() {
  const int r = FSelectedRow - 1;
  // Asked with a Source row selected, the command may find another in its
  // turn (the row deleted meanwhile); the window's own Save is always there.
  if (!FTable->IsSource(r)) {
    FDialogs.MessageBox(msgSaveNeedsSourceRow, "Orvel", mbOK, miInformation);
    return;
  }
  const auto choice = FDialogs.SaveFileDialog(this, SaveFilter, 1);
  if (!choice) return;
  const bool mql4 = choice->FilterIndex == 2;
  const std::string text = FTable->SourceRowText(r, mql4 ? tmMQL4 : tmMQL2);
  WriteWholeFile(AppendExtension(choice->FileName, mql4 ? ".mq4" : ".mql"), text);
}

void TfrmCompare::actBeginCompareExecute() {
  if (!FTable->EnoughBarsToSearch()) {
    FDialogs.MessageBox("Недостаточно исторических данных для анализа", "Orvel", mbOK, miNone);
    return;
  }
  TfrmCmpBruteForce& search = FMain.SearchDialog();
  // A result taken reaches this window only while it is there, in its turn.
  search.Prepare(FTable, [window = QPointer<TfrmCompare>(this)](TCompareFilterRecord row) {
    if (window.isNull()) return;
    window->InTurn("search result", [w = window.data(), row = std::move(row)]() mutable { w->AddRow(std::move(row)); });
  });
  // The search dialog stays up for as long as the user searches: opened,
  // not run in a loop of its own inside this command's turn, which would
  // hold every other window's step until it closed.
  FDialogs.OpenModal(search, {});
}

}  // namespace workbench
