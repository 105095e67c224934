// The README's pictures, drawn by the windows themselves over the bundled
// sample history: the generator after a design (its price page and its
// amplitude page, each beside the indicator text) and the quote spectrum
// window after "Расчет". With ORVEL_WRITE_DOC_PICTURES set (scripts/doc-pictures)
// they are written into docs/images/; otherwise each is compared with the
// committed picture by its layout, not its pixels (DocPictureCompare.h).
#include <QFile>
#include <QImage>
#include <QTabWidget>

#include <cstdlib>
#include <string>

#include "DocPictureCompare.h"
#include "WorkbenchFixture.h"
#include "SpectrumFixture.h"

namespace workbench {
namespace {

bool Writing() {
  const char* value = std::getenv("ORVEL_WRITE_DOC_PICTURES");
  return value != nullptr && *value != '\0';
}

std::string PictureFile(const std::string& name) { return std::string(ORVEL_DOC_IMAGES) + "/" + name + ".png"; }

// Writes the picture, or checks the window against the committed one.
void WriteOrCompare(const QImage& shot, const std::string& name) {
  const std::string file = PictureFile(name);
  if (Writing()) {
    ASSERT_TRUE(SaveDocPicture(shot, file)) << file;
  } else {
    const QImage committed(QString::fromStdString(file));
    ASSERT_FALSE(committed.isNull()) << file << " is missing: scripts/doc-pictures writes it";
    const TLayoutDifference difference = CompareLayout(shot, committed);
    EXPECT_TRUE(difference.Matches()) << name << ": " << difference.Describe()
                                      << "; if the window was meant to change, run scripts/doc-pictures";
  }
  EXPECT_LE(QFile(QString::fromStdString(file)).size(), DocPictureBytesLimit) << file;
}

class DocPictures : public TSpectrumTest {
 protected:
  QImage Shot(const std::string& name) {
    QTest::qWait(50);
    return ui::Screenshot(*FMain, name);
  }
};

TEST_F(DocPictures, TheGeneratorOverTheSampleHistory) {
  StartWorkbench(OwnMethodSettings);
  TfrmRemez& g = Generator();
  FDialogs.FileChoices.push_back(TFileChoice{ORVEL_SAMPLE_HISTORY, 1});
  FMain->actFileOpen->trigger();
  ASSERT_EQ(g.PriceChart().Bars.size(), 5000u);
  DesignAndWait(g);
  ASSERT_FALSE(g.IndicatorText().empty());
  ASSERT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
  g.pcText->setCurrentIndex(0);

  g.pcMain->setCurrentWidget(g.tsTimeChart);
  WriteOrCompare(Shot("doc_generator_price"), "generator-price");
  g.pcMain->setCurrentIndex(0);
  WriteOrCompare(Shot("doc_generator_response"), "generator-response");
}

TEST_F(DocPictures, TheSpectrumWindowOverTheSampleHistory) {
  TfrmSpectrum& spectrum = OpenSpectrumWindow();
  Open(ORVEL_SAMPLE_HISTORY);
  QTest::mouseClick(spectrum.btnCalc, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return spectrum.Series3->Count() > 0; }, 20000));
  ASSERT_TRUE(FDialogs.Shown.empty()) << FDialogs.ShownTexts();
  WriteOrCompare(Shot("doc_spectrum"), "spectrum");
}

// The comparison sees a layout change: the committed generator picture
// against itself moved by a control's height fails, against itself with its
// text drawn a pixel aside does not.
TEST_F(DocPictures, TheComparisonTellsAMovedLayoutFromMovedGlyphs) {
  const QImage committed(QString::fromStdString(PictureFile("generator-price")));
  ASSERT_FALSE(committed.isNull());
  const QImage picture = committed.convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(CompareLayout(picture, committed).Matches());
  const QImage aside = Shifted(picture, 1, 0);
  EXPECT_TRUE(CompareLayout(aside, committed).Matches()) << CompareLayout(aside, committed).Describe();
  const QImage moved = Shifted(picture, 0, 24);
  EXPECT_FALSE(CompareLayout(moved, committed).Matches()) << CompareLayout(moved, committed).Describe();
  EXPECT_FALSE(CompareLayout(picture.scaled(1280, 760), committed).Matches());
}

}  // namespace
}  // namespace workbench
