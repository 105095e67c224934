// The vector and matrix editor: the grid's shape and texts, the commands of
// its menus (files in all four formats, the clipboard, size, operations,
// options and their refusals), the cells the user types read back without
// touching the others, the modal write-back of ViewValues, the settings in
// the store, the Chart menu, and its picture with a complex matrix.
// Covers: analysis_ui/matrices/NumoraEdit.cpp, NumoraEditActions.cpp, NumoraKivItems.cpp.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis_ui/matrices/MtxGridSeries.h"
#include "analysis_ui/matrices/NumoraEdit.h"
#include "analysis_ui/matrices/NumoraKiv.h"
#include "analysis_ui/controls/StringGrid.h"
#include "chart/canvas/KivGraphics.h"
#include "chart/series/FastLineSeries.h"
#include "chart/widgets/KivPanelWidget.h"
#include "platform/classlib/StringLists.h"
#include "platform/classlib/WarningSink.h"
#include "platform/ui/testing/WindowTest.h"
#include "testing/TestSupport.h"

namespace analysis_ui {
namespace {

using numeric::TCplx;
using numeric::TMtx;
using numeric::TVec;
using ui::Control;

// A complex 2 x 2 matrix whose values read back exactly from 15 digits.
std::unique_ptr<TMtx> Complex2x2() {
  // Size with true makes the matrix complex, so each row holds 2 complex values, that is 4
  // doubles.
  auto m = std::make_unique<TMtx>();
  m->Size(2, 2, true);
  // Each braced pair is the real part, then the imaginary part. (-0.5, 0) has a zero imaginary
  // part, which the clipboard text later shows as a plain -0.5.
  m->CRowValues(0)[0] = {1, 2};
  m->CRowValues(0)[1] = {-0.5, 0};
  m->CRowValues(1)[0] = {0.25, -1.5};
  m->CRowValues(1)[1] = {3, 4};
  return m;
}

// Value (r, c) is 10 r + c + 0.5.
std::unique_ptr<TMtx> Real(int rows, int cols) {
  auto m = std::make_unique<TMtx>();
  m->Size(rows, cols, false);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) m->RowValues(r)[c] = 10 * r + c + 0.5;
  return m;
}

::testing::AssertionResult SameMatrix(const TMtx& a, const TMtx& b) {
  // Shape and the real or complex kind are compared first, so the value loop never reads past the
  // end of a smaller matrix.
  if (a.Rows() != b.Rows() || a.Cols() != b.Cols() || a.Complex() != b.Complex())
    return ::testing::AssertionFailure() << a.Rows() << "x" << a.Cols() << (a.Complex() ? " complex" : " real")
                                         << " against " << b.Rows() << "x" << b.Cols()
                                         << (b.Complex() ? " complex" : " real");
  // A complex row stores each value as two doubles, so a 2 x 2 complex matrix compares 4 doubles
  // per row, real and imaginary parts alike.
  const int doubles = a.Cols() * (a.Complex() ? 2 : 1);
  for (int r = 0; r < a.Rows(); ++r)
    for (int c = 0; c < doubles; ++c)
      if (a.RowValues(r)[c] != b.RowValues(r)[c])
        return ::testing::AssertionFailure()
               << "row " << r << ", double " << c << ": " << a.RowValues(r)[c] << " against " << b.RowValues(r)[c];
  return ::testing::AssertionSuccess();
}

class NumoraEdit : public ui::TWindowTest {
 protected:
  void TearDown() override {
    // The form is destroyed before the base class tears down its own state.
    FForm.reset();
    TWindowTest::TearDown();
  }

  // A window showing values modelessly, as a form opens it on a matrix.
  TNumoraEditForm& Open(const TMtx& values, bool editable = false, const std::string& caption = "Values") {
    // Each call replaces any earlier form held in FForm, destroying that form.
    FForm = std::make_unique<TNumoraEditForm>();
    ReadSettings(*FForm, values, caption, false, false, editable);
    // The window is shown and made active before any key or action reaches it.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    QApplication::setActiveWindow(FForm.get());
    return *FForm;
  }
  // Triggering the action runs its command the way a menu click does.
  static void Run(TNumoraEditForm& form, const char* action) { Control<QAction>(form, action).trigger(); }
  // Cells takes the column first, the reverse of Qt's row-then-column order used in TypeInto.
  static std::string Cell(TNumoraEditForm& form, int col, int row) { return form.Grid().Cells(col, row); }
  // Types text into a cell as a user does: the cell's editor, the keys, Enter.
  static void TypeInto(TNumoraEditForm& form, int col, int row, const QString& text) {
    TStringGrid& grid = form.Grid();
    // setCurrentCell and item take the row, then the column, unlike Cells.
    grid.setCurrentCell(row, col);
    grid.editItem(grid.item(row, col));
    // The open editor is found as the viewport's QLineEdit child. If there is none, the cell did
    // not open for editing, as on a read-only grid.
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Selecting all first makes the typed text replace the shown text instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once the key has been handled, and goes.
    QCoreApplication::processEvents();
    // Delivering deferred deletes now removes the closed editor, so the next TypeInto finds only
    // its own editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void ChooseFile(const std::string& name, int filterIndex) {
    FDialogs.FileChoices.push_back(ui::TFileChoice{FDir.File(name), filterIndex});
  }
  // The modeless editor windows that are open.
  static std::vector<TNumoraEditForm*> OpenEditors() {
    std::vector<TNumoraEditForm*> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TNumoraEditForm*>(w); form != nullptr && form->isVisible()) forms.push_back(form);
    return forms;
  }
  // The text of the most recent message box, or empty when none has been shown.
  std::string LastMessage() const { return FDialogs.Shown.empty() ? "" : FDialogs.Shown.back().Text; }
  // A modal window as the user gets it: shown and active.
  static TNumoraEditForm& ShownToUser(QDialog& dialog) {
    // Showing and activating the form lets typed keys reach its cells from inside the modal hook.
    auto& form = dynamic_cast<TNumoraEditForm&>(dialog);
    form.show();
    QApplication::setActiveWindow(&form);
    return form;
  }

