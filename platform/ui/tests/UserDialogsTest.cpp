// The prompts and the failure handler: guarded handlers with and without the
// signal's arguments, the guard of the event loop, the process-wide dialogs,
// modal windows run through the script, the program's boxes opened without a
// loop of their own, the input box, file filters, and the test main's own set-up.
// Covers: UserDialogs.cpp, Guarded.h, Application.cpp, testing/WindowTestMain.cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <clocale>
#include <stdexcept>
#include <vector>

#include "platform/classlib/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/RegistryStore.h"
#include "platform/ui/testing/WindowTest.h"

namespace ui {
namespace {

using Prompts = TWindowTest;

// Guarded wraps a slot so that an exception is caught and shown through the given dialogs as one
// error box with an OK button and the application's caption. Because the wrapper returns normally,
// the second slot on the same signal still runs.
TEST_F(Prompts, AFailureInAHandlerIsShownAndTheHandlerReturns) {
  QPushButton button;
  int after = 0;
  QObject::connect(&button, &QPushButton::clicked, &button,
                   Guarded(FDialogs, [] { throw classlib::Exception("Handler failed"); }));
  QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++after; });
  button.click();
  ASSERT_EQ(FDialogs.Shown.size(), 1u);
  EXPECT_EQ(FDialogs.Shown[0].Text, "Handler failed");
  EXPECT_EQ(FDialogs.Shown[0].Caption, "Orvel");
  EXPECT_EQ(FDialogs.Shown[0].Icon, miError);
  EXPECT_EQ(FDialogs.Shown[0].Buttons, mbOK);
  // The next slot of the signal still ran.
  EXPECT_EQ(after, 1);
}

// Guarded accepts bodies that take the signal's parameters and bodies that take none, all on one
// textChanged signal. A std::runtime_error is shown by its message text. The first setText throws
// nothing and so shows no box.
TEST_F(Prompts, GuardedBodiesTakeTheSignalsArgumentsWhenTheyAskForThem) {
  QLineEdit edit;
  QString seen;
  int plain = 0;
  QObject::connect(&edit, &QLineEdit::textChanged, &edit, Guarded([&](const QString& text) { seen = text; }));
  QObject::connect(&edit, &QLineEdit::textChanged, &edit, Guarded([&] { ++plain; }));
  QObject::connect(&edit, &QLineEdit::textChanged, &edit, Guarded([](const QString& text) {
                     if (text == "bad") throw std::runtime_error("bad text");
                   }));
  edit.setText("abc");
  EXPECT_EQ(seen, "abc");
  EXPECT_EQ(plain, 1);
  EXPECT_TRUE(FDialogs.Shown.empty());
  edit.setText("bad");
  ASSERT_EQ(FDialogs.Shown.size(), 1u);
  EXPECT_EQ(FDialogs.Shown[0].Text, "bad text");
}

// The wrapper made before the swap shows its failure on whatever Dialogs() returns when it throws,
// here the other dialogs. RunGuarded runs its body at once, on the fixture's dialogs. A thrown
// int, which is no exception class, is shown as "Unknown error". SetDialogs returns the dialogs it
// replaced, and the test puts them back.
TEST_F(Prompts, GuardsUseTheDialogsInstalledWhenTheFailureHappens) {
  auto body = Guarded([] { throw 42; });
  RunGuarded([] { throw classlib::EConvertError("'x' is not a valid floating point value"); });
  TScriptedDialogs other;
  TUserDialogs* mine = SetDialogs(&other);
  EXPECT_EQ(mine, &FDialogs);
  EXPECT_EQ(&Dialogs(), &other);
  body();
  SetDialogs(mine);
  ASSERT_EQ(FDialogs.Shown.size(), 1u);
  EXPECT_EQ(FDialogs.Shown[0].Text, "'x' is not a valid floating point value");
  ASSERT_EQ(other.Shown.size(), 1u);
  EXPECT_EQ(other.Shown[0].Text, "Unknown error");
}

// An exception thrown from an event() override is caught by the application's event dispatch.
// sendEvent then returns false and the message is shown. This needs the application object to be a
// TApplication, which is asserted first.
TEST_F(Prompts, TheEventLoopStopsWhatAnEventOverrideLetThrough) {
  class TThrowing : public QObject {
   public:
    bool event(QEvent*) override { throw std::runtime_error("Event failed"); }
  } throwing;
  ASSERT_NE(dynamic_cast<TApplication*>(QCoreApplication::instance()), nullptr);
  QEvent event(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&throwing, &event));
  ASSERT_EQ(FDialogs.Shown.size(), 1u);
  EXPECT_EQ(FDialogs.Shown[0].Text, "Event failed");
}

// Under the scripted dialogs, ShowModal takes the first queued function, which plays the user's
// part and returns the dialog's result. One call empties the queue.
TEST_F(Prompts, ModalWindowsRunThroughTheScript) {
  QDialog dialog;
  dialog.setObjectName("Probe");
  FDialogs.Modals.push_back([](QDialog& d) {
    EXPECT_EQ(d.objectName(), "Probe");
    d.accept();
    return d.result();
  });
  EXPECT_EQ(ShowModal(dialog), QDialog::Accepted);
  EXPECT_TRUE(FDialogs.Modals.empty());
}

