// Covers chart_editors/series/KivFuncEdit.cpp (the function editor),
// chart_editors/series/KivSourceEdit.cpp (its base, "Apply Changes ?"),
// chart_editors/series/KivBaseFuncEdit.cpp and chart_editors/series/KivEdiPeri.cpp (the
// period options), and the close query of chart_editors/forms/EditorForm.cpp.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <memory>
#include <vector>

#include "chart/ChartControl.h"
#include "chart/functions/Functions.h"
#include "chart/series/CandleSeries.h"
#include "chart/series/LineSeries.h"
#include "chart/series/SeriesRegistry.h"
#include "chart_editors/elements/KivAxisIncr.h"
#include "chart_editors/series/KivEdiPeri.h"
#include "chart_editors/series/KivFuncEdit.h"
#include "chart_editors/forms/KivLisB.h"
#include "chart_editors/tests/EditorTestSupport.h"
#include "platform/ui/testing/WindowTest.h"

namespace chart_editors {
namespace {

using chart::TChartSeries;
using chart::TLineSeries;
using testing::AnswerModal;
using testing::ChooseItem;
using testing::InkIn;
using testing::TypeText;
using ui::Items;
using ui::Texts;

// Kinds of function for the editor to offer: one that needs no source, one
// over several sources, one sliding over a single source.
class TNoSourceFunction : public chart::TKivFunction {
  ORVEL_CLASS_INFO
 public:
  using TKivFunction::TKivFunction;
  // Returning true marks this kind as needing no source. The test at the no-source case shows the
  // editor then hides the source tab and applies the kind as soon as it is chosen.
  bool NoSourceRequired() const override { return true; }
};

class TSumFunction : public chart::TKivFunction {
  ORVEL_CLASS_INFO
 public:
  using TKivFunction::TKivFunction;
  // Sums the Y value at index over the sources in their given order. With Source at 1..6 and Other
  // at 10..60, index 2 gives 3 + 30 = 33.
  double CalculateMany(const std::vector<TChartSeries*>& sources, int index) override {
    double sum = 0;
    for (TChartSeries* s : sources) sum += s->YValues()->Value(index);
    return sum;
  }
};

class TMeanFunction : public chart::TKivMovingFunction {
  ORVEL_CLASS_INFO
 public:
  using TKivMovingFunction::TKivMovingFunction;
  // Averages the inclusive range first..last over last - first + 1 points. Over Source's first
  // four points this gives (1+2+3+4)/4 = 2.5.
  double Calculate(TChartSeries& source, int first, int last) override {
    double sum = 0;
    for (int i = first; i <= last; ++i) sum += source.YValues()->Value(i);
    return sum / (last - first + 1);
  }
};

// Holds one function-local static per T, so each class info is built once and the same object is
// returned on every call. The tests compare these by address. Each kind is registered as a
// creatable subclass of TKivFunction.
template <class T>
const classlib::TClassInfo& Info(const char* name) {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<T>(name, chart::TKivFunction::StaticClassInfo()).Creatable().Build();
  return info;
}

const classlib::TClassInfo& TNoSourceFunction::StaticClassInfo() { return Info<TNoSourceFunction>("TNoSourceFunction"); }
const classlib::TClassInfo& TSumFunction::StaticClassInfo() { return Info<TSumFunction>("TSumFunction"); }
const classlib::TClassInfo& TMeanFunction::StaticClassInfo() { return Info<TMeanFunction>("TMeanFunction"); }

class FunctionEditor : public ui::TWindowTest {
 protected:
  void SetUp() override {
    ui::TWindowTest::SetUp();
    // The three kinds go on a "Tests" page before the chart is built. The "\r" in the first name
    // is shown as a blank in the editor's kind list.
    chart::RegisterFunction(TNoSourceFunction::StaticClassInfo(), "Test No Source\rKind", "Tests");
    chart::RegisterFunction(TSumFunction::StaticClassInfo(), "Test Sum", "Tests");
    chart::RegisterFunction(TMeanFunction::StaticClassInfo(), "test Mean", "Tests");
    FChart = std::make_unique<chart::TChart>();
    // Source and Other hold known values for the sums and means checked later. Target starts empty
    // and is the series every test edits.
    FSource = &AddSeries("Source", {1, 2, 3, 4, 5, 6});
    FOther = &AddSeries("Other", {10, 20, 30, 40, 50, 60});
    FTarget = &AddSeries("Target", {});
  }
  void TearDown() override {
    // The editor is released before the chart it refers to. The function kinds are unregistered
    // only after the chart holding series that use them is gone.
    FEditor.reset();
    FChart.reset();
    chart::UnregisterFunctions(
        {&TNoSourceFunction::StaticClassInfo(), &TSumFunction::StaticClassInfo(), &TMeanFunction::StaticClassInfo()});
    ui::TWindowTest::TearDown();
  }