  // Holds the form opened by Open; it is reset in TearDown or by the next Open.
  std::unique_ptr<TNumoraEditForm> FForm;
};

TEST_F(NumoraEdit, AComplexMatrixShowsFiveColumnsUnderItsHeaders) {
  TNumoraEditForm& form = Open(*Complex2x2(), false, "Complex");
  const TStringGrid& grid = form.Grid();
  EXPECT_EQ(form.windowTitle(), "Complex");
  // There are 2 matrix rows plus the header row. The 2 complex columns become 4 value columns, an
  // Re and an Im for each, plus the fixed column, making 5.
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 1);
  // The corner cell shows the size as rows x cols.
  EXPECT_EQ(Cell(form, 0, 0), "2x2");
  // A header is the matrix column index followed by the part, so matrix column 1's imaginary part
  // is "1-Im".
  EXPECT_EQ(Cell(form, 1, 0), "0-Re");
  EXPECT_EQ(Cell(form, 4, 0), "1-Im");
  EXPECT_EQ(Cell(form, 0, 2), "1");
  // Values print with four decimals under the default format "0.0000".
  EXPECT_EQ(Cell(form, 1, 1), "1.0000");
  // Grid row 2, column 2 is the imaginary part of matrix (1, 0), which is -1.5.
  EXPECT_EQ(Cell(form, 2, 2), "-1.5000");
  // 64 is the default column width, the same value the width query offers later.
  EXPECT_EQ(grid.columnWidth(3), 64);
  // Reading the grid needs the user's permission to edit it.
  EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_TRUE(Control<QAction>(form, "ARealPart").isEnabled());
  EXPECT_TRUE(Control<QAction>(form, "ATransp").isEnabled());
}

TEST_F(NumoraEdit, ThePictureShowsHeadersValuesAndTheMenu) {
  TNumoraEditForm& form = Open(*Complex2x2(), false, "Complex");
  const QImage picture = ui::Screenshot(form, "numora_edit_complex");
  TStringGrid& grid = form.Grid();
  // Cell rectangles are in viewport coordinates, so the grid's position in the form and the
  // viewport's position in the grid are added to reach picture coordinates.
  const QPoint origin = grid.mapTo(&form, QPoint(0, 0)) + grid.viewport()->pos();
  const auto cellRect = [&](int col, int row) {
    return grid.visualRect(grid.model()->index(row, col)).translated(origin);
  };
  const auto hasInk = [&](const QRect& r) {
    // The two-pixel inset skips the cell borders, so only text counts. A gray level under 100 is
    // taken as dark ink.
    for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
      for (int x = r.left() + 2; x < r.right() - 1; ++x)
        if (qGray(picture.pixel(x, y)) < 100) return true;
    return false;
  };
  const QRgb button = grid.palette().button().color().rgb();
  const QRgb base = grid.palette().base().color().rgb();
  // Headers in the button colour, values on the base, each cell with its text.
  const QRect header = cellRect(3, 0), value = cellRect(3, 2), corner = cellRect(0, 0);
  // The point 3 pixels in from the bottom-right corner lies past the text, so it shows the plain
  // background colour.
  EXPECT_EQ(picture.pixel(header.right() - 3, header.bottom() - 3), button);
  EXPECT_EQ(picture.pixel(value.right() - 3, value.bottom() - 3), base);
  EXPECT_TRUE(hasInk(header));
  EXPECT_TRUE(hasInk(value));
  EXPECT_TRUE(hasInk(corner));
  EXPECT_FALSE(hasInk(cellRect(4, 2).adjusted(50, 0, 0, 0)));  // "4.0000" ends before the cell does
  // The menu bar above the grid carries its captions.
  const QRect menu = Control<QMenuBar>(form, "MainMenu").geometry();
  // The menu bar ends at or above the grid's top edge, so the two do not overlap.
  EXPECT_LT(menu.bottom(), grid.geometry().top() + 1);
  EXPECT_TRUE(hasInk(menu));
}

