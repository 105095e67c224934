// The spectrum analyser form: the shared pages with the method, AR order and
// rotation of the Basic page.
//
// Tested by: analysis_ui/tests/SpectrumAnaTest.cpp
#include "analysis_ui/windows/SpectrumAna.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>

#include "analysis_ui/dialogs/EditorControls.h"
#include "analysis_ui/controls/MtxFloatEdit.h"
#include "chart_editors/forms/EditorForm.h"

namespace analysis_ui {

using editor_controls::BoundedIntPosition;
using editor_controls::IntegerFormat;
using editor_controls::IntegerMax;
using editor_controls::IntegerMin;
using editor_controls::NewCombo;
using editor_controls::NewEdit;

TSpectrumAnaForm::TSpectrumAnaForm(QWidget* owner) : TSpectrumPagesForm(owner, true) {
  setObjectName("SpectrumAnaForm");
  setWindowTitle("Spectral analysis");

  QWidget* basic = AddPage("BasicSheet", "Basic");
  // The first callback adds the method row and the second adds AR order and rotation. Both run
  // inside BuildBasicPage, which places them among the shared spectrum rows.
  BuildBasicPage(
      basic,
      [&](QGridLayout* left) {
        // The item index is cast straight to TSpectrumMethod, so this list must keep the enum's
        // order.
        FMethodsBox = NewCombo(basic, "MethodsBox",
                               {"FFT", "YuleWalker", "Burg", "Covariance", "Modified Cov", "CZT", "Real cepstrum"});
        FMethodsBox->setToolTip("Method used to calculate the frequency spectrum");
        AddRow(left, basic, nullptr, "Method:", FMethodsBox);
      },
      [&](QGridLayout* left) {
        // AR order is a whole number from 1 to 1000000; rotation may be any integer, negative
        // included.
        FAROrderEdit = NewEdit(basic, "AROrderEdit", IntegerFormat, "1", "1000000");
        AddRow(left, basic, nullptr, "AR order:", FAROrderEdit);
        FRotationEdit = NewEdit(basic, "RotationEdit", IntegerFormat, IntegerMin, IntegerMax);
        FRotationEdit->setToolTip(
            "Before applying FFT, the time signal can be circularly rotated by specified number of samples.");
        AddRow(left, basic, nullptr, "Rotation", FRotationEdit);
      });
  // After a method change, MethodLayout re-enables the controls that apply to the new method.
  Bind(FMethodsBox, [this](int i) {
    Spectrum()->SetMethod(static_cast<sig::TSpectrumMethod>(i));
    MethodLayout();
  });
  Bind(FAROrderEdit, [this] { Spectrum()->SetAROrder(BoundedIntPosition(*FAROrderEdit)); });
  Bind(FRotationEdit, [this] { Spectrum()->SetRotation(BoundedIntPosition(*FRotationEdit)); });

  BuildAveragingPage(AddPage("AveragingSheet", "Averaging"), true);
  // These flags turn on the parts of the shared Peaks page that this analyser has: interpolation,
  // tolerance and the "All" trace.
  BuildPeaksPage(AddPage("PeaksSheet", "Peaks"), {.Interpolation = true, .Tolerance = true, .TraceAll = true});
  BuildBandsPage(AddPage("BandsSheet", "Bands"));
  BuildOrderPage(AddPage("OrderSheet", "Order"), true, true);
  BuildPhasePage(AddPage("PhaseSheet", "Phase"));
  BuildInfoPage(AddPage("InfoSheet", "Info"), true);
  BuildReportPage(AddPage("ReportSheet", "Report"), AllReportBoxes());
  resize(560, 440);
}

void TSpectrumAnaForm::FillControls() {
  const sig::TSpectrumAnalyzer& a = *Spectrum();
  // A method beyond the seven items shows no selection (-1) rather than an invalid index.
  FMethodsBox->setCurrentIndex(a.Method() < FMethodsBox->count() ? a.Method() : -1);
  FAROrderEdit->SetPosition(a.AROrder());
  FRotationEdit->SetPosition(a.Rotation());
  // The form's own controls are filled first, then the shared pages.
  TSpectrumPagesForm::FillControls();
}

void TSpectrumAnaForm::RunLayouts() {
  TSpectrumPagesForm::RunLayouts();
  // Runs after the shared layouts, so the method's enabled states are applied last.
  MethodLayout();
}

void TSpectrumAnaForm::MethodLayout() {
  const sig::TSpectrumMethod method = Spectrum()->Method();
  // "Remove DC" only for FFT, AR order only for the autoregressive methods, and the chirp-z rows
  // only for CZT.
  EnableWithLabel(RemoveDCBox(), method == sig::smFFT);
  EnableWithLabel(FAROrderEdit, sig::IsAutoregressive(method));
  EnableCZTRows(method == sig::smCZT);
}

void RegisterSpectrumAnaForm() {
  // The key matches the editor name a spectrum analyser gives, which is how its dialog finds this
  // form.
  chart_editors::RegisterEditorForm("TSpectrumAnaForm", chart_editors::EditorFormFactory<TSpectrumAnaForm>());
}

void UnregisterSpectrumAnaForm() { chart_editors::UnRegisterEditorForm("TSpectrumAnaForm"); }

}  // namespace analysis_ui
