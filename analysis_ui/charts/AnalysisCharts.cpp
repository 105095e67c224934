// The analysis charts: the update protocol that redraws the series of bound
// components, and the signal and spectrum charts.
//
// Tested by: analysis_ui/tests/AnalysisChartsTest.cpp
#include <vector>

#include "analysis_ui/matrices/NumoraKiv.h"
#include "analysis_ui/charts/SignalToolsKiv.h"
#include "chart/tools/ToolBases.h"
#include "platform/classlib/ClassRegistry.h"
#include "signal/core/Signal.h"
#include "signal/core/Spectrum.h"

namespace analysis_ui {

namespace {

// The first item of collection from index on whose input is component.
template <class TCollection>
bool FindItemOf(const TCollection& collection, const classlib::TComponent* component, int& index) {
  // A negative start index is treated as 0. Index is written only on a match, so on false the
  // caller's value is left as it was.
  for (int i = std::max(index, 0); i < collection.Count(); ++i)
    if (static_cast<const classlib::TComponent*>(collection.Items(i)->Input()) == component) {
      index = i;
      return true;
    }
  return false;
}

// The input is being freed: only its address is compared, nothing of it is called.
template <class TCollection>
void ClearInputsOf(const TCollection& collection, const classlib::TComponent* component) {
  // Every matching item is cleared, not just the first, because several items may name the same
  // component.
  for (int i = 0; i < collection.Count(); ++i)
    if (static_cast<const classlib::TComponent*>(collection.Items(i)->Input()) == component)
      collection.Items(i)->ClearInput();
}

}  // namespace

// --- TAnalysisChart --------------------------------------------------------

const classlib::TClassInfo& TAnalysisChart::StaticClassInfo() {
  // Built once on first call. The defaults given here (true for AutoAnalysisUpdate, false for
  // PixelDownSample) match the field initialisers, so a stream written with defaults restores the
  // constructed state.
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TAnalysisChart>("TAnalysisChart", chart::TChart::StaticClassInfo())
          .Property("AutoAnalysisUpdate", &TAnalysisChart::AutoAnalysisUpdate, &TAnalysisChart::SetAutoAnalysisUpdate,
                    true)
          .Property("PixelDownSample", &TAnalysisChart::PixelDownSample, &TAnalysisChart::SetPixelDownSample, false)
          .Build();
  return info;
}

TAnalysisChart::TAnalysisChart(classlib::TComponent* AOwner) : chart::TChart(AOwner) {
  // These three calls give the values the DefaultView3D, DefaultBevelOuter and DefaultColor
  // overrides report, so a fresh chart counts as holding its defaults.
  SetView3D(false);
  SetBevelOuter(chart::bvLowered);
  SetColor(chart::clWhite);
}

TAnalysisChart::~TAnalysisChart() = default;

void TAnalysisChart::UpdateSeries(int Index) {
  // Both counts are checked because items and series are added separately and may differ in
  // number. Item 3 with only three series draws nothing.
  if (Index < 0 || Index >= SeriesCount() || Index >= ItemCount()) return;
  const numeric::TVec* values = nullptr;
  // The defaults stay if GetItemData leaves them untouched. A null Values pointer then means the
  // item has no input.
  double x0 = 0, dx = 1;
  GetItemData(Index, values, x0, dx);
  if (values == nullptr) return;
  DrawValues(*values, *Series(Index), FPixelDownSample, x0, dx);
}

void TAnalysisChart::ComponentUpdated(classlib::TPersistent* Sender) {
  if (!FAutoAnalysisUpdate) return;
  const auto* component = dynamic_cast<const classlib::TComponent*>(Sender);
  if (component == nullptr) return;
  // FindItem moves i onto each match and ++i resumes the search after it. So items 1 and 4 bound
  // to the same component update in that order, and the loop ends when no further match exists.
  for (int i = 0; FindItem(component, i); ++i) UpdateItem(i);
}

sig::TNotifyEvent TAnalysisChart::NotifyMethod() {
  // The closure captures this, so whatever holds it must not call it after the chart is gone. Each
  // chart hands it only to the collection it owns.
  return [this](classlib::TPersistent* Sender) { ComponentUpdated(Sender); };
}

void TAnalysisChart::Notification(classlib::TComponent* AComponent, classlib::TOperation Operation) {
  // Items are cleared before the base class handles the removal, so no item keeps the freed
  // component's address. The chart's own removal is skipped.
  if (Operation == classlib::opRemove && AComponent != nullptr && AComponent != this) ClearInputs(AComponent);
  chart::TChart::Notification(AComponent, Operation);
}

// --- TSignalChart ----------------------------------------------------------

const classlib::TClassInfo& TSignalChart::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalChart>("TSignalChart", TAnalysisChart::StaticClassInfo())
          .SubObject("Signals", &TSignalChart::Signals)
          .TypeName("TSignalCollection")
          .Creatable()
          .Build();
  // The Names list follows the enum's order, so a streamed name maps onto sppAmplt or sppPhase.
  return info;
}