TEST_F(NumoraEdit, AVectorShowsOneColumnAndAsksForOneLength) {
  TVec v;
  v.Size(3, false);
  v.Ramp(1, 1);
  v.SetCaption("Ramp");
  // The third argument false opens the window modelessly, so ViewValues returns at once and the
  // form is found among the top-level windows; the title comes from the vector's caption.
  ViewValues(v, "", false, false, false);
  const std::vector<TNumoraEditForm*> forms = OpenEditors();
  ASSERT_EQ(forms.size(), 1U);
  // The QPointer becomes null when the form deletes itself, which the check at the end relies on.
  QPointer<TNumoraEditForm> form = forms[0];
  EXPECT_EQ(form->windowTitle(), "Ramp");
  EXPECT_TRUE(form->IsVector());
  // A vector gets one value column plus the fixed column.
  EXPECT_EQ(form->Grid().ColCount(), 2);
  EXPECT_EQ(Cell(*form, 0, 0), "3x1");
  // The last of the three ramp values, in grid row 3, is 3.
  EXPECT_EQ(Cell(*form, 1, 3), "3.0000");
  EXPECT_FALSE(Control<QAction>(*form, "ATransp").isEnabled());
  EXPECT_FALSE(Control<QAction>(*form, "AAdjung").isEnabled());
  // One narrow column, and still every menu in view; the cursor on the first value.
  EXPECT_GE(form->width(), Control<QMenuBar>(*form, "MainMenu").sizeHint().width());
  EXPECT_EQ(form->Grid().currentRow(), 1);
  EXPECT_EQ(form->Grid().currentColumn(), 1);
  // The answer the length query will get, given as text.
  FDialogs.InputAnswers = {std::string("5")};
  Run(*form, "ASize");
  ASSERT_EQ(FDialogs.InputQueries.size(), 1U);
  EXPECT_EQ(FDialogs.InputQueries[0].Caption, "New vector length");
  EXPECT_EQ(FDialogs.InputQueries[0].Prompt, "Length:");
  // The query offers the current length, 3.
  EXPECT_EQ(FDialogs.InputQueries[0].Value, "3");
  EXPECT_EQ(Cell(*form, 0, 0), "5x1");
  EXPECT_EQ(Cell(*form, 1, 3), "3.0000");
  // Growing the vector keeps the first 3 values and fills the new rows with 0.
  EXPECT_EQ(Cell(*form, 1, 5), "0.0000");
  // Vector files are what it opens and saves first.
  ChooseFile("v.vec", 2);
  Run(*form, "ASave");
  // This checks the filter the dialog itself started on, not the answer queued above.
  EXPECT_EQ(FDialogs.FileDialogs[0].FilterIndex, 2);
  EXPECT_EQ(FDialogs.FileDialogs[0].DefaultExt, "vec");
  // A modeless window frees itself when closed and leaves the vector alone.
  form->close();
  // The close schedules the deletion; delivering deferred deletes now completes it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
  // Resizing the window's data to 5 did not reach v.
  EXPECT_EQ(v.Length(), 3);
}

TEST_F(NumoraEdit, AModalEditableViewWritesTheEditsBack) {
  TVec v;
  v.Size(3, false);
  v.Values()[0] = 1.23456789e-7;  // shown as "0.0000"
  v.Values()[1] = 2;
  v.Values()[2] = 1.0 / 3;
  // The hook plays the user of the modal window, and its return value becomes the dialog's result.
  // Rejected is returned, yet the edit below is still written back.
  FDialogs.Modals.push_back([&](QDialog& dialog) {
    TNumoraEditForm& form = ShownToUser(dialog);
    EXPECT_TRUE(form.Modal());
    // In an editable modal window, pressing any key starts editing a cell.
    EXPECT_EQ(form.Grid().editTriggers() & QAbstractItemView::AnyKeyPressed, QAbstractItemView::AnyKeyPressed);
    // Grid column 1, row 2 is the vector's second value.
    TypeInto(form, 1, 2, "-7.25");
    Run(form, "AClose");
    EXPECT_FALSE(form.isVisible());
    return static_cast<int>(QDialog::Rejected);
  });
  ViewValues(v, "Edit", true, false, true);
  ASSERT_EQ(v.Length(), 3);
  // The typed value, and the others exactly as they were.
  EXPECT_EQ(v.Values()[0], 1.23456789e-7);
  EXPECT_EQ(v.Values()[1], -7.25);
  EXPECT_EQ(v.Values()[2], 1.0 / 3);
  // The modal form is gone once ViewValues returns.
  EXPECT_TRUE(OpenEditors().empty());
}

TEST_F(NumoraEdit, AModalViewKeepsACellThatDoesNotReadOpen) {
  TVec v;
  v.Size(2, false);
  v.SetVal(4);
  FDialogs.Modals.push_back([&](QDialog& dialog) {
    TNumoraEditForm& form = ShownToUser(dialog);
    TypeInto(form, 1, 1, "1.5");
    // "abc" does not read as a number, so the close is refused with a message.
    TypeInto(form, 1, 2, "abc");
    form.close();
    EXPECT_TRUE(form.isVisible());
    // Grid row 2 is reported as row 1: the positions in messages are 0-based matrix indices.
    EXPECT_EQ(LastMessage().rfind("Row 1, column 0: ", 0), 0U) << FDialogs.ShownTexts();
    // Nothing was written while a cell did not read.
    EXPECT_EQ(v.Values()[0], 4);
    TypeInto(form, 1, 2, "2.5");
    // With the cell fixed the close goes through, and both typed values are written.
    form.close();
    EXPECT_FALSE(form.isVisible());
    return static_cast<int>(QDialog::Rejected);
  });
  ViewValues(v, "", true, false, true);
  EXPECT_EQ(v.Values()[0], 1.5);
  EXPECT_EQ(v.Values()[1], 2.5);
}

