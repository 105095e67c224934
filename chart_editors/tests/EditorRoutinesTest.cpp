// Covers chart_editors/forms/KivPenDlgRoutines.cpp (lists, value formats, arrows,
// cursors), chart_editors/forms/EditorBitmaps.cpp and chart_editors/forms/EditorTexts.h.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include <set>
#include <string>

#include "chart_editors/forms/EditorBitmaps.h"
#include "chart_editors/forms/EditorTexts.h"
#include "chart_editors/forms/KivPenDlg.h"
#include "platform/classlib/Exception.h"
#include "testing/TestSupport.h"

namespace chart_editors {
namespace {

// Each text number is paired with the exact string chart::KivMsg must return. The number is
// streamed on failure, so a wrong entry can be traced to its constant.
TEST(EditorTexts, NameTheTextsTheEditorsShow) {
  struct Case {
    int Number;
    const char* Text;
  } cases[] = {{txtPercentFormat, "##0.## %"},
               {txtValuesFormat, "#,##0.###"},
               {txtIncorrectValue, "Incorrect value. Reason: %s"},
               {txtEnterDaysTime, "Enter [Number of Days] [hh:mm:ss]"},
               {txtClear, "Clea&r"},
               {txtBrowse, "B&rowse..."},
               {txtSmallDots, "Small Dots"}};
  for (const Case& c : cases) EXPECT_EQ(chart::KivMsg(c.Number), c.Text) << c.Number;
}

// The list starts with one item so the test can check that the formats are appended after it
// rather than replacing it. The nine expected formats follow "kept" in this exact order.
TEST(AddDefaultValueFormats, AppendsTheNineFormatsInOrder) {
  QStringList items{"kept"};
  AddDefaultValueFormats(items);
  EXPECT_EQ(items, (QStringList{"kept", "#,##0.###", "0", "0.0", "0.#", "#.#", "#,##0.00;(#,##0.00)", "00e-0",
                                "#.0 \"x10\" E+0", "#.# x10E-#"}));
}

// Each case is checked in both directions, so KivCursorFromName and KivCursorToName stay inverses.
// crKivHand is expected to be the number 2020.
TEST(CursorRoutines, NamesAndNumbers) {
  struct Case {
    const char* Name;
    ui::TCursor Cursor;
  } cases[] = {{"crKivHand", 2020}, {"crDefault", ui::crDefault}, {"crCross", ui::crCross},
               {"crHandPoint", ui::crHandPoint}, {"crSizeAll", ui::crSizeAll}};
  for (const Case& c : cases) {
    EXPECT_EQ(KivCursorFromName(c.Name), c.Cursor) << c.Name;
    EXPECT_EQ(KivCursorToName(c.Cursor), c.Name) << c.Name;
  }
  // Unnamed cursors go by their number, both ways.
  EXPECT_EQ(KivCursorToName(14000), "14000");
  EXPECT_EQ(KivCursorFromName("14000"), 14000);
  // A name that is neither a known cursor nor a usable number raises EConvertError with the
  // integer-conversion message. A numeric text such as "70000" is refused with the same message.
  EXPECT_EQ(orvel::testing::RaisedMessage<classlib::EConvertError>([] { KivCursorFromName("crNothing"); }),
            "'crNothing' is not a valid integer value");
  EXPECT_EQ(orvel::testing::RaisedMessage<classlib::EConvertError>([] { KivCursorFromName("70000"); }),
            "'70000' is not a valid integer value");
  // Only a leading "cr" is removed and other names pass through unchanged, so the bare prefix "cr"
  // leaves an empty string.
  EXPECT_EQ(StripCursorPrefix("crKivHand"), "KivHand");
  EXPECT_EQ(StripCursorPrefix("Arrow"), "Arrow");
  EXPECT_EQ(StripCursorPrefix("cr"), "");
}

TEST(CursorRoutines, FillCursorComboListsEveryNameSortedWithoutPrefix) {
  QComboBox combo;
  // The leftover "old" item, together with the exact count check below, shows that FillCursorCombo
  // clears the combo before filling it.
  combo.addItem("old");
  FillCursorCombo(combo, ui::crKivHand);
  std::set<std::string> expected;
  // The expected set is built from every name GetCursorValues reports, cut by two characters to
  // drop the "cr" prefix. KivHand is inserted separately; being a set, a duplicate would not count
  // twice.
  ui::GetCursorValues([&expected](const std::string& name) { expected.insert(name.substr(2)); });
  expected.insert("KivHand");
  ASSERT_EQ(combo.count(), static_cast<int>(expected.size()));
  for (int i = 0; i < combo.count(); ++i) {
    const std::string name = combo.itemText(i).toStdString();
    EXPECT_TRUE(expected.count(name)) << name;
    EXPECT_FALSE(name.starts_with("cr")) << name;
    if (i > 0) {
      // Each item must compare strictly below the next, ignoring case, so the list is both sorted
      // and free of duplicates.
      EXPECT_LT(combo.itemText(i - 1).compare(combo.itemText(i), Qt::CaseInsensitive), 0);
    }
  }
  EXPECT_EQ(combo.currentText(), "KivHand");
  FillCursorCombo(combo, ui::crCross);
  EXPECT_EQ(combo.currentText(), "Cross");
  // A cursor without a name selects nothing.
  FillCursorCombo(combo, 14000);
  EXPECT_EQ(combo.currentIndex(), -1);
}

// Each item stores its starting row in Qt::UserRole so that moves can be traced back. The items
// are created with the list as parent, and multi-selection lets several rows be selected at once.
QListWidget& FillList(QListWidget& list, const QStringList& texts) {
  for (int i = 0; i < texts.size(); ++i) {
    auto* item = new QListWidgetItem(texts[i], &list);
    item->setData(Qt::UserRole, i);
  }
  list.setSelectionMode(QAbstractItemView::MultiSelection);
  return list;
}

// Renders each row as "text=data", for example "b=1", so a single comparison checks both the order
// and the data each item carries.
QStringList TextsAndData(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i)
    texts << list.item(i)->text() + "=" + list.item(i)->data(Qt::UserRole).toString();
  return texts;
}

TEST(ListRoutines, MoveSelectedKeepsOrderAndData) {
  QListWidget from, to;
  FillList(from, {"a", "b", "c", "d", "e"});
  FillList(to, {"x"});
  // Rows 1, 2 and 4 (b, c and e) are selected. After the move, from keeps a and d, and to gets b,
  // c and e appended after x in their original order, none of them left selected.
  for (int i : {1, 2, 4}) from.item(i)->setSelected(true);
  MoveSelectedListItems(from, to);
  EXPECT_EQ(TextsAndData(from), (QStringList{"a=0", "d=3"}));
  EXPECT_EQ(TextsAndData(to), (QStringList{"x=0", "b=1", "c=2", "e=4"}));
  EXPECT_TRUE(to.selectedItems().isEmpty());
  // The whole list moves regardless of selection and is appended after the items already in from.
  MoveAllListItems(to, from);
  EXPECT_EQ(to.count(), 0);
  EXPECT_EQ(TextsAndData(from), (QStringList{"a=0", "d=3", "x=0", "b=1", "c=2", "e=4"}));
}

// Returns the fraction of pixels darker than mid-grey (qGray below 128). On an 8x8 pattern each
// pixel counts for 1/64.
double InkShare(const QImage& image) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  return static_cast<double>(ink) / (image.width() * image.height());
}

