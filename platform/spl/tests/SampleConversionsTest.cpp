// Covers platform/spl/SampleConversions.cpp: integer packing with each
// rounding, clipping and wrapping, the way back to doubles, and the G.711
// bytes of every 16-bit sample against the tables in data/g711_tables.csv
// (made by data/gen_g711_tables.py from Python's audioop).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/classlib/Exception.h"
#include "platform/spl/SampleConversions.h"
#include "testing/TestSupport.h"

namespace spl {
namespace {

using orvel::testing::kInf;
using orvel::testing::kNaN;

// The integer stored for x, read back in the type's own width and sign.
long long Stored(double x, int bits, int flags) {
  // Eight zeroed bytes hold any width, so unwritten bytes read as 0; the value is read back in
  // host byte order.
  unsigned char buffer[8] = {};
  nspdbFloatToInt(&x, buffer, 1, bits, flags);
  const bool isUnsigned = (flags & NSP_Unsigned) != 0;
  switch (bits) {
    case 8:
      // A signed byte 0xFF reads as -1, an unsigned one as 255.
      return isUnsigned ? static_cast<long long>(buffer[0]) : static_cast<signed char>(buffer[0]);
    case 16: {
      std::int16_t s;
      std::uint16_t u;
      std::memcpy(&s, buffer, 2);
      std::memcpy(&u, buffer, 2);
      return isUnsigned ? u : s;
    }
    // Without the cast the conditional's common type would be unsigned 32-bit, turning a signed -1
    // into 4294967295; the 16-bit case needs none, as both types promote to int.
    default: {
      std::int32_t s;
      std::uint32_t u;
      std::memcpy(&s, buffer, 4);
      std::memcpy(&u, buffer, 4);
      return isUnsigned ? static_cast<long long>(u) : s;
    }
  }
}

TEST(SampleConversions, RoundingClippingAndWrapping) {
  struct Case {
    double X;
    int Bits;
    int Flags;
    long long Expected;
  };
  // The clip flag is named once to keep the table rows short.
  const int clip = NSP_Clip;
  // The rows are worked cases. TruncNeg takes -2.2 to -3 and TruncPos takes 2.2 to 3. Unclipped,
  // 40000 becomes 40000-65536 = -25536, 257 becomes 1, -1 unsigned 16-bit becomes 65535, and
  // -2147483649 wraps to 2147483647.
  const Case cases[] = {
      // rounding, halves to even; the default is rounding
      {2.5, 32, NSP_Round | clip, 2},     {3.5, 32, NSP_Round | clip, 4},     {-2.5, 32, NSP_Round | clip, -2},
      {2.7, 32, clip, 3},                 {-2.7, 32, NSP_Round | clip, -3},
      // truncations
      {2.7, 32, NSP_TruncZero | clip, 2}, {-2.7, 32, NSP_TruncZero | clip, -2},
      {-2.2, 16, NSP_TruncNeg | clip, -3}, {2.2, 16, NSP_TruncPos | clip, 3},
      // clipping to each type's range
      {3e9, 32, NSP_Round | clip, 2147483647}, {-3e9, 32, NSP_TruncZero | clip, -2147483648LL},
      {40000, 16, NSP_Round | clip, 32767}, {-40000, 16, NSP_Round | clip, -32768},
      {300, 8, NSP_Round | clip, 127},   {-5, 8, NSP_Unsigned | NSP_Round | clip, 0},
      {300, 8, NSP_Unsigned | NSP_Round | clip, 255}, {5e9, 32, NSP_Unsigned | NSP_Round | clip, 4294967295LL},
      {kInf, 16, NSP_Round | clip, 32767}, {-kInf, 8, NSP_Unsigned | clip, 0},
      // without clipping the low bits are kept
      {40000, 16, NSP_Round, -25536},    {257, 8, NSP_Unsigned | NSP_Round, 1}, {-1, 16, NSP_Unsigned, 65535},
      {4294967296.0 + 5, 32, NSP_Round, 5}, {-2147483649.0, 32, NSP_Round, 2147483647},
      {1e300, 32, NSP_Round, 0},         {kInf, 32, NSP_Round, 0},
      // NaN stores 0 either way
      {kNaN, 16, NSP_Round | clip, 0},   {kNaN, 32, NSP_Round, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Stored(c.X, c.Bits, c.Flags), c.Expected) << c.X << " to " << c.Bits << " bits, flags " << c.Flags;
}

// Whole arrays take a vector path for clipped 16- and 32-bit signed
// integers: every element equals the one converted alone, for halves,
// values beside and beyond the bounds, infinities, NaN and signed zeros, at
// every offset of the vector blocks and with a tail.
TEST(SampleConversions, ArraysConvertAsSingleSamples) {
  // Values sit on both sides of each bound and on halves: 32766.5 ties to 32766, while 32767.5
  // goes to 32768 and clips. 0.49999999999999994 plus 0.5 rounds to 1.0 in double.
  std::vector<double> x = {0.5,  1.5,  -0.5, -1.5, 2.5,     -2.5,    0.49999999999999994, -0.0, kNaN, kInf,
                           -kInf, 32766.5, 32767.5, -32768.5, -32769.0, 2147483646.5, 2147483647.5,
                           -2147483648.5, 3e9, -3e9, 1e300, -7.25, 7.75, 12345.678};
  // 101 more values are sin(1.3 i) times up to 2^33, beyond the 32-bit range, plus 0, 0.5 or 1.0,
  // so some are halves.
  for (int i = 0; i < 101; ++i) x.push_back(std::ldexp(std::sin(i * 1.3), i % 34) + 0.5 * (i % 3));
  for (int bits : {16, 32}) {
    // Rounding 0 is the default, which the table shows rounds.
    for (int rounding : {0, static_cast<int>(NSP_Round), static_cast<int>(NSP_TruncZero)}) {
      const int flags = NSP_Clip | rounding;
      // Offsets 0 to 3 start the source at each position of a group of four doubles; n shrinks to
      // match, leaving differing tails.
      for (std::size_t offset = 0; offset < 4; ++offset) {
        const int n = static_cast<int>(x.size() - offset);
        // The output is filled with 0xAB and has room to spare, so the byte after the last element
        // shows any write past the end.
        std::vector<unsigned char> out(static_cast<std::size_t>(n) * 4 + 8, 0xAB);
        nspdbFloatToInt(x.data() + offset, out.data(), n, bits, flags);
        for (int i = 0; i < n; ++i) {
          const std::size_t at = static_cast<std::size_t>(i) * (bits / 8);
          long long got = 0;
          if (bits == 16) {
            std::int16_t v;
            std::memcpy(&v, out.data() + at, 2);
            got = v;
          } else {
            std::int32_t v;
            std::memcpy(&v, out.data() + at, 4);
            got = v;
          }
          // Each element must equal the one-at-a-time conversion in Stored.
          EXPECT_EQ(got, Stored(x[offset + i], bits, flags)) << x[offset + i] << " " << bits << " bits, flags " << flags;
        }
        EXPECT_EQ(out[static_cast<std::size_t>(n) * (bits / 8)], 0xAB) << "written past the end";
      }
    }
  }
}

// Every 8-, 16- and 32-bit integer fits a double's 53-bit mantissa, so each comes back exactly.
TEST(SampleConversions, IntegersBackToDoublesExactly) {
  const std::int8_t s8[] = {-128, -1, 0, 127};
  const std::uint8_t u8[] = {0, 1, 128, 255};
  const std::int16_t s16[] = {-32768, -1, 0, 32767};
  const std::uint16_t u16[] = {0, 1, 32768, 65535};
  const std::int32_t s32[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 2147483647};
  const std::uint32_t u32[] = {0, 1, 2147483648u, 4294967295u};
  struct Case {
    const void* Src;
    int Bits;
    int Flags;
    std::vector<double> Expected;
  };
  const Case cases[] = {
      {s8, 8, 0, {-128, -1, 0, 127}},
      {u8, 8, NSP_Unsigned, {0, 1, 128, 255}},
      {s16, 16, 0, {-32768, -1, 0, 32767}},
      {u16, 16, NSP_Unsigned, {0, 1, 32768, 65535}},
      {s32, 32, 0, {-2147483648.0, -1, 0, 2147483647}},
      {u32, 32, NSP_Unsigned, {0, 1, 2147483648.0, 4294967295.0}},
  };
  for (const Case& c : cases) {
    std::vector<double> out(4);
    nspdbIntToFloat(c.Src, out.data(), 4, c.Bits, c.Flags);
    EXPECT_EQ(out, c.Expected) << c.Bits << " bits, flags " << c.Flags;
  }
}

// Word sizes 24 and 12 throw; the unchanged buffer and x show nothing was written first.
TEST(SampleConversions, OtherWordSizesRaiseAndWriteNothing) {
  double x = 1.0;
  unsigned char buffer[4] = {9, 9, 9, 9};
  EXPECT_THROW(nspdbFloatToInt(&x, buffer, 1, 24, NSP_Round), classlib::Exception);
  EXPECT_THROW(nspdbIntToFloat(buffer, &x, 1, 12, 0), classlib::Exception);
  EXPECT_EQ(buffer[0], 9);
  EXPECT_EQ(x, 1.0);
}

// law -> kind -> key -> value, from the committed table.
std::map<std::string, std::map<std::string, std::map<int, int>>> ReadG711Tables() {
  // The table's path comes from the ORVEL_TEST_SOURCE_DIR macro. A missing file yields an empty
  // map, which the size check in the test below catches.
  std::ifstream file(std::string(ORVEL_TEST_SOURCE_DIR) + "/data/g711_tables.csv");
  std::map<std::string, std::map<std::string, std::map<int, int>>> tables;
  std::string line;
  // The first line is the header and is skipped.
  std::getline(file, line);
  while (std::getline(file, line)) {
    std::stringstream fields(line);
    std::string law, kind, key, value;
    std::getline(fields, law, ',');
    std::getline(fields, kind, ',');
    std::getline(fields, key, ',');
    std::getline(fields, value, ',');
    // A non-numeric key or value makes std::stoi throw.
    tables[law][kind][std::stoi(key)] = std::stoi(value);
  }
  return tables;
}

using Encoder = void (*)(const double*, std::uint8_t*, int);
using Decoder = void (*)(const std::uint8_t*, double*, int);

TEST(SampleConversions, G711BytesOfEverySixteenBitSample) {
  const auto tables = ReadG711Tables();
  ASSERT_EQ(tables.size(), 2u) << "data/g711_tables.csv missing or malformed";
  const std::pair<const char*, std::pair<Encoder, Decoder>> laws[] = {
      {"mulaw", {nspdbLinToMuLaw, nspdbMuLawToLin}},
      {"alaw", {nspdbLinToALaw, nspdbALawToLin}},
  };
  std::vector<double> samples(65536);
  // Every 16-bit sample, -32768 to 32767, is stored at index sample + 32768.
  for (int i = 0; i < 65536; ++i) samples[static_cast<std::size_t>(i)] = i - 32768;
  for (const auto& [law, codec] : laws) {
    const auto& runs = tables.at(law).at("encode");
    const auto& decoded = tables.at(law).at("decode");
    ASSERT_EQ(decoded.size(), 256u);

    std::vector<std::uint8_t> bytes(65536);
    codec.first(samples.data(), bytes.data(), 65536);
    int mismatches = 0;
    for (int sample = -32768; sample <= 32767; ++sample) {
      // Encode keys are the first samples of runs that share one byte: with keys 0 and 8, sample 5
      // has upper_bound 8, whose predecessor 0 gives the byte.
      const int expected = std::prev(runs.upper_bound(sample))->second;
      const int actual = bytes[static_cast<std::size_t>(sample + 32768)];
      // Every mismatch is counted, but only the first five are reported.
      if (actual != expected && ++mismatches <= 5)
        ADD_FAILURE() << law << "(" << sample << ") = " << actual << ", expected " << expected;
    }
    EXPECT_EQ(mismatches, 0) << law;

    // All 256 bytes are decoded and each is compared exactly with the decode table.
    std::vector<std::uint8_t> all(256);
    for (int b = 0; b < 256; ++b) all[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
    std::vector<double> linear(256);
    codec.second(all.data(), linear.data(), 256);
    for (int b = 0; b < 256; ++b)
      EXPECT_EQ(linear[static_cast<std::size_t>(b)], decoded.at(b)) << law << " byte " << b;
  }
}

TEST(SampleConversions, G711RoundsAndClipsDoublesFirst) {
  const std::vector<double> x = {0.4, -0.4, 99.5, 100.5, 32767.6, 1e9, -40000.0, kNaN};
  // Each double is rounded half to even and clipped to 16 bits: 99.5 and 100.5 both become 100,
  // 1e9 becomes 32767, -40000 becomes -32768, and NaN becomes 0.
  const std::vector<double> as16 = {0, 0, 100, 100, 32767, 32767, -32768, 0};
  for (auto [encode, name] : {std::pair<Encoder, const char*>{nspdbLinToMuLaw, "mulaw"},
                              std::pair<Encoder, const char*>{nspdbLinToALaw, "alaw"}}) {
    std::vector<std::uint8_t> fromDoubles(x.size()), fromIntegers(x.size());
    encode(x.data(), fromDoubles.data(), static_cast<int>(x.size()));
    encode(as16.data(), fromIntegers.data(), static_cast<int>(x.size()));
    // The bytes from the raw doubles must equal those from their 16-bit values.
    EXPECT_EQ(fromDoubles, fromIntegers) << name;
  }
}

}  // namespace
}  // namespace spl