TEST_F(NumoraEdit, ModelessAndReadOnlyViewsWriteNothingBack) {
  TVec v;
  v.Size(2, false);
  v.SetVal(4);
  FDialogs.Modals.push_back([&](QDialog& dialog) {
    TNumoraEditForm& form = ShownToUser(dialog);
    form.Grid().SetCells(1, 1, "9");  // not even a read-only grid's text goes back
    form.close();
    return static_cast<int>(QDialog::Rejected);
  });
  // The window is modal but read-only, so the text set in the hook is ignored.
  ViewValues(v, "", true, false, false);
  EXPECT_EQ(v.Values()[0], 4);

  // Modeless but editable: the call returns at once and leaves the form open.
  ViewValues(v, "", false, false, true);
  ASSERT_EQ(OpenEditors().size(), 1U);
  TNumoraEditForm& form = *OpenEditors()[0];
  QApplication::setActiveWindow(&form);
  TypeInto(form, 1, 1, "9");
  form.close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(OpenEditors().empty());
  // The typed 9 was accepted by the grid, yet a modeless view does not write to v, even when it is
  // closed.
  EXPECT_EQ(v.Values()[0], 4);
}

TEST_F(NumoraEdit, CopyAndPasteGoRoundThroughTheClipboard) {
  TNumoraEditForm& form = Open(*Complex2x2());
  Run(form, "ACopy");
  const QString text = QGuiApplication::clipboard()->text();
  // Copy writes rows with the tab delimiter and newlines. A complex value prints as a+bi, and one
  // with a zero imaginary part prints as its real part alone.
  EXPECT_EQ(text, "1+2i\t-0.5\n0.25-1.5i\t3+4i\n");
  {
    TNumoraEditForm other;
    // A new form with no data still offers Paste.
    EXPECT_TRUE(Control<QAction>(other, "APaste").isEnabled());
    Run(other, "APaste");
    // Pasting the a+bi text brings back a complex matrix of the same shape.
    EXPECT_TRUE(SameMatrix(other.Data(), *Complex2x2()));
    EXPECT_EQ(other.Grid().ColCount(), 5);
  }
  // As real: the parts side by side; pasted as complex they pair up again.
  Run(form, "ACopyReal");
  // Copy as real writes the real and imaginary parts as separate columns, 4 per row here.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "1\t2\t-0.5\t0\n0.25\t-1.5\t3\t4\n");
  TNumoraEditForm other;
  Run(other, "APaste");
  EXPECT_EQ(other.Data().Cols(), 4);
  // A plain paste reads the four columns as a real matrix with 4 columns.
  EXPECT_FALSE(other.Data().Complex());
  Run(other, "APasteComplex");
  // Paste as complex pairs columns 0 and 1, then 2 and 3, back into two complex values per row.
  EXPECT_TRUE(SameMatrix(other.Data(), *Complex2x2()));
  // Windows line ends read too.
  QGuiApplication::clipboard()->setText("1,2\r\n3,4\r\n");
  FDialogs.InputAnswers = {std::string(",")};
  // The delimiter becomes a comma before the comma-separated text is pasted.
  Run(other, "ASetDelimiter");
  Run(other, "APaste");
  TMtx expected;
  expected.Size(2, 2, false);
  // k / 2 and k % 2 place 1, 2, 3 and 4 row by row.
  for (int k = 0; k < 4; ++k) expected.RowValues(k / 2)[k % 2] = k + 1;
  EXPECT_TRUE(SameMatrix(other.Data(), expected));
}

TEST_F(NumoraEdit, PastesThatDoNotFitChangeNothing) {
  TNumoraEditForm& form = Open(*Complex2x2());
  struct Case {
    std::string Clipboard;
    const char* Action;
    std::string Message;
  };
  // Each bad clipboard shows exactly one message and leaves the data and the grid as they were.
  // The third case's message text is not fixed, so only the count is checked for it.
  for (const Case& c :
       {Case{"1\t2\t3\n", "APasteComplex", "Complex values need an even number of columns; the clipboard holds 3."},
        Case{"\n", "APaste", "The clipboard holds no values."}, Case{"1\tx\n", "APaste", ""}}) {
    SCOPED_TRACE(c.Clipboard);
    QGuiApplication::clipboard()->setText(QString::fromStdString(c.Clipboard));
    // Counting the messages before the action isolates the one this case shows.
    const std::size_t shown = FDialogs.Shown.size();
    Run(form, c.Action);
    ASSERT_EQ(FDialogs.Shown.size(), shown + 1);
    if (!c.Message.empty()) {
      EXPECT_EQ(LastMessage(), c.Message);
    }
    EXPECT_TRUE(SameMatrix(form.Data(), *Complex2x2()));
    EXPECT_EQ(Cell(form, 0, 0), "2x2");
  }
}

