// The input copy and its byte scans: every length and zero place around the
// 16- and 64-byte steps of the vector loops, checked against the plain
// definition.
// Covers: RegexInput.h, and Classes_Regex.cpp's searches that use it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "regex/Classes_Regex.h"
#include "regex/RegexInput.h"
#include "regex/tests/RegexTestSupport.h"

namespace regex {
namespace {

std::string Filled(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + i % 26));
  return s;
}

TEST(RegexInput, CopiesUpToTheFirstZeroAtEveryPlace) {
  TRegexInput copy;
  for (std::size_t n = 0; n <= 140; ++n) {
    for (std::size_t zero = 0; zero <= n; ++zero) {  // zero == n: none
      std::string s = Filled(n);
      if (zero < n) s[zero] = '\0';
      if (zero + 3 < n) s[zero + 3] = '\0';  // a later zero changes nothing
      // A longer input first leaves its bytes in the block.
      copy.Assign(std::string(200, 'x'));
      ASSERT_EQ(copy.Assign(s), zero) << "n " << n << " zero " << zero;
      ASSERT_EQ(std::string_view(reinterpret_cast<const char*>(copy.Data()), zero), std::string_view(s).substr(0, zero));
      ASSERT_EQ(copy.Data()[zero], 0);
    }
  }
}

TEST(RegexInput, TakesAViewOfItsOwnCopy) {
  TRegexInput copy;
  copy.Assign("0123456789abcdefghijklmnopqrstuvwxyz");
  const std::string_view tail(reinterpret_cast<const char*>(copy.Data()) + 5, 20);
  ASSERT_EQ(copy.Assign(tail), 20u);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(copy.Data()), 21), std::string_view("56789abcdefghijklmno\0", 21));
}

TEST(RegexInput, GrowsForALongerInput) {
  TRegexInput copy;
  copy.Assign("short");
  const std::string long_text = Filled(10000);
  ASSERT_EQ(copy.Assign(long_text), long_text.size());
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(copy.Data()), long_text.size()), long_text);
}

TEST(RegexInput, FindsTheFirstByteWithinItsBounds) {
  TRegexInput copy;
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 33u, 63u, 64u, 65u, 200u}) {
    const std::string s = Filled(n);
    copy.Assign(s);
    for (std::size_t at = 0; at <= n; ++at) {
      for (std::size_t end = at; end <= n; end += (end < at + 70 ? 1 : 37)) {
        for (const unsigned char c : {'a', 'q', 'z', '#'}) {
          std::size_t expected = end;
          for (std::size_t i = at; i < end; ++i)
            if (static_cast<unsigned char>(s[i]) == c) {
              expected = i;
              break;
            }
          ASSERT_EQ(FindByte(copy.Data(), static_cast<std::int64_t>(at), static_cast<std::int64_t>(end), c),
                    static_cast<std::int64_t>(expected))
              << "n " << n << " at " << at << " end " << end << " c " << c;
        }
      }
    }
  }
}

TEST(RegexInput, ReadsAClassAsItsRanges) {
  struct TCase {
    const char* Members;  // the class, each byte listed
    int Count;            // its ranges, 0 when more than the scans take
  };
  const std::string all = [] {
    std::string s;
    for (int c = 1; c < 256; ++c) s.push_back(static_cast<char>(c));
    return s;
  }();
  const TCase cases[] = {
      {"0123456789.", 2},
      {"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 3},
      {"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_", 4},
      {" \t\n\r\f", 3},
      {"acegi", 0},
      {"\xff", 1},
      {all.c_str(), 1},
  };
  TRegexInput copy;
  std::string text;
  for (int c = 255; c >= 1; --c) text.push_back(static_cast<char>(c));
  text += text;
  copy.Assign(text);
  for (const TCase& c : cases) {
    std::array<bool, 256> set{};
    for (const char* m = c.Members; *m != 0; ++m) set[static_cast<unsigned char>(*m)] = true;
    const TByteRanges ranges = RangesOf(set);
    ASSERT_EQ(ranges.Count, c.Count) << c.Members;
    if (ranges.Count == 0) continue;
    for (std::size_t at = 0; at < text.size(); at += 7) {
      for (std::size_t end = at; end <= text.size(); end += 13) {
        std::size_t expected = end;
        for (std::size_t i = at; i < end; ++i)
          if (set[static_cast<unsigned char>(text[i])]) {
            expected = i;
            break;
          }
        ASSERT_EQ(FindInRanges(copy.Data(), static_cast<std::int64_t>(at), static_cast<std::int64_t>(end), ranges),
                  static_cast<std::int64_t>(expected))
            << c.Members << " at " << at << " end " << end;
      }
    }
  }
}

// Through the engine: a zero ends the input wherever it stands, and what
// lies past it is never found, even by a scan that reads over it.
TEST(RegexInput, TheEngineSeesNothingPastAZero) {
  for (std::size_t zero = 0; zero < 40; ++zero) {
    std::string s(40, '.');
    s[zero] = '\0';
    s += "x=";  // past the zero, where a scan's vector may reach
    TRegex r;
    r.SetExpression("x=");
    EXPECT_FALSE(r.Exec(s)) << zero;
    std::string t = std::string(zero, '.') + "x=";
    t.push_back('\0');
    t += "x=";
    ASSERT_TRUE(r.Exec(t)) << zero;
    EXPECT_EQ(r.Match(0), "x=");
    EXPECT_FALSE(r.ExecFrom(static_cast<std::int32_t>(zero) + 2)) << zero;
  }
}

// A shorter line after a longer one: the longer line's rest, still in the
// block, is not searched.
TEST(RegexInput, AShorterInputHidesTheLongerOnesRest) {
  TRegex r;
  r.SetExpression(testsupport::HeaderExpression);
  ASSERT_TRUE(r.Exec("+0.012345678901*close[shift+12] fatl=  "));
  EXPECT_FALSE(r.Exec("+0.012345678901*close"));
  EXPECT_TRUE(r.Exec("fatl1="));
  EXPECT_EQ(r.Match(1), "fatl1");
}

}  // namespace
}  // namespace regex
