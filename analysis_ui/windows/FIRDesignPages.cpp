// The filter design form's pages: their controls, captions, items, formats
// and bounds, and where they sit.
//
// Tested by: analysis_ui/tests/FIRDesignTest.cpp
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis_ui/dialogs/EditorControls.h"
#include "analysis_ui/windows/FIRDesign.h"
#include "analysis_ui/controls/MtxFloatEdit.h"
#include "analysis_ui/controls/MtxGridView.h"

namespace analysis_ui {

using namespace editor_controls;

namespace {

constexpr const char* SignedFormat = "0.00#;-0.00#";
constexpr const char* EdgeFrequencyFormat = " 0.00#;-0.00#";

// Rows of caption and control (and a third column) in a grid.
class TRows {
 public:
  // The grid is created with owner as its parent, so it becomes the owner's layout and needs no
  // separate install. Rows are filled from 0 downward, one per Add or Wide call.
  explicit TRows(QWidget* owner) : FOwner(owner), FGrid(new QGridLayout(owner)) {
    FGrid->setHorizontalSpacing(6);
    FGrid->setVerticalSpacing(3);
    FGrid->setContentsMargins(6, 4, 6, 4);
  }
  QGridLayout* Grid() const { return FGrid; }
  // Adds control under a caption label named LabelName (the control's
  // name + "Label" when empty); the label is returned through Label.
  template <class T>
  T* Add(T* control, const char* caption, QLabel** Label = nullptr, const char* LabelName = nullptr,
         QWidget* third = nullptr) {
    // With LabelName left null, a control named "ResponseBox" gets the label "ResponseBoxLabel".
    // Passing "GridLabel" instead names the label for the grid density edit "GridLabel" rather
    // than "GridDensityEditLabel".
    const QString name = LabelName != nullptr ? QString(LabelName) : control->objectName() + "Label";
    QLabel* label = NewLabel(FOwner, name, caption);
    // The buddy link lets a mnemonic in the caption move focus to the control the label stands
    // for.
    label->setBuddy(control);
    FGrid->addWidget(label, FRow, 0);
    FGrid->addWidget(control, FRow, 1);
    // The third column holds a unit label or a check box that belongs to the same row, such as
    // "[Hz]" or "Auto length".
    if (third != nullptr) FGrid->addWidget(third, FRow, 2);
    if (Label != nullptr) *Label = label;
    // Each call takes exactly one row, whether or not a third widget was given.
    ++FRow;
    return control;
  }
  // A control over all columns.
  template <class T>
  T* Wide(T* control) {
    // The control starts at column 0 and spans one row and all three columns.
    FGrid->addWidget(control, FRow++, 0, 1, 3);
    return control;
  }
  // Call this after the last Add or Wide. The stretch on the first unused row pushes all rows to
  // the top, and column 1, which holds the controls, takes any extra width.
  void Finish() {
    FGrid->setRowStretch(FRow, 1);
    FGrid->setColumnStretch(1, 1);
  }

 private:
  // FOwner is the parent given to every caption label that Add creates.
  QWidget* FOwner;
  QGridLayout* FGrid;
  // FRow is the index of the next free row.
  int FRow = 0;
};

QGroupBox* NewGroup(QWidget* parent, const char* name, const char* caption) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(name);
  return group;
}

}  // namespace