TSignalChart::TSignalChart(classlib::TComponent* AOwner)
    : TAnalysisChart(AOwner), FSignals(std::make_unique<sig::TSignalCollection>(this)) {
  // From here on, an Update of any bound signal reaches ComponentUpdated through the collection.
  FSignals->SetNotify(NotifyMethod());
}

TSignalChart::~TSignalChart() { FSignals.reset(); }

bool TSignalChart::FindItem(const classlib::TComponent* Component, int& Index) const {
  return FindItemOf(*FSignals, Component, Index);
}

void TSignalChart::GetItemData(int Index, const numeric::TVec*& Values, double& X0, double& Dx) const {
  const sig::TSignal* signal = FSignals->Items(Index)->Input();
  if (signal == nullptr) return;
  // The series reads the signal's own vector through this pointer; the pointer is only used while
  // the signal is still bound.
  Values = &signal->Data();
  X0 = signal->StartTime();
  Dx = signal->SamplePeriod();
}

void TSignalChart::ClearInputs(const classlib::TComponent* Component) { ClearInputsOf(*FSignals, Component); }

// --- TSpectrumChart --------------------------------------------------------

const classlib::TClassInfo& TSpectrumChart::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSpectrumChart>("TSpectrumChart", TAnalysisChart::StaticClassInfo())
          .Property("SpectrumPart", &TSpectrumChart::SpectrumPart, &TSpectrumChart::SetSpectrumPart, sppAmplt)
          .TypeName("TSpectrumPart")
          .Names({"sppAmplt", "sppPhase"})
          .SubObject("Spectrums", &TSpectrumChart::Spectrums)
          .TypeName("TSpectrumCollection")
          .Creatable()
          .Build();
  return info;
}

TSpectrumChart::TSpectrumChart(classlib::TComponent* AOwner)
    : TAnalysisChart(AOwner), FSpectrums(std::make_unique<sig::TSpectrumCollection>(this)) {
  FSpectrums->SetNotify(NotifyMethod());
}

TSpectrumChart::~TSpectrumChart() { FSpectrums.reset(); }

void TSpectrumChart::SetSpectrumPart(TSpectrumPart Value) {
  // Any value outside the two parts is turned into sppAmplt before the comparison. Setting a stray
  // value while sppAmplt is already set therefore changes nothing and fires no event.
  if (Value != sppAmplt && Value != sppPhase) Value = sppAmplt;
  if (Value == FSpectrumPart) return;
  FSpectrumPart = Value;
  // UpdateSeries is called directly rather than UpdateItem, so the redraw happens even when
  // AutoAnalysisUpdate is off. Items beyond the series count are skipped inside UpdateSeries.
  for (int i = 0; i < ItemCount(); ++i) UpdateSeries(i);
  if (OnSpectrumMode) OnSpectrumMode(this);
}

bool TSpectrumChart::FindItem(const classlib::TComponent* Component, int& Index) const {
  return FindItemOf(*FSpectrums, Component, Index);
}

void TSpectrumChart::GetItemData(int Index, const numeric::TVec*& Values, double& X0, double& Dx) const {
  const sig::TSpectrum* spectrum = FSpectrums->Items(Index)->Input();
  if (spectrum == nullptr) return;
  // The part is read each time data is fetched, so every series of the chart shows the same part.
  Values = FSpectrumPart == sppPhase ? &spectrum->Phase() : &spectrum->Amplt();
  X0 = spectrum->StartFrequency();
  Dx = spectrum->HzRes();
}

void TSpectrumChart::ClearInputs(const classlib::TComponent* Component) { ClearInputsOf(*FSpectrums, Component); }

// --- registration ----------------------------------------------------------

void RegisterSignalToolsKiv() {
  // Both classes go into the registry in one call, so streams can create either by name.
  classlib::RegisterClasses({&TSignalChart::StaticClassInfo(), &TSpectrumChart::StaticClassInfo()});
}

void UnregisterSignalToolsKiv() {
  classlib::UnRegisterClass(TSignalChart::StaticClassInfo());
  classlib::UnRegisterClass(TSpectrumChart::StaticClassInfo());
}

}  // namespace analysis_ui
