// The shared pages of the spectrum analysers' windows: their builders, the
// filling, the enabled-state rules and the Info refresh. The band list's
// editor is in SpectrumAnaBands.cpp.
//
// Tested by: analysis_ui/tests/SpectrumAnaTest.cpp,
// analysis_ui/tests/CrossSpectrumAnaTest.cpp,
// analysis_ui/tests/BiSpectrumAnaTest.cpp
#include "analysis_ui/windows/SpectrumAnaPages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "analysis_ui/dialogs/EditorControls.h"
#include "analysis_ui/controls/MtxFloatEdit.h"
#include "analysis_ui/controls/MtxGridView.h"
#include "chart_editors/forms/EditorForm.h"
#include "numeric/MathCore.h"
#include "platform/classlib/StringLists.h"
#include "platform/classlib/SysUtils.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/UserDialogs.h"
#include "signal/analyzers/SpectrumBands.h"
#include "signal/analyzers/SpectrumCZT.h"
#include "signal/analyzers/SpectrumPeaks.h"
#include "signal/analyzers/SpectrumStats.h"
#include "signal/core/StreamTemplates.h"

namespace analysis_ui {

namespace {

using chart_editors::CreateControl;

using editor_controls::BoundedIntPosition;
using editor_controls::InfoNumber;
using editor_controls::IntegerFormat;
using editor_controls::IntegerMax;
using editor_controls::NewCombo;
using editor_controls::NewEdit;

// Linear search that returns the position of Value in Values, or -1 when it is absent. It maps an
// analyser enum to a combo index when the combo lists only some of the enum's values. For example,
// with {avLinearInf, avExponentInf, avLinear}, avLinear gives 2 and avNone gives -1. On -1 the
// callers leave the combo where it was.
template <class T>
int IndexOf(const std::vector<T>& Values, T Value) {
  const auto found = std::find(Values.begin(), Values.end(), Value);
  return found == Values.end() ? -1 : static_cast<int>(found - Values.begin());
}

// The peak trace list's last item: no trace method of its own.
constexpr int PeakTraceAll = 5;

}  // namespace

// The tab widget fills the client area with no margins, and every page added later becomes one of
// its tabs. LabelsNamedAfterControls decides how AddRow names the labels it creates.
TSpectrumPagesForm::TSpectrumPagesForm(QWidget* owner, bool LabelsNamedAfterControls)
    : TComponentEditorForm(owner), FLabelsNamedAfterControls(LabelsNamedAfterControls) {
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  FPages = CreateControl<QTabWidget>(ClientArea(), "PageControl1");
  layout->addWidget(FPages);
}

// Each call appends one tab after those already there, so the order of the calls is the tab order.
// FillControls always selects index 0, so the first page added is the one shown on filling.
QWidget* TSpectrumPagesForm::AddPage(const char* Name, const QString& Caption) {
  auto* sheet = CreateControl<QWidget>(FPages, Name);
  FPages->addTab(sheet, Caption);
  return sheet;
}

// --- Building blocks ---------------------------------------------------------

QLabel* TSpectrumPagesForm::AddRow(QGridLayout* Grid, QWidget* Parent, const char* LabelName, const QString& Caption,
                                   QWidget* Control, const QString& Unit) {
  // With FLabelsNamedAfterControls set, LabelName is ignored and the label takes the control's
  // object name plus "Label". For example, "WindowBox" gives "WindowBoxLabel". Otherwise the name
  // passed in is used as it stands.
  const QByteArray name = FLabelsNamedAfterControls ? (Control->objectName() + "Label").toUtf8() : QByteArray(LabelName);
  QLabel* label = editor_controls::AddRow(Grid, Parent, name.constData(), Caption, Control, Unit);
  if (!Unit.isEmpty()) {
    // The unit label is looked up only among Parent's direct children, under the label's name plus
    // "Unit". If none is found, nullptr is stored and EnableWithLabel skips it.
    QLabel* unit = Parent->findChild<QLabel*>(QString::fromUtf8(name) + "Unit", Qt::FindDirectChildrenOnly);
    // Renamed after the control as well, so "WindowBox" gets the unit label "WindowBoxUnit".
    if (unit != nullptr && FLabelsNamedAfterControls) unit->setObjectName(Control->objectName() + "Unit");
    // Only rows that have a unit get an entry, keyed by the control. EnableWithLabel reads this
    // map to grey the unit together with the control.
    FUnits[Control] = unit;
  }
  return label;
}

void TSpectrumPagesForm::EnableWithLabel(QWidget* Control, bool Value) const {
  // A null control is ignored. This lets the layout methods name controls that a window's pages
  // never built, such as FStdDevBox when averaging was built without all kinds.
  if (Control == nullptr) return;
  Control->setEnabled(Value);
  // The label whose buddy the control is, and a unit beside it.
  for (QLabel* label : findChildren<QLabel*>())
    if (label->buddy() == Control) label->setEnabled(Value);
  // Controls added without a unit have no entry here, and entries whose unit label was not found
  // hold null. Both cases are skipped.
  const auto unit = FUnits.find(Control);
  if (unit != FUnits.end() && unit->second != nullptr) unit->second->setEnabled(Value);
}

void TSpectrumPagesForm::EnableCZTRows(bool Value) {
  // The three CZT frequency edits are switched together, each along with its label and unit.
  for (QWidget* edit : std::initializer_list<QWidget*>{FCZTStartEdit, FCZTEndEdit, FCZTStepEdit})
    EnableWithLabel(edit, Value);
}

// Every combo binding goes through ui::Guarded. A change does nothing while Ready() is false,
// while there is no analyser, or when the index is -1 (a cleared combo). Otherwise it runs Changed
// first and then ApplyChange, if Apply is set. Bindings that decide for themselves when to apply
// pass Apply as false.
void TSpectrumPagesForm::Bind(QComboBox* Box, std::function<void(int)> Changed, bool Apply) {
  connect(Box, &QComboBox::currentIndexChanged, this,
          ui::Guarded([this, Changed = std::move(Changed), Apply](int index) {
            if (!Ready() || Spectrum() == nullptr || index < 0) return;
            Changed(index);
            if (Apply) ApplyChange();
          }));
}

void TSpectrumPagesForm::Bind(TMtxFloatEdit* Edit, std::function<void()> Changed, bool Apply) {
  // textChanged fires on each change of the text, typing or SetPosition alike, so every keystroke
  // reaches the analyser once Ready() holds.
  connect(Edit, &QLineEdit::textChanged, this, ui::Guarded([this, Changed = std::move(Changed), Apply] {
            if (!Ready() || Spectrum() == nullptr) return;
            Changed();
            if (Apply) ApplyChange();
          }));
}

void TSpectrumPagesForm::Bind(QCheckBox* Box, std::function<void(bool)> Changed, bool Apply) {
  // toggled also fires on setChecked from code, which is why the same Ready and analyser checks
  // gate it.
  connect(Box, &QCheckBox::toggled, this, ui::Guarded([this, Changed = std::move(Changed), Apply](bool on) {
            if (!Ready() || Spectrum() == nullptr) return;
            Changed(on);
            if (Apply) ApplyChange();
          }));
}

// --- Spectrum parameters -----------------------------------------------------

void TSpectrumPagesForm::AddSpectrumTypeRow(QGridLayout* Grid, QWidget* Parent) {
  // The index is cast straight to sig::TSpectrumType, so these items must stay in that enum's
  // order.
  FSpectrumTypeBox = NewCombo(Parent, "SpectrumTypeBox", {"Amplt", "RMS", "Power", "PeakPeak", "Complex"});
  AddRow(Grid, Parent, "SpectrumTypeLabel", "Spectrum type:", FSpectrumTypeBox);
  Bind(FSpectrumTypeBox, [this](int i) { Spectrum()->SetSpectrumType(static_cast<sig::TSpectrumType>(i)); });
}

void TSpectrumPagesForm::AddWindowRows(QGridLayout* Grid, QWidget* Parent) {
  // The index is cast to sig::TSignalWindowType, and WindowLayout compares it with dsp::wtKaiser
  // and dsp::wtChebyshev, so this list must keep the enum's order.
  FWindowBox = NewCombo(Parent, "WindowBox",
                        {"Rectangular", "Hanning", "Hamming", "FlatTop", "Bartlet", "Blackman", "BlackmanHarris",
                         "BlackmanExact", "CosineTappered", "Kaiser", "Chebyshev", "Exponent"});
  AddRow(Grid, Parent, "WindowLabel", "Window:", FWindowBox);
  FSidelobeAttBox = CreateControl<TMtxFloatEdit>(Parent, "SidelobeAttBox");
  // Leaving the field shows the value the analyser keeps.
  FSidelobeAttBox->SetMinValue("13");
  // The attenuation field accepts 13 to 300 dB.
  FSidelobeAttBox->SetMaxValue("300");
  AddRow(Grid, Parent, "SidelobeAttLabel", "Sidelobe atten.:", FSidelobeAttBox, "[dB]");
  // After the analyser takes the new window, WindowLayout runs so that the sidelobe row is enabled
  // only for the windows that use it.
  Bind(FWindowBox, [this](int i) {
    Spectrum()->SetWindow(static_cast<sig::TSignalWindowType>(i));
    WindowLayout();
  });
  Bind(FSidelobeAttBox, [this] { Spectrum()->SetSidelobeAtt(FSidelobeAttBox->Position()); });
}

void TSpectrumPagesForm::AddZeroPaddingRow(QGridLayout* Grid, QWidget* Parent) {
  // The items are the powers of two from 1 to 64. The handler sends the item's text as a number,
  // so index 3 sends 8. FillControls maps the analyser's factor back to an index through IntLog2.
  FZeroPaddingBox = NewCombo(Parent, "ZeroPaddingBox", {"1", "2", "4", "8", "16", "32", "64"});
  FZeroPaddingBox->setToolTip("Define FFT interpolation factor for higher amplitude and frequency accuracy");
  AddRow(Grid, Parent, "ZeroPaddingLabel", "Zero padding:", FZeroPaddingBox);
  Bind(FZeroPaddingBox, [this](int i) { Spectrum()->SetZeroPadding(FZeroPaddingBox->itemText(i).toInt()); });
}

void TSpectrumPagesForm::AddIntegrationRow(QGridLayout* Grid, QWidget* Parent) {
  FIntegrationBox =
      NewCombo(Parent, "IntegrationBox",
               {"None", "Integrate once", "Integrate twice", "Differentiate once", "Differentiate twice"});
  AddRow(Grid, Parent, "IntegrationLabel", "Integration:", FIntegrationBox);
  // The index is cast to sig::TIntegration, so the five items must keep that enum's order.
  Bind(FIntegrationBox, [this](int i) { Spectrum()->SetIntegration(static_cast<sig::TIntegration>(i)); });
}

void TSpectrumPagesForm::AddScaleFactorRow(QGridLayout* Grid, QWidget* Parent) {
  FScaleFactorEdit = CreateControl<TMtxFloatEdit>(Parent, "ScaleFactorEdit");
  AddRow(Grid, Parent, "ScaleFactorLabel", "Scale factor:", FScaleFactorEdit);
  // Each text change sends the parsed value to the analyser and applies it.
  Bind(FScaleFactorEdit, [this] { Spectrum()->SetScaleFactor(FScaleFactorEdit->Position()); });
}

void TSpectrumPagesForm::AddLogarithmicRows(QGridLayout* Grid, QWidget* Parent) {
  FLogarithmicBox = CreateControl<QCheckBox>(Parent, "LogarithmicBox", "Logarithmic");
  // The check box has no label: it sits in column 1 of a new row, under the controls of the rows
  // above.
  Grid->addWidget(FLogarithmicBox, Grid->rowCount(), 1);
  // The captions are only shown. The handler casts the index to sig::TLogSpan, so their order must
  // match that enum's.
  FLogSpanBox = NewCombo(Parent, "LogSpanBox", {"30", "45", "60", "90", "120", "150", "200", "350"});
  AddRow(Grid, Parent, "LogSpanLabel", "Logarithmic span:", FLogSpanBox, "[dB]");
  FLogScaleBox = NewCombo(Parent, "LogScaleBox", {"Absolute", "Relative"});
  AddRow(Grid, Parent, "LogScaleLabel", "Logarithmic scale:", FLogScaleBox);
  // Toggling the box also runs LogarithmicLayout, which enables the span and scale rows only while
  // the box is checked.
  Bind(FLogarithmicBox, [this](bool on) {
    Spectrum()->SetLogarithmic(on);
    LogarithmicLayout();
  });
  Bind(FLogSpanBox, [this](int i) { Spectrum()->SetLogSpan(static_cast<sig::TLogSpan>(i)); });
  Bind(FLogScaleBox, [this](int i) { Spectrum()->SetLogType(static_cast<sig::TLogType>(i)); });
}

void TSpectrumPagesForm::AddCZTRows(QGridLayout* Grid, QWidget* Parent) {
  FCZTStartEdit = NewEdit(Parent, "CZTStartEdit", FrequencyFormat);
  AddRow(Grid, Parent, "CZTStartLabel", "CZT start:", FCZTStartEdit);
  FCZTEndEdit = NewEdit(Parent, "CZTEndEdit", FrequencyFormat);
  AddRow(Grid, Parent, "CZTEndLabel", "CZT stop:", FCZTEndEdit);
  FCZTStepEdit = NewEdit(Parent, "CZTStepEdit", FrequencyFormat);
  // Only the step has bounds here: 0 to 1E300. The start and stop edits take any value the format
  // allows.
  FCZTStepEdit->SetMinValue("0");
  FCZTStepEdit->SetMaxValue("1E300");
  AddRow(Grid, Parent, "CZTStepLabel", "CZT step:", FCZTStepEdit);
  // Apply is false because CZTFrequencyChanged decides whether this change is applied at once or
  // through the other edit's handler.
  Bind(
      FCZTStartEdit, [this] { CZTFrequencyChanged(FCZTStartEdit, FCZTEndEdit, true); }, false);
  Bind(
      FCZTEndEdit, [this] { CZTFrequencyChanged(FCZTEndEdit, FCZTStartEdit, false); }, false);
  // The step has no coupling to the other fields, so it is set and applied directly.
  Bind(FCZTStepEdit, [this] { Spectrum()->CZT().SetFrequencyStep(FCZTStepEdit->Position()); });
}

// The changed end is handed to the analyser first. The other end is then read back from the
// analyser, not from its edit, since setting one end may move the other. For example, if setting
// the start to 100 moves the stop from 50 to 120, the stop edit is set to 120. Its handler then
// finds the start unchanged and applies once. Without the else branch the change would be applied
// twice.
void TSpectrumPagesForm::CZTFrequencyChanged(TMtxFloatEdit* Edit, TMtxFloatEdit* Other, bool Start) {
  sig::TSpectrumCZT& czt = Spectrum()->CZT();
  if (Start)
    czt.SetStartFrequency(Edit->Position());
  else
    czt.SetStopFrequency(Edit->Position());
  // The comparison is exact. A value the analyser did not touch compares equal with what the edit
  // holds, and leads straight to ApplyChange.
  const double other = Start ? czt.StopFrequency() : czt.StartFrequency();
  // The analyser moved the other end: its edit shows it, and its own
  // handler recomputes.
  if (other != Other->Position())
    Other->SetPosition(other);
  else
    ApplyChange();
}

// The box is returned so that the caller can adjust it further. The analyser's setting behind it
// is DCDump.
QCheckBox* TSpectrumPagesForm::AddRemoveDCRow(QGridLayout* Grid, QWidget* Parent) {
  FRemoveDCBox = CreateControl<QCheckBox>(Parent, "RemoveDCBox", "Remove DC");
  Grid->addWidget(FRemoveDCBox, Grid->rowCount(), 1);
  Bind(FRemoveDCBox, [this](bool on) { Spectrum()->SetDCDump(on); });
  return FRemoveDCBox;
}

void TSpectrumPagesForm::AddConjugateRows(QGridLayout* Grid, QWidget* Parent) {
  FConjugateExtendBox = CreateControl<QCheckBox>(Parent, "ConjugateExtendBox", "Conjugate extend");
  // Each conjugate box goes on its own label-less row in column 1. They set ConjExtend and
  // ConjFlip independently of each other.
  Grid->addWidget(FConjugateExtendBox, Grid->rowCount(), 1);
  FFlipBox = CreateControl<QCheckBox>(Parent, "FlipBox", "Conjugate flip");
  Grid->addWidget(FFlipBox, Grid->rowCount(), 1);
  Bind(FConjugateExtendBox, [this](bool on) { Spectrum()->SetConjExtend(on); });
  Bind(FFlipBox, [this](bool on) { Spectrum()->SetConjFlip(on); });
}

// The page gets two grid columns of equal stretch. FirstRows and LastRows let a window put its own
// rows before and after the shared left-column rows, and an empty function is skipped. The right
// column always holds DC removal, the conjugate boxes, the logarithmic rows and the CZT rows.
void TSpectrumPagesForm::BuildBasicPage(QWidget* Page, const std::function<void(QGridLayout*)>& FirstRows,
                                        const std::function<void(QGridLayout*)>& LastRows) {
  auto* columns = new QHBoxLayout(Page);
  auto* left = new QGridLayout();
  auto* right = new QGridLayout();
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  if (FirstRows) FirstRows(left);
  AddSpectrumTypeRow(left, Page);
  AddWindowRows(left, Page);
  AddZeroPaddingRow(left, Page);
  AddIntegrationRow(left, Page);
  AddScaleFactorRow(left, Page);
  if (LastRows) LastRows(left);
  // A stretching empty row under the last one keeps the rows packed at the top of each column.
  left->setRowStretch(left->rowCount(), 1);
  AddRemoveDCRow(right, Page);
  AddConjugateRows(right, Page);
  AddLogarithmicRows(right, Page);
  AddCZTRows(right, Page);
  right->setRowStretch(right->rowCount(), 1);
}

// --- Averaging ---------------------------------------------------------------

void TSpectrumPagesForm::BuildAveragingControls(QGridLayout* Grid, QWidget* Parent, bool AllKinds) {
  // AllKinds chooses between the full list of seven averaging kinds and just the three kinds of
  // continuous averaging.
  if (AllKinds) {
    FAveragingTypeBox = NewCombo(Parent, "AveragingTypeBox",
                                 {"None", "Linear infinite", "Exponential Infinite", "Linear finite", "Peak-hold",
                                  "Peak-hold infinite", "Peak and decay"});
    // FAveragingKinds runs parallel to the combo's items: item i stands for FAveragingKinds[i].
    // Both lists must keep the same length and order, because the handler and FillControls index
    // one by the other.
    FAveragingKinds = {sig::avNone,     sig::avLinearInf,   sig::avExponentInf,  sig::avLinear,
                       sig::avPeakHold, sig::avPeakHoldInf, sig::avPeakAndDecay};
  } else {
    FAveragingTypeBox =
        NewCombo(Parent, "AveragingTypeBox", {"Linear infinite", "Exponential Infinite", "Linear finite"});
    FAveragingKinds = {sig::avLinearInf, sig::avExponentInf, sig::avLinear};
  }
  AddRow(Grid, Parent, "AveragingTypeLabel", "Averaging type:", FAveragingTypeBox);
  // Both counts are integers from 1 up to IntegerMax.
  FAveragesEdit = NewEdit(Parent, "AveragesEdit", IntegerFormat, "1", IntegerMax);
  AddRow(Grid, Parent, "AveragesLabel", "Number of averages to take:", FAveragesEdit);
  FExpDecayBox = NewEdit(Parent, "ExpDecayBox", IntegerFormat, "1", IntegerMax);
  AddRow(Grid, Parent, "ExpDecayLabel", "Exponential decay factor:", FExpDecayBox);
  // The standard deviation box exists only with all kinds. FillControls tests for it, and
  // EnableWithLabel ignores it when it is null.
  if (AllKinds) {
    FStdDevBox = CreateControl<QCheckBox>(Parent, "StdDevBox", "Compute standard deviation");
    Grid->addWidget(FStdDevBox, Grid->rowCount(), 0, 1, 2);
    Bind(FStdDevBox, [this](bool on) { Spectrum()->Stats().SetCalcStdDev(on); });
  }
  FAveragesMadeLabel = CreateControl<QLabel>(Parent, "AveragesMadeLabel", "Averages made: 0");
  auto* reset = CreateControl<QPushButton>(Parent, "ResetButton", "Reset");
  // The count label and the Reset button share one row: the label in column 0, the button
  // left-aligned in column 1.
  const int row = Grid->rowCount();
  Grid->addWidget(FAveragesMadeLabel, row, 0);
  Grid->addWidget(reset, row, 1, Qt::AlignLeft);
  Bind(FAveragingTypeBox, [this](int i) {
    // The combo index is turned into the analyser's kind through the parallel list, and the kind
    // then decides which count fields AveragingLayout enables.
    Spectrum()->Stats().SetAveraging(FAveragingKinds[static_cast<std::size_t>(i)]);
    AveragingLayout();
  });
  Bind(FAveragesEdit, [this] { Spectrum()->Stats().SetAverages(BoundedIntPosition(*FAveragesEdit)); });
  Bind(FExpDecayBox, [this] { Spectrum()->Stats().SetExpDecay(BoundedIntPosition(*FExpDecayBox)); });
  // Reset is not gated by Ready(). After the averages are cleared, BuildReport rewrites the
  // "Averages made" labels and the info page at once.
  connect(reset, &QPushButton::clicked, this, ui::Guarded([this] {
            if (Spectrum() == nullptr) return;
            Spectrum()->ResetAveraging();
            BuildReport();
          }));
}

void TSpectrumPagesForm::BuildAveragingPage(QWidget* Page, bool AllKinds) {
  auto* layout = new QVBoxLayout(Page);
  auto* grid = new QGridLayout();
  layout->addLayout(grid);
  BuildAveragingControls(grid, Page, AllKinds);
  // Column 1 stretches, so the controls widen with the page while the labels keep their size.
  grid->setColumnStretch(1, 1);
  layout->addStretch(1);
}

// --- Peaks -------------------------------------------------------------------

void TSpectrumPagesForm::BuildPeaksPage(QWidget* Page, const TPeaksOptions& Options) {
  auto* layout = new QVBoxLayout(Page);
  auto* top = new QGridLayout();
  layout->addLayout(top);
  // The largest-peaks count starts at 0. PeakTraceLayout enables it only for the "Largest" trace
  // method.
  FLargestEdit = NewEdit(Page, "LargestEdit", IntegerFormat, "0", IntegerMax);
  AddRow(top, Page, "LargestLabel", "Largest peaks:", FLargestEdit);
  if (Options.Tolerance) {
    // The tolerance row is made only where the options ask for it. It starts disabled with its
    // label and unit, and has no binding here.
    FToleranceEdit = CreateControl<TMtxFloatEdit>(Page, "MtxFloatEdit4");
    AddRow(top, Page, "ToleranceLabel", "Tolerance:", FToleranceEdit, "%");
    EnableWithLabel(FToleranceEdit, false);
  }
  FHarmonicsEdit = NewEdit(Page, "HarmonicsEdit", IntegerFormat, "0", IntegerMax);
  AddRow(top, Page, "HarmonicsLabel", "Harmonics:", FHarmonicsEdit);
  FPeakTraceBox =
      NewCombo(Page, "PeakTraceBox", {"None", "Current", "Largest", "Amplt harmonics", "Freq harmonics", "All"});
  // Where "All" means nothing to the analyser it is shown but cannot be chosen.
  if (!Options.TraceAll)
    if (auto* model = qobject_cast<QStandardItemModel*>(FPeakTraceBox->model()))
      model->item(PeakTraceAll)->setEnabled(false);
  AddRow(top, Page, "PeakTraceLabel", "Peak trace:", FPeakTraceBox);
  top->setColumnStretch(1, 1);
  Bind(FLargestEdit, [this] { Spectrum()->Peaks().SetLargestCount(BoundedIntPosition(*FLargestEdit)); });
  Bind(FHarmonicsEdit, [this] { Spectrum()->SetHarmonics(BoundedIntPosition(*FHarmonicsEdit)); });
  Bind(FPeakTraceBox, [this](int i) {
    // "All" has no trace method of its own: the analyser keeps its method.
    if (i != PeakTraceAll) Spectrum()->Peaks().SetTraceMethod(static_cast<sig::TPeakTraceMethod>(i));
    // This runs for every choice, "All" included, so that the enabled states follow the selection.
    PeakTraceLayout();
  });

  // The interpolation group is built only on request. FillControls and InterpolationLayout test
  // FInterpolationBox before touching any of its controls.
  if (Options.Interpolation) {
    auto* group = CreateControl<QGroupBox>(Page, "InterpolationGroup", "Interpolation");
    auto* grid = new QGridLayout(group);
    FInterpolationBox =
        NewCombo(group, "InterpolationBox",
                 {"None", "Numeric", "Quadratic", "Barycentric", "Quinn's first", "Quinn's second", "Jain"});
    AddRow(grid, group, "InterpolationLabel", "Interpolation:", FInterpolationBox);
    // The handler casts the index, not the shown number, to sig::TInterpolationPrecision.
    FInterpolationPrecisionBox = NewCombo(group, "InterpolationPrecisionBox", {"2", "4", "6", "8"});
    AddRow(grid, group, "InterpolationPrecisionLabel", "Interpolation precision:", FInterpolationPrecisionBox);
    FTracedHarmonicsBox = CreateControl<QCheckBox>(group, "TracedHarmonicsBox", "Interpolate traced harmonics");
    grid->addWidget(FTracedHarmonicsBox, grid->rowCount(), 0, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);
    Bind(FInterpolationBox, [this](int i) {
      Spectrum()->Peaks().Interpolation().SetMethod(static_cast<sig::TInterpolationMethod>(i));
      InterpolationLayout();
    });
    Bind(FInterpolationPrecisionBox, [this](int i) {
      Spectrum()->Peaks().Interpolation().SetPrecision(static_cast<sig::TInterpolationPrecision>(i));
    });
    Bind(FTracedHarmonicsBox, [this](bool on) { Spectrum()->Peaks().Interpolation().SetHarmonics(on); });
  }

  auto* bandwidth = CreateControl<QGroupBox>(Page, "BandwidthGroup", "Bandwidth selection");
  auto* grid = new QGridLayout(bandwidth);
  FBandwidthLEdit = NewEdit(bandwidth, "BandwidthLEdit", FrequencyFormat);
  AddRow(grid, bandwidth, "BandwidthLLabel", "Low:", FBandwidthLEdit, "[Hz]");
  FBandwidthHEdit = NewEdit(bandwidth, "BandwidthHEdit", FrequencyFormat);
  AddRow(grid, bandwidth, "BandwidthHLabel", "High:", FBandwidthHEdit, "[Hz]");
  FFullBWBox = CreateControl<QCheckBox>(bandwidth, "FullBWBox", "Use full bandwidth");
  grid->addWidget(FFullBWBox, grid->rowCount(), 1);
  // The trace interval is a share of the total bandwidth, bounded to 0 to 100 percent.
  FTraceIntervalEdit = CreateControl<TMtxFloatEdit>(bandwidth, "TraceIntervalEdit");
  FTraceIntervalEdit->SetMinValue("0");
  FTraceIntervalEdit->SetMaxValue("100");
  FTraceIntervalEdit->setToolTip("Amount of total bandwidth in % around the marked peak to search for its new position.");
  AddRow(grid, bandwidth, "TraceIntervalLabel", "Trace interval:", FTraceIntervalEdit, "[%]");
  grid->setColumnStretch(1, 1);
  layout->addWidget(bandwidth);
  // "Update peaks" calls Peaks().Update() directly. It is not gated by Ready(), and ApplyChange is
  // not called afterwards.
  auto* update = CreateControl<QPushButton>(Page, "UpdatePeaksButton", "Update peaks");
  layout->addWidget(update, 0, Qt::AlignLeft);
  layout->addStretch(1);
  Bind(FBandwidthLEdit, [this] { Spectrum()->Peaks().SetBandwidthL(FBandwidthLEdit->Position()); });
  Bind(FBandwidthHEdit, [this] { Spectrum()->Peaks().SetBandwidthH(FBandwidthHEdit->Position()); });
  // Using the full bandwidth also runs FullBandwidthLayout, which disables the low and high edits
  // while the box is checked.
  Bind(FFullBWBox, [this](bool on) {
    Spectrum()->Peaks().SetUseFullBandwidth(on);
    FullBandwidthLayout();
  });
  Bind(FTraceIntervalEdit, [this] { Spectrum()->Peaks().SetTraceInterval(FTraceIntervalEdit->Position()); });
  connect(update, &QPushButton::clicked, this, ui::Guarded([this] {
            if (Spectrum() != nullptr) Spectrum()->Peaks().Update();
          }));
}

// --- Order and phase ---------------------------------------------------------

void TSpectrumPagesForm::BuildOrderPage(QWidget* Page, bool ChirpZ, bool AllTracings) {
  auto* layout = new QVBoxLayout(Page);
  auto* order = CreateControl<QGroupBox>(Page, "OrderGroup", "Order analysis");
  auto* grid = new QGridLayout(order);
  FOrderEdit = NewEdit(order, "OrderEdit", FrequencyFormat);
  AddRow(grid, order, "OrderLabel", "Frequency:", FOrderEdit);
  // With AllTracings the tracing combo also lists "First peak". FOrderTracings runs parallel to
  // the items, and both the handler and FillControls map through it.
  if (AllTracings) {
    FOrderTracingEdit = NewCombo(order, "OrderTracingEdit", {"None", "First peak", "N'th peak", "Largest peak"});
    FOrderTracings = {sig::otNone, sig::otFirstPeak, sig::otNthPeak, sig::otLargest};
  } else {
    FOrderTracingEdit = NewCombo(order, "OrderTracingEdit", {"None", "N'th peak", "Largest peak"});
    FOrderTracings = {sig::otNone, sig::otNthPeak, sig::otLargest};
  }
  AddRow(grid, order, "OrderTracingLabel", "Tracing:", FOrderTracingEdit);
  // The peak number starts at 1.
  FOrderPeakNumber = NewEdit(order, "OrderPeakNumber", IntegerFormat, "1", IntegerMax);
  AddRow(grid, order, "OrderPeakNumberLabel", "Peak number:", FOrderPeakNumber);
  FOrderActiveBox = CreateControl<QCheckBox>(order, "OrderActiveBox", "Active");
  grid->addWidget(FOrderActiveBox, grid->rowCount(), 1);
  grid->setColumnStretch(1, 1);
  layout->addWidget(order);
  Bind(FOrderEdit, [this] { Spectrum()->Peaks().SetOrderFrequency(FOrderEdit->Position()); });
  Bind(FOrderTracingEdit, [this](int i) { Spectrum()->Peaks().SetOrderTracing(FOrderTracings[static_cast<std::size_t>(i)]); });
  Bind(FOrderPeakNumber, [this] { Spectrum()->Peaks().SetOrderPeakNumber(BoundedIntPosition(*FOrderPeakNumber)); });
  Bind(FOrderActiveBox, [this](bool on) { Spectrum()->Peaks().SetOrderActive(on); });
  // The Chirp-Z radius group exists only with ChirpZ. Both radii accept values from 0 up to 1E300.
  if (ChirpZ) {
    auto* czt = CreateControl<QGroupBox>(Page, "ChirpZGroup", "Chirp-Z");
    auto* cztGrid = new QGridLayout(czt);
    FCZTRStartEdit = CreateControl<TMtxFloatEdit>(czt, "CZTRStartEdit");
    AddRow(cztGrid, czt, "CZTRStartLabel", "Start radius:", FCZTRStartEdit);
    FCZTRStopEdit = CreateControl<TMtxFloatEdit>(czt, "CZTRStopEdit");
    AddRow(cztGrid, czt, "CZTRStopLabel", "Stop radius:", FCZTRStopEdit);
    for (TMtxFloatEdit* radius : {FCZTRStartEdit, FCZTRStopEdit}) {
      radius->SetMinValue("0");
      radius->SetMaxValue("1E300");
    }
    cztGrid->setColumnStretch(1, 1);
    layout->addWidget(czt);
    Bind(FCZTRStartEdit, [this] { Spectrum()->CZT().SetStartRadius(FCZTRStartEdit->Position()); });
    Bind(FCZTRStopEdit, [this] { Spectrum()->CZT().SetStopRadius(FCZTRStopEdit->Position()); });
  }
  layout->addStretch(1);
}

void TSpectrumPagesForm::BuildPhasePage(QWidget* Page) {
  auto* layout = new QVBoxLayout(Page);
  auto* grid = new QGridLayout();
  layout->addLayout(grid);
  // Each phase combo's index is cast straight to its analyser enum, so the item order must follow
  // those enums.
  FPhaseModeBox = NewCombo(Page, "PhaseModeBox", {"Ignore", "Default", "Phase delay", "Group delay"});
  AddRow(grid, Page, "PhaseModeLabel", "Mode:", FPhaseModeBox);
  FPhaseUnitsBox = NewCombo(Page, "PhaseUnitsBox", {"Radians", "Degrees"});
  AddRow(grid, Page, "PhaseUnitsLabel", "Units:", FPhaseUnitsBox);
  FPhaseRangeBox = NewCombo(Page, "PhaseRangeBox", {"-Pi ... +Pi", "0 ... 2*Pi"});
  AddRow(grid, Page, "PhaseRangeLabel", "Range:", FPhaseRangeBox);
  FUnwrapPhaseBox = CreateControl<QCheckBox>(Page, "UnwrapPhaseBox", "Unwrap phase");
  grid->addWidget(FUnwrapPhaseBox, grid->rowCount(), 1);
  FRunningPhaseBox = NewCombo(Page, "RunningPhaseBox", {"Default", "Constant phase", "Integer lag", "Partial"});
  AddRow(grid, Page, "RunningPhaseLabel", "Running:", FRunningPhaseBox);
  grid->setColumnStretch(1, 1);
  layout->addStretch(1);
  // Changing the mode reruns PhaseModeLayout. That enables units, range and unwrapping only for
  // the pm360 mode, and then updates the running-phase row.
  Bind(FPhaseModeBox, [this](int i) {
    Spectrum()->SetPhaseMode(static_cast<sig::TPhaseMode>(i));
    PhaseModeLayout();
  });
  Bind(FPhaseUnitsBox, [this](int i) { Spectrum()->SetPhaseUnits(static_cast<sig::TPhaseUnits>(i)); });
  Bind(FPhaseRangeBox, [this](int i) { Spectrum()->SetPhaseRange(static_cast<sig::TPhaseRange>(i)); });
  // The running-phase row depends on this box, so toggling it reruns UnwrapPhaseLayout.
  Bind(FUnwrapPhaseBox, [this](bool on) {
    Spectrum()->SetUnwrapPhase(on);
    UnwrapPhaseLayout();
  });
  Bind(FRunningPhaseBox, [this](int i) { Spectrum()->SetRunningPhase(static_cast<sig::TRunningPhase>(i)); });
}

// --- Info and report ---------------------------------------------------------

void TSpectrumPagesForm::BuildInfoPage(QWidget* Page, bool Statistics) {
  auto* layout = new QVBoxLayout(Page);
  // With Statistics, a red message line sits above the groups, and BuildReport fills it with hints
  // about the chosen measures.
  if (Statistics) {
    FMessageLabel = CreateControl<QLabel>(Page, "MessageLabel", "Message");
    FMessageLabel->setStyleSheet("color: #a00000;");
    layout->addWidget(FMessageLabel);
  }
  auto* general = CreateControl<QGroupBox>(Page, "GeneralGroup", "General");
  auto* labels = new QVBoxLayout(general);
  // Each info label starts with a single space and is stacked in the General group. BuildReport
  // writes its text later.
  const auto label = [&](const char* name) {
    auto* l = CreateControl<QLabel>(general, name, " ");
    labels->addWidget(l);
    return l;
  };
  FFSLabel = label("FSLabel");
  FNyquistLabel = label("NyquistLabel");
  FSamplesAnaLabel = label("SamplesAnaLabel");
  FSignalLenLabel = label("SignalLenLabel");
  FFreqResLabel = label("FreqResLabel");
  FFreqBinSpaceLabel = label("FreqBinSpaceLabel");
  FFreqBinsLabel = label("FreqBinsLabel");
  FAveragesMade = label("AveragesMade");
  FAROrderUsedLabel = label("AROrderUsedLabel");
  // The AR order label stays hidden until BuildReport finds an autoregressive method and an input
  // signal.
  FAROrderUsedLabel->hide();
  layout->addWidget(general);
  if (Statistics) {
    auto* group = CreateControl<QGroupBox>(Page, "StatisticsGroup", "Statistics");
    auto* grid = new QGridLayout(group);
    // Each measure box reacts to clicked, which fires for the user's clicks but not for setChecked
    // from code. A click reruns BuildReport so that the box caption shows the new value.
    const auto box = [&](const char* name, const char* caption, const char* hint, int row, int column) {
      auto* b = CreateControl<QCheckBox>(group, name, caption);
      b->setToolTip(hint);
      grid->addWidget(b, row, column);
      connect(b, &QCheckBox::clicked, this, ui::Guarded([this] { BuildReport(); }));
      return b;
    };
    QCheckBox* thd = box("THDBox", "THD", "Total harmonic distrortion", 0, 0);
    QCheckBox* nf = box("NFBox", "NF", "Noise floor", 1, 0);
    QCheckBox* sfdr = box("SFDRBox", "SFDR", "Spurious free dynamic range", 2, 0);
    QCheckBox* snr = box("SNRBox", "SNR", "Signal to noise ratio", 3, 0);
    QCheckBox* rms = box("RMSBOx", "RMS", "Root mean square", 0, 1);
    QCheckBox* sinad = box("SINADBox", "SINAD", "Signal to noise and distortion", 1, 1);
    QCheckBox* thdn = box("THDNBox", "THDN", "Total harmonic distortion and noise", 2, 1);
    using S = sig::TSpectrumAnalyzer;
    // BuildReport walks this list in this order, not in the grid's order. Each entry holds the
    // box, the caption name, the measure, the number format and the unit. The measures that take a
    // padding ratio get the analyser's own PaddingRatio(). RMS has an empty format, so its value
    // is written through InfoNumber.
    FMeasureBoxes = {
        {thd, "THD", [](S& a) { return a.THD(); }, "0.00", " [%]"},
        {thdn, "THDN", [](S& a) { return a.THDN(a.PaddingRatio()); }, "0.00", " [%]"},
        {nf, "NF", [](S& a) { return a.NF(a.PaddingRatio()); }, "0.00", " [dB]"},
        {sfdr, "SFDR", [](S& a) { return a.SFDR(); }, "0.00", " [dB]"},
        {sinad, "SINAD", [](S& a) { return a.SINAD(a.PaddingRatio()); }, "0.00", " [dB]"},
        {rms, "RMS", [](S& a) { return a.BandRMS(a.PaddingRatio()); }, "", ""},
        {snr, "SNR", [](S& a) { return a.SNR(a.PaddingRatio()); }, "0.00", " [dB]"},
    };
    layout->addWidget(group);
  }
  layout->addStretch(1);
}

// The boxes are laid out column by column in two columns. With the 13 boxes of AllReportBoxes,
// rows is (13 + 1) / 2 = 7: boxes 0 to 6 fill the left column, and boxes 7 to 12 fill the right
// one at rows 0 to 5.
void TSpectrumPagesForm::BuildReportPage(QWidget* Page, std::vector<TReportBox> Boxes) {
  auto* layout = new QVBoxLayout(Page);
  auto* include = CreateControl<QGroupBox>(Page, "IncludeGroup", "Include:");
  auto* grid = new QGridLayout(include);
  FReportBoxes = std::move(Boxes);
  const int rows = static_cast<int>((FReportBoxes.size() + 1) / 2);
  for (std::size_t k = 0; k < FReportBoxes.size(); ++k) {
    TReportBox& b = FReportBoxes[k];
    b.Box = CreateControl<QCheckBox>(include, b.Name, b.Caption);
    grid->addWidget(b.Box, static_cast<int>(k) % rows, static_cast<int>(k) / rows);
    // Each box captures its own item number. Toggling it sets or clears the bit 1 << Item in the
    // report's item set and leaves the other bits alone. For example, item 3 is bit 8.
    connect(b.Box, &QCheckBox::toggled, this, ui::Guarded([this, item = b.Item](bool on) {
              if (!Ready() || Spectrum() == nullptr) return;
              sig::TSpectrumReport& report = Spectrum()->Report();
              const auto bit = static_cast<sig::TSpectrumReportSet>(1u << item);
              report.SetReportItems(on ? (report.ReportItems() | bit) : (report.ReportItems() & ~bit));
            }));
  }
  layout->addWidget(include);
  auto* formats = CreateControl<QGroupBox>(Page, "FormatGroup", "Number formating");
  auto* formatGrid = new QGridLayout(formats);
  // Each format edit passes its text through the member-function pointer to the report on every
  // change. The edits do no checking of their own.
  const auto format = [&](const char* name, const char* labelName, const char* caption, const char* hint,
                          void (sig::TSpectrumReport::*setter)(const std::string&)) {
    auto* edit = CreateControl<QLineEdit>(formats, name);
    edit->setToolTip(hint);
    AddRow(formatGrid, formats, labelName, caption, edit);
    connect(edit, &QLineEdit::textChanged, this, ui::Guarded([this, setter](const QString& text) {
              if (Ready() && Spectrum() != nullptr) (Spectrum()->Report().*setter)(text.toStdString());
            }));
    return edit;
  };
  FFreqFormatEdit = format("FreqFormatEdit", "FreqFormatLabel",
                           "Frequency:", "Specifies number format of the frequencies: (Example: 0.##)",
                           &sig::TSpectrumReport::SetFrequencyFormat);
  FAmpltFormatEdit = format("AmpltFormatEdit", "AmpltFormatLabel",
                            "Amplitude:", "Specifies number format of the amplitudes: (Example: 0.##)",
                            &sig::TSpectrumReport::SetAmplitudeFormat);
  FPhaseFormatEdit =
      format("PhaseFormatEdit", "PhaseFormatLabel", "Phase:", "Specifies number format of the phase: (Example: 0.##)",
             &sig::TSpectrumReport::SetPhaseFormat);
  layout->addWidget(formats);
  auto* button = CreateControl<QPushButton>(Page, "ReportButton", "Copy to clipboard");
  button->setToolTip("Create report and copy to clipboard");
  layout->addWidget(button, 0, Qt::AlignLeft);
  layout->addStretch(1);
  // The button builds the report from the analyser's current settings when it is clicked, not from
  // the page's.
  connect(button, &QPushButton::clicked, this, ui::Guarded([this] { ReportButtonClick(); }));
}

// This is the complete list of include boxes. A caller may pass it, or a selection from it, to
// BuildReportPage, which creates the check box for each entry.
std::vector<TSpectrumPagesForm::TReportBox> TSpectrumPagesForm::AllReportBoxes() {
  return {{"IncludeInfoBox", "General info", sig::sriGeneralInfo},
          {"IncludePeaksBox", "Marked peaks", sig::sriMarkedPeaks},
          {"IncludeLinesBox", "All frequency lines", sig::sriFrequencyLines},
          {"IncludePhaseBox", "Phase", sig::sriPhase},
          {"IncludeTHDBox", "THD", sig::sriTHD},
          {"IncludeTHDNBox", "THDN", sig::sriTHDN},
          {"IncludeNFBox", "NF", sig::sriNF},
          {"IncludeSFDRBox", "SFDR", sig::sriSFDR},
          {"IncludeBandsBox", "Bands RMS", sig::sriBandsRMS},
          {"IncludeSINADBox", "SINAD", sig::sriSINAD},
          {"IncludeRMSBox", "RMS", sig::sriRMS},
          {"IncludeSNRBox", "SNR", sig::sriSNR},
          {"DateTimeBox", "Date/Time", sig::sriDateTime}};
}

// The report is built into a string list and copied as it stands. Without an analyser nothing is
// copied.
void TSpectrumPagesForm::ReportButtonClick() {
  if (Spectrum() == nullptr) return;
  classlib::TStringList lines;
  Spectrum()->Report().BuildReport(lines);
  editor_controls::CopyToClipboard(lines);
}

// The band templates belong to the analyser, so without an analyser there is nothing to append to
// and null is returned.
sig::TStreamTemplates* TSpectrumPagesForm::AppendableTemplates() const {
  return Spectrum() != nullptr ? &Spectrum()->Bands() : nullptr;
}

// --- Filling and the enabled states ------------------------------------------

void TSpectrumPagesForm::FillControls() {
  // The analyser is dereferenced without a check, so this may run only while one is set. Each
  // block is guarded by the first control of its page, because a window builds only some of the
  // pages. The other controls of a block are built together with that first one.
  sig::TSpectrumAnalyzer& a = *Spectrum();
  // Filling always reopens the first tab.
  FPages->setCurrentIndex(0);
  if (FSpectrumTypeBox) FSpectrumTypeBox->setCurrentIndex(a.SpectrumType());
  if (FWindowBox) {
    FWindowBox->setCurrentIndex(a.Window());
    FSidelobeAttBox->SetPosition(a.SidelobeAtt());
  }
  // The padding factor is mapped back to its item: 8 gives IntLog2 = 3, the item "8". A factor of
  // 0 is raised to 1 and gives index 0. The clamp keeps the index within the seven items.
  if (FZeroPaddingBox)
    FZeroPaddingBox->setCurrentIndex(std::clamp(numeric::IntLog2(std::max(a.ZeroPadding(), 1)), 0, 6));
  if (FIntegrationBox) FIntegrationBox->setCurrentIndex(a.Integration());
  if (FScaleFactorEdit) FScaleFactorEdit->SetPosition(a.ScaleFactor());
  if (FRemoveDCBox) FRemoveDCBox->setChecked(a.DCDump());
  if (FLogarithmicBox) {
    FLogarithmicBox->setChecked(a.Logarithmic());
    FLogSpanBox->setCurrentIndex(a.LogSpan());
    FLogScaleBox->setCurrentIndex(a.LogType());
  }
  if (FConjugateExtendBox) {
    FConjugateExtendBox->setChecked(a.ConjExtend());
    FFlipBox->setChecked(a.ConjFlip());
  }
  if (FCZTStartEdit) {
    FCZTStartEdit->SetPosition(a.CZT().StartFrequency());
    FCZTEndEdit->SetPosition(a.CZT().StopFrequency());
    FCZTStepEdit->SetPosition(a.CZT().FrequencyStep());
  }
  if (FAveragingTypeBox) {
    // A kind the combo does not list leaves the combo at its previous item.
    const int kind = IndexOf(FAveragingKinds, a.Stats().Averaging());
    if (kind >= 0) FAveragingTypeBox->setCurrentIndex(kind);
    FAveragesEdit->SetPosition(a.Stats().Averages());
    FExpDecayBox->SetIntPosition(a.Stats().ExpDecay());
    if (FStdDevBox) FStdDevBox->setChecked(a.Stats().CalcStdDev());
    FAveragesMadeLabel->setText("Averages made: " + QString::number(a.Stats().Averaged()));
  }
  if (FLargestEdit) {
    FLargestEdit->SetIntPosition(a.Peaks().LargestCount());
    FHarmonicsEdit->SetIntPosition(a.Harmonics());
    // Methods from PeakTraceAll up have no item of their own, so the combo is left as it was and
    // "All" is never selected from here.
    if (a.Peaks().TraceMethod() < PeakTraceAll) FPeakTraceBox->setCurrentIndex(a.Peaks().TraceMethod());
    FFullBWBox->setChecked(a.Peaks().UseFullBandwidth());
    FBandwidthLEdit->SetPosition(a.Peaks().BandwidthL());
    FBandwidthHEdit->SetPosition(a.Peaks().BandwidthH());
    FTraceIntervalEdit->SetPosition(a.Peaks().TraceInterval());
  }
  if (FInterpolationBox) {
    FInterpolationBox->setCurrentIndex(a.Peaks().Interpolation().Method());
    FInterpolationPrecisionBox->setCurrentIndex(a.Peaks().Interpolation().Precision());
    FTracedHarmonicsBox->setChecked(a.Peaks().Interpolation().Harmonics());
  }
  // The band list is filled only when the window built one.
  if (FBandsBox) FillBands();
  if (FOrderEdit) {
    FOrderEdit->SetPosition(a.Peaks().OrderFrequency());
    const int tracing = IndexOf(FOrderTracings, a.Peaks().OrderTracing());
    if (tracing >= 0) FOrderTracingEdit->setCurrentIndex(tracing);
    FOrderPeakNumber->SetIntPosition(a.Peaks().OrderPeakNumber());
    FOrderActiveBox->setChecked(a.Peaks().OrderActive());
  }
  if (FCZTRStartEdit) {
    FCZTRStartEdit->SetPosition(a.CZT().StartRadius());
    FCZTRStopEdit->SetPosition(a.CZT().StopRadius());
  }
  if (FPhaseModeBox) {
    FPhaseModeBox->setCurrentIndex(a.PhaseMode());
    FPhaseUnitsBox->setCurrentIndex(a.PhaseUnits());
    FPhaseRangeBox->setCurrentIndex(a.PhaseRange());
    FUnwrapPhaseBox->setChecked(a.UnwrapPhase());
    FRunningPhaseBox->setCurrentIndex(a.RunningPhase());
  }
  const sig::TSpectrumReport& report = a.Report();
  // Each include box is checked exactly when its item's bit is set in the report's item set.
  for (const TReportBox& b : FReportBoxes) b.Box->setChecked((report.ReportItems() >> b.Item) & 1u);
  if (FFreqFormatEdit) {
    FFreqFormatEdit->setText(QString::fromStdString(report.FrequencyFormat()));
    FAmpltFormatEdit->setText(QString::fromStdString(report.AmplitudeFormat()));
    FPhaseFormatEdit->setText(QString::fromStdString(report.PhaseFormat()));
  }
  // The layouts run after all the values are in, so the enabled states match the filled values,
  // whatever the change handlers did during the fill.
  RunLayouts();
}

// PhaseModeLayout comes last and runs UnwrapPhaseLayout itself, after it has set the unwrap box's
// enabled state, which UnwrapPhaseLayout reads.
void TSpectrumPagesForm::RunLayouts() {
  FullBandwidthLayout();
  WindowLayout();
  PeakTraceLayout();
  LogarithmicLayout();
  AveragingLayout();
  InterpolationLayout();
  PhaseModeLayout();
}

void TSpectrumPagesForm::WindowLayout() {
  if (FWindowBox == nullptr) return;
  const int w = FWindowBox->currentIndex();
  // The combo index is compared with the window enum. Only the Kaiser and Chebyshev windows enable
  // the sidelobe attenuation.
  EnableWithLabel(FSidelobeAttBox, w == dsp::wtKaiser || w == dsp::wtChebyshev);
}

void TSpectrumPagesForm::LogarithmicLayout() {
  if (FLogarithmicBox == nullptr) return;
  EnableWithLabel(FLogSpanBox, FLogarithmicBox->isChecked());
  EnableWithLabel(FLogScaleBox, FLogarithmicBox->isChecked());
}

void TSpectrumPagesForm::AveragingLayout() {
  if (FAveragingTypeBox == nullptr) return;
  const int i = FAveragingTypeBox->currentIndex();
  // An index of -1 counts as avNone, which disables all three fields.
  const sig::TAveraging kind = i >= 0 ? FAveragingKinds[static_cast<std::size_t>(i)] : sig::avNone;
  // For example, "Exponential Infinite" enables only the decay factor, "Linear finite" enables the
  // count and the standard deviation, and "Peak and decay" enables only the decay.
  EnableWithLabel(FExpDecayBox, kind == sig::avExponentInf || kind == sig::avPeakAndDecay);
  EnableWithLabel(FAveragesEdit, kind == sig::avLinear || kind == sig::avPeakHold || kind == sig::avPeakHoldInf);
  EnableWithLabel(FStdDevBox, kind == sig::avLinearInf || kind == sig::avLinear);
}

void TSpectrumPagesForm::PeakTraceLayout() {
  if (FPeakTraceBox == nullptr) return;
  const int i = FPeakTraceBox->currentIndex();
  if (i < 0) return;
  // The largest-peaks count is enabled only for ptLargest, "All" included in the disabling.
  EnableWithLabel(FLargestEdit, i == sig::ptLargest);
  // "All" leaves the interval and the harmonics as the method before left them.
  if (i == PeakTraceAll) return;
  // For example, "Amplt harmonics" enables the harmonics edit but disables the trace interval, and
  // "Current" enables both.
  EnableWithLabel(FTraceIntervalEdit, i == sig::ptCurrent || i == sig::ptFreqHarmonics);
  EnableWithLabel(FHarmonicsEdit, i == sig::ptCurrent || i == sig::ptAmpltHarmonics || i == sig::ptFreqHarmonics);
}

void TSpectrumPagesForm::FullBandwidthLayout() {
  if (FFullBWBox == nullptr) return;
  // The low and high limits are used only when the full bandwidth is off.
  EnableWithLabel(FBandwidthLEdit, !FFullBWBox->isChecked());
  EnableWithLabel(FBandwidthHEdit, !FFullBWBox->isChecked());
}

void TSpectrumPagesForm::InterpolationLayout() {
  if (FInterpolationBox == nullptr) return;
  // Only the Numeric method takes a precision.
  EnableWithLabel(FInterpolationPrecisionBox, FInterpolationBox->currentIndex() == sig::imNumeric);
}

void TSpectrumPagesForm::PhaseModeLayout() {
  if (FPhaseModeBox == nullptr) return;
  // Units, range and unwrapping apply only in the pm360 mode. Every other mode disables them, and
  // with them the running phase through UnwrapPhaseLayout.
  const bool phase = FPhaseModeBox->currentIndex() == sig::pm360;
  for (QWidget* w : std::initializer_list<QWidget*>{FPhaseUnitsBox, FPhaseRangeBox, FUnwrapPhaseBox})
    EnableWithLabel(w, phase);
  UnwrapPhaseLayout();
}

void TSpectrumPagesForm::UnwrapPhaseLayout() {
  if (FUnwrapPhaseBox == nullptr) return;
  // The running phase means something only for an unwrapped phase that is shown.
  EnableWithLabel(FRunningPhaseBox, FUnwrapPhaseBox->isEnabled() && FUnwrapPhaseBox->isChecked());
}

// --- Info refresh ------------------------------------------------------------

void TSpectrumPagesForm::BuildReport() {
  // The refresh rewrites the averaging counts, the measure captions, the message, the General
  // labels, the AR order and the band RMS values. Apart from the band list, each of these reflects
  // the analyser's current result.
  sig::TSpectrumAnalyzer* a = Spectrum();
  if (a == nullptr) return;
  const QString averages = "Averages made: " + QString::number(a->Stats().Averaged());
  if (FAveragesMadeLabel) FAveragesMadeLabel->setText(averages);
  bool measures = false;
  for (const TMeasureBox& m : FMeasureBoxes) {
    QString text = m.Name;
    // An unchecked box shows just its name, which clears the value from an earlier refresh.
    if (m.Box->isChecked()) {
      const double value = m.Measure(*a);
      // A measure that cannot be computed reads as the report writes it.
      const QString shown = std::isnan(value) ? QString("n/a")
                            : *m.Format       ? QString::fromStdString(classlib::FormatFloat(m.Format, value))
                                              : InfoNumber(value);
      text += " = " + shown + m.Unit;
      // RMS needs no marked peaks, so it alone does not call up the peak and scale messages.
      if (std::string_view(m.Name) != "RMS") measures = true;
    }
    m.Box->setText(text);
  }
  if (FMessageLabel) {
    QString message;
    // Later assignments win. A logarithmic scale replaces the peak-count hints, and the RMS hint
    // below replaces everything. For example, with SNR checked, a single mark and a logarithmic
    // scale, the message reads "Spectrum scale is not linear!".
    if (measures) {
      if (a->Marks().Count() == 0)
        message = "No peaks have been marked!";
      else if (a->Marks().Count() == 1)
        message = "THD and SFDR require at least two marked peaks!";
      if (a->Logarithmic()) message = "Spectrum scale is not linear!";
    }
    // The box is found by its object name, which must stay exactly as BuildInfoPage spells it.
    auto* rms = findChild<QCheckBox*>("RMSBOx");
    if (rms != nullptr && rms->isChecked() && a->SpectrumType() != dsp::spAmplt)
      message = "RMS: spectrum type is not peak amplitude!";
    FMessageLabel->setText(message);
  }
  // These labels are dereferenced without a check, so the Info page must have been built before
  // any refresh.
  FFSLabel->setText("Sampling frequency: " + InfoNumber(a->SamplingFrequency()) + " [Hz]");
  FNyquistLabel->setText("Bandwidth: " + InfoNumber(a->SamplingFrequency() / 2.0) + " [Hz]");
  // Without an input signal, the sample, length and resolution labels keep their previous text.
  if (const sig::TSignal* input = a->InputSignal()) {
    FSamplesAnaLabel->setText("Samples analyzed: " + QString::number(input->Length()));
    FSignalLenLabel->setText("Signal length: " + InfoNumber(input->Duration()) + " [s]");
    FFreqResLabel->setText("Frequency resolution: " + InfoNumber(input->FrequencyStep()) + " [Hz]");
  }
  FFreqBinsLabel->setText("Frequency bins: " + QString::number(a->Length()));
  FFreqBinSpaceLabel->setText("Frequency bin spacing: " + InfoNumber(a->HzRes()) + " [Hz]");
  FAveragesMade->setText(averages);
  // The order asked for may be more than the frame allows; this is the one fitted.
  const sig::TSignal* input = a->InputSignal();
  // The label is shown only while the method is autoregressive and there is an input whose length
  // decides the order fitted.
  const bool autoregressive = sig::IsAutoregressive(a->Method()) && input != nullptr;
  if (autoregressive)
    FAROrderUsedLabel->setText("AR order used: " + QString::number(a->AROrderUsed(input->Length())));
  FAROrderUsedLabel->setVisible(autoregressive);
  if (FBandsBox != nullptr) {
    // The band RMS values change with every update; the edits stay.
    FReportRefresh = true;
    // The flag is cleared on both paths, so an exception from UpdateAllLines cannot leave it set
    // for later edits of the list.
    try {
      FBandsBox->UpdateAllLines();
    } catch (...) {
      FReportRefresh = false;
      throw;
    }
    FReportRefresh = false;
  }
}

void TSpectrumPagesForm::KeepChanges() {
  // Windows without a band list have nothing to keep.
  if (FBandsBox == nullptr) return;
  // Taking the chosen template reloads the list; that alone recomputes
  // nothing (closing recomputes once).
  Quietly([this] { FBandsBox->Refresh(); });
}

// The analyser is dereferenced without a check, so this must run while one is set. It refreshes
// the analyser's band template after the window closes.
void TSpectrumPagesForm::AfterClose() { Spectrum()->Bands().RefreshTemplate(); }

}  // namespace analysis_ui
