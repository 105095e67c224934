// Covers chart_editors/forms/KivPenDlg.cpp (the pen editor and EditChartPen),
// chart_editors/forms/KivPenButton.cpp and the line samples of
// chart_editors/forms/EditorSamples.cpp.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QKeyEvent>

#include <vector>

#include "chart_editors/forms/KivPenDlg.h"
#include "chart_editors/tests/EditorTestSupport.h"

namespace chart_editors {
namespace {

using namespace chart;
using testing::AnswerModal;
using testing::ChooseItem;
using testing::CountPixels;
using testing::Pixel;
using testing::TypeText;

using PenDialog = ui::TWindowTest;

struct TPenState {
  std::int32_t Width = 1;
  TPenStyle Style = psSolid;
  bool SmallDots = false;
  bool Visible = true;
  TPenEndStyle EndStyle = esRound;
  TColor Color = clBlack;
};

// Sets width, style and colour on any pen, and the three chart-only fields only when the pen is a
// TChartPen, so a plain TPen ignores SmallDots, Visible and EndStyle.
void Apply(TPen& pen, const TPenState& s) {
  pen.SetWidth(s.Width);
  pen.SetStyle(s.Style);
  pen.SetColor(s.Color);
  if (auto* p = dynamic_cast<TChartPen*>(&pen)) {
    p->SetSmallDots(s.SmallDots);
    p->SetVisible(s.Visible);
    p->SetEndStyle(s.EndStyle);
  }
}

// Mirrors Apply: the chart-only fields are checked only on a TChartPen, so the values a plain-pen
// case gives for them are never compared.
void ExpectState(const TPen& pen, const TPenState& s, const char* name) {
  EXPECT_EQ(pen.Width(), s.Width) << name;
  EXPECT_EQ(pen.Style(), s.Style) << name;
  EXPECT_EQ(pen.Color(), s.Color) << name;
  if (auto* p = dynamic_cast<const TChartPen*>(&pen)) {
    EXPECT_EQ(p->SmallDots(), s.SmallDots) << name;
    EXPECT_EQ(p->Visible(), s.Visible) << name;
    EXPECT_EQ(p->EndStyle(), s.EndStyle) << name;
  }
}

// Value is read per act: an item index for paStyle and paEndStyle, the typed width for paWidth,
// unused for paVisible (each click toggles the box), and a colour for paColor, where a negative
// value makes the colour dialog answer with no colour.
enum TPenAct { paStyle, paEndStyle, paWidth, paVisible, paColor };
struct TPenAction {
  TPenAct Act;
  int Value = 0;
};
enum TFinish { fiOK, fiCancel, fiEscape };

// One row of the table below: the pen it starts from, what the user does, how the dialog closes,
// and what the pen and the form must show.
struct TPenCase {
  const char* Name;
  bool ChartPen;
  TPenState Before;
  std::vector<TPenAction> Actions;
  TFinish Finish;
  TPenState After;
  // What the form shows.
  int StyleItems;
  // The style row current when the dialog opens: 5 for small dots, -1 for psClear, which has no
  // row.
  int LoadedStyleIndex;
  bool LoadedWidthEnabled;
  bool WidthEnabledAtEnd;
  // Whether the pen's change handler ran at least once, counting live edits that Cancel later
  // undoes.
  bool ChangeReported;
};

const TPenState Plain{};
// Plain after ChangeAll: width 4, dotted, flat ends, Visible toggled from true to false, red, with
// small dots left off.
const TPenState Changed{4, psDot, false, false, esFlat, clRed};
const std::vector<TPenAction> ChangeAll{
    {paWidth, 4}, {paStyle, psDot}, {paEndStyle, esFlat}, {paVisible}, {paColor, static_cast<int>(clRed)}};

// In the second case, row 5 (Small Dots) yields psSolid with SmallDots set and greys the width. In
// the third case, a small-dots pen opens on row 5 with the width greyed, and choosing psDash
// clears SmallDots and enables the width again.
const TPenCase PenCases[] = {
    {"a plain pen: no Visible box, no small dots, no ends", false, {2, psDash}, {}, fiOK, {2, psDash}, 5, 1, true,
     true, false},
    {"a chart pen offers small dots and disables the width while chosen", true, Plain, {{paStyle, 5}}, fiOK,
     {1, psSolid, true}, 6, 0, true, false, true},
    {"leaving small dots enables the width again", true, {1, psDot, true}, {{paStyle, psDash}}, fiOK,
     {1, psDash, false}, 6, 5, false, true, true},
    {"Cancel with no change leaves the pen and its handler untouched", true, {3, psDot, false, false, esFlat, clBlue},
     {}, fiCancel, {3, psDot, false, false, esFlat, clBlue}, 6, 2, true, true, false},
    {"Cancel puts back every change", true, Plain, ChangeAll, fiCancel, Plain, 6, 0, true, true, true},
    {"Escape is Cancel", true, Plain, {{paWidth, 5}}, fiEscape, Plain, 6, 0, true, true, true},
    {"OK keeps every change", true, Plain, ChangeAll, fiOK, Changed, 6, 0, true, true, true},
    {"a cancelled colour dialog changes nothing", true, Plain, {{paColor, -1}}, fiCancel, Plain, 6, 0, true, true,
     false},
    {"a clear pen selects no style", true, {1, psClear}, {}, fiOK, {1, psClear}, 6, -1, true, true, false},
};

TEST_F(PenDialog, EditsLiveAndCancelsAsTheUserExpects) {
  for (const TPenCase& c : PenCases) {
    int changes = 0;
    // The pen's dynamic type decides whether the dialog shows the chart-only controls.
    std::unique_ptr<TPen> pen = c.ChartPen ? std::make_unique<TChartPen>() : std::make_unique<TPen>();
    Apply(*pen, c.Before);
    // Installed after Apply, so only changes made through the dialog are counted.
    pen->SetOnChange([&changes] { ++changes; });
    AnswerModal<TPenDialog>(FDialogs, [&](TPenDialog& d) {
      EXPECT_EQ(d.windowTitle(), "Border Editor");
      EXPECT_EQ(d.CBVisible->isHidden(), !c.ChartPen) << c.Name;
      EXPECT_EQ(d.CBEndStyle->isHidden(), !c.ChartPen) << c.Name;
      ASSERT_EQ(d.CBStyle->count(), c.StyleItems) << c.Name;
      if (c.ChartPen) {
        EXPECT_EQ(d.CBStyle->itemText(5), "Small Dots");
      }
      EXPECT_EQ(d.CBStyle->currentIndex(), c.LoadedStyleIndex) << c.Name;
      EXPECT_EQ(d.UDWidth->isEnabled(), c.LoadedWidthEnabled) << c.Name;
      EXPECT_EQ(d.SEWidth->text().toInt(), c.Before.Width) << c.Name;
      for (const TPenAction& a : c.Actions) {
        switch (a.Act) {
          case paStyle: ChooseItem(*d.CBStyle, a.Value); break;
          case paEndStyle: ChooseItem(*d.CBEndStyle, a.Value); break;
          case paWidth: TypeText(*d.SEWidth, QString::number(a.Value)); break;
          case paVisible: ui::ClickButton(d.CBVisible); break;
          case paColor:
            // The colour answer is queued before the click, because the click opens the colour
            // dialog, which takes its answer from the queue; nullopt stands for a cancelled colour
            // dialog.
            FDialogs.ColorAnswers.push_back(a.Value < 0 ? std::nullopt
                                                        : std::optional<ui::TColor>(static_cast<TColor>(a.Value)));
            QTest::mouseClick(d.BColor, Qt::LeftButton);
            break;
        }
      }
      // The width spin and its edit are enabled or disabled together.
      EXPECT_EQ(d.UDWidth->isEnabled(), c.WidthEnabledAtEnd) << c.Name;
      EXPECT_EQ(d.SEWidth->isEnabled(), c.WidthEnabledAtEnd) << c.Name;
      switch (c.Finish) {
        case fiOK: QTest::mouseClick(d.BOk, Qt::LeftButton); break;
        case fiCancel: QTest::mouseClick(d.BCancel, Qt::LeftButton); break;
        case fiEscape: QTest::keyClick(&d, Qt::Key_Escape); break;
      }
    });
    // EditChartPen returns true only when the dialog was closed with OK.
    EXPECT_EQ(EditChartPen(nullptr, *pen), c.Finish == fiOK) << c.Name;
    ExpectState(*pen, c.After, c.Name);
    // Only whether the handler fired is compared, not how often, since one user action may report
    // several changes.
    EXPECT_EQ(changes > 0, c.ChangeReported) << c.Name;
    // Each queued dialog answer must have been used before the next case starts.
    FDialogs.ExpectAllUsed();
  }
}

TEST_F(PenDialog, HideVisibleHidesTheBoxOfAChartPen) {
  TChartPen pen;
  AnswerModal<TPenDialog>(FDialogs, [](TPenDialog& d) {
    EXPECT_TRUE(d.CBVisible->isHidden());
    QTest::mouseClick(d.BOk, Qt::LeftButton);
  });
  // The third argument hides the Visible box even on a chart pen, whose box would otherwise show.
  EXPECT_TRUE(EditChartPen(nullptr, pen, true));
}

TEST_F(PenDialog, TheStyleListDrawsASampleOfEveryStyle) {
  TChartPen pen;
  pen.SetColor(clRed);
  TPenDialog d;
  d.SetPen(&pen);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  ui::Screenshot(d, "pen_dialog");
  d.CBStyle->showPopup();
  QAbstractItemView* list = d.CBStyle->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  const QImage shot = ui::Screenshot(*list->window(), "pen_style_list");
  const QPoint origin = list->viewport()->mapTo(list->window(), QPoint(0, 0));
  // Along each sample line: solid is unbroken, the dashed kinds and the small
  // dots broken, each its own way; a name follows every sample.
  std::vector<std::vector<bool>> lines;
  for (int row = 0; row < d.CBStyle->count(); ++row) {
    const QRect r = list->visualRect(d.CBStyle->model()->index(row, 0)).translated(origin);
    // Samples the row a little below its middle; a row 16 high gives y = top + 9.
    const int y = r.top() + (r.height() + 3) / 2;
    std::vector<bool> line;
    // 28 pixels, from 2 to 29 past the row's left edge.
    for (int x = r.left() + 2; x < r.left() + 30; ++x) line.push_back(Pixel(shot, {x, y}) == clRed);
    const int red = static_cast<int>(std::count(line.begin(), line.end(), true));
    if (row == 0) {
      // Row 0 is solid, so all 28 pixels are red.
      EXPECT_EQ(red, 28);
    } else {
      // The broken styles give between 4 and 27 red pixels out of 28.
      EXPECT_TRUE(red > 3 && red < 28) << d.CBStyle->itemText(row).toStdString() << ": " << red;
    }
    lines.push_back(line);
    // The background is read near the row's top-right corner, where neither sample nor name is
    // drawn.
    const TColor back = Pixel(shot, {r.right() - 1, r.top() + 1});
    const QRect name(r.left() + 34, r.top(), 30, r.height());
    // A name box 30 wide starting 34 pixels in; more than 20 pixels differing from the background
    // means text was drawn there.
    EXPECT_GT(name.width() * name.height() - CountPixels(shot, name, back), 20) << row;
  }
  // Every pair of samples must differ, so no two styles share a pattern.
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (std::size_t j = i + 1; j < lines.size(); ++j) EXPECT_NE(lines[i], lines[j]) << i << " and " << j;
  // Six rows: the five pen styles and small dots.
  EXPECT_EQ(lines.size(), 6u);
  d.CBStyle->hidePopup();
}

TEST_F(PenDialog, TheClosedStyleBoxShowsTheChosenSample) {
  TChartPen pen;
  pen.SetColor(clBlue);
  TPenDialog d;
  d.SetPen(&pen);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  const QImage box = d.CBStyle->grab().toImage();
  // The closed box draws the current style's sample in the pen's colour; more than 20 blue pixels
  // show it.
  EXPECT_GT(CountPixels(box, box.rect(), clBlue), 20);
}

TEST_F(PenDialog, ButtonSampleIsAtMostSixWideAndLeavesThePenAlone) {
  int changes = 0;
  TChartPen pen([&changes] { ++changes; });
  pen.SetWidth(7);
  pen.SetColor(clBlue);
  pen.SetEndStyle(esFlat);
  // The setters above fired the handler, so the count is reset before the button is tested.
  changes = 0;
  TButtonPen b;
  b.LinkPen(&pen);
  ASSERT_EQ(b.Pen(), &pen);
  const QImage face = b.grab().toImage();
  // A single column 12 pixels in from the right, crossing the sample line: its blue pixel count is
  // the drawn line width, capped at 6 for a pen of width 7.
  const int x = b.width() - 12;
  EXPECT_EQ(CountPixels(face, QRect(x, 0, 1, b.height()), clBlue), 6);
  EXPECT_EQ(pen.Width(), 7);
  EXPECT_EQ(changes, 0);
  // Narrow pens keep their width; a disabled button shows no sample.
  pen.SetWidth(3);
  // Width 3 is under the cap, so the line is 3 pixels thick.
  EXPECT_EQ(CountPixels(b.grab().toImage(), QRect(x, 0, 1, b.height()), clBlue), 3);
  b.setEnabled(false);
  EXPECT_EQ(CountPixels(b.grab().toImage(), QRect(x, 0, 1, b.height()), clBlue), 0);
}

TEST_F(PenDialog, ButtonFiresItsClickOnlyAfterOK) {
  TChartPen pen;
  TButtonPen b;
  int clicks = 0;
  b.OnClick = [&clicks] { ++clicks; };
  // With no pen linked, a click only runs OnClick.
  b.click();  // no pen: an ordinary click
  EXPECT_EQ(clicks, 1);
  b.LinkPen(&pen);
  // The pen dialog opened by the button must then hide its Visible box.
  b.SetHideVisible(true);
  AnswerModal<TPenDialog>(FDialogs, [](TPenDialog& d) {
    EXPECT_TRUE(d.CBVisible->isHidden());
    QTest::mouseClick(d.BCancel, Qt::LeftButton);
  });
  // Cancelled, so OnClick does not run and the count stays at 1.
  b.click();
  EXPECT_EQ(clicks, 1);
  AnswerModal<TPenDialog>(FDialogs, [](TPenDialog& d) {
    ChooseItem(*d.CBStyle, psDot);
    QTest::mouseClick(d.BOk, Qt::LeftButton);
  });
  // Accepted with OK, so OnClick runs and the dotted style stays on the pen.
  b.click();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(pen.Style(), psDot);
}

}  // namespace
}  // namespace chart_editors