TEST_F(NumoraEdit, SavesAndLoadsInEveryFormat) {
  TNumoraEditForm& form = Open(*Complex2x2());
  // One answer per save, consumed in order: each file under the filter of its format.
  ChooseFile("m.mtx", 1);
  ChooseFile("m.vec", 2);
  ChooseFile("m.txt", 3);
  ChooseFile("m.tmx", 4);
  for (int i = 0; i < 4; ++i) Run(form, "ASave");
  ASSERT_EQ(FDialogs.FileDialogs.size(), 4U);
  EXPECT_TRUE(FDialogs.FileDialogs[0].Save);
  EXPECT_EQ(FDialogs.FileDialogs[0].Filter,
            "Mtx files (*.mtx)|*.MTX|Vec files (*.vec)|*.VEC|text file (*.txt)|*.TXT|Matrix market files "
            "(*.mtx)|*.tmx");
  // The save dialog offers four formats; the load dialog, checked below, offers only the first
  // three.
  EXPECT_EQ(FDialogs.FileDialogs[0].FilterIndex, 1);
  // The dialog comes back with the filter and the folder last chosen.
  EXPECT_EQ(FDialogs.FileDialogs[3].FilterIndex, 3);
  EXPECT_EQ(FDialogs.FileDialogs[3].InitialDir, FDir.Path().string());
  // LastSaveDir records the folder of the last saved file.
  EXPECT_EQ(form.LastSaveDir(), FDir.Path().string());

  TMtx fromMtx;
  fromMtx.LoadFromFile(FDir.File("m.mtx"));
  EXPECT_TRUE(SameMatrix(fromMtx, *Complex2x2()));
  TVec fromVec;
  fromVec.LoadFromFile(FDir.File("m.vec"));
  EXPECT_EQ(fromVec.Length(), 4);
  EXPECT_TRUE(fromVec.Complex());
  // The vector file holds the 4 complex values row by row, so index 2 is matrix (1, 0), with real
  // part 0.25.
  EXPECT_EQ(fromVec.CValues()[2].Re, 0.25);
  // The text file has CR LF line ends, unlike the clipboard text's LF.
  EXPECT_EQ(orvel::testing::FileBytes(FDir.File("m.txt")), "1+2i\t-0.5\r\n0.25-1.5i\t3+4i\r\n");
  const std::string market = orvel::testing::FileBytes(FDir.File("m.tmx"));
  EXPECT_EQ(market.rfind("%%MatrixMarket matrix array complex general", 0), 0U) << market;
  // Exactly the four files were written, and no other.
  EXPECT_EQ(FDir.Listing(), "m.mtx;m.tmx;m.txt;m.vec;");

  for (int filter = 1; filter <= 3; ++filter) {
    SCOPED_TRACE(filter);
    TNumoraEditForm other;
    // Each format is loaded into a fresh form under its own filter.
    ChooseFile(filter == 1 ? "m.mtx" : filter == 2 ? "m.vec" : "m.txt", filter);
    Run(other, "ALoad");
    EXPECT_FALSE(FDialogs.FileDialogs.back().Save);
    EXPECT_EQ(FDialogs.FileDialogs.back().Filter,
              "Mtx files (*.mtx)|*.MTX|Vec files (*.vec)|*.VEC|text file (*.txt)|*.TXT");
    EXPECT_EQ(other.LastOpenDir(), FDir.Path().string());
    if (filter == 2) {
      // A vector file comes in as one column.
      EXPECT_EQ(other.Data().Rows(), 4);
      EXPECT_EQ(other.Data().Cols(), 1);
      EXPECT_EQ(Cell(other, 0, 0), "4x1");
    } else {
      EXPECT_TRUE(SameMatrix(other.Data(), *Complex2x2()));
      EXPECT_EQ(Cell(other, 0, 0), "2x2");
    }
  }
}

TEST_F(NumoraEdit, AFileThatDoesNotLoadChangesNothing) {
  TNumoraEditForm& form = Open(*Real(2, 3));
  // Three loads: a file that is no matrix, an empty text file, and then a cancelled dialog.
  FDialogs.FileChoices.push_back(ui::TFileChoice{FDir.Write("bad.mtx", "no matrix"), 1});
  FDialogs.FileChoices.push_back(ui::TFileChoice{FDir.Write("empty.txt", ""), 3});
  FDialogs.FileChoices.push_back(std::nullopt);
  for (int i = 0; i < 3; ++i) Run(form, "ALoad");
  // Two messages, one for each failed file; the cancelled dialog shows none.
  EXPECT_EQ(FDialogs.Shown.size(), 2U) << FDialogs.ShownTexts();
  EXPECT_TRUE(SameMatrix(form.Data(), *Real(2, 3)));
  EXPECT_EQ(Cell(form, 0, 0), "2x3");
}

TEST_F(NumoraEdit, ResizingKeepsTheOverlap) {
  TNumoraEditForm& form = Open(*Real(2, 3));
  // The answers for rows, then cols, taken in that order.
  FDialogs.InputAnswers = {std::string("3"), std::string("2")};
  Run(form, "ASize");
  ASSERT_EQ(FDialogs.InputQueries.size(), 2U);
  EXPECT_EQ(FDialogs.InputQueries[0].Caption, "New number of rows");
  EXPECT_EQ(FDialogs.InputQueries[0].Prompt, "Rows:");
  // Each query offers the current value.
  EXPECT_EQ(FDialogs.InputQueries[0].Value, "2");
  EXPECT_EQ(FDialogs.InputQueries[1].Caption, "New number of cols");
  EXPECT_EQ(FDialogs.InputQueries[1].Prompt, "Cols:");
  EXPECT_EQ(FDialogs.InputQueries[1].Value, "3");
  const TMtx& d = form.Data();
  ASSERT_EQ(d.Rows(), 3);
  ASSERT_EQ(d.Cols(), 2);
  // The overlap of 2 x 3 and 3 x 2 is the 2 x 2 corner, so (0, 1) keeps 1.5 and (1, 0) keeps 10.5.
  // The new row 2 is zero.
  EXPECT_EQ(d.RowValues(0)[1], 1.5);
  EXPECT_EQ(d.RowValues(1)[0], 10.5);
  EXPECT_EQ(d.RowValues(2)[1], 0);
  EXPECT_EQ(Cell(form, 0, 0), "3x2");
  // The grid has 3 rows plus the header row.
  EXPECT_EQ(form.Grid().RowCount(), 4);
  // Answers that are no size change nothing.
  TMtx before;
  before.Copy(d);
  for (const char* answer : {"abc", "-1"}) {
    // The row answer 2 is valid but the column answer is not, and the whole resize is dropped,
    // rows included.
    FDialogs.InputAnswers = {std::string("2"), std::string(answer)};
    Run(form, "ASize");
    EXPECT_TRUE(SameMatrix(form.Data(), before));
  }
  // One message for each refused answer.
  EXPECT_EQ(FDialogs.Shown.size(), 2U) << FDialogs.ShownTexts();
  EXPECT_EQ(Cell(form, 0, 0), "3x2");
}

