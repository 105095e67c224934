/*
 * Tests of TestSupport's helpers: Raises and RaisedMessage compare an exception's whole message,
 * NearRel and NearScaled judge closeness including NaN and infinities, TTempDir removes itself
 * with its files, TFileSizeLimit caps file writes only within its scope, and TestSeed takes its
 * seed from ORVEL_SEED or the given default.
 */
#include "testing/TestSupport.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/classlib/Exception.h"

namespace orvel::testing {
namespace {

// For NearRel's cases: NaN is near only NaN, and an infinity only the same infinity.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(TestSupport, RaisesComparesTheWholeMessage) {
  auto raise = [] { throw classlib::Exception("Index out of range"); };
  EXPECT_TRUE(Raises(raise, "Index out of range"));
  EXPECT_FALSE(Raises(raise, "Index out of"));
  EXPECT_FALSE(Raises([] {}, "Index out of range"));
  EXPECT_EQ(RaisedMessage(raise), "Index out of range");
  EXPECT_EQ(RaisedMessage([] {}), "<none>");
  // RaisedMessage does not catch an exception of another type; it reaches the caller.
  EXPECT_THROW(RaisedMessage([] { throw std::runtime_error("other"); }), std::runtime_error);
}

TEST(TestSupport, NearRelAndNearScaled) {
  struct Case {
    double actual, expected, tol;
    bool near;
  } cases[] = {
      {1.0 + 1e-13, 1.0, 1e-12, true}, {1.0 + 1e-11, 1.0, 1e-12, false}, {1e-20, 0.0, 1e-12, false},
      {kNan, kNan, 1e-12, true},       {1.0, kNan, 1e-12, false},        {kInf, kInf, 1e-12, true},
      {-kInf, kInf, 1e-12, false},     {1e300, kInf, 1e-12, false},
  };
  // The relative tolerance gives no room around zero: 1e-20 is not near 0.0, while NearScaled with
  // a scale of 1.0 accepts 1e-15 there.
  for (const Case& c : cases) EXPECT_EQ(bool(NearRel(c.actual, c.expected, c.tol)), c.near) << c.actual << " " << c.expected;
  EXPECT_TRUE(NearScaled(1e-15, 0.0, 1e-12, 1.0));
  EXPECT_FALSE(NearScaled(1e-11, 0.0, 1e-12, 1.0));
}

TEST(TestSupport, TempDirIsRemovedWithItsContent) {
  std::filesystem::path path;
  {
    TTempDir dir;
    path = dir.Path();
    const std::string file = dir.Write("b.txt", "bytes");
    dir.Write("a.txt", "");
    EXPECT_EQ(FileBytes(file), "bytes");
    // The names come in name order, not the order they were written, each followed by ';'.
    EXPECT_EQ(dir.Listing(), "a.txt;b.txt;");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TestSupport, FileSizeLimitFailsWritesPastItForItsScopeOnly) {
  TTempDir dir;
  const std::string name = dir.File("full.bin");
  {
    TFileSizeLimit full(10);
    std::ofstream out(name, std::ios::binary);
    out << std::string(100, 'x') << std::flush;
    // With a limit of 10 bytes, 10 of the 100 land and the stream fails on the rest.
    EXPECT_FALSE(out.good());
  }
  EXPECT_EQ(std::filesystem::file_size(name), 10u);
  // Once the scope has ended, the same 100 bytes are written whole.
  std::ofstream(name, std::ios::binary) << std::string(100, 'x');
  EXPECT_EQ(std::filesystem::file_size(name), 100u);
}

TEST(TestSupport, SeedComesFromTheEnvironment) {
  ::setenv("ORVEL_SEED", "0x10", 1);
  // "0x10" is read as hexadecimal: 16 rather than the default 5.
  EXPECT_EQ(TestSeed(5), 16u);
  ::unsetenv("ORVEL_SEED");
  EXPECT_EQ(TestSeed(5), 5u);
}

}  // namespace
}  // namespace orvel::testing
