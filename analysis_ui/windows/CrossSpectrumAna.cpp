// The cross-spectrum analysis window: its Basic page and the choice of
// method and result; the other pages are the shared ones.
//
// Tested by: analysis_ui/tests/CrossSpectrumAnaTest.cpp
#include "analysis_ui/windows/CrossSpectrumAna.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>

#include "analysis_ui/dialogs/EditorControls.h"
#include "chart_editors/forms/EditorForm.h"

namespace analysis_ui {

using editor_controls::NewCombo;

TCrossSpectrumAnaForm::TCrossSpectrumAnaForm(QWidget* owner) : TSpectrumPagesForm(owner) {
  setObjectName("CrossSpectrumAnaForm");
  setWindowTitle("Cross-spectral analysis");

  QWidget* basic = AddPage("BasicSheet", "Basic");
  BuildBasicPage(
      basic,
      [&](QGridLayout* left) {
        FMethodBox = NewCombo(basic, "MethodBox", {"FFT", "CZT"});
        FMethodBox->setToolTip("Method used to calculate the frequency spectrum");
        AddRow(left, basic, "MethodLabel", "Method:", FMethodBox);
        FSpectrumBox =
            NewCombo(basic, "SpectrumBox", {"Input", "Output", "Cross", "Coherence", "Transfer function"});
        AddRow(left, basic, "SpectrumLabel", "Spectrum:", FSpectrumBox);
      },
      nullptr);
  // The method choice goes through MethodLayout rather than a single setter, because switching
  // method also enables or disables controls and calls ApplyChange.
  Bind(
      FMethodBox, [this](int) { MethodLayout(); }, false);
  // The index cast requires the five items to follow sig::TCrossTransform's order. For example,
  // index 4 "Transfer function" is the enum's value 4.
  Bind(FSpectrumBox,
       [this](int i) { CrossAnalyzer()->CrossAnalyzer().SetTransform(static_cast<sig::TCrossTransform>(i)); });

  BuildAveragingPage(AddPage("AveragingSheet", "Averaging"));
  BuildPeaksPage(AddPage("PeaksSheet", "Peaks"), {.Interpolation = true});
  BuildBandsPage(AddPage("BandsSheet", "Bands"));
  BuildOrderPage(AddPage("OrderSheet", "Order"), true);
  BuildPhasePage(AddPage("PhaseSheet", "Phase"));
  BuildInfoPage(AddPage("InfoSheet", "Info"), true);
  BuildReportPage(AddPage("ReportSheet", "Report"), AllReportBoxes());
  resize(560, 440);
}

void TCrossSpectrumAnaForm::FillControls() {
  const sig::TCrossSpectrumAnalyzer& a = *CrossAnalyzer();
  // With two separate checks, a method that is neither FFT nor CZT leaves the box's index as it
  // was.
  if (a.Method() == sig::smFFT) FMethodBox->setCurrentIndex(0);
  if (a.Method() == sig::smCZT) FMethodBox->setCurrentIndex(1);
  FSpectrumBox->setCurrentIndex(a.CrossAnalyzer().Transform());
  TSpectrumPagesForm::FillControls();
}

// After the shared layouts, MethodLayout applies the method box's current choice. This also writes
// the method back to the analyser and calls ApplyChange.
void TCrossSpectrumAnaForm::RunLayouts() {
  TSpectrumPagesForm::RunLayouts();
  MethodLayout();
}

// Index 1 means CZT; any other index, including -1 when nothing is chosen, means FFT. Remove DC is
// enabled only for FFT and the CZT rows only for CZT.
void TCrossSpectrumAnaForm::MethodLayout() {
  const bool czt = FMethodBox->currentIndex() == 1;
  CrossAnalyzer()->SetMethod(czt ? sig::smCZT : sig::smFFT);
  EnableWithLabel(RemoveDCBox(), !czt);
  EnableCZTRows(czt);
  ApplyChange();
}

void RegisterCrossSpectrumAna() {
  chart_editors::RegisterEditorForm("TCrossSpectrumAnaForm", chart_editors::EditorFormFactory<TCrossSpectrumAnaForm>());
}

void UnregisterCrossSpectrumAna() { chart_editors::UnRegisterEditorForm("TCrossSpectrumAnaForm"); }

}  // namespace analysis_ui