TEST_F(NumoraEdit, OperationsFollowTheData) {
  TNumoraEditForm& form = Open(*Complex2x2());
  Run(form, "ATransp");
  // After the transpose, (0, 1) holds the old (1, 0), whose real part is 0.25.
  EXPECT_EQ(form.Data().CRowValues(0)[1].Re, 0.25);
  Run(form, "AAdjung");  // back, conjugated
  // The adjoint conjugates as it transposes, so (0, 0) becomes 1 - 2i.
  EXPECT_EQ(form.Data().CRowValues(0)[0].Im, -2);
  Run(form, "AAdjung");
  Run(form, "ATransp");
  // The four steps bring back the original matrix exactly.
  EXPECT_TRUE(SameMatrix(form.Data(), *Complex2x2()));
  Run(form, "AMag");
  EXPECT_FALSE(form.Data().Complex());
  // The magnitude of 3 + 4i is 5. The data turns real, so the grid drops to 2 value columns plus
  // the fixed one.
  EXPECT_EQ(form.Data().RowValues(1)[1], 5);
  EXPECT_EQ(form.Grid().ColCount(), 3);
  // A real matrix has no parts to take.
  for (const char* name : {"ACopyReal", "ARealPart", "AImagPart", "AMag"})
    EXPECT_FALSE(Control<QAction>(form, name).isEnabled()) << name;

  TNumoraEditForm parts;
  // ReadSettings reloads the complex matrix into the same form before each part is taken.
  ReadSettings(parts, *Complex2x2(), "", false, false, false);
  Run(parts, "AImagPart");
  // Matrix (1, 0) is 0.25 - 1.5i, so its imaginary part is -1.5.
  EXPECT_EQ(parts.Data().RowValues(1)[0], -1.5);
  ReadSettings(parts, *Complex2x2(), "", false, false, false);
  Run(parts, "ARealPart");
  EXPECT_EQ(parts.Data().RowValues(1)[0], 0.25);
  Run(parts, "ASetZero");
  // Set zero clears the values, and the grid shows them under its format.
  EXPECT_EQ(parts.Data().RowValues(1)[0], 0);
  EXPECT_EQ(Cell(parts, 1, 2), "0.0000");
}

