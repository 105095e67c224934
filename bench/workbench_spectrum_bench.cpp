// The quote spectrum window driven as a user drives it, offscreen: a history
// opened, its whole range chosen (bars 0 .. the last, as the window opens it),
// then, on the 5 000 bars of the sample history that the README has a new
// user open (sample) and on a synthetic history of 10^6 bars (million):
//   Calc/H       "Расчет" until both spectrum charts are drawn: the closes
//                into the signal, the analyser's transforms and update, the
//                frequency chart, the conversion to periods and the period
//                chart, each chart painted. Over 200 000 bars and more the
//                step runs on a worker and the click returns at once: the
//                case waits for its end (bench/StepWait.h) before it paints.
//                No peer does all of that.
//   Spectrum/H   the power spectrum alone, as "Расчет" computes it: an
//                analyser with the window's analyser's settings (rectangular
//                window, the mean removed, padded to a power of two) updated
//                on the closes the window took. Its output is the spectrum.
//
// The synthetic history is written into ORVEL_BENCH_DIR when that is set
// (bench/spectrum_window_vs_numpy.py reads the same closes from it), else
// into a temporary folder (bench/BenchFolder.h). With --serve the cases
// take turns with a Python peer (bench/TurnServer.h); otherwise they run as
// Google Benchmark benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "BenchFolder.h"
#include "SettledFftPlans.h"
#include "StepWait.h"
#include "SyntheticHistory.h"
#include "TurnServer.h"
#include "analysis_ui/AnalysisUiInit.h"
#include "chart/ChartControl.h"
#include "chart/ChartEngine.h"
#include "chart/series/FastLineSeries.h"
#include "chart/widgets/KivPanelWidget.h"
#include "platform/classlib/Threads.h"
#include "signal/SignalInit.h"
#include "signal/analyzers/SpectrumAnalyzer.h"
#include "signal/generators/SignalGenerator.h"
#include "workbench/forms/RemezThread.h"
#include "workbench/forms/UserDialogs.h"
#include "workbench/forms/formMain.h"
#include "workbench/forms/formSpectrum.h"
#include "workbench/logic/Classes_Remez.h"

namespace {

using namespace workbench;

constexpr int SyntheticBars = 1000000;

// No dialog may show during a measurement: every message is an error.
class TNoDialogs : public TQtUserDialogs {
 public:
  TMessageResult MessageBox(const std::string& text, const std::string&, TMessageButtons, TMessageIcon) override {
    std::fprintf(stderr, "unexpected message: %s\n", text.c_str());
    std::abort();
  }
};

// The synthetic history of SyntheticBars minute bars.
std::string SyntheticHistory(const orvel_bench::TBenchFolder& Folder) {
  const std::string fileName = Folder.Path("SYNTH1.hst");
  orvel_bench::WriteSyntheticHistory(fileName, SyntheticBars);
  return fileName;
}

struct TWorkbench {
  QTemporaryDir Dir;
  TNoDialogs Dialogs;
  std::unique_ptr<TfrmMain> Main;

  TWorkbench() {
    WorkbenchSettings = TWorkbenchSettings{};
    Main = std::make_unique<TfrmMain>(Dialogs, (Dir.path() + "/orvel.ini").toStdString());
    Main->CreateStartWindows();
    Main->resize(1280, 800);
    Main->show();
    if (!QTest::qWaitForWindowExposed(Main.get())) std::abort();
    Main->actFormSpectrum->trigger();
    QCoreApplication::processEvents();
  }
  ~TWorkbench() {
    Main.reset();
    WaitForDesignThreads();
  }
  TfrmSpectrum& Spectrum() { return *dynamic_cast<TfrmSpectrum*>(Main->FindChildWindow("frmspectrum")); }
};

// "Расчет" with both charts painted, the one on the page in view and the other.
class TCalc : public orvel_bench::TTurnCase {
 public:
  explicit TCalc(const std::string& History) {
    Spectrum().OpenFile(History);
    orvel_bench::WaitForSteps("the spectrum window's Open");
    if (Spectrum().PriceChart().Bars.empty()) throw std::runtime_error("the spectrum window shows no bars");
  }
  void Run() override {
    TfrmSpectrum& s = Spectrum();
    s.btnCalc->click();
    orvel_bench::WaitForSteps("\"Расчет\"");
    benchmark::DoNotOptimize(s.SpectrumChart->grab());
    benchmark::DoNotOptimize(s.SpectrumChart1->grab());
  }
  std::map<std::string, double> Info() override {
    TfrmSpectrum& s = Spectrum();
    return {{"bars", s.tbTo->value() - s.tbFrom->value() + 1}, {"lines", s.Series3->Count()}};
  }

 protected:
  TfrmSpectrum& Spectrum() { return FBench.Spectrum(); }

 private:
  TWorkbench FBench;
};

// The power spectrum of the closes that "Расчет" took, by an analyser of the window's settings.
class TSpectrumOnly : public TCalc {
 public:
  explicit TSpectrumOnly(const std::string& History) : TCalc(History) {
    TCalc::Run();
    FCloses.Data().Assign(Spectrum().SignalGenerator().Data());
    FCloses.SetSamplingFrequency(Spectrum().SignalGenerator().SamplingFrequency());
    FAnalyzer.Assign(Spectrum().SpectrumAnalyzer());
    FAnalyzer.SetInput(&FCloses);
    FAnalyzer.Update();
    orvel_bench::SettleFftPlans();
  }
  void Run() override { FAnalyzer.Update(); }
  std::vector<double> Output() override {
    const numeric::TVec& a = FAnalyzer.Amplt();
    return orvel_bench::Copied(a);
  }
  std::map<std::string, double> Info() override {
    return {{"bars", FCloses.Data().Length()}, {"lines", FAnalyzer.Amplt().Length()}};
  }

 private:
  sig::TSignal FCloses;
  sig::TSpectrumAnalyzer FAnalyzer;
};

orvel_bench::TTurnCases Cases(const orvel_bench::TBenchFolder& Folder) {
  const auto make = [](auto tag, auto history) -> std::function<std::unique_ptr<orvel_bench::TTurnCase>()> {
    return [=] { return std::make_unique<typename decltype(tag)::type>(history()); };
  };
  const auto sample = [] { return std::string(ORVEL_SAMPLE_HISTORY); };
  // Written once, by the first case that needs it.
  const auto million = [&Folder] {
    static const std::string file = SyntheticHistory(Folder);
    return file;
  };
  return {{"Calc/sample", make(std::type_identity<TCalc>{}, sample)},
          {"Calc/million", make(std::type_identity<TCalc>{}, million)},
          {"Spectrum/sample", make(std::type_identity<TSpectrumOnly>{}, sample)},
          {"Spectrum/million", make(std::type_identity<TSpectrumOnly>{}, million)}};
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  classlib::InstallQtSyncDispatcher();
  chart::InitChartEngine();
  sig::InitSignal();
  analysis_ui::InitAnalysisUi();
  const orvel_bench::TBenchFolder folder("orvel-spectrum-window-bench-");
  const int result = orvel_bench::TurnMain(argc, argv, Cases(folder));
  WaitForDesignThreads();
  analysis_ui::DoneAnalysisUi();
  sig::DoneSignal();
  chart::DoneChartEngine();
  return result;
}