  TLineSeries& AddSeries(const char* title, const std::vector<double>& ys) {
    // The series is created with the chart passed to its constructor and joins the chart only
    // after its values are added. Name and title are both set, because the editor's lists show
    // titles. The fixture keeps only the returned reference.
    auto* s = new TLineSeries(FChart.get());
    s->SetName(title);
    s->SetTitle(title);
    for (double y : ys) s->Add(y);
    s->SetParentChart(FChart.get());
    return *s;
  }

  template <class T>
  T& GiveFunction(TChartSeries& series, std::vector<TChartSeries*> sources = {}) {
    // The static_cast relies on CreateSeriesFunction building an object of the class named by T's
    // class info. Sources are attached in the order given, then CheckDatasource runs once with all
    // of them in place.
    auto* f = static_cast<T*>(chart::CreateSeriesFunction(series, T::StaticClassInfo()));
    for (TChartSeries* s : sources) series.AddDataSource(*s);
    series.CheckDatasource();
    return *f;
  }

  TKivFuncEditor& Open(TChartSeries& series) {
    // Replaces any editor opened earlier in the same test. The series travels through SetTag.
    // Waiting for the window to be exposed lets the clicks and screenshots that follow act on a
    // mapped window.
    FEditor = std::make_unique<TKivFuncEditor>();
    FEditor->SetTag(&series);
    FEditor->resize(460, 320);
    FEditor->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FEditor.get()));
    return *FEditor;
  }

  void Choose(const QString& kind) {
    // Uses ASSERT so a missing kind stops the helper before ChooseItem gets an index of -1.
    const int index = FEditor->CBSources->findText(kind);
    ASSERT_GE(index, 0) << kind.toStdString();
    ChooseItem(*FEditor->CBSources, index);
  }

  // Tab visibility is looked up by the tab's index in PageControl1, not by the widget itself.
  bool TabShown(QWidget* tab) const { return FEditor->PageControl1->isTabVisible(FEditor->PageControl1->indexOf(tab)); }

  // The options form, on its page as the user goes there.
  TKivFunctionEditor& Period() const {
    FEditor->PageControl1->setCurrentWidget(FEditor->TabOptions);
    auto* form = dynamic_cast<TKivFunctionEditor*>(FEditor->OptionsForm());
    EXPECT_NE(form, nullptr);
    return *form;
  }

  std::unique_ptr<chart::TChart> FChart;
  TLineSeries* FSource = nullptr;
  TLineSeries* FOther = nullptr;
  TLineSeries* FTarget = nullptr;
  std::unique_ptr<TKivFuncEditor> FEditor;
};

TEST_F(FunctionEditor, OffersCopyAndEveryFunctionKindByName) {
  TKivFuncEditor& e = Open(*FTarget);
  // A copy is sorted case-insensitively and compared to the combo, which shows the combo lists
  // kinds in that order, for example "test Mean" after "Test No Source Kind".
  const QStringList kinds = Items(*e.CBSources);
  EXPECT_TRUE(kinds.contains("Copy"));
  EXPECT_TRUE(kinds.contains("Test No Source Kind"));  // its line break a blank
  EXPECT_TRUE(kinds.contains("Test Sum"));
  QStringList sorted = kinds;
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  EXPECT_EQ(kinds, sorted);
  // A series without function or source starts on "Copy", with something to apply.
  EXPECT_EQ(e.CBSources->currentText(), "Copy");
  // "Copy" corresponds to no function class.
  EXPECT_EQ(e.SelectedFunctionClass(), nullptr);
  EXPECT_TRUE(e.BApply->isEnabled());
  EXPECT_FALSE(TabShown(e.TabOptions));
  // The series themselves are offered as sources, the edited one not.
  EXPECT_EQ(Texts(*e.Selector()->FromList), (QStringList{"Source", "Other"}));
}

