// The radio group as a user meets it: the chosen item, clicks that change it
// and clicks that do not, and a group with none chosen.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QWidget>


#include "platform/ui/RadioGroup.h"
#include "platform/classlib/Exception.h"
#include "platform/ui/testing/WindowTest.h"

namespace ui {
namespace {

using RadioGroup = TWindowTest;

// Walks one group through its states: nothing chosen at first, a choice set from code that fires
// no click, a click on the chosen button that fires none, and a click on another button that fires
// one. It then tries two out-of-range indices: -1, and 3, which is one past the last of three.
// Both clear every button.
TEST_F(RadioGroup, OnlyAChangeOfTheChosenItemFiresAClick) {
  QWidget window;
  TRadioGroup group(&window, "Kind", "Kind", {"Low", "High", "Band"});
  int clicks = 0;
  group.OnClick = [&] { ++clicks; };
  EXPECT_EQ(group.ItemIndex(), -1);
  EXPECT_EQ(group.Count(), 3);
  // Each button is a child of the window, named after the group's name and the item index, so
  // "Kind_2" is the third button.
  EXPECT_EQ(window.findChild<QRadioButton*>("Kind_2"), group.Button(2));

  group.SetItemIndex(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(group.Button(1)->isChecked());

  ClickButton(group.Button(1));
  EXPECT_EQ(clicks, 0);
  ClickButton(group.Button(2));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(group.ItemIndex(), 2);

  for (int none : {-1, 3}) {
    group.SetItemIndex(none);
    EXPECT_EQ(group.ItemIndex(), -1);
    for (int i = 0; i < group.Count(); ++i) EXPECT_FALSE(group.Button(i)->isChecked()) << i;
  }
  ClickButton(group.Button(0));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(group.ItemIndex(), 0);
}

// When OnClick throws, the message reaches the installed dialogs as exactly one shown box, and the
// click still leaves item 1 chosen.
TEST_F(RadioGroup, AFailingClickIsShownAndTheChoiceStays) {
  QWidget window;
  TRadioGroup group(&window, "Kind", "Kind", {"Low", "High"});
  group.OnClick = [] { throw classlib::Exception("Not now"); };
  ClickButton(group.Button(1));
  EXPECT_EQ(group.ItemIndex(), 1);
  ASSERT_EQ(FDialogs.Shown.size(), 1u);
  EXPECT_EQ(FDialogs.Shown[0].Text, "Not now");
}

}  // namespace
}  // namespace ui
