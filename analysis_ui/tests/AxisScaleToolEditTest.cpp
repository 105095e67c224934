// The axis scale tool's editor form driven by its controls: the axis chosen
// by name (custom axes after the four standard ones), the tool's settings
// filled without being written back, every change written at once, the
// controls that need an axis disabled without one, and its picture.
// Covers: analysis_ui/tools/AxisScaleToolEdit.cpp.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <limits>
#include <memory>

#include "MarkToolTestSupport.h"
#include "analysis_ui/tools/AxisScaleToolEdit.h"
#include "chart/ChartControl.h"
#include "chart/panel/ChartAxis.h"
#include "chart/series/FastLineSeries.h"
#include "chart_editors/tests/EditorTestSupport.h"
#include "platform/ui/testing/WindowTest.h"

namespace analysis_ui {
namespace {

using chart_editors::testing::ChooseItem;
using chart_editors::testing::InkIn;
using chart_editors::testing::TypeText;

// A chart with custom axes 0 (vertical) and 1 (horizontal) and a line from
// 0 to 100; the tool on the left axis.
class AxisScaleEditor : public ui::TWindowTest {
 protected:
  // Two custom axes are added after the chart's own, vertical first, so custom axis 0 is vertical
  // and custom axis 1 horizontal. The tool starts on the left axis, which is item 0 of the form's
  // list.
  void SetUp() override {
    ui::TWindowTest::SetUp();
    Chart.SetBounds(600, 400);
    Chart.SetView3D(false);
    Chart.CustomAxes().Add()->SetHorizontal(false);
    Chart.CustomAxes().Add()->SetHorizontal(true);
    Line = new chart::TFastLineSeries(&Chart);
    Line->SetParentChart(&Chart);
    // Eleven points with x from 0 to 10 and y = 10 x, so the line runs from 0 to 100.
    for (int i = 0; i <= 10; ++i) Line->AddXY(i, 10 * i);
    Tool = new TAxisScaleTool(&Chart);
    Tool->SetAxis(Chart.LeftAxis());
  }
  void TearDown() override {
    FForm.reset();
    ui::TWindowTest::TearDown();
  }
  TAxisScaleToolEditor& Open(classlib::TPersistent* tool) {
    // Resetting frees any form opened earlier, so a second Open in one test replaces it. The form
    // is made by its registered class name, given the tool through its tag, and shown until
    // exposed so that it takes clicks and can be pictured.
    FForm.reset(chart_editors::CreateEditorForm("TAxisScaleToolEditor", nullptr));
    auto* form = dynamic_cast<TAxisScaleToolEditor*>(FForm.get());
    EXPECT_NE(form, nullptr);
    form->SetTag(tool);
    form->resize(320, 260);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    return *form;
  }
  TAxisScaleToolEditor& Open() { return Open(Tool); }
  // The chart's axis list holds five axes before the custom ones, so custom axis n is at 5 + n.
  chart::TChartAxis* Custom(int n) { return Chart.AxesList()[5 + n]; }