TEST(EditorBitmaps, TwelvePatternsThatReadAsTheirNames) {
  std::set<std::string> seen;
  // Brushes 1 to 12 must each load as an 8x8, 1-bit image, and each must differ from the others in
  // its raw bytes.
  for (int n = 1; n <= 12; ++n) {
    const QImage p = LoadEditorBitmap("KivBrush" + std::to_string(n));
    ASSERT_EQ(p.size(), QSize(8, 8)) << n;
    EXPECT_EQ(p.depth(), 1) << n;
    // The see-through colour is read at the bottom left: white, the background.
    EXPECT_EQ(p.pixel(0, 7), qRgb(255, 255, 255)) << n;
    // The raw pixel bytes become a string key; set::insert reports false for a pattern already
    // seen, which would mean two names share a bitmap.
    EXPECT_TRUE(seen.insert(std::string(reinterpret_cast<const char*>(p.constBits()), p.sizeInBytes())).second) << n;
  }
  // The fills ink their share of the cell, to the pixel.
  const double shares[] = {0.8, 0.6, 0.4, 0.2, 0.1};
  // A tolerance of 0.5/64 allows less than half a pixel of difference. For example, 0.8 needs 51
  // inked pixels (51/64 ≈ 0.797). The names are given in different letter cases, so the lookup
  // must ignore case.
  for (int n = 1; n <= 5; ++n)
    EXPECT_NEAR(InkShare(LoadEditorBitmap("KIVBRUSH" + std::to_string(n))), shares[n - 1], 0.5 / 64) << n;
  // Small lines: vertical ones ink whole columns, horizontal ones whole rows.
  const QImage vertical = LoadEditorBitmap("kivbrush7"), horizontal = LoadEditorBitmap("KivBrush8");
  // Brush 7 must be fully black down column 1, and brush 8 fully black along row 0.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(qGray(vertical.pixel(1, i)), 0);
    EXPECT_EQ(qGray(horizontal.pixel(i, 0)), 0);
  }
  // Numbers outside 1 to 12 raise classlib::Exception with a message naming the resource.
  EXPECT_EQ(orvel::testing::RaisedMessage<classlib::Exception>([] { LoadEditorBitmap("KivBrush13"); }),
            "Resource KivBrush13 not found");
  EXPECT_EQ(orvel::testing::RaisedMessage<classlib::Exception>([] { LoadEditorBitmap("KivBrush0"); }),
            "Resource KivBrush0 not found");
}

TEST(EditorBitmaps, ArrowsPointUpAndDown) {
  QImage up, down;
  LoadArrowBitmaps(up, down);
  ASSERT_EQ(up.size(), QSize(16, 16));
  // mirrored(false, true) flips top to bottom, so the down arrow must be exactly the up arrow
  // turned upside down.
  EXPECT_EQ(down, up.mirrored(false, true));
  EXPECT_EQ(qAlpha(up.pixel(0, 0)), 0);  // see-through around the arrow
  EXPECT_EQ(up.pixel(8, 4), qRgb(0, 0, 0));   // the head near the top
  EXPECT_EQ(qAlpha(up.pixel(3, 12)), 0);      // only the stem below
  EXPECT_EQ(up.pixel(7, 12), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace chart_editors
