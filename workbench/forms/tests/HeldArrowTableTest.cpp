// The workbench's arrows in the held-arrow table
// (platform/ui/testing/HeldArrowTable.h): held, then the pointer taken from
// them, each stops as a stock QSpinBox's arrow does, row by row.
// Covers: platform/ui/RepeatHold.cpp, analysis_ui/controls/SpinButtons.cpp,
// workbench/forms/Controls.cpp (the spin edit's arrows).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLayout>
#include <QLineEdit>

#include "analysis_ui/controls/MtxFloatEdit.h"
#include "analysis_ui/controls/SpinButtons.h"
#include "platform/ui/testing/HeldArrowTable.h"
#include "workbench/forms/Controls.h"

// A namespace of its own: the test program compiles its sources as one.
namespace workbench::held_arrow_table {
namespace {

void SpinEdit(QWidget& place, ui::THeldArrow& arrow, bool up) {
  auto* edit = new TSpinEdit(&place, "Field", TInputRange{0, 99999}, 50000);
  place.layout()->addWidget(edit);
  QObject::connect(edit, &QLineEdit::textChanged, [&arrow] { ++arrow.Steps; });
  ui::PressedAsArrow(arrow, ui::Control<QAbstractButton>(*edit, up ? "Field_Up" : "Field_Down"));
}

void FloatEdit(QWidget& place, ui::THeldArrow& arrow, bool up) {
  auto* edit = new analysis_ui::TMtxFloatEdit(&place);
  edit->SetIncrement("1");
  place.layout()->addWidget(edit);
  QObject::connect(edit, &QLineEdit::textChanged, [&arrow] { ++arrow.Steps; });
  ui::PressedAsArrow(arrow, up ? *edit->Buttons()->UpButton() : *edit->Buttons()->DownButton());
}

const ui::THeldArrowColumn ProgramColumns[] = {
    {"spin edit up", [](QWidget& p, ui::THeldArrow& a) { SpinEdit(p, a, true); }},
    {"spin edit down", [](QWidget& p, ui::THeldArrow& a) { SpinEdit(p, a, false); }},
    {"complex edit up", [](QWidget& p, ui::THeldArrow& a) { FloatEdit(p, a, true); }},
    {"complex edit down", [](QWidget& p, ui::THeldArrow& a) { FloatEdit(p, a, false); }},
};

using HeldArrowTable = ui::THeldArrowTable;

TEST_P(HeldArrowTable, EachOfTheProgramsArrowsStopsAsASpinBoxDoes) { ExpectRowsOfASpinBox(ProgramColumns); }

ORVEL_HELD_ARROW_TABLE_ROWS(HeldArrowTable);

}  // namespace
}  // namespace workbench::held_arrow_table