  chart::TChart Chart;
  chart::TFastLineSeries* Line = nullptr;
  TAxisScaleTool* Tool = nullptr;
  std::unique_ptr<chart_editors::TEditorForm> FForm;
};

TEST_F(AxisScaleEditor, TheAxisNamesMapToTheChartsAxesAndBack) {
  // The expected axes are lambdas so that each is read from the chart when its case runs.
  const struct {
    int Item;
    std::function<chart::TChartAxis*()> Axis;
  } cases[] = {{0, [&] { return Chart.LeftAxis(); }},   {1, [&] { return Chart.RightAxis(); }},
               {2, [&] { return Chart.TopAxis(); }},    {3, [&] { return Chart.BottomAxis(); }},
               {4, [&] { return Custom(0); }},          {5, [&] { return Custom(1); }}};
  for (const auto& c : cases) {
    EXPECT_EQ(AxisOfNameItem(Chart, c.Item), c.Axis()) << c.Item;
    EXPECT_EQ(NameItemOfAxis(Chart, c.Axis()), c.Item) << c.Item;
  }
  // Item 6 lies past the two custom axes and -1 before the list; the depth axis and a null axis
  // have no item.
  EXPECT_EQ(AxisOfNameItem(Chart, 6), nullptr);
  EXPECT_EQ(AxisOfNameItem(Chart, -1), nullptr);
  EXPECT_EQ(NameItemOfAxis(Chart, Chart.DepthAxis()), -1);
  EXPECT_EQ(NameItemOfAxis(Chart, nullptr), -1);

  TAxisScaleToolEditor& e = Open();
  QStringList names;
  for (int i = 0; i < e.CBAxis->count(); ++i) names << e.CBAxis->itemText(i);
  EXPECT_EQ(names, (QStringList{"Left Axis", "Right Axis", "Top Axis", "Bottom Axis", "Custom 0", "Custom 1"}));
  EXPECT_EQ(e.CBAxis->currentIndex(), 0);
  // Item 4 is the chart's axis 5, the first custom one, and the form shows it so.
  ChooseItem(*e.CBAxis, 4);
  EXPECT_EQ(Tool->Axis(), Chart.AxesList()[5]);
  ChooseItem(*e.CBAxis, 3);
  EXPECT_EQ(Tool->Axis(), Chart.BottomAxis());
  // The tool's axis is changed behind the form, and a freshly opened form selects item 5 for
  // custom axis 1.
  Tool->SetAxis(Custom(1));
  EXPECT_EQ(Open().CBAxis->currentIndex(), 5);
}

TEST_F(AxisScaleEditor, ShowingTheFormFillsItAndEveryControlWritesAtOnce) {
  Tool->SetAxisScaleMode(amPeakHold);
  Tool->SetUpperMargin(10);
  Tool->SetLowerMargin(5);
  Tool->SetDataIsSpectrum(true);
  // Only the left axis' minimum is fixed, so the two automatic boxes must open in different
  // states.
  Chart.LeftAxis()->SetAutomaticMinimum(false);
  TAxisScaleToolEditor& e = Open();
  EXPECT_EQ(e.ScaleModeBox->currentText(), "Peak hold");
  // UpDown1 holds the upper margin and UpDown2 the lower, 10 and 5 as set.
  EXPECT_EQ(e.UpDown1->value(), 10);
  EXPECT_EQ(e.UpDown2->value(), 5);
  EXPECT_EQ(e.findChild<QLineEdit*>("UpperMarginEdit")->text(), "10");
  EXPECT_TRUE(e.IsSpectrum->isChecked());
  EXPECT_FALSE(e.AutoMinBox->isChecked());
  EXPECT_TRUE(e.AutoMaxBox->isChecked());
  // Filling the form writes nothing back: the margin and the axis' automatic maximum keep their
  // values.
  EXPECT_EQ(Tool->UpperMargin(), 10);
  EXPECT_TRUE(Chart.LeftAxis()->AutomaticMaximum());

  // In the mode list, item 2 is amAuto and item 0 is amNone.
  ChooseItem(*e.ScaleModeBox, 2);
  EXPECT_EQ(Tool->AxisScaleMode(), amAuto);
  ChooseItem(*e.ScaleModeBox, 0);
  EXPECT_EQ(Tool->AxisScaleMode(), amNone);
  TypeText(*e.findChild<QLineEdit*>("UpperMarginEdit"), "25");
  EXPECT_EQ(Tool->UpperMargin(), 25);
  EXPECT_EQ(Tool->LowerMargin(), 5);
  QTest::keyClick(e.UpDown2, Qt::Key_Up);
  EXPECT_EQ(Tool->LowerMargin(), 6);
  // A text that is no number does not get in: the margin stays.
  TypeText(*e.findChild<QLineEdit*>("LowerMarginEdit"), "x");
  EXPECT_EQ(Tool->LowerMargin(), 6);
  // The digit typed before the letter still writes, giving 7.
  TypeText(*e.findChild<QLineEdit*>("LowerMarginEdit"), "7x");
  EXPECT_EQ(Tool->LowerMargin(), 7);
  // The boxes switch the left axis' automatic ends directly, each to the opposite of how it
  // opened.
  ui::ClickButton(e.AutoMinBox);
  EXPECT_TRUE(Chart.LeftAxis()->AutomaticMinimum());
  ui::ClickButton(e.AutoMaxBox);
  EXPECT_FALSE(Chart.LeftAxis()->AutomaticMaximum());
  ui::ClickButton(e.IsSpectrum);
  EXPECT_FALSE(Tool->DataIsSpectrum());
  // Another axis shows its own automatic ends.
  Custom(0)->SetAutomaticMaximum(true);
  Custom(0)->SetAutomaticMinimum(false);
  // Choosing custom axis 0 refills the boxes from that axis, while the left axis keeps the fixed
  // maximum the earlier click gave it.
  ChooseItem(*e.CBAxis, 4);
  EXPECT_FALSE(e.AutoMinBox->isChecked());
  EXPECT_TRUE(e.AutoMaxBox->isChecked());
  EXPECT_FALSE(Chart.LeftAxis()->AutomaticMaximum());
}

TEST_F(AxisScaleEditor, ResetForgetsTheHeldRange) {
  // With fixed ends and peak hold, one painted pass makes the held maximum a finite positive
  // value, so the reset below has something to forget.
  Chart.LeftAxis()->SetAutomatic(false);
  Tool->SetAxisScaleMode(amPeakHold);
  testing::PaintChart(Chart);
  ASSERT_LT(Tool->HeldMaximum(), std::numeric_limits<double>::max());
  ASSERT_GT(Tool->HeldMaximum(), 0);
  TAxisScaleToolEditor& e = Open();
  QTest::mouseClick(e.SpeedButton1, Qt::LeftButton);
  // After the reset the held maximum is the lowest double and the held minimum the highest, an
  // empty range that any data widen.
  EXPECT_EQ(Tool->HeldMaximum(), -std::numeric_limits<double>::max());
  EXPECT_EQ(Tool->HeldMinimum(), std::numeric_limits<double>::max());
}

TEST_F(AxisScaleEditor, WithoutAnAxisOnlyTheAxisAndTheMarginsCanChange) {
  // The tool is parented to the chart but has no axis, so the form lists the chart's six axes
  // without choosing one.
  auto* tool = new TAxisScaleTool(&Chart);
  tool->SetParentChart(&Chart);
  TAxisScaleToolEditor& e = Open(tool);
  EXPECT_EQ(e.CBAxis->currentIndex(), -1);
  EXPECT_EQ(e.CBAxis->count(), 6);
  for (QWidget* w : {static_cast<QWidget*>(e.ScaleModeBox), static_cast<QWidget*>(e.AutoMinBox),
                     static_cast<QWidget*>(e.AutoMaxBox), static_cast<QWidget*>(e.IsSpectrum),
                     static_cast<QWidget*>(e.SpeedButton1)})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(e.UpDown1->isEnabled());
  TypeText(*e.findChild<QLineEdit*>("UpperMarginEdit"), "12");
  EXPECT_EQ(tool->UpperMargin(), 12);
  // An axis chosen brings them in.
  ChooseItem(*e.CBAxis, 1);
  EXPECT_EQ(tool->Axis(), Chart.RightAxis());
  EXPECT_TRUE(e.ScaleModeBox->isEnabled());
  // With an axis chosen, one click on the spectrum box sets the new tool's flag.
  ui::ClickButton(e.IsSpectrum);
  EXPECT_TRUE(tool->DataIsSpectrum());
}

TEST_F(AxisScaleEditor, ACustomAxisThatWentIsNotChosen) {
  TAxisScaleToolEditor& e = Open();
  // The second custom axis is deleted after the form filled its list with six names.
  Chart.CustomAxes().Delete(1);
  // Item 5 now names an axis that is gone. The tool keeps the left axis, and the list shows five
  // items with item 0 selected.
  ChooseItem(*e.CBAxis, 5);
  EXPECT_EQ(Tool->Axis(), Chart.LeftAxis());
  EXPECT_EQ(e.CBAxis->count(), 5);
  EXPECT_EQ(e.CBAxis->currentIndex(), 0);
}

TEST_F(AxisScaleEditor, AToolThatGoesLeavesNothingToChange) {
  TAxisScaleToolEditor& e = Open();
  delete Tool;
  Tool = nullptr;
  EXPECT_FALSE(e.CBAxis->isEnabled());
  EXPECT_FALSE(e.UpDown1->isEnabled());
  // Nor does a form given another kind of tool.
  TSignalMarkTool other;
  TAxisScaleToolEditor& wrong = Open(&other);
  // Open replaces the form. A mark tool is no axis scale tool, so Tool() is null and the reset
  // button stays disabled.
  EXPECT_EQ(wrong.Tool(), nullptr);
  EXPECT_FALSE(wrong.SpeedButton1->isEnabled());
}

TEST_F(AxisScaleEditor, ScreenshotShowsTheAxisTheModeAndTheMargins) {
  Tool->SetAxisScaleMode(amAuto);
  Tool->SetUpperMargin(10);
  TAxisScaleToolEditor& e = Open();
  const QImage shot = ui::Screenshot(e, "axis_scale_tool_editor");
  EXPECT_GT(InkIn(shot, e, *e.CBAxis), 30);        // "Left Axis"
  EXPECT_GT(InkIn(shot, e, *e.ScaleModeBox), 15);  // "Auto"
  EXPECT_GT(InkIn(shot, e, *e.UpDown1), 8);        // "10"
  EXPECT_GT(InkIn(shot, e, *e.AutoMinBox), 30);
  EXPECT_GT(InkIn(shot, e, *e.SpeedButton1), 30);
  // The spectrum switch is a box without a caption: ink only in its indicator.
  EXPECT_LT(InkIn(shot, e, *e.IsSpectrum), InkIn(shot, e, *e.AutoMinBox));
}

}  // namespace
}  // namespace analysis_ui