TEST_F(FunctionEditor, CopyRemovesTheFunctionWhenApplied) {
  // Target starts with a Sum over Source, so the editor opens on that kind with nothing pending to
  // apply.
  GiveFunction<TSumFunction>(*FTarget, {FSource});
  TKivFuncEditor& e = Open(*FTarget);
  EXPECT_EQ(e.CBSources->currentText(), "Test Sum");
  EXPECT_FALSE(e.BApply->isEnabled());
  EXPECT_EQ(Texts(*e.Selector()->ToList), QStringList{"Source"});
  Choose("Copy");
  EXPECT_TRUE(e.BApply->isEnabled());
  EXPECT_FALSE(TabShown(e.TabOptions));
  EXPECT_TRUE(e.PanSingle->isHidden());
  EXPECT_FALSE(e.Selector()->isHidden());
  ASSERT_NE(FTarget->FunctionType(), nullptr);  // not before Apply
  QTest::mouseClick(e.BApply, Qt::LeftButton);
  EXPECT_EQ(FTarget->FunctionType(), nullptr);
  // Applying Copy removes the function but keeps the source, and Target's values become a plain
  // copy of Source's.
  EXPECT_EQ(FTarget->DataSource(), FSource);
  EXPECT_EQ(FTarget->Count(), FSource->Count());  // a copy of its source
  EXPECT_FALSE(e.BApply->isEnabled());
  EXPECT_FALSE(TabShown(e.TabOptions));
}

TEST_F(FunctionEditor, AKindThatNeedsNoSourceShowsOnlyItsOptions) {
  TKivFuncEditor& e = Open(*FTarget);
  Choose("Test No Source Kind");
  // No Apply is clicked, so choosing a kind that needs no source puts the function on the series
  // immediately.
  ASSERT_NE(FTarget->FunctionType(), nullptr);
  EXPECT_EQ(&FTarget->FunctionType()->ClassInfo(), &TNoSourceFunction::StaticClassInfo());
  EXPECT_FALSE(TabShown(e.TabSource));
  EXPECT_TRUE(TabShown(e.TabOptions));
  EXPECT_EQ(e.PageControl1->currentWidget(), e.TabOptions);
  // The options form is tagged with the series' function object itself.
  EXPECT_EQ(Period().Tag(), FTarget->FunctionType());
  // Another kind brings the sources back.
  Choose("Test Sum");
  EXPECT_TRUE(TabShown(e.TabSource));
  EXPECT_FALSE(e.Selector()->isHidden());
}

