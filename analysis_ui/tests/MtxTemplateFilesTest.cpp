// Parameter template files: the dialogs and their filter, the ".cfg"
// extension the first filter forces, a file of another class refused, a
// missing file, and template mode lowered on every path.
// Covers: analysis_ui/dialogs/MtxTemplateFiles.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis_ui/dialogs/MtxDialogs.h"
#include "platform/ui/testing/WindowTest.h"
#include "signal/files/MtxProgressDialog.h"
#include "signal/analyzers/SpectrumAnalyzer.h"
#include "testing/TestSupport.h"

namespace analysis_ui {
namespace {

using orvel::testing::Raises;

// Fixture whose FDialogs queue the answers the file dialogs get and record each dialog that was
// opened, and whose FDir is the folder the chosen files live in; both are inherited from
// ui::TWindowTest.
class MtxTemplateFiles : public ui::TWindowTest {
 protected:
  // An analyser whose parameters (Harmonics) and data (Length) differ from a
  // new one's.
  static void Prepare(sig::TSpectrumAnalyzer& analyzer) {
    analyzer.SetHarmonics(3);
    analyzer.SetLength(200);
  }
  void ChooseFile(const std::string& name, int filterIndex) {
    // Queues one answer for the next file dialog: the full path of name inside the test folder and
    // the filter the user picks, counted from 1. Answers are used in the order they were pushed.
    FDialogs.FileChoices.push_back(ui::TFileChoice{FDir.File(name), filterIndex});
  }
};

TEST_F(MtxTemplateFiles, TheFirstFilterSavesACfgFileOfParametersOnly) {
  sig::TSpectrumAnalyzer source;
  Prepare(source);
  // The typed ".txt" name is chosen under filter 1, so the saved file must come out as
  // "params.cfg", as the two existence checks below show.
  ChooseFile("params.txt", 1);
  EXPECT_TRUE(SaveTemplates(source));
  ASSERT_EQ(FDialogs.FileDialogs.size(), 1U);
  EXPECT_TRUE(FDialogs.FileDialogs[0].Save);
  EXPECT_EQ(FDialogs.FileDialogs[0].Filter, "Config files (*.cfg)|*.cfg|All files (*.*)|*.*");
  EXPECT_EQ(FDialogs.FileDialogs[0].FilterIndex, 1);
  // Template mode is checked to be lowered after the save as well as after each load and failure
  // below.
  EXPECT_FALSE(source.TemplateMode());
  EXPECT_TRUE(std::filesystem::exists(FDir.File("params.cfg")));
  EXPECT_FALSE(std::filesystem::exists(FDir.File("params.txt")));

  sig::TSpectrumAnalyzer target;
  // Length 100 differs from the source's 200, so still finding 100 after the load shows Length was
  // not read from the file.
  target.SetLength(100);
  ChooseFile("params.cfg", 1);
  EXPECT_TRUE(LoadTemplates(target));
  // The load is the second dialog recorded, hence index 1, and it is an open dialog, not a save.
  EXPECT_FALSE(FDialogs.FileDialogs[1].Save);
  EXPECT_EQ(FDialogs.FileDialogs[1].Filter, "Config files (*.cfg)|*.cfg|All files (*.*)|*.*");
  EXPECT_FALSE(target.TemplateMode());
  EXPECT_EQ(target.Harmonics(), 3);
  // The data stayed out of the template.
  EXPECT_EQ(target.Length(), 100);
}

TEST_F(MtxTemplateFiles, AllFilesKeepsTheTypedName) {
  sig::TSpectrumAnalyzer source;
  // Filter 2 is "All files", so the name is kept as typed and no ".cfg" is forced.
  ChooseFile("params.set", 2);
  EXPECT_TRUE(SaveTemplates(source));
  EXPECT_TRUE(std::filesystem::exists(FDir.File("params.set")));
  EXPECT_FALSE(std::filesystem::exists(FDir.File("params.cfg")));
}

TEST_F(MtxTemplateFiles, AFileOfAnotherClassIsRefusedAndChangesNothing) {
  sig::TSpectrumAnalyzer source;
  Prepare(source);
  ChooseFile("analyser.cfg", 1);
  // The result is not checked here; this save only makes the file that the other class then tries
  // to load.
  SaveTemplates(source);
  sig::TMtxProgressDialog other;
  // Max 7 is the value that must survive the refused load.
  other.SetMax(7);
  ChooseFile("analyser.cfg", 1);
  try {
    LoadTemplates(other);
    // Reached only if the load returned without throwing.
    ADD_FAILURE() << "loaded";
  } catch (const classlib::Exception& e) {
    // The message goes on to name the file.
    EXPECT_EQ(e.Message().rfind("Data format type missmatch: TSpectrumAnalyzer <> TMtxProgressDialog", 0), 0U)
        << e.Message();
  }
  // A refused load leaves both the mode and the component's own value as they were.
  EXPECT_FALSE(other.TemplateMode());
  EXPECT_EQ(other.Max(), 7);
}

TEST_F(MtxTemplateFiles, AMissingFileLeavesNoTemplateModeBehind) {
  sig::TSpectrumAnalyzer target;
  Prepare(target);
  ChooseFile("nowhere.cfg", 1);
  // The file is never written, so the load fails before anything is read.
  EXPECT_TRUE(Raises([&] { LoadTemplates(target); }, "File not found!"));
  EXPECT_FALSE(target.TemplateMode());
  // Harmonics keeps the 3 from Prepare, since nothing was loaded.
  EXPECT_EQ(target.Harmonics(), 3);
  // A copy carries the data again.
  sig::TSpectrumAnalyzer copy;
  copy.Assign(target);
  EXPECT_EQ(copy.Length(), 200);
}

TEST_F(MtxTemplateFiles, CancelledDialogsReadAndWriteNothing) {
  sig::TSpectrumAnalyzer signal;
  // Two cancelled answers: one for the save dialog, then one for the load dialog.
  FDialogs.FileChoices = {std::nullopt, std::nullopt};
  EXPECT_FALSE(SaveTemplates(signal));
  EXPECT_FALSE(LoadTemplates(signal));
  EXPECT_FALSE(signal.TemplateMode());
  // An empty listing means neither call created a file in the folder.
  EXPECT_EQ(FDir.Listing(), "");
}

TEST_F(MtxTemplateFiles, AFileThatDoesNotReadLeavesTheComponentAsItWas) {
  sig::TSpectrumAnalyzer target;
  Prepare(target);
  // FDir.Write creates the file with text that is no template and returns its path, so the dialog
  // hands back a file that exists but does not read.
  FDialogs.FileChoices.push_back(ui::TFileChoice{FDir.Write("bad.cfg", "not a template"), 1});
  // Unlike the missing file, this fails while reading the contents, and still both the parameter
  // and the data from Prepare must survive.
  EXPECT_THROW(LoadTemplates(target), classlib::Exception);
  EXPECT_FALSE(target.TemplateMode());
  EXPECT_EQ(target.Harmonics(), 3);
  EXPECT_EQ(target.Length(), 200);
}

}  // namespace
}  // namespace analysis_ui
