// The table of an arrow held down, then the pointer taken from it (a modal
// box, a menu or a combo box's list opened by the keyboard, another window
// activated, the window hidden, the field disabled), let go somewhere, then
// the box answered, the popup escaped or the window or field back: on each of
// a layer's repeating arrows and on a stock QSpinBox in the same place, the
// steps while the pointer is taken and after it, and whether the arrow is
// drawn down then, row by row. The input is queued as the window system
// sends it. A layer's test names its columns:
//
//   using HeldArrowTable = ui::THeldArrowTable;
//   TEST_P(HeldArrowTable, EachArrowStopsAsASpinBoxDoes) { ExpectRowsOfASpinBox(Columns); }
//   ORVEL_HELD_ARROW_TABLE_ROWS(HeldArrowTable);
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <span>
#include <string>

#include "platform/ui/testing/WindowTest.h"

namespace ui {

// The arrow under test, placed in the table's window: where the pointer
// presses it, whether it is drawn down, and its steps so far.
struct THeldArrow {
  QWidget* Widget = nullptr;
  // In Widget, once the window has laid it out.
  std::function<QPoint()> Centre;
  std::function<bool()> DrawnDown;
  int Steps = 0;
};

// A column of the table: Make puts the control into place (a widget with a
// box layout) and fills the arrow in; it counts the arrow's steps as a user
// sees them.
struct THeldArrowColumn {
  const char* Name;
  std::function<void(QWidget& place, THeldArrow& arrow)> Make;
};

// A button as the arrow: pressed at its centre, drawn down while it is down.
inline void PressedAsArrow(THeldArrow& arrow, QAbstractButton& button) {
  arrow.Widget = &button;
  arrow.Centre = [&button] { return button.rect().center(); };
  arrow.DrawnDown = [&button] { return button.isDown(); };
}

// How the pointer is taken from the held arrow: the parameter of a row.
enum class THeldArrowTaken { ModalBox, Menu, ComboList, OtherWindow, Hidden, Disabled };

class THeldArrowTable : public TWindowTest, public ::testing::WithParamInterface<THeldArrowTaken> {
 protected:
  void TearDown() override;

  // For every way of letting go: the spin box stops at once, and each
  // column's row equals the spin box's; no dialog shows.
  void ExpectRowsOfASpinBox(std::span<const THeldArrowColumn> columns);
};

std::string HeldArrowRowName(const ::testing::TestParamInfo<THeldArrowTaken>& info);

}  // namespace ui

// One suite a way of taking the pointer, so that each runs as a test of its own.
#define ORVEL_HELD_ARROW_TABLE_SUITE(Row, Fixture) \
  INSTANTIATE_TEST_SUITE_P(Row, Fixture, ::testing::Values(::ui::THeldArrowTaken::Row), ::ui::HeldArrowRowName)
#define ORVEL_HELD_ARROW_TABLE_ROWS(Fixture)           \
  ORVEL_HELD_ARROW_TABLE_SUITE(ModalBox, Fixture);    \
  ORVEL_HELD_ARROW_TABLE_SUITE(Menu, Fixture);        \
  ORVEL_HELD_ARROW_TABLE_SUITE(ComboList, Fixture);   \
  ORVEL_HELD_ARROW_TABLE_SUITE(OtherWindow, Fixture); \
  ORVEL_HELD_ARROW_TABLE_SUITE(Hidden, Fixture);      \
  ORVEL_HELD_ARROW_TABLE_SUITE(Disabled, Fixture)
