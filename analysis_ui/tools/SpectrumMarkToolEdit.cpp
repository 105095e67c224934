// The spectrum mark cursor's editor form.
//
// Tested by: analysis_ui/tests/MarkToolEditorsTest.cpp
#include <QGridLayout>

#include "analysis_ui/tools/MarkToolEditors.h"
#include "platform/ui/Guarded.h"

namespace analysis_ui {

using chart_editors::CreateControl;

namespace {
// Converts a tool's std::string property into the QString a line edit shows. FillControls uses it
// for the three number formats.
QString Text(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// Builds on the cursor mark editor's form. It adds spectrum controls to the base's Configuration,
// Display and FormatGroup grids, adds two pages of its own, then wires each control to one tool
// setter through Edit<T>. The controls hold only placeholder values until FillControls reads the
// tool.
TSpectrumMarkToolEditor::TSpectrumMarkToolEditor(QWidget* owner) : TCursorMarkToolEditor(owner) {
  setObjectName("SpectrumMarkToolEditor");
  setWindowTitle("SpectrumMarkToolEditor");
  SpectrumLabel->setText("Spectrum:");
  // The item order must follow TSpectrumMarkMode, because the activated handler casts the index
  // straight to the enum and FillControls sets the index from MarkMode(). For example, index 1
  // "Harmonic series" is the enum's value 1.
  MarkModeBox->addItems({"Single peak", "Harmonic series", "Modulation side bands", "Modulation modes", "Free style"});
  // The static_cast assumes the base form gave Configuration a QGridLayout. The new widgets go
  // into rows 4 and 5 of that grid.
  auto& config = *static_cast<QGridLayout*>(Configuration->layout());
  // Nothing stands behind it: shown as the choice it would be, never as one taken.
  CoordinatesBox = CreateControl<QCheckBox>(Configuration, "CoordinatesBox", "Display coordinates");
  CoordinatesBox->setEnabled(false);
  ClearPeaksButton = CreateControl<QPushButton>(Configuration, "ClearPeaksButton", "Clear peaks");
  FilterPeaksButton = CreateControl<QPushButton>(Configuration, "FilterPeaksButton", "Filter peaks");
  config.addWidget(CoordinatesBox, 4, 0, 1, 2);
  config.addWidget(ClearPeaksButton, 5, 0);
  config.addWidget(FilterPeaksButton, 5, 1, Qt::AlignLeft);

  // Both groups are taken as grid layouts from the base form. The rows added here start at row 1
  // of each grid.
  auto& display = *static_cast<QGridLayout*>(Display->layout());
  auto& format = *static_cast<QGridLayout*>(FormatGroup->layout());
  PhaseLabel = CreateControl<QLabel>(FormatGroup, "PhaseLabel", "Phase:");
  // The initial text is set before the textChanged handlers are connected, so it writes nothing to
  // the tool. FillControls later replaces it with the tool's format.
  PhaseEdit = CreateControl<QLineEdit>(FormatGroup, "PhaseEdit", "0.00#");
  FrequencyLabel = CreateControl<QLabel>(FormatGroup, "FrequencyLabel", "Frequency");
  FrequencyEdit = CreateControl<QLineEdit>(FormatGroup, "FrequencyEdit", "0.00#");
  PhaseLabel->setBuddy(PhaseEdit);
  FrequencyLabel->setBuddy(FrequencyEdit);
  format.addWidget(PhaseLabel, 1, 0);
  format.addWidget(PhaseEdit, 1, 1);
  format.addWidget(FrequencyLabel, 2, 0);
  format.addWidget(FrequencyEdit, 2, 1);
  MarkTypeLabel = CreateControl<QLabel>(Display, "MarkTypeLabel", "Display:");
  MarkTypeBox = CreateControl<QComboBox>(Display, "MarkTypeBox");
  // The item order must follow TSpectrumMarkType, since the activated handler casts the index to
  // that enum and FillControls sets the index from MarkType().
  MarkTypeBox->addItems({"Amplitude", "Phase", "Amplitude and Phase"});
  MarkTypeLabel->setBuddy(MarkTypeBox);
  LabelHeadersBox = CreateControl<QCheckBox>(Display, "LabelHeadersBox", "Label headers");
  display.addWidget(MarkTypeLabel, 1, 0);
  display.addWidget(MarkTypeBox, 1, 1);
  display.addWidget(LabelHeadersBox, 2, 0, 1, 2);

  // AddPage returns a bare page widget, so a grid layout is created on it here before the check
  // boxes are placed.
  Interface = AddPage("Interface", "Interface");
  auto* interface = new QGridLayout(Interface);
  DoubleClickClear = CreateControl<QCheckBox>(Interface, "DoubleClickClear", "Clear peaks on double click");
  FilterBox = CreateControl<QCheckBox>(Interface, "FilterBox", "Digital filter clicked peaks");
  PeakZoomBandBox = CreateControl<QCheckBox>(Interface, "PeakZoomBandBox", "Peak search band follows zoom");
  interface->addWidget(DoubleClickClear, 0, 0);
  interface->addWidget(FilterBox, 1, 0);
  interface->addWidget(PeakZoomBandBox, 2, 0);
  // A stretch on row 20, far below the three used rows, pushes the boxes to the top of the page.
  interface->setRowStretch(20, 1);

  ConfIntervals = AddPage("ConfIntervals", "Conf. Intervals");
  auto* conf = new QGridLayout(ConfIntervals);
  UpperLimitLabel = CreateControl<QLabel>(ConfIntervals, "UpperLimitLabel", "Upper limit series:");
  // AddSeriesBox takes a getter and a setter over the base tool type. The casts to
  // TSpectrumMarkTool rely on the tool being a spectrum mark tool; ToolOf returns nullptr for any
  // other kind of tag.
  UpperLimitBox = AddSeriesBox(
      ConfIntervals, "UpperLimitBox",
      [](TCursorMarkTool& tool) { return static_cast<TSpectrumMarkTool&>(tool).UpperLimitSeries(); },
      [](TCursorMarkTool& tool, chart::TChartSeries* s) { static_cast<TSpectrumMarkTool&>(tool).SetUpperLimitSeries(s); });
  LowerLimitLabel = CreateControl<QLabel>(ConfIntervals, "LowerLimitLabel", "Lower limit series:");
  LowerLimitBox = AddSeriesBox(
      ConfIntervals, "LowerLimitBox",
      [](TCursorMarkTool& tool) { return static_cast<TSpectrumMarkTool&>(tool).LowerLimitSeries(); },
      [](TCursorMarkTool& tool, chart::TChartSeries* s) { static_cast<TSpectrumMarkTool&>(tool).SetLowerLimitSeries(s); });
  UpperLimitLabel->setBuddy(UpperLimitBox);
  LowerLimitLabel->setBuddy(LowerLimitBox);
  // The confidence level has no property behind it either.
  ConfidenceLabel = CreateControl<QLabel>(ConfIntervals, "ConfidenceLabel", "Confidence:");
  ConfidenceEdit = CreateControl<QLineEdit>(ConfIntervals, "ConfidenceEdit", "99");
  PercentLabel = CreateControl<QLabel>(ConfIntervals, "PercentLabel", "[%]");
  // The casts give the initializer list one element type, QWidget*, so the three widgets can be
  // disabled in one loop.
  for (QWidget* w : {static_cast<QWidget*>(ConfidenceLabel), static_cast<QWidget*>(ConfidenceEdit),
                     static_cast<QWidget*>(PercentLabel)})
    w->setEnabled(false);
  ConfidenceEdit->setMaximumWidth(60);
  ConfidenceBox = CreateControl<QCheckBox>(ConfIntervals, "ConfidenceBox", "Marks only");
  StdDevLabel = CreateControl<QLabel>(ConfIntervals, "StdDevLabel", "Standard deviation not available!");
  conf->addWidget(UpperLimitLabel, 0, 0);
  conf->addWidget(UpperLimitBox, 0, 1, 1, 2);
  conf->addWidget(LowerLimitLabel, 1, 0);
  conf->addWidget(LowerLimitBox, 1, 1, 1, 2);
  conf->addWidget(ConfidenceLabel, 2, 0);
  conf->addWidget(ConfidenceEdit, 2, 1);
  conf->addWidget(PercentLabel, 2, 2, Qt::AlignLeft);
  conf->addWidget(ConfidenceBox, 3, 0, 1, 3);
  conf->addWidget(StdDevLabel, 4, 0, 1, 3);
  // The empty fourth column takes the extra width, which keeps the confidence edit and its unit at
  // the left.
  conf->setColumnStretch(3, 1);
  conf->setRowStretch(20, 1);

  using T = TSpectrumMarkTool;
  // Each handler is wrapped in ui::Guarded and goes through Edit<T>, which hands the lambda the
  // tool as a TSpectrumMarkTool. QComboBox::activated fires only on a user's choice, so
  // FillControls' setCurrentIndex calls do not write back to the tool.
  connect(MarkModeBox, &QComboBox::activated, this, ui::Guarded([this](int i) {
            Edit<T>([i](T& t) { t.SetMarkMode(static_cast<TSpectrumMarkMode>(i)); });
          }));
  connect(ClearPeaksButton, &QPushButton::clicked, this, ui::Guarded([this] { Edit<T>([](T& t) { t.ClearPeaks(); }); }));
  connect(FilterPeaksButton, &QPushButton::clicked, this,
          ui::Guarded([this] { Edit<T>([](T& t) { t.FilterPeaks(); }); }));
  // textChanged also fires on setText, so when FillControls writes the three formats, these
  // setters run again with the values just read.
  connect(AmplitudeEdit, &QLineEdit::textChanged, this, ui::Guarded([this](const QString& s) {
            Edit<T>([&](T& t) { t.SetAmpltFormat(s.toStdString()); });
          }));
  connect(PhaseEdit, &QLineEdit::textChanged, this, ui::Guarded([this](const QString& s) {
            Edit<T>([&](T& t) { t.SetPhaseFormat(s.toStdString()); });
          }));
  connect(FrequencyEdit, &QLineEdit::textChanged, this, ui::Guarded([this](const QString& s) {
            Edit<T>([&](T& t) { t.SetFreqFormat(s.toStdString()); });
          }));
  connect(MarkTypeBox, &QComboBox::activated, this, ui::Guarded([this](int i) {
            Edit<T>([i](T& t) { t.SetMarkType(static_cast<TSpectrumMarkType>(i)); });
          }));
  // toggled also fires when setChecked changes the state, so FillControls' setChecked calls pass
  // through these handlers too.
  connect(LabelHeadersBox, &QCheckBox::toggled, this,
          ui::Guarded([this](bool on) { Edit<T>([on](T& t) { t.SetLabelHeaders(on); }); }));
  connect(DoubleClickClear, &QCheckBox::toggled, this,
          ui::Guarded([this](bool on) { Edit<T>([on](T& t) { t.SetDoubleClickClear(on); }); }));
  connect(FilterBox, &QCheckBox::toggled, this,
          ui::Guarded([this](bool on) { Edit<T>([on](T& t) { t.SetPeakFilterMode(on); }); }));
  connect(PeakZoomBandBox, &QCheckBox::toggled, this,
          ui::Guarded([this](bool on) { Edit<T>([on](T& t) { t.SetPeakZoomBand(on); }); }));
  connect(ConfidenceBox, &QCheckBox::toggled, this,
          ui::Guarded([this](bool on) { Edit<T>([on](T& t) { t.SetConfMarksOnly(on); }); }));
}

// dynamic_cast yields nullptr when the tag is not a TSpectrumMarkTool or a subclass of it.
TCursorMarkTool* TSpectrumMarkToolEditor::ToolOf(classlib::TPersistent* tag) const {
  return dynamic_cast<TSpectrumMarkTool*>(tag);
}

// Copies the tool's current properties into the controls. Tool() is static_cast to the spectrum
// type, so a spectrum mark tool must be set. The series boxes, CoordinatesBox and ConfidenceEdit
// are not written here.
void TSpectrumMarkToolEditor::FillControls() {
  const auto& tool = static_cast<const TSpectrumMarkTool&>(*Tool());
  MarkModeBox->setCurrentIndex(tool.MarkMode());
  MarkTypeBox->setCurrentIndex(tool.MarkType());
  FilterBox->setChecked(tool.PeakFilterMode());
  AmplitudeEdit->setText(Text(tool.AmpltFormat()));
  PhaseEdit->setText(Text(tool.PhaseFormat()));
  FrequencyEdit->setText(Text(tool.FreqFormat()));
  LabelHeadersBox->setChecked(tool.LabelHeaders());
  PeakZoomBandBox->setChecked(tool.PeakZoomBand());
  DoubleClickClear->setChecked(tool.DoubleClickClear());
  ConfidenceBox->setChecked(tool.ConfMarksOnly());
}

}  // namespace analysis_ui