TEST_F(FunctionEditor, ShowsThePeriodAsItsChoiceCounts) {
  const struct {
    TPeriodChoice Choice;
    double Period;
    const char* Text;
  } cases[] = {
      {pcNumPoints, 2.6, "3"}, {pcNumPoints, -2.6, "0"}, {pcNumPoints, 2.5, "2"}, {pcNumPoints, 0.4, "0"},
      {pcRange, 2.5, "2.5"},   {pcAllPoints, 7, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PeriodText(c.Choice, c.Period), c.Text) << c.Choice << " " << c.Period;

  auto& f = GiveFunction<TMeanFunction>(*FTarget, {FSource});
  // With a period of 2.6 set, the editor must show the rounded "3" without writing that value
  // back, as the next lines check.
  f.SetPeriod(2.6);
  Open(*FTarget);
  TKivFunctionEditor& p = Period();
  EXPECT_EQ(p.CBStyle->currentText(), "Every number of points");
  EXPECT_EQ(p.ENum->text(), "3");
  EXPECT_TRUE(p.ENum->isEnabled());
  EXPECT_FALSE(p.BChange->isEnabled());
  // Center alignment is what a new moving function is expected to report.
  EXPECT_EQ(p.CBAlign->currentIndex(), chart::paCenter);
  // Filling wrote nothing back and left nothing to apply.
  EXPECT_EQ(f.Period(), 2.6);
  EXPECT_FALSE(FEditor->BApply->isEnabled());
  // Switching to all points empties and disables the count field, and the change becomes something
  // to apply.
  ChooseItem(*p.CBStyle, pcAllPoints);
  EXPECT_EQ(p.ENum->text(), "");
  EXPECT_FALSE(p.ENum->isEnabled());
  EXPECT_TRUE(FEditor->BApply->isEnabled());
}

TEST_F(FunctionEditor, RefusesANegativeOrUnreadablePeriodBeforeApplyingAnything) {
  auto& f = GiveFunction<TMeanFunction>(*FTarget, {FSource});
  f.SetPeriod(2);
  TKivFuncEditor& e = Open(*FTarget);
  TKivFunctionEditor& p = Period();
  // The alignment is changed before a bad period is typed, so the check below can show that the
  // valid alignment was not applied either.
  ChooseItem(*p.CBAlign, chart::paLast);
  TypeText(*p.ENum, "-2");
  ASSERT_TRUE(e.BApply->isEnabled());
  QTest::mouseClick(e.BApply, Qt::LeftButton);
  ASSERT_EQ(FDialogs.Shown.size(), 1u) << FDialogs.ShownTexts();
  // The validation message is inserted into txtIncorrectValue's "Reason: %s" text.
  EXPECT_EQ(FDialogs.Shown[0].Text, "Incorrect value. Reason: Function Period should be >= 0");
  EXPECT_EQ(f.Period(), 2);
  EXPECT_EQ(f.PeriodAlign(), chart::paCenter);  // nothing applied
  EXPECT_TRUE(e.BApply->isEnabled());
  TypeText(*p.ENum, "abc");
  QTest::mouseClick(e.BApply, Qt::LeftButton);
  ASSERT_EQ(FDialogs.Shown.size(), 2u);
  EXPECT_EQ(FDialogs.Shown[1].Text, "Incorrect value. Reason: 'abc' is not a valid floating point value");
  // Closing with it asks, and Yes then fails to apply: the editor stays.
  FDialogs.Answers.push_back(ui::mrYes);
  e.close();
  EXPECT_TRUE(e.isVisible());
  // Four dialogs in total: the two earlier errors, the "Apply Changes ?" query, and the error from
  // the apply that Yes started.
  EXPECT_EQ(FDialogs.Shown.size(), 4u);
  TypeText(*p.ENum, "4");
  QTest::mouseClick(e.BApply, Qt::LeftButton);
  EXPECT_EQ(f.Period(), 4);
  EXPECT_EQ(f.PeriodAlign(), chart::paLast);
  EXPECT_FALSE(e.BApply->isEnabled());
  // Recalculated: the mean of each 4 points, from the fourth point on.
  ASSERT_EQ(FTarget->Count(), 3);
  EXPECT_EQ(FTarget->YValues()->Value(0), 2.5);
}

TEST_F(FunctionEditor, ApplyChangesCancelKeepsTheEditorNoDropsTheChange) {
  // Target has no function or source, so the editor opens on the pending "Copy" and closing it
  // asks a question.
  TKivFuncEditor& e = Open(*FTarget);
  ASSERT_TRUE(e.BApply->isEnabled());
  FDialogs.Answers.push_back(ui::mrCancel);
  e.close();
  ASSERT_EQ(FDialogs.Shown.size(), 1u);
  EXPECT_EQ(FDialogs.Shown[0].Text, "Apply Changes ?");
  EXPECT_EQ(FDialogs.Shown[0].Buttons, ui::mbYesNoCancel);
  EXPECT_TRUE(e.isVisible());
  EXPECT_TRUE(e.BApply->isEnabled());
  FDialogs.Answers.push_back(ui::mrNo);
  e.close();
  EXPECT_FALSE(e.isVisible());
  // No closed the editor without applying, so Target still has no source.
  EXPECT_EQ(FTarget->DataSource(), nullptr);
  // Yes applies, then closes.
  TKivFuncEditor& again = Open(*FTarget);
  // Row 1 of FromList is Other. BRightOne moves it across as the chosen source before the Yes
  // answer applies it.
  again.Selector()->FromList->item(1)->setSelected(true);
  QTest::mouseClick(again.Selector()->BRightOne, Qt::LeftButton);
  FDialogs.Answers.push_back(ui::mrYes);
  again.close();
  EXPECT_FALSE(again.isVisible());
  EXPECT_EQ(FTarget->DataSource(), FOther);
}

TEST_F(FunctionEditor, ASingleSourceKindChoosesTheSeriesAndItsValues) {
  TKivFuncEditor& e = Open(*FTarget);
  // A kind that slides over one source swaps the multi-source selector for the single-series combo
  // and its value list.
  Choose("test Mean");
  EXPECT_FALSE(e.PanSingle->isHidden());
  EXPECT_TRUE(e.Selector()->isHidden());
  EXPECT_FALSE(e.CBValues->isHidden());
  EXPECT_EQ(Items(*e.CBSingle), (QStringList{"Source", "Other"}));
  // No series is chosen at first, so None has nothing to clear.
  EXPECT_EQ(e.CBSingle->currentIndex(), -1);
  EXPECT_FALSE(e.BNone->isEnabled());
  // Row 1 is Other. A line series offers only its Y values, which become the chosen value list.
  ChooseItem(*e.CBSingle, 1);
  EXPECT_TRUE(e.CBValues->isEnabled());
  EXPECT_TRUE(e.BNone->isEnabled());
  EXPECT_EQ(Items(*e.CBValues), QStringList{"Y"});
  EXPECT_EQ(e.CBValues->currentText(), "Y");
  TypeText(*Period().ENum, "2");
  QTest::mouseClick(e.BApply, Qt::LeftButton);
  EXPECT_EQ(FTarget->DataSource(), FOther);
  EXPECT_EQ(FTarget->YValues()->ValueSource(), "Y");
  ASSERT_NE(FTarget->FunctionType(), nullptr);
  EXPECT_EQ(FTarget->FunctionType()->Period(), 2);
  EXPECT_GT(FTarget->Count(), 0);
  // With a period of 2 over Other's values 10, 20, 30, and so on, the first mean is (10+20)/2 =
  // 15.
  EXPECT_EQ(FTarget->YValues()->Value(0), 15);  // the mean of 10 and 20
  // None takes the source away again.
  QTest::mouseClick(e.BNone, Qt::LeftButton);
  EXPECT_EQ(e.CBSingle->currentIndex(), -1);
  EXPECT_FALSE(e.CBValues->isEnabled());
  QTest::mouseClick(e.BApply, Qt::LeftButton);
  EXPECT_EQ(FTarget->DataSource(), nullptr);
  // Clearing the source also clears the value-source name on Target's Y values.
  EXPECT_EQ(FTarget->YValues()->ValueSource(), "");
}

TEST_F(FunctionEditor, SeveralSourcesAreTakenInTheirOrder) {
  TKivFuncEditor& e = Open(*FTarget);
  Choose("Test Sum");
  EXPECT_TRUE(e.PanSingle->isHidden());
  TSelectListForm& s = *e.Selector();
  // BRightAll moves both series in the order Source, Other. Row 1 (Source) is then moved up, which
  // gives Other, Source.
  QTest::mouseClick(s.BRightAll, Qt::LeftButton);
  s.ToList->setCurrentRow(1);
  QTest::mouseClick(s.BMoveUP, Qt::LeftButton);
  EXPECT_EQ(Texts(*s.ToList), (QStringList{"Other", "Source"}));
  EXPECT_TRUE(e.BApply->isEnabled());
  QTest::mouseClick(e.BApply, Qt::LeftButton);
  ASSERT_EQ(FTarget->DataSources().size(), 2u);
  EXPECT_EQ(FTarget->DataSources()[0], FOther);
  EXPECT_EQ(FTarget->DataSources()[1], FSource);
  ASSERT_EQ(FTarget->Count(), 6);
  // The sum keeps that order: Target gets one point per index, and index 2 is 30 + 3 = 33.
  EXPECT_EQ(FTarget->YValues()->Value(2), 33);
}

TEST_F(FunctionEditor, OffersOnlyTheSeriesAKindTakes) {
  // The bars are added with one candle. "R.S.I." below is not registered by this fixture, so it
  // comes from the library's own function registry.
  auto* bars = new chart::TCandleSeries(FChart.get());
  bars->SetTitle("Bars");
  bars->AddCandle(0, 1, 2, 0.5, 1.5);
  bars->SetParentChart(FChart.get());
  TKivFuncEditor& e = Open(*FTarget);
  EXPECT_EQ(Texts(*e.Selector()->FromList), (QStringList{"Source", "Other", "Bars"}));
  Choose("R.S.I.");
  // Of the chart's series, only the candle series is offered for this kind.
  EXPECT_EQ(Items(*e.CBSingle), QStringList{"Bars"});
  EXPECT_TRUE(e.CBValues->isHidden());  // it reads the bars' open and close
  EXPECT_TRUE(TabShown(e.TabOptions));
}

TEST_F(FunctionEditor, OffersNoSourceThatWouldFeedOnItsOwnSeries) {
  // Other now takes Target as its source, so offering Other as Target's source would form a loop;
  // it is left out.
  FOther->SetDataSource(FTarget);
  TKivFuncEditor& e = Open(*FTarget);
  EXPECT_EQ(Texts(*e.Selector()->FromList), QStringList{"Source"});
}

TEST_F(FunctionEditor, FollowsTheSeriesOfItsChart) {
  TKivFuncEditor& e = Open(*FTarget);
  TLineSeries& added = AddSeries("Added", {1});
  // The source list follows the chart: a series added after the editor opened appears, and it
  // disappears when deleted.
  EXPECT_EQ(Texts(*e.Selector()->FromList), (QStringList{"Source", "Other", "Added"}));
  delete &added;
  EXPECT_EQ(Texts(*e.Selector()->FromList), (QStringList{"Source", "Other"}));
  // Its own series leaving the chart leaves nothing to apply.
  delete FTarget;
  // The fixture pointer is cleared so TearDown and later lines do not touch the deleted series.
  FTarget = nullptr;
  EXPECT_FALSE(e.BApply->isEnabled());
  EXPECT_EQ(e.Series(), nullptr);
  // No answers are queued, so the close below relies on there being nothing left to apply after
  // the series is gone.
  FDialogs.ExpectAllUsed();
  e.close();
  EXPECT_FALSE(e.isVisible());
}

TEST_F(FunctionEditor, ChangeOpensThePeriodRangeDialog) {
  auto& f = GiveFunction<TMeanFunction>(*FTarget, {FSource});
  f.SetPeriod(3);
  TKivFuncEditor& e = Open(*FTarget);
  TKivFunctionEditor& p = Period();
  // The range style keeps the count of 3 and enables Change, which the points style left disabled.
  ChooseItem(*p.CBStyle, pcRange);
  EXPECT_EQ(p.ENum->text(), "3");
  ASSERT_TRUE(p.BChange->isEnabled());
  // The dialog runs modally inside the click, so its answer must be queued before BChange is
  // clicked.
  AnswerModal<TAxisIncrement>(FDialogs, [](TAxisIncrement& d) {
    EXPECT_EQ(d.windowTitle(), "Period range");
    EXPECT_FALSE(d.IsDateTime());
    EXPECT_EQ(d.ECustom->text(), "3");
    TypeText(*d.ECustom, "2.5");
    QTest::mouseClick(d.BOk, Qt::LeftButton);
  });
  QTest::mouseClick(p.BChange, Qt::LeftButton);
  EXPECT_EQ(p.ENum->text(), "2.5");
  QTest::mouseClick(e.BApply, Qt::LeftButton);
  EXPECT_EQ(f.Period(), 2.5);
  // Applying a range period also sets the function's period style to psRange.
  EXPECT_EQ(f.PeriodStyle(), chart::psRange);
}

TEST_F(FunctionEditor, ScreenshotShowsTheKindItsSourcesAndItsPeriod) {
  auto& f = GiveFunction<TMeanFunction>(*FTarget, {FSource});
  f.SetPeriod(4);
  TKivFuncEditor& e = Open(*FTarget);
  QImage shot = ui::Screenshot(e, "function_editor_sources");
  // InkIn measures dark pixels inside each widget's area of the shot. The thresholds are minimums
  // that show the text was drawn.
  EXPECT_GT(InkIn(shot, e, *e.CBSources), 20);  // "test Mean"
  EXPECT_GT(InkIn(shot, e, *e.CBSingle), 20);   // "Source"
  EXPECT_GT(InkIn(shot, e, *e.CBValues), 5);    // "Y"
  EXPECT_EQ(e.CBValues->currentText(), "Y");
  EXPECT_EQ(InkIn(shot, e, *e.BApply), 0);      // disabled: grey letters only
  e.PageControl1->setCurrentWidget(e.TabOptions);
  // The shot is retaken after the options tab is made current, because that page is not drawn
  // before.
  shot = ui::Screenshot(e, "function_editor");
  TKivFunctionEditor& p = Period();
  EXPECT_GT(InkIn(shot, e, *p.CBStyle), 20);
  EXPECT_GT(InkIn(shot, e, *p.ENum), 5);  // "4"
  EXPECT_GT(InkIn(shot, e, *p.Label3), 20);
}

}  // namespace
}  // namespace chart_editors