// Scripted answers are used in the order queued. After the two queued answers run out, an OK-only
// box gives mrOK. A nullopt input answer acts as cancel, which makes InputBox return its default.
// Each query's prompt and value are recorded. The file dialog records the filter index it was
// asked with (1), while the answer can pick another (2).
TEST_F(Prompts, QuestionsAndInputsTakeTheirAnswersInOrder) {
  FDialogs.Answers = {mrYes, mrCancel};
  EXPECT_EQ(Dialogs().MessageBox("Append?", "Confirm", mbYesNo, miQuestion), mrYes);
  EXPECT_EQ(Dialogs().MessageBox("Save?", "Confirm", mbYesNoCancel, miQuestion), mrCancel);
  EXPECT_EQ(Dialogs().MessageBox("Done", "Info", mbOK, miInformation), mrOK);

  FDialogs.InputAnswers = {std::string("Template 2"), std::nullopt};
  EXPECT_EQ(Dialogs().InputQuery("New template:", "Save this template as:", "Template 1"), "Template 2");
  // Cancel in an input box gives its default.
  EXPECT_EQ(Dialogs().InputBox("Column width selection", "New column width:", "64"), "64");
  ASSERT_EQ(FDialogs.InputQueries.size(), 2u);
  EXPECT_EQ(FDialogs.InputQueries[1].Prompt, "New column width:");
  EXPECT_EQ(FDialogs.InputQueries[1].Value, "64");

  FDialogs.FileChoices = {TFileChoice{"/tmp/a.cfg", 2}};
  const auto choice = Dialogs().SaveFileDialog(nullptr, "Config files (*.cfg)|*.cfg|All files (*.*)|*.*", 1);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->FilterIndex, 2);
  ASSERT_EQ(FDialogs.FileDialogs.size(), 1u);
  EXPECT_TRUE(FDialogs.FileDialogs[0].Save);
  EXPECT_EQ(FDialogs.FileDialogs[0].FilterIndex, 1);

  FDialogs.ColorAnswers = {TColor{0x0000FF}};
  EXPECT_EQ(Dialogs().ColorDialog(nullptr, 0), TColor{0x0000FF});
  FDialogs.PictureAnswers = {std::nullopt};
  EXPECT_FALSE(Dialogs().OpenPictureDialog(nullptr));
}

// The program's opened message and modal window return at once, without a
// loop of their own: the box is up and modal to the program, and what
// follows runs once it is answered, from the event loop; a dialog the
// program keeps tells only each showing's end.
TEST_F(Prompts, OpenedBoxesReturnAtOnceAndTellTheirAnswerLater) {
  // Uses the real Qt dialogs rather than the scripted ones, with an owner window already showing.
  TQtUserDialogs qt;
  QDialog owner;
  owner.show();
  int closed = 0;
  qt.OpenMessage("неполный последний бар пропущен", "Orvel", miWarning, [&] { ++closed; });
  QMessageBox* box = nullptr;
  // The opened box is found among the top-level widgets by its object name and its visibility.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == "OpenedMessageBox" && window->isVisible()) box = qobject_cast<QMessageBox*>(window);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "неполный последний бар пропущен");
  EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(closed, 0);
  const QPointer<QMessageBox> gone(box);
  // Clicking OK runs the callback during the click itself. The box is then scheduled for deletion,
  // which sending the deferred-delete events carries out, so the QPointer becomes null.
  QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  EXPECT_EQ(closed, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());

  QDialog kept;
  std::vector<int> results;
  // The same kept dialog is opened twice. Each OpenModal shows it application-modal, and its
  // callback fires only at done(), with that showing's result. The first showing's callback does
  // not fire again at the second showing, so the results are exactly Accepted then Rejected.
  for (const int answer : {QDialog::Accepted, QDialog::Rejected}) {
    qt.OpenModal(kept, [&](int result) { results.push_back(result); });
    EXPECT_TRUE(kept.isVisible());
    EXPECT_EQ(kept.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(results.size(), static_cast<std::size_t>(answer == QDialog::Accepted ? 0 : 1));
    kept.done(answer);
  }
  EXPECT_EQ(results, (std::vector<int>{QDialog::Accepted, QDialog::Rejected}));
  // The real dialogs never show anything through the fixture's scripted ones.
  EXPECT_TRUE(FDialogs.Shown.empty());
}

// Filters written as name|pattern pairs become Qt name filters. Patterns separated by ';' become
// space-separated. The pattern is appended in brackets unless the name already ends with it,
// compared without case, so *.MTX matches "(*.mtx)". A name with no pattern after it is dropped,
// and an empty string gives no filters.
TEST(FileDialogFilters, BecomeQtNameFilters) {
  EXPECT_EQ(FileDialogFilters("Параметры фильтров (*.prm)|*.prm"), QStringList{"Параметры фильтров (*.prm)"});
  EXPECT_EQ(FileDialogFilters("Config files (*.cfg)|*.cfg|All files (*.*)|*.*"),
            (QStringList{"Config files (*.cfg)", "All files (*.*)"}));
  EXPECT_EQ(FileDialogFilters("Mtx files (*.mtx)|*.MTX|Matrix market files (*.mtx)|*.tmx"),
            (QStringList{"Mtx files (*.mtx)", "Matrix market files (*.mtx) (*.tmx)"}));
  EXPECT_EQ(FileDialogFilters("Texts|*.txt;*.mql"), QStringList{"Texts (*.txt *.mql)"});
  EXPECT_EQ(FileDialogFilters("Odd|*.a|Lonely"), QStringList{"Odd (*.a)"});
  EXPECT_TRUE(FileDialogFilters("").isEmpty());
}

// The test main sets the C numeric locale, points the registry store at a file other than the
// default one, and sets the application name.
TEST(WindowTestMain, RunsInTheCNumericLocaleWithATemporaryStore) {
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_NE(RegistryFile(), DefaultRegistryFile());
  EXPECT_EQ(QCoreApplication::applicationName(), "Orvel");
}

}  // namespace
}  // namespace ui
