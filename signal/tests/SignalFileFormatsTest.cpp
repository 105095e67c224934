// The signal file formats' table, the open/save filter, the choice of a
// format by extension, and the number text of the text formats.
// Covers signal/files/SignalFileFormats.cpp, signal/files/SignalFileText.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "signal/files/SignalFileFormats.h"
#include "signal/files/SignalFileInternal.h"
#include "testing/TestSupport.h"

namespace {

using orvel::testing::Raises;

// The filter is description|pattern pairs in this exact order, with dbn before sfs and All files
// last.
TEST(SignalFileFormats, FilterListsDbnBeforeSfs) {
  EXPECT_EQ(sig::SignalFileFilter,
            "Binary multi precision records (*.dat)|*.dat|Multi record ASCII (*.sgl)|*.sgl|Binary single precision "
            "records (*.bin)|*.bin|Binary double precision records (*.dbn)|*.dbn|Single column ASCII (*.sfs)|*.sfs|Two "
            "column ASCII (*.asc)|*.asc|Windows PCM (*.wav)|*.wav|All files (*.*)|*.*");
}

// The extension match ignores case and uses the last dot of the name part only. So "g.tar.dbn"
// gives dbn, and the dot in "dir.x/" is not taken for an extension.
TEST(SignalFileFormats, ExtensionsAndNames) {
  const struct {
    const char* File;
    sig::TFileFormat Format;
    const char* Name;
  } cases[] = {{"a.dat", sig::ffDat, "Binary DAT"},     {"dir.x/b.SGL", sig::ffSgl, "Text SGL"},
               {"c.Bin", sig::ffBin, "Binary BIN"},     {"x.WAV", sig::ffWav, ""},
               {"/t/e.sfs", sig::ffSfs, "Text SFS"},    {"f.asc", sig::ffAsc, "Text ASC"},
               {"g.tar.dbn", sig::ffDbn, "Binary DBN"}};
  for (const auto& c : cases) {
    EXPECT_EQ(sig::FileFormatOfName(c.File), c.Format) << c.File;
    EXPECT_EQ(sig::FileFormatName(c.Format), c.Name);
  }
  EXPECT_EQ(sig::FileFormatExtension(sig::ffDbn), ".dbn");
  // The message ends with the extension found. For "dir.dat/x" the only dot is in the directory,
  // so the extension is empty.
  EXPECT_TRUE(Raises([] { sig::FileFormatOfName("x.txt"); }, "Unknown file file format extension: .txt"));
  EXPECT_TRUE(Raises([] { sig::FileFormatOfName("dir.dat/x"); }, "Unknown file file format extension: "));
}

TEST(SignalFileText, NumbersAreReadWithAPoint) {
  // ParseReal allows surrounding blanks, one sign, an exponent and INF. It refuses a decimal
  // comma, empty text, trailing characters and a doubled sign.
  const struct {
    const char* Text;
    bool Ok;
    double Value;
  } reals[] = {{"1.5", true, 1.5},   {" -2E3\t", true, -2000}, {"+4", true, 4},   {"1,5", false, 0},
               {"", false, 0},       {"1.5x", false, 0},       {"++4", false, 0}, {"INF", true, INFINITY},
               {"-INF", true, -INFINITY}};
  for (const auto& r : reals) {
    double v = 0;
    EXPECT_EQ(sig::detail::ParseReal(r.Text, v), r.Ok) << r.Text;
    if (r.Ok) {
      EXPECT_EQ(v, r.Value) << r.Text;
    }
  }
  double v = 0;
  // NaN never compares equal to itself, so it is checked with isnan rather than in the table.
  EXPECT_TRUE(sig::detail::ParseReal("NAN", v));
  EXPECT_TRUE(std::isnan(v));
  // A text ending in 'i' sets Complex, and "-3i" has a real part of 0. A plain number leaves
  // Complex false and Im 0. The imaginary part needs digits before the 'i', so "1+i" is refused.
  const struct {
    const char* Text;
    bool Ok;
    double Re, Im;
    bool Complex;
  } complexes[] = {{"1+2i", true, 1, 2, true},    {"1.5-0.25i", true, 1.5, -0.25, true}, {"-3i", true, 0, -3, true},
                   {"7", true, 7, 0, false},      {"1+i", false, 0, 0, false},           {"1*2i", false, 0, 0, false},
                   {"1e-3+1e3i", true, 1e-3, 1e3, true}};
  for (const auto& c : complexes) {
    double re = 0, im = 0;
    bool complex = false;
    EXPECT_EQ(sig::detail::ParseComplex(c.Text, re, im, complex), c.Ok) << c.Text;
    if (!c.Ok) continue;
    EXPECT_EQ(re, c.Re) << c.Text;
    EXPECT_EQ(im, c.Im) << c.Text;
    EXPECT_EQ(complex, c.Complex) << c.Text;
  }
  // Blanks are allowed, but fractions are refused. So is 2147483648, which is one past the int32
  // maximum.
  std::int32_t n = 0;
  EXPECT_TRUE(sig::detail::ParseInt32(" 42 ", n));
  EXPECT_EQ(n, 42);
  EXPECT_FALSE(sig::detail::ParseInt32("4.2", n));
  EXPECT_FALSE(sig::detail::ParseInt32("2147483648", n));
  // At most 15 significant digits are written, so 1/3 gives fifteen 3s.
  EXPECT_EQ(sig::detail::ValueText(0.1), "0.1");
  EXPECT_EQ(sig::detail::ValueText(1.0 / 3), "0.333333333333333");
}

// Rounded to 15 digits, the doubles nearest the largest one would be written
// past it: they are written as the largest 15-digit text a double holds, and
// the rounded-up text that files written before hold reads as the largest
// double; texts further out are still no number.
TEST(SignalFileText, TheLargestDoublesAreWrittenAndReadWithoutOverflow) {
  constexpr double kMax = std::numeric_limits<double>::max();
  // The largest double rounded to 15 digits would be 1.79769313486232E308, which is beyond the
  // largest double. It and its neighbours up to 1.797693134862315e308 are therefore written as
  // ...231E308.
  const struct {
    double Value;
    const char* Text;
  } written[] = {{kMax, "1.79769313486231E308"},
                 {-kMax, "-1.79769313486231E308"},
                 {1.797693134862315e308, "1.79769313486231E308"},
                 {1.79769313486231e308, "1.79769313486231E308"},
                 {1.7976931348623e308, "1.7976931348623E308"}};
  for (const auto& w : written) EXPECT_EQ(sig::detail::ValueText(w.Value), w.Text) << w.Value;
  // "...232E308" in any mantissa or exponent spelling reads as the largest double, while
  // "...233E308" and anything larger is refused. Underflow reads as zero and keeps its sign, so
  // -1E-400 gives -0.0, which signbit checks. 3E-324 rounds up to the smallest denormal, while
  // 2E-324 rounds down to 0.
  const struct {
    const char* Text;
    bool Ok;
    double Value;
  } read[] = {{"1.79769313486232E308", true, kMax},    {"-1.79769313486232E308", true, -kMax},
              {"+1.79769313486232e+308", true, kMax},  {"17976931348623.2E295", true, kMax},
              {"1.79769313486233E308", false, 0},      {"1.8E308", false, 0},
              {"1E309", false, 0},                     {"-1E400", false, 0},
              {"1E-400", true, 0},                     {"179769313486232E294", true, kMax},
              {"2E-324", true, 0},                     {"-1E-400", true, -0.0},
              {"3E-324", true, std::numeric_limits<double>::denorm_min()}};
  for (const auto& r : read) {
    double re = 0, im = 0;
    bool complex = false;
    EXPECT_EQ(sig::detail::ParseComplex(r.Text, re, im, complex), r.Ok) << r.Text;
    if (r.Ok) {
      EXPECT_EQ(re, r.Value) << r.Text;
      EXPECT_EQ(std::signbit(re), std::signbit(r.Value)) << r.Text;
    }
  }
  double im = 0, re = 0;
  bool complex = false;
  // The same limit applies to the imaginary part, so "-...232E308i" reads as -kMax.
  EXPECT_TRUE(sig::detail::ParseComplex("1-1.79769313486232E308i", re, im, complex));
  EXPECT_EQ(im, -kMax);
}

// Text is wrapped in double quotes. A long text is cut to its first 40 characters followed by
// "...".
TEST(SignalFileText, MessagesQuoteAShortPieceOfTheFile) {
  EXPECT_EQ(sig::detail::Quoted("abc"), "\"abc\"");
  EXPECT_EQ(sig::detail::Quoted(std::string(1000, 'x')), "\"" + std::string(40, 'x') + "...\"");
}

// A CR before the LF is dropped and an empty line is kept. A final line ending does not add an
// empty last line.
TEST(SignalFileText, LinesEndInLfOrCrLf) {
  std::vector<std::string> lines;
  sig::detail::ForEachLine("a\r\nb\n\nc", [&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "c"}));
  lines.clear();
  sig::detail::ForEachLine("x\r\n", [&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(lines, (std::vector<std::string>{"x"}));
}

}  // namespace
