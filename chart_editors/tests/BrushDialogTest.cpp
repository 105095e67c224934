// Covers chart_editors/elements/KivBrushDlg.cpp (the brush editor, the font and
// picture dialogs, reading pictures) and the brush samples of
// chart_editors/forms/EditorSamples.cpp.
#include <gtest/gtest.h>

#include <QPainter>

#include <fstream>
#include <vector>

#include "chart_editors/forms/EditorBitmaps.h"
#include "chart_editors/elements/KivBrushDlg.h"
#include "chart_editors/tests/EditorTestSupport.h"

namespace chart_editors {
namespace {

using namespace chart;
using testing::AnswerModal;
using testing::CountPixels;
using testing::Pixel;

using BrushDialog = ui::TWindowTest;

void ClickRow(QListWidget& list, int row) {
  // Clicks the centre of the row in viewport coordinates, as a user would, so the list's own
  // selection signals fire.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
}

const TBitmap* ImageOf(const TChartBrush& brush) {
  // Gives null when the brush has no image or its graphic is not a TBitmap.
  return brush.HasImage() ? dynamic_cast<const TBitmap*>(brush.Image()->Graphic()) : nullptr;
}

TEST_F(BrushDialog, ListsTwentyStylesAndPatternsInOrder) {
  TBrushDialog d;
  // The eight plain styles come first, followed by twelve patterns starting with the fills (Fill
  // 80% is row 8).
  const QStringList expected{"Solid",  "None",          "Horizontal",     "Vertical",     "Diagonal",
                             "Back Diagonal", "Cross",  "Diagonal Cross", "Fill 80%",     "Fill 60%",
                             "Fill 40%", "Fill 20%",    "Fill 10%",       "Zig zag",      "Vertical small",
                             "Horiz. small", "Diag. small", "Back Diag. small", "Cross small", "Diag. Cross small"};
  ASSERT_EQ(d.LStyle->count(), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(d.LStyle->item(i)->text(), expected[i]);
  EXPECT_EQ(d.windowTitle(), "Pattern Color Editor");
}

// What the user does, and the brush and form afterwards.
enum TBrushAct { baRow, baImageButton, baColor };
struct TBrushAction {
  TBrushAct Act;
  int Value = 0;
};
struct TBrushCase {
  const char* Name;
  TBrushStyle Style;
  std::vector<TBrushAction> Actions;
  bool Ok;
  TBrushStyle StyleAfter;
  // Pattern n is expected to be the editor bitmap named KivBrush(n + 1).
  int PatternAfter;  // the pattern the brush's image shows, -1 for none
  TColor ColorAfter;
  bool ColorEnabled;
  const char* ImageCaption;
};

// Patterns start at row 8, so row 10 (Fill 40%) is pattern 2 and row 12 (Fill 10%) is pattern 4.
// Choosing a pattern keeps the brush's style and only sets the image. In the Cancel case, a
// pattern, lime and Cross are all undone back to a solid red brush with no image.
const TBrushCase BrushCases[] = {
    {"a pattern keeps the style and sets the image", bsCross, {{baRow, 10}}, true, bsCross, 2, clRed, true,
     "Clea&r"},
    {"a plain style afterwards clears it", bsCross, {{baRow, 10}, {baRow, 4}}, true, bsFDiagonal, -1, clRed, true,
     "B&rowse..."},
    {"None disables the colour button", bsSolid, {{baRow, 1}}, true, bsClear, -1, clRed, false, "B&rowse..."},
    {"a style with a colour enables it again", bsClear, {{baRow, 0}}, true, bsSolid, -1, clRed, true, "B&rowse..."},
    {"Clear while a pattern shows goes back to the style", bsVertical, {{baRow, 19}, {baImageButton}}, true,
     bsVertical, -1, clRed, true, "B&rowse..."},
    {"Cancel restores the brush", bsSolid, {{baRow, 12}, {baColor, static_cast<int>(clLime)}, {baRow, 6}}, false,
     bsSolid, -1, clRed, true, "B&rowse..."},
    {"OK keeps the changes", bsSolid, {{baRow, 12}, {baColor, static_cast<int>(clLime)}}, true, bsSolid, 4, clLime,
     true, "Clea&r"},
};

TEST_F(BrushDialog, EditsStylesPatternsAndColour) {
  for (const TBrushCase& c : BrushCases) {
    TChartBrush brush;
    brush.SetStyle(c.Style);
    brush.SetColor(clRed);
    AnswerModal<TBrushDialog>(FDialogs, [&](TBrushDialog& d) {
      EXPECT_EQ(d.LStyle->currentRow(), c.Style) << c.Name;
      // The colour button is disabled only for None (bsClear).
      EXPECT_EQ(d.BColor->isEnabled(), c.Style != bsClear) << c.Name;
      for (const TBrushAction& a : c.Actions) {
        switch (a.Act) {
          case baRow: ClickRow(*d.LStyle, a.Value); break;
          case baImageButton: QTest::mouseClick(d.Button1, Qt::LeftButton); break;
          case baColor:
            // The colour answer is queued before the click because the scripted dialogs hand out
            // answers in order.
            FDialogs.ColorAnswers.push_back(static_cast<TColor>(a.Value));
            QTest::mouseClick(d.BColor, Qt::LeftButton);
            break;
        }
      }
      EXPECT_EQ(d.BColor->isEnabled(), c.ColorEnabled) << c.Name;
      EXPECT_EQ(d.Button1->text().toStdString(), c.ImageCaption) << c.Name;
      // The preview shows a pixmap exactly when the image button reads Clear.
      EXPECT_EQ(d.Image1->pixmap().isNull(), std::string(c.ImageCaption) == "B&rowse...") << c.Name;
      QTest::mouseClick(c.Ok ? d.Button2 : d.Button3, Qt::LeftButton);
    });
    EXPECT_EQ(EditBrushModal(nullptr, brush), c.Ok) << c.Name;
    EXPECT_EQ(brush.Style(), c.StyleAfter) << c.Name;
    EXPECT_EQ(brush.Color(), c.ColorAfter) << c.Name;
    const TBitmap* image = ImageOf(brush);
    if (c.PatternAfter < 0) {
      EXPECT_EQ(image, nullptr) << c.Name;
    } else {
      ASSERT_NE(image, nullptr) << c.Name;
      // The pattern image must be that editor bitmap, and it is drawn transparent.
      EXPECT_EQ(image->Image(), LoadEditorBitmap("KivBrush" + std::to_string(c.PatternAfter + 1))) << c.Name;
      EXPECT_TRUE(image->Transparent()) << c.Name;
    }
    FDialogs.ExpectAllUsed();
  }
}

TEST_F(BrushDialog, CancelRestoresEvenWithoutAChange) {
  int changes = 0;
  // The callback counts every change made to the brush. The count is reset after the setup call.
  TChartBrush brush([&changes] { ++changes; });
  brush.SetStyle(bsHorizontal);
  changes = 0;
  AnswerModal<TBrushDialog>(FDialogs, [](TBrushDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  EXPECT_FALSE(EditBrushModal(nullptr, brush));
  // Even a cancel with no edits writes the saved brush back once, which is the single change
  // counted.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(brush.Style(), bsHorizontal);
}

// A 13 x 7 PNG: opaque red on the left half, see-through on the right.
std::string WritePng(const std::string& file) {
  // A 13 × 7 image: columns 0 to 5 are opaque red, and the rest stays fully transparent.
  QImage png(13, 7, QImage::Format_ARGB32);
  png.fill(Qt::transparent);
  QPainter(&png).fillRect(0, 0, 6, 7, Qt::red);
  EXPECT_TRUE(png.save(QString::fromStdString(file), "PNG"));
  return file;
}

TEST_F(BrushDialog, APictureBecomesABitmapOfItsSize) {
  TChartBrush brush;
  brush.SetStyle(bsSolid);
  const std::string png = WritePng(FDir.File("picture.png"));
  const std::string broken = FDir.File("broken.png");
  // A file with a picture's name but text content.
  std::ofstream(broken) << "not a picture";
  AnswerModal<TBrushDialog>(FDialogs, [&](TBrushDialog& d) {
    // A cancelled file dialog, then a file that is no picture: nothing changes.
    FDialogs.PictureAnswers.push_back(std::nullopt);
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    FDialogs.PictureAnswers.push_back(broken);
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    ASSERT_FALSE(FDialogs.Shown.empty());
    // rfind(…, 0) == 0 checks that the message starts with that text.
    EXPECT_EQ(FDialogs.Shown.back().Text.rfind("Cannot read the picture \"" + broken + "\"", 0), 0u)
        << FDialogs.Shown.back().Text;
    EXPECT_FALSE(brush.HasImage());
    EXPECT_EQ(d.Button1->text(), "B&rowse...");

    FDialogs.PictureAnswers.push_back(png);
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    EXPECT_EQ(d.Button1->text(), "Clea&r");
    EXPECT_FALSE(d.Image1->pixmap().isNull());
    QTest::mouseClick(d.Button2, Qt::LeftButton);
  });
  EXPECT_TRUE(EditBrushModal(nullptr, brush));
  const TBitmap* image = ImageOf(brush);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width(), 13);
  EXPECT_EQ(image->Height(), 7);
  // The picture is stored as RGB32 with no alpha. Its transparent pixels are drawn onto white, so
  // column 10 reads white while column 1 keeps its red.
  EXPECT_EQ(image->Image().format(), QImage::Format_RGB32);
  EXPECT_EQ(Pixel(image->Image(), {1, 3}), clRed);
  EXPECT_EQ(Pixel(image->Image(), {10, 3}), clWhite);  // drawn onto white

  // Clear takes it away again.
  AnswerModal<TBrushDialog>(FDialogs, [](TBrushDialog& d) {
    EXPECT_EQ(d.Button1->text(), "Clea&r");
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    QTest::mouseClick(d.Button2, Qt::LeftButton);
  });
  EXPECT_TRUE(EditBrushModal(nullptr, brush));
  EXPECT_FALSE(brush.HasImage());
}

TEST_F(BrushDialog, ABitmapFileStaysAsItIs) {
  QImage bmp(5, 4, QImage::Format_RGB32);
  bmp.fill(qRgb(0, 0, 255));
  const std::string file = FDir.File("picture.bmp");
  ASSERT_TRUE(bmp.save(QString::fromStdString(file), "BMP"));
  // A BMP is read as it is. A missing file throws a message starting "Cannot read the picture".
  const std::shared_ptr<TBitmap> read = LoadPictureBitmap(file);
  EXPECT_EQ(read->Image().size(), QSize(5, 4));
  EXPECT_EQ(Pixel(read->Image(), {2, 2}), clBlue);
  EXPECT_EQ(orvel::testing::RaisedMessage<classlib::Exception>([&] { LoadPictureBitmap(FDir.File("none.png")); })
                .rfind("Cannot read the picture", 0),
            0u);
}

TEST_F(BrushDialog, TheListDrawsEveryStyleAndPattern) {
  TChartBrush brush;
  brush.SetStyle(bsClear);
  TBrushDialog d;
  d.SetBrush(&brush);
  d.resize(d.sizeHint());
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  ui::Screenshot(d, "brush_dialog");
  QListWidget& list = *d.LStyle;
  QImage shot;
  // The list is screenshotted at two scroll positions, showing rows 0–9 and rows 10–19, so every
  // row is checked once.
  for (int first : {0, 10}) {
    list.scrollToItem(list.item(first), QAbstractItemView::PositionAtTop);
    shot = ui::Screenshot(list, first == 0 ? "brush_list" : "brush_list_patterns");
    const QPoint origin = list.viewport()->mapTo(&list, QPoint(0, 0));
    for (int row = first; row < first + 10; ++row) {
      const QRect r = list.visualItemRect(list.item(row)).translated(origin);
      // The sample is the swatch at the row's left: 2 to 15 pixels in from the edge, and 2 pixels
      // in from the top and bottom.
      const QRect sample(QPoint(r.left() + 2, r.top() + 2), QPoint(r.left() + 15, r.bottom() - 2));
      const int black = CountPixels(shot, sample, clBlack);
      const int white = CountPixels(shot, sample, clWhite);
      const int all = sample.width() * sample.height();
      const std::string name = list.item(row)->text().toStdString();
      // Solid must be all black and None must have no black. Every other style must be only black
      // on white, with some of each.
      if (row == bsSolid) {
        EXPECT_EQ(black, all) << name;
      } else if (row == bsClear) {
        EXPECT_EQ(black, 0) << name;
      } else {
        EXPECT_EQ(black + white, all) << name;  // black on white only
        EXPECT_GT(black, 0) << name;
        EXPECT_GT(white, 0) << name;
      }
      if (row >= TBrushDialog::FirstPattern && row <= TBrushDialog::FirstPattern + 4) {
        // The fills show their share of ink.
        const double share = static_cast<double>(black) / all;
        // For the five fills (rows 8 to 12), the expected ink share is 0.8 − 0.2 × offset. That
        // gives 0.8, 0.6, 0.4 and 0.2, and row 12 becomes 0.0 + 0.1 = 0.1. For example, row 9
        // expects 0.6, allowing ±0.08.
        const double expected = 0.8 - 0.2 * (row - TBrushDialog::FirstPattern) + (row == 12 ? 0.1 : 0.0);
        EXPECT_NEAR(share, expected, 0.08) << name;
      }
    }
  }
}

TEST_F(BrushDialog, FontDialogTakesNameSizeAndStyle) {
  TKivFont font;
  // The chosen family, size, bold and underline must come back as the font's name, size and style
  // bits.
  QFont chosen("Liberation Serif", 14);
  chosen.setBold(true);
  chosen.setUnderline(true);
  FDialogs.FontAnswers.push_back(chosen);
  EXPECT_TRUE(EditFontWithDialog(nullptr, font));
  EXPECT_EQ(font.Name(), "Liberation Serif");
  EXPECT_EQ(font.Size(), 14);
  EXPECT_EQ(font.Style(), FontStyleBit(fsBold) | FontStyleBit(fsUnderline));
  // A cancelled font dialog returns false and leaves the font as it was, still size 14.
  FDialogs.FontAnswers.push_back(std::nullopt);
  EXPECT_FALSE(EditFontWithDialog(nullptr, font));
  EXPECT_EQ(font.Size(), 14);
}

}  // namespace
}  // namespace chart_editors