// Builds two groups side by side. The filter type group on the left gets stretch 3, and the right
// column of window and wavelet groups gets 2, so extra width is split 3:5 to 2:5.
void TFIRDesignForm::CreateParametersPage(QWidget* p) {
  auto* layout = new QHBoxLayout(p);
  layout->setContentsMargins(4, 4, 4, 4);

  QGroupBox* type = NewGroup(p, "FilterTypeGroup", "Filter type");
  TRows rows(type);
  FResponseBox = rows.Add(NewCombo(type, "ResponseBox",
                                   {"Unit", "Fir", "Differentiator", "Differentiator 2x", "Integrator",
                                    "Integrator 2x", "Hilbert", "Iir", "Savitzky-Golay", "Moving average", "Median",
                                    "Envelope detector", "Wavelet", "Integer delay"}),
                          "Response:");
  FFirMethodEdit = rows.Add(NewCombo(type, "FirMethodEdit", {"Window", "Parks-McClellan"}), "Fir method:");
  // A grid finer than a thousand points a tap only costs memory.
  FGridDensityEdit = rows.Add(NewEdit(type, "GridDensityEdit", IntegerFormat, "1", "1000"), "Grid:", &FGridLabel,
                              "GridLabel");
  // The edge-frequency format keeps positive and negative values the same width.
  FNormalizedFrequencyEdit = rows.Add(NewEdit(type, "NormalizedFrequencyEdit", EdgeFrequencyFormat),
                                      "Normalized frequency:");
  FNormalizedFrequencyEdit->SetIncrement("1");
  // The check box is made before its row so that Add can place it in the third column, beside the
  // length edit.
  FAutoLengthBox = NewCheck(type, "AutoLengthBox", "Auto length");
  // The length is bounded from 1 to 10000 taps.
  FFirLengthEdit = rows.Add(NewEdit(type, "FirLengthEdit", IntegerFormat, "1", "10000"), "Length:", &FLengthLabel,
                            "LengthLabel", FAutoLengthBox);
  // This works like Auto length, but sits beside the polynomial order edit.
  FAutoOrderbox = NewCheck(type, "AutoOrderbox", "Auto order");
  // The polynomial order is bounded from 1 to 50.
  FPolyOrderEdit = rows.Add(NewEdit(type, "PolyOrderEdit", IntegerFormat, "1", "50"), "Poly order: ", &FPolyLabel,
                            "PolyLabel", FAutoOrderbox);
  FIirMethodEdit = rows.Add(NewCombo(type, "IirMethodEdit",
                                     {"Butterworth", "Chebyshev I", "Chebyshev II", "Elliptic", "DC filter", "Notch",
                                      "Bessel"}),
                            "Iir method:");
  FIirFrequencyTransformBox = rows.Add(
      NewCombo(type, "IirFrequencyTransformBox", {"State-space analog", "Zero-pole analog", "Zero-pole discrete"}),
      "Iir transform:");
  // Without Finish the rows would spread over the group's full height.
  rows.Finish();
  layout->addWidget(type, 3);

  auto* right = new QVBoxLayout;
  QGroupBox* window = NewGroup(p, "WindowGroup", "Window method");
  TRows windowRows(window);
  FWindowEdit = windowRows.Add(NewCombo(window, "WindowEdit",
                                        {"Rectangular", "Hanning", "Hamming", "FlatTop", "Bartlet", "Blackman",
                                         "BlackmanHarris", "BlackmanExact", "CosineTappered", "Kaiser", "Chebyshev"}),
                               "Window:");
  // Beta takes a sign, so it uses the signed format.
  FBetaEdit = windowRows.Add(NewEdit(window, "BetaEdit", SignedFormat), "Beta:");
  FBetaEdit->SetIncrement("1");
  // The check box has no caption label, so it spans the whole row.
  FIgnoreAttBox = windowRows.Wide(NewCheck(window, "IgnoreAttBox", "Ignore att."));
  windowRows.Finish();
  right->addWidget(window);

  QGroupBox* wavelets = NewGroup(p, "WaveletsGroup", "Wavelets");
  TRows waveletRows(wavelets);
  FWavltEdit = waveletRows.Add(NewCombo(wavelets, "WavltEdit",
                                        {"Haar", "Daublet", "Symlet", "Coiflet", "Vaidyanthan", "BSpline",
                                         "BSpline dual", "LinSpline", "QuadSpline"}),
                               "Wavelet:");
  FWavltDecompEdit = waveletRows.Add(NewCombo(wavelets, "WavltDecompEdit", {"Approx", "Detail"}), "Decompositions:",
                                     &FWavltDecompLabel, "WavltDecompLabel");
  FWavltEdit1 = waveletRows.Add(NewEdit(wavelets, "WavltEdit1", IntegerFormat), "Par 1:", &FWavltLabel1,
                                "WavltLabel1");
  FWavltEdit2 = waveletRows.Add(NewEdit(wavelets, "WavltEdit2", IntegerFormat), "Par 2:", &FWavltLabel2,
                                "WavltLabel2");
  // The level is the filter's order; the window only shows it.
  FWavltLevelText = waveletRows.Add(NewLabel(wavelets, "WavltLevelText", ""), "Level:", &FWavltLevelLabel,
                                    "WavltLevelLabel");
  waveletRows.Finish();
  right->addWidget(wavelets);
  // The right column is a nested layout, so the two groups stack vertically inside one stretch
  // share.
  layout->addLayout(right, 2);
}

