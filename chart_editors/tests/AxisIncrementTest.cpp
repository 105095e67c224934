// Covers chart_editors/elements/KivAxisIncr.cpp (the axis increment dialog and its
// date-time texts) and chart_editors/forms/RadioGroup.cpp.
#include <gtest/gtest.h>

#include <functional>

#include "chart_editors/elements/KivAxisIncr.h"
#include "chart_editors/forms/KivPenDlg.h"
#include "chart_editors/tests/EditorTestSupport.h"
#include "platform/ui/UserDialogs.h"

namespace chart_editors {
namespace {

using testing::AnswerModal;
using testing::ChooseItem;
using testing::CountPixels;
using testing::TypeText;

// A whole day count comes first, then the rest of the day as hh:mm:ss. Milliseconds appear only
// when they are not zero. Whole days have no time part, and less than a day has no day count. For
// example, 1.5 gives 1 day and 0.5 × 24 = 12 h, so "1 12:00:00". Also, 1 + 90.5/86400 gives 1 day
// and 90.5 s, so "1 00:01:30.500". Zero and negative values come out as one second.
TEST(DateTimeIncrementText, DaysThenTheTimeOfTheRest) {
  struct Case {
    double Days;
    const char* Text;
  } cases[] = {
      {1.5, "1 12:00:00"},        {2.25, "2 06:00:00"},         {0.5, "12:00:00"},
      {1, "1"},                   {7, "7"},                     {0.25, "06:00:00"},
      {0, "00:00:01"},            {-3, "00:00:01"},             {1.0 / 86400, "00:00:01"},
      {1.0 / 86400000, "00:00:00.001"}, {1 + 90.5 / 86400, "1 00:01:30.500"},
      // Just short of two days is two days, not one and a midnight.
      {2 - 1e-10, "2"},           {365, "365"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTimeIncrementText(c.Days), c.Text) << c.Days;
  // NaN is shown as one second, the same as zero and negative values.
  EXPECT_EQ(DateTimeIncrementText(std::nan("")), "00:00:01");
}

TEST(DateTimeIncrementText, ReadsBackWhatItShows) {
  // A round trip must land within half a millisecond (0.5/86400000 days), because the text keeps
  // no finer part than milliseconds.
  for (double days : {1.5, 2.25, 0.5, 3.0, 1.0 / 86400000, 12.0 + 1234.0 / 86400000, 0.75, 182.0})
    EXPECT_NEAR(DateTimeIncrementFromText(DateTimeIncrementText(days)), days, 0.5 / 86400000) << days;
  struct Case {
    const char* Text;
    double Days;
  } cases[] = {{"2 06:00:00", 2.25}, {"0.5", 0.5}, {"12:00:00", 0.5}, {" 3 ", 3}, {"1 6:00", 1.25}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(DateTimeIncrementFromText(c.Text), c.Days) << c.Text;
  // A bad day count, a bad time part, or an empty text each throw EConvertError rather than read
  // as zero.
  for (const char* bad : {"abc", "2 xx", "x 06:00:00", ""})
    EXPECT_THROW(DateTimeIncrementFromText(bad), classlib::EConvertError) << bad;
}

using AxisIncrement = ui::TWindowTest;

// Name labels the case. The next four fields set up the dialog, and Act plays the user while it is
// shown. Ok says whether the dialog must end accepted, and IncrementAfter is Increment()
// afterwards.
struct TIncrementCase {
  const char* Name;
  bool IsDateTime, IsExact;
  double Increment;
  std::uint8_t Step;
  std::function<void(TAxisIncrement&, ui::TScriptedDialogs&)> Act;
  bool Ok;
  double IncrementAfter;
};

// Types a custom increment into the edit and presses OK.
void Custom(TAxisIncrement& d, const char* text) {
  TypeText(*d.ECustom, text);
  QTest::mouseClick(d.BOk, Qt::LeftButton);
}

const TIncrementCase IncrementCases[] = {
    {"2 06:00:00 is 2.25 days", true, false, 1, chart::dtNone,
     [](TAxisIncrement& d, ui::TScriptedDialogs&) { Custom(d, "2 06:00:00"); }, true, 2.25},
    {"0.5 is half a day", true, false, 1, chart::dtNone,
     [](TAxisIncrement& d, ui::TScriptedDialogs&) { Custom(d, "0.5"); }, true, 0.5},
    {"12:00:00 is half a day", true, false, 1, chart::dtNone,
     [](TAxisIncrement& d, ui::TScriptedDialogs&) { Custom(d, "12:00:00"); }, true, 0.5},
    {"1.5 days show as 1 12:00:00", true, false, 1.5, chart::dtNone,
     [](TAxisIncrement& d, ui::TScriptedDialogs&) {
       // An exact-off 1.5-day increment has no standard step, so the dialog opens on Custom with
       // the step combo empty and disabled.
       EXPECT_EQ(d.ECustom->text(), "1 12:00:00");
       EXPECT_EQ(d.RadioGroup1->ItemIndex(), TAxisIncrement::CustomItem);
       EXPECT_EQ(d.CBSteps->currentIndex(), -1);
       EXPECT_FALSE(d.CBSteps->isEnabled());
       QTest::mouseClick(d.BOk, Qt::LeftButton);
     },
     true, 1.5},
    {"a text that is no number keeps the plain dialog open", false, false, 0.25, chart::dtNone,
     [](TAxisIncrement& d, ui::TScriptedDialogs& dialogs) {
       // In plain (not date-time) mode only the edit is shown, and it holds the number as typed.
       EXPECT_TRUE(d.RadioGroup1->isHidden());
       EXPECT_TRUE(d.CBSteps->isHidden());
       EXPECT_TRUE(d.CBExact->isHidden());
       EXPECT_EQ(d.ECustom->text(), "0.25");
       Custom(d, "abc");
       // A bad text shows exactly one message and leaves the dialog open and undecided. A valid
       // 2.5 then accepts it.
       ASSERT_EQ(dialogs.Shown.size(), 1u);
       EXPECT_EQ(dialogs.Shown[0].Text, "Incorrect value. Reason: 'abc' is not a valid floating point value");
       EXPECT_TRUE(d.isVisible());
       EXPECT_EQ(d.result(), QDialog::Rejected);
       Custom(d, "2.5");
     },
     true, 2.5},
    {"a time that does not read keeps the dialog open", true, false, 1, chart::dtNone,
     [](TAxisIncrement& d, ui::TScriptedDialogs& dialogs) {
       // The message names only the part that fails to read ('xx'). Cancel then leaves the
       // increment at 1.
       Custom(d, "2 xx");
       ASSERT_EQ(dialogs.Shown.size(), 1u);
       EXPECT_EQ(dialogs.Shown[0].Text, "Incorrect value. Reason: 'xx' is not a valid time");
       QTest::mouseClick(d.BCancel, Qt::LeftButton);
     },
     false, 1},
    {"One Day gives one day", true, true, 1.0 / 24, chart::dtOneHour,
     [](TAxisIncrement& d, ui::TScriptedDialogs&) {
       // Exact with a step opens on Standard, with the step current and the edit empty and
       // disabled. Choosing One Day sets both the step and an increment of 1.
       EXPECT_EQ(d.RadioGroup1->ItemIndex(), TAxisIncrement::StandardItem);
       EXPECT_EQ(d.CBSteps->currentText(), "One Hour");
       EXPECT_TRUE(d.ECustom->text().isEmpty());
       EXPECT_FALSE(d.ECustom->isEnabled());
       ChooseItem(*d.CBSteps, d.CBSteps->findText("One Day"));
       EXPECT_EQ(d.Step(), chart::dtOneDay);
       QTest::mouseClick(d.BOk, Qt::LeftButton);
     },
     true, 1},
    {"One Year can be shown and chosen", true, true, 365, chart::dtOneYear,
     [](TAxisIncrement& d, ui::TScriptedDialogs&) {
       EXPECT_EQ(d.CBSteps->currentText(), "One Year");
       QTest::mouseClick(d.BOk, Qt::LeftButton);
     },
     true, 365},
    {"Standard without a step starts at the first", true, true, 0.3, chart::dtNone,
     [](TAxisIncrement& d, ui::TScriptedDialogs&) {
       // Exact without a step (dtNone) opens on Custom. Switching to Standard picks the first
       // step, One Millisecond, which gives 1/86400000 days.
       EXPECT_EQ(d.RadioGroup1->ItemIndex(), TAxisIncrement::CustomItem);
       ui::ClickButton(d.RadioGroup1->Button(TAxisIncrement::StandardItem));
       EXPECT_EQ(d.CBSteps->currentText(), "One Millisecond");
       EXPECT_TRUE(d.CBSteps->isEnabled());
       EXPECT_FALSE(d.ECustom->isEnabled());
       QTest::mouseClick(d.BOk, Qt::LeftButton);
     },
     true, 1.0 / 86400000},
    {"unchecking Exact goes back to Custom", true, true, 0.25, chart::dtSixHours,
     [](TAxisIncrement& d, ui::TScriptedDialogs&) {
       // Unchecking Exact moves the dialog to Custom and shows six hours as "06:00:00". Choosing
       // Standard again checks Exact and brings back Six Hours. Escape then rejects, so 0.25
       // remains.
       EXPECT_TRUE(d.CBExact->isChecked());
       ui::ClickButton(d.CBExact);
       EXPECT_FALSE(d.IsExact());
       EXPECT_EQ(d.RadioGroup1->ItemIndex(), TAxisIncrement::CustomItem);
       EXPECT_TRUE(d.ECustom->isEnabled());
       EXPECT_FALSE(d.CBSteps->isEnabled());
       EXPECT_EQ(d.ECustom->text(), "06:00:00");
       ui::ClickButton(d.RadioGroup1->Button(TAxisIncrement::StandardItem));
       EXPECT_TRUE(d.IsExact());
       EXPECT_EQ(d.CBSteps->currentText(), "Six Hours");
       QTest::keyClick(&d, Qt::Key_Escape);
     },
     false, 0.25},
};

TEST_F(AxisIncrement, AsksForAPlainOrADateTimeIncrement) {
  for (const TIncrementCase& c : IncrementCases) {
    SCOPED_TRACE(c.Name);
    // Each case gets a new form, so no state carries over from the previous case.
    std::unique_ptr<TAxisIncrement> form = CreateModalEditorForm<TAxisIncrement>(nullptr);
    form->SetIsDateTime(c.IsDateTime);
    form->SetIsExact(c.IsExact);
    form->SetIncrement(c.Increment);
    form->SetStep(c.Step);
    // Act runs while the dialog is shown modally; the window title is checked in every case.
    AnswerModal<TAxisIncrement>(FDialogs, [&](TAxisIncrement& d) {
      EXPECT_EQ(d.windowTitle(), "Axis Increment");
      c.Act(d, FDialogs);
    });
    EXPECT_EQ(ui::ShowModal(*form) == QDialog::Accepted, c.Ok);
    EXPECT_DOUBLE_EQ(form->Increment(), c.IncrementAfter);
    // Clearing Shown makes the next case's message count start from zero. ExpectAllUsed then
    // checks that every scripted answer was used.
    FDialogs.Shown.clear();
    FDialogs.ExpectAllUsed();
  }
}

// The darkest pixel inside a control, as the window shows it.
int Darkest(const QImage& shot, QWidget& window, QWidget& control) {
  // The control's rectangle is mapped into window coordinates because the screenshot is of the
  // whole window. Grey levels run from 0 to 255, so an all-white area returns 255.
  const QRect area(control.mapTo(&window, QPoint(0, 0)), control.size());
  int darkest = 255;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) darkest = std::min(darkest, qGray(shot.pixel(x, y)));
  return darkest;
}

// The pixels at the left of an edit that stand out from its empty right end:
// its text, selected or not.
int TextPixels(const QImage& shot, QWidget& window, QWidget& edit) {
  // Counts pixels in a 60-pixel strip, inset by 3 pixels, whose grey differs by more than 80 from
  // a point 6 pixels before the edit's right end. That point is taken as the empty background.
  // Both dark text and selected (highlighted) text count.
  const QRect area(edit.mapTo(&window, QPoint(3, 3)), QSize(60, edit.height() - 6));
  const int empty = qGray(shot.pixel(edit.mapTo(&window, QPoint(edit.width() - 6, edit.height() / 2))));
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += std::abs(qGray(shot.pixel(x, y)) - empty) > 80 ? 1 : 0;
  return n;
}

TEST_F(AxisIncrement, BothModesOnTheScreen) {
  for (const bool dateTime : {true, false}) {
    std::unique_ptr<TAxisIncrement> form = CreateModalEditorForm<TAxisIncrement>(nullptr);
    TAxisIncrement& d = *form;
    d.SetIsDateTime(dateTime);
    d.SetIncrement(dateTime ? 2.25 : 0.125);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QImage shot = ui::Screenshot(d, dateTime ? "axis_increment_datetime" : "axis_increment_plain");
    // The increment's text is written in its box.
    EXPECT_GT(TextPixels(shot, d, *d.ECustom), 30);
    EXPECT_EQ(d.ECustom->text(), dateTime ? "2 06:00:00" : "0.125");
    if (dateTime) {
      // The radio group's captions and the exact switch are on the window.
      EXPECT_LT(Darkest(shot, d, *d.RadioGroup1->Button(TAxisIncrement::CustomItem)), 80);
      EXPECT_LT(Darkest(shot, d, *d.CBExact), 80);
    } else {
      EXPECT_FALSE(d.RadioGroup1->isVisible());
      EXPECT_FALSE(d.CBExact->isVisible());
      // The box stands beside OK, with its caption above it.
      const QRect box(d.ECustom->mapTo(&d, QPoint(0, 0)), d.ECustom->size());
      // The edit's top is above Cancel's bottom, so the edit shares the button row. The label
      // starts above the edit.
      EXPECT_LT(box.top(), d.BCancel->mapTo(&d, QPoint(0, 0)).y() + d.BCancel->height());
      EXPECT_LT(d.Label1->mapTo(&d, QPoint(0, 0)).y(), box.top());
    }
  }
}

}  // namespace
}  // namespace chart_editors
