// The value grid navigator's repeating buttons in the held-arrow table
// (platform/ui/testing/HeldArrowTable.h): held, then the pointer taken from
// them, each stops as a stock QSpinBox's arrow does, row by row.
// Covers: chart_editors/grid/KivNavigator.cpp (the buttons' repeat),
// platform/ui/RepeatHold.cpp.
#include <gtest/gtest.h>

#include <QLayout>

#include <memory>

#include "chart/ChartControl.h"
#include "chart/series/LineSeries.h"
#include "chart_editors/grid/KivChartGrid.h"
#include "chart_editors/grid/KivNavigator.h"
#include "platform/ui/testing/HeldArrowTable.h"

// A namespace of its own: the test program compiles its sources as one.
namespace chart_editors::held_button_table {
namespace {

// Rows enough both ways that no button of a row runs out of them: a repeat
// that went on would click some tens of times.
constexpr int Points = 400;

// The chart the grid shows, gone with the place after the grid and its
// navigator (made before it), which leave it first.
class TChartKeeper : public QObject {
 public:
  explicit TChartKeeper(QObject* parent) : QObject(parent) {
    auto* series = new chart::TLineSeries(&FChart);
    for (int i = 0; i < Points; ++i) series->AddXY(i, i % 7);
    series->SetParentChart(&FChart);
  }
  chart::TChart& Chart() { return FChart; }

 private:
  chart::TChart FChart;
};

// The grid over a series and its navigator, as the series editor shows them,
// the current row in the middle; the arrow is one of the navigator's buttons,
// its steps its clicks.
void GridNavigator(QWidget& place, ui::THeldArrow& arrow, int button) {
  auto* grid = new TChartGrid(&place);
  auto* navigator = new TChartGridNavigator(&place);
  auto* keeper = new TChartKeeper(&place);
  grid->SetChart(&keeper->Chart());
  navigator->SetGrid(grid);
  grid->setFixedHeight(80);
  place.layout()->addWidget(grid);
  place.layout()->addWidget(navigator);
  grid->SetCell(1, TCustomChartGrid::FixedRows + Points / 2);
  TKivNavButton& pressed = *navigator->Buttons(button);
  QObject::connect(&pressed, &QAbstractButton::clicked, [&arrow] { ++arrow.Steps; });
  ui::PressedAsArrow(arrow, pressed);
}

// The buttons that repeat under a grid: first and last disable themselves
// at their first click, and edit, post and cancel at the editor's turn.
const ui::THeldArrowColumn NavigatorColumns[] = {
    {"navigator prior", [](QWidget& p, ui::THeldArrow& a) { GridNavigator(p, a, nbPrior); }},
    {"navigator next", [](QWidget& p, ui::THeldArrow& a) { GridNavigator(p, a, nbNext); }},
    {"navigator insert", [](QWidget& p, ui::THeldArrow& a) { GridNavigator(p, a, nbInsert); }},
    {"navigator delete", [](QWidget& p, ui::THeldArrow& a) { GridNavigator(p, a, nbDelete); }},
};

using NavigatorHeldButtonTable = ui::THeldArrowTable;

TEST_P(NavigatorHeldButtonTable, EachRepeatingButtonStopsAsASpinBoxArrowDoes) {
  ExpectRowsOfASpinBox(NavigatorColumns);
}

ORVEL_HELD_ARROW_TABLE_ROWS(NavigatorHeldButtonTable);

}  // namespace
}  // namespace chart_editors::held_button_table