TEST_F(NumoraEdit, TypedCellsAreReadBeforeAnOperation) {
  TMtx m;
  m.Copy(*Real(2, 2));
  // 1e-9 prints as 0.0000, so only an exact comparison shows that this cell was not read back from
  // its text.
  m.RowValues(0)[1] = 1e-9;
  TNumoraEditForm& form = Open(m, true);
  TypeInto(form, 1, 1, "8");
  Run(form, "ATransp");
  EXPECT_EQ(form.Data().RowValues(0)[0], 8);
  EXPECT_EQ(form.Data().RowValues(1)[0], 1e-9);  // never rounded by its "0.0000"
  EXPECT_EQ(Cell(form, 1, 1), "8.0000");
  // A cell that does not read stops the operation and names itself.
  TypeInto(form, 2, 2, "x");
  Run(form, "ATransp");
  EXPECT_EQ(LastMessage().rfind("Row 1, column 1: ", 0), 0U) << FDialogs.ShownTexts();
  EXPECT_EQ(form.Data().RowValues(1)[0], 1e-9);
  // So does leaving the editable mode; fixed, it reads and ends.
  Run(form, "AEditable");
  // The bad cell stopped the toggle, so the form is still editable.
  EXPECT_TRUE(form.Editable());
  EXPECT_TRUE(Control<QAction>(form, "AEditable").isChecked());
  TypeInto(form, 2, 2, "6");
  Run(form, "AEditable");
  EXPECT_FALSE(form.Editable());
  EXPECT_FALSE(Control<QAction>(form, "AEditable").isChecked());
  // Leaving editable mode reads the fixed cell first.
  EXPECT_EQ(form.Data().RowValues(1)[1], 6);
  EXPECT_EQ(form.Grid().editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(NumoraEdit, TypingOnePartOfAComplexValueKeepsTheOther) {
  TMtx m;
  m.Copy(*Complex2x2());
  // An imaginary part of 1e-9 prints as 0.0000 in the Im column.
  m.CRowValues(0)[0] = {1, 1e-9};
  TNumoraEditForm& form = Open(m, true);
  TypeInto(form, 1, 1, "5");
  // ReadGrid brings the typed cell into the data. The untouched Im cell is left alone, so 1e-9
  // survives.
  form.ReadGrid();
  EXPECT_EQ(form.Data().CRowValues(0)[0].Re, 5);
  EXPECT_EQ(form.Data().CRowValues(0)[0].Im, 1e-9);
}

TEST_F(NumoraEdit, TheDelimiterTakesACharacterCode) {
  TNumoraEditForm& form = Open(*Real(1, 2));
  QAction& action = Control<QAction>(form, "ASetDelimiter");
  // A tab delimiter is shown as the character code #9.
  EXPECT_EQ(action.text(), "Delimiter = #9");
  FDialogs.InputAnswers = {std::string("#44")};
  Run(form, "ASetDelimiter");
  EXPECT_EQ(FDialogs.InputQueries[0].Caption, "Set new delimiter");
  EXPECT_EQ(FDialogs.InputQueries[0].Prompt, "Delimiter:");
  EXPECT_EQ(FDialogs.InputQueries[0].Value, "#9");
  // #44 decodes to a comma.
  EXPECT_EQ(form.Delimiter(), ",");
  EXPECT_EQ(action.text(), "Delimiter = #44");
  Run(form, "ACopy");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "0.5,1.5\n");
  // Answers that are no delimiter keep the old one.
  for (const char* answer : {"#abc", "#", "#0", "#200", ""}) {
    FDialogs.InputAnswers = {std::string(answer)};
    Run(form, "ASetDelimiter");
    EXPECT_EQ(form.Delimiter(), ",") << answer;
    EXPECT_EQ(action.text(), "Delimiter = #44");
  }
  EXPECT_EQ(FDialogs.Shown.size(), 5U) << FDialogs.ShownTexts();
  // Text that does not start with # is taken as it stands, so a delimiter may be several
  // characters long.
  FDialogs.InputAnswers = {std::string("; ")};
  Run(form, "ASetDelimiter");
  EXPECT_EQ(form.Delimiter(), "; ");
}

TEST(DelimiterCodes, DecodeAndEncode) {
  struct Case {
    std::string Text;
    std::optional<std::string> Decoded;
  };
  for (const Case& c :
       {Case{"#9", "\t"}, Case{"#44", ","}, Case{"#32", " "}, Case{"#35", "#"}, Case{";", ";"}, Case{", ", ", "},
        Case{"#127", "\x7f"}, Case{"#128", std::nullopt}, Case{"#0", std::nullopt}, Case{"#", std::nullopt},
        Case{"#9a", std::nullopt}, Case{"a#9", std::nullopt}, Case{"", std::nullopt}, Case{"#0044", std::nullopt}}) {
    // Each text that decodes must also survive an encode-then-decode round trip.
    EXPECT_EQ(DecodeDelimiter(c.Text), c.Decoded) << c.Text;
    if (c.Decoded) {
      EXPECT_EQ(DecodeDelimiter(EncodeDelimiter(*c.Decoded)), c.Decoded) << c.Text;
    }
  }
  EXPECT_EQ(EncodeDelimiter("\t"), "#9");
  EXPECT_EQ(EncodeDelimiter(","), ",");
  // A lone # is written as a code, since the text "#" does not decode as a delimiter; a comma
  // stays as it is.
  EXPECT_EQ(EncodeDelimiter("#"), "#35");
}

TEST_F(NumoraEdit, ColumnWidthAndFormatsRedrawTheGrid) {
  TNumoraEditForm& form = Open(*Real(1, 2));
  FDialogs.InputAnswers = {std::string("100")};
  Run(form, "AColWidth");
  EXPECT_EQ(FDialogs.InputQueries[0].Caption, "Column width selection");
  EXPECT_EQ(FDialogs.InputQueries[0].Prompt, "New column width:");
  // The query offers 64, the default width.
  EXPECT_EQ(FDialogs.InputQueries[0].Value, "64");
  EXPECT_EQ(form.ColumnWidth(), 100);
  EXPECT_EQ(form.Grid().columnWidth(2), 100);
  // "wide" is no number, and 3 is refused too, like the stored 2 in a later test.
  for (const char* answer : {"wide", "3"}) {
    FDialogs.InputAnswers = {std::string(answer)};
    Run(form, "AColWidth");
    EXPECT_EQ(form.ColumnWidth(), 100) << answer;
  }
  // One message for each refused width.
  EXPECT_EQ(FDialogs.Shown.size(), 2U) << FDialogs.ShownTexts();
  FDialogs.InputAnswers = {std::string("0.0")};
  Run(form, "AStrFmt");
  EXPECT_EQ(FDialogs.InputQueries.back().Caption, "String format selection");
  EXPECT_EQ(FDialogs.InputQueries.back().Prompt, "New string format:");
  EXPECT_EQ(FDialogs.InputQueries.back().Value, "0.0000");
  // Under the format 0.0 the value 1.5 shows as 1.5.
  EXPECT_EQ(Cell(form, 2, 1), "1.5");
  Run(form, "ScientificFormatItem");
  EXPECT_TRUE(form.Scientific());
  EXPECT_EQ(Cell(form, 2, 1), "1.5");
  EXPECT_EQ(Cell(form, 1, 1), "0.5");
}

TEST_F(NumoraEdit, SettingsLiveInTheStore) {
  {
    TNumoraEditForm& form = Open(*Real(1, 2));
    FDialogs.InputAnswers = {std::string("#59"), std::string("80"), std::string("0.00")};
    Run(form, "ASetDelimiter");
    Run(form, "AColWidth");
    Run(form, "AStrFmt");
    Run(form, "ScientificFormatItem");
    ChooseFile("a.txt", 3);
    Run(form, "ASave");
    // The settings are read from the store only after the form is gone.
    FForm.reset();
  }
  const ui::TRegIniFile store("\\Software\\Halvane\\Numora");
  // The delimiter is stored as its text ";", not as the code #59 that was typed.
  EXPECT_EQ(store.ReadString("NumoraEditor", "Delimiter", ""), ";");
  EXPECT_EQ(store.ReadInteger("NumoraEditor", "ColumnWidth", 0), 80);
  EXPECT_EQ(store.ReadString("NumoraEditor", "StringFormat", ""), "0.00");
  EXPECT_TRUE(store.ReadBool("NumoraEditor", "Scientific", false));
  EXPECT_EQ(store.ReadString("NumoraEditor", "LastSaveDir", ""), FDir.Path().string());
  EXPECT_EQ(store.ReadInteger("NumoraEditor", "FormStyle", -1), 0);
  EXPECT_EQ(store.ReadInteger("NumoraEditor", "FormPosition", -1), 4);
  EXPECT_GT(store.ReadInteger("NumoraEditor", "Width", 0), 0);

  // A new form takes every setting back from the store.
  TNumoraEditForm& form = Open(*Real(1, 2));
  EXPECT_EQ(form.Delimiter(), ";");
  EXPECT_EQ(form.ColumnWidth(), 80);
  EXPECT_EQ(form.StringFormat(), "0.00");
  EXPECT_TRUE(form.Scientific());
  EXPECT_TRUE(Control<QAction>(form, "ScientificFormatItem").isChecked());
  EXPECT_EQ(Control<QAction>(form, "ASetDelimiter").text(), "Delimiter = ;");
  EXPECT_EQ(form.Grid().columnWidth(1), 80);
  ChooseFile("b.txt", 3);
  Run(form, "ASave");
  // The save dialog starts in the stored last save folder.
  EXPECT_EQ(FDialogs.FileDialogs.back().InitialDir, FDir.Path().string());
}

TEST_F(NumoraEdit, StoredSettingsThatDoNotReadGiveTheDefaults) {
  {
    ui::TRegIniFile store("\\Software\\Halvane\\Numora");
    // A delimiter code that does not decode, a width of 2 and a stored form style of 3.
    store.WriteString("NumoraEditor", "Delimiter", "#abc");
    store.WriteInteger("NumoraEditor", "ColumnWidth", 2);
    store.WriteInteger("NumoraEditor", "FormStyle", 3);
    store.UpdateFile();
  }
  classlib::TWarningRecorder warnings;
  TNumoraEditForm& form = Open(*Real(1, 2));
  EXPECT_EQ(form.Delimiter(), "\t");
  EXPECT_EQ(form.ColumnWidth(), 64);
  // Only the bad delimiter gives a warning, and it names the stored text; the bad width falls back
  // to 64 without one.
  ASSERT_EQ(warnings.Warnings().size(), 1U);
  EXPECT_NE(warnings.Warnings()[0].find("#abc"), std::string::npos);
  // A stored stay-on-top style is kept.
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(NumoraEdit, TheChartMenuDrawsRowsAndColumns) {
  TNumoraEditForm& form = Open(*Real(3, 4));
  QMenu& chart = Control<QMenu>(form, "ChartMenu");
  EXPECT_TRUE(chart.menuAction()->isVisible());
  ASSERT_EQ(chart.actions().size(), 2);
  EXPECT_EQ(chart.actions()[0]->text(), "Series in rows");
  // Two commands, one for rows and one for columns.
  EXPECT_EQ(chart.actions()[1]->text(), "Series in cols");
  // Rows of a matrix go to the colour grid, columns transposed.
  std::vector<std::pair<int, int>> shown;
  // Each chart window opens modally. The hook records what its one series holds: a grid series'
  // matrix shape, or a line series' point count with 0 beside it.
  const auto inspect = [&](QDialog& window) {
    auto& view = Control<chart::TKivPanelWidget>(window, "ValuesChart");
    auto& c = dynamic_cast<chart::TChart&>(view.Panel());
    EXPECT_EQ(c.SeriesCount(), 1);
    if (auto* grid = dynamic_cast<TMtxGridSeries*>(c.Series(0)))
      shown.push_back({grid->Matrix().Rows(), grid->Matrix().Cols()});
    if (auto* line = dynamic_cast<chart::TFastLineSeries*>(c.Series(0))) shown.push_back({line->Count(), 0});
    return static_cast<int>(QDialog::Rejected);
  };
  // One hook for each of the two chart commands.
  FDialogs.Modals = {inspect, inspect};
  Run(form, "KivItemDrawRows");
  Run(form, "KivItemDrawCols");
  // In rows, the 3 x 4 matrix is shown as it is; in columns, it is transposed to 4 x 3.
  EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{3, 4}, {4, 3}}));
  // A single row is a line of its values; one column leaves "in rows" off.
  TNumoraEditForm row;
  ReadSettings(row, *Real(1, 5), "", false, false, false);
  FDialogs.Modals = {inspect};
  Run(row, "KivItemDrawRows");
  // Series in cols is off for a single row.
  EXPECT_FALSE(Control<QAction>(row, "KivItemDrawCols").isEnabled());
  // A single row is drawn as a line of its 5 points.
  EXPECT_EQ(shown.back(), (std::pair<int, int>{5, 0}));
  TNumoraEditForm column;
  ReadSettings(column, *Real(5, 1), "", false, false, false);
  EXPECT_FALSE(Control<QAction>(column, "KivItemDrawRows").isEnabled());
  EXPECT_TRUE(Control<QAction>(column, "KivItemDrawCols").isEnabled());
  FreeValuesWindow();
}

}  // namespace
}  // namespace analysis_ui