// Builds a template row on top, then a band list beside a band parameter group. The body gets all
// the vertical stretch, so the template row stays at its natural height.
void TFIRDesignForm::CreateDesignerPage(QWidget* p) {
  auto* layout = new QVBoxLayout(p);
  layout->setContentsMargins(4, 4, 4, 4);
  // The returned row's widgets are copied into members, and its layout is placed first, above the
  // body.
  const TTemplateRow templates = NewTemplateRow(p, "New filter template...");
  FTemplateCombo = templates.Combo;
  FNewButton = templates.New;
  FDeleteTemplateButton = templates.Delete;
  FSaveAsButton = templates.SaveAs;
  layout->addLayout(templates.Layout);

  auto* body = new QHBoxLayout;
  auto* list = new QVBoxLayout;
  FBandsBox = new TMtxGridView(p);
  FBandsBox->setObjectName("BandsBox");
  FBandsBox->setColumnCount(4);
  FBandsBox->setHeaderLabels({"   Nr.", "Range", "Att./Ripple", "Gain"});
  // The column widths in pixels are 270 in total, one width per column set below.
  const int widths[] = {35, 110, 65, 60};
  for (int c = 0; c < 4; ++c) FBandsBox->header()->resizeSection(c, widths[c]);
  // The header of column 0 keeps its default alignment. Only the three value columns are centered.
  for (int c = 1; c < 4; ++c) FBandsBox->headerItem()->setTextAlignment(c, Qt::AlignCenter);
  // Stretch 1 gives the list all spare height, leaving the buttons and verdict label at their
  // natural size.
  list->addWidget(FBandsBox, 1);
  auto* lineButtons = new QHBoxLayout;
  FAddBandButton = NewButton(p, "AddBandButton", "&Add band", "Add a band to the template");
  FDeleteBandButton = NewButton(p, "DeleteBandButton", "D&elete", "Delete the selected band");
  FSpeedButton1 = NewButton(p, "SpeedButton1", "&Verify", "Sort the bands and check them");
  for (QPushButton* b : {FAddBandButton, FDeleteBandButton, FSpeedButton1}) lineButtons->addWidget(b);
  lineButtons->addStretch(1);
  list->addLayout(lineButtons);
  FFilterLabel = NewLabel(p, "FilterLabel", "Filter design ");
  FFilterLabel->setWordWrap(true);
  // The verdict comes and goes: the list keeps its size meanwhile.
  QSizePolicy keep = FFilterLabel->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  FFilterLabel->setSizePolicy(keep);
  // The verdict label starts hidden but already holds its space.
  FFilterLabel->hide();
  list->addWidget(FFilterLabel);
  // The list side takes 3 shares of extra width and the band group 2.
  body->addLayout(list, 3);

  QGroupBox* band = NewGroup(p, "BandGroup", "Band parameters");
  TRows rows(band);
  // An empty format is given here, and the edits are switched to scientific notation further down.
  // Both edge bounds run from 0 to 1E36, with the unit shown in the third column.
  FBandStartEdit = rows.Add(NewEdit(band, "BandStartEdit", "", "0", "1E36"), "Start:", nullptr, nullptr,
                            NewLabel(band, "BandStartUnit", "[Hz]"));
  FBandEndEdit = rows.Add(NewEdit(band, "BandEndEdit", "", "0", "1E36"), "End:", nullptr, nullptr,
                          NewLabel(band, "BandEndUnit", "[Hz]"));
  FAttRippleEdit = rows.Add(NewEdit(band, "AttRippleEdit", "", "0", "350"), "Att./Ripple:", nullptr, nullptr,
                            NewLabel(band, "AttRippleUnit", "[dB]"));
  // Gain has no unit label, and its bound reaches 1E38.
  FGainEdit = rows.Add(NewEdit(band, "GainEdit", "", "0", "1E38"), "Gain:");
  FPassStopBox = rows.Add(NewCombo(band, "PassStopBox", {"Pass band", "Stop band", "Pass band gain"}), "Type");
  FNormalizationBox = rows.Wide(NewCheck(band, "NormalizationBox", "Frequencies are normalized"));
  rows.Finish();
  // Scientific notation is set after every edit exists, for all four band values at once.
  for (TMtxFloatEdit* e : {FBandStartEdit, FBandEndEdit, FAttRippleEdit, FGainEdit}) e->SetScientific(true);
  // Band edges step by 0.1, while attenuation and gain step by 1.
  FBandStartEdit->SetIncrement("0.1");
  FBandEndEdit->SetIncrement("0.1");
  FAttRippleEdit->SetIncrement("1");
  FGainEdit->SetIncrement("1");
  body->addWidget(band, 2);
  layout->addLayout(body, 1);
}

// Lays out one group of four resampling fields, each with its own bounds.
void TFIRDesignForm::CreateProcessingPage(QWidget* p) {
  auto* layout = new QHBoxLayout(p);
  layout->setContentsMargins(4, 4, 4, 4);
  QGroupBox* multirate = NewGroup(p, "MultirateGroup", "Multirate resampling");
  TRows rows(multirate);
  // A factor of 0 has no rate; the filter's state is never set up with one.
  FDownFactorEdit = rows.Add(NewEdit(multirate, "DownFactorEdit", IntegerFormat, "1", "10000"), "Down factor:");
  // Delays start at 0, while factors start at 1.
  FDownDelayEdit = rows.Add(NewEdit(multirate, "DownDelayEdit", IntegerFormat, "0", "9999"), "Down delay:");
  FUpFactorEdit = rows.Add(NewEdit(multirate, "UpFactorEdit", IntegerFormat, "1", "10000"), "Up factor:");
  FUpDelayEdit = rows.Add(NewEdit(multirate, "UpDelayEdit", IntegerFormat, "0", "9999"), "Up delay:");
  rows.Finish();
  layout->addWidget(multirate);
  // The trailing stretch keeps the group at its natural width on the left of the page.
  layout->addStretch(1);
}

}  // namespace analysis_ui
