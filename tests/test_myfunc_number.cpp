// Text forms of numbers: the integer and real fields of the interchange file
// and the total length shown to the user.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "myfunc/MyFunc.h"
#include "platform/Regional.h"
#include "test_support.h"

// Counts the program's heap allocations, to show that reading a number field
// allocates nothing (the sanitizers bring their own allocator).
#if !defined(__SANITIZE_ADDRESS__)
#define DIVPOINT_COUNT_ALLOCATIONS 1
namespace {
std::atomic<long> gAllocations{0};
}  // namespace
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// GCC pairs the replaced operators' malloc and free with the new and delete
// expressions it inlines them into, and takes them for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

namespace {

std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '#');
  return out;
}

std::u16string Widen(const std::string& s) {
  return std::u16string(s.begin(), s.end());
}

/// A field's text and the number it reads as.
template <typename Number>
struct FieldCase {
  const char* name;
  std::u16string text;
  Number expected;
};

TEST(ValInt, ReadsTheFieldFormsAndZeroForEverythingElse) {
  const std::vector<FieldCase<std::int32_t>> cases = {
      {"empty", u"", 0},
      {"leading blanks", u"  42", 42},
      {"trailing blank", u"42 ", 0},
      {"tab is not a blank", u"\t42", 0},
      {"plus", u"+7", 7},
      {"minus", u"-7", -7},
      {"leading zeros", u"007", 7},
      {"many leading zeros", u"000000000000000000000012", 12},
      {"dollar hex", u"$1F", 31},
      {"x hex", u"x1f", 31},
      {"X hex", u"X10", 16},
      {"0x hex", u"0x10", 16},
      {"0X hex", u"0XfF", 255},
      {"hex pattern -1", u"$FFFFFFFF", -1},
      {"hex pattern min", u"$80000000", INT32_MIN},
      {"signed hex", u"-$10", -16},
      {"plus hex", u"+$10", 16},
      {"negated min pattern", u"-$80000000", INT32_MIN},
      {"blanks before hex", u" $a", 10},
      {"hex of nine digits", u"$000000001", 0},
      {"hex without digits", u"$", 0},
      {"0x without digits", u"0x", 0},
      {"bad hex digit", u"$1G", 0},
      {"decimal point", u"1.5", 0},
      {"sign alone", u"-", 0},
      {"blanks alone", u"   ", 0},
      {"two signs", u"+-1", 0},
      {"blank after sign", u"- 1", 0},
      {"max", u"2147483647", INT32_MAX},
      {"above max", u"2147483648", 0},
      {"min", u"-2147483648", INT32_MIN},
      {"below min", u"-2147483649", 0},
      {"far out of range", u"99999999999999999999999", 0},
      {"full-width digit", u"\uFF11", 0},
      {"letters", u"abc", 0},
  };
  test_support::ExpectEach(cases, [](const auto& c) { return ValInt(c.text); });
}

TEST(IntStr, WritesPlainDecimals) {
  EXPECT_EQ(IntStr(0), u"0");
  EXPECT_EQ(IntStr(-12), u"-12");
  EXPECT_EQ(IntStr(1000000), u"1000000");
  EXPECT_EQ(IntStr(INT32_MIN), u"-2147483648");
  EXPECT_EQ(IntStr(INT32_MAX), u"2147483647");
  for (std::int32_t v : {0, 1, -1, 255, -65536, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(ValInt(IntStr(v)), v);
  }
}

TEST(ValReal, ReadsTheFieldFormsAndZeroForEverythingElse) {
  const std::vector<FieldCase<double>> cases = {
      {"empty", u"", 0},
      {"plain", u"1.5", 1.5},
      {"blanks, sign, exponent", u" -2.5e2", -250},
      {"nothing after the period", u"1.", 1},
      {"nothing before the period", u".5", 0.5},
      {"signed bare fraction", u"-.5", -0.5},
      {"plus with exponent sign", u"+.5E+1", 5},
      {"negative exponent", u"25e-1", 2.5},
      {"period before exponent", u"1.e2", 100},
      {"exponent with leading zeros", u"1e0000000000000000000000003", 1000},
      {"exponent letter alone", u"1e", 0},
      {"exponent sign alone", u"1e+", 0},
      {"comma", u"1,5", 0},
      {"trailing blank", u"1.5 ", 0},
      {"tab is not a blank", u"\t1.5", 0},
      {"period alone", u".", 0},
      {"sign alone", u"-", 0},
      {"exponent alone", u"e5", 0},
      {"two periods", u"1..5", 0},
      {"hexadecimal", u"0x10", 0},
      {"infinity word", u"inf", 0},
      {"not-a-number word", u"nan", 0},
      {"full-width digit", u"\uFF11", 0},
      {"beyond the doubles", u"1e400", 0},
      {"beyond the doubles, negative", u"-1e400", 0},
      {"beyond the doubles by digits", Widen(std::string(400, '9')), 0},
      {"huge exponent", u"1e99999999999999999999", 0},
      {"underflow", u"1e-400", 0},
      {"zero with huge exponent", u"0e999999999999", 0},
      {"largest double", u"1.7976931348623157e308", 1.7976931348623157e308},
      {"smallest normal", u"2.2250738585072014e-308", 2.2250738585072014e-308},
      {"subnormal kept", u"4.9406564584124654e-324", 4.9406564584124654e-324},
      {"long mantissa", Widen("0." + std::string(998, '0') + "1e999"), 1},
      {"long integer part", Widen("1" + std::string(1000, '0') + "e-1000"), 1},
      {"correct rounding at a halfway point", u"9007199254740993",
       9007199254740992.0},
      {"correct rounding just above halfway",
       u"9007199254740993.000000000000000000001", 9007199254740994.0},
  };
  test_support::ExpectEach(cases,
                           [](const auto& c) { return ValReal(c.text); });
}

TEST(ValReal, ReadsTheNearestDouble) {
  EXPECT_EQ(ValReal(u"0.1"), 0.1);
  EXPECT_EQ(ValReal(u"0.3"), 0.3);
  EXPECT_EQ(ValReal(u"123456.789"), 123456.789);
  EXPECT_EQ(ValReal(u"-0.000015"), -0.000015);
}

TEST(NumberFields, ReadingAllocatesNothing) {
#if defined(DIVPOINT_COUNT_ALLOCATIONS)
  const std::vector<std::u16string> reals = {
      u"0",
      u"-98765.4321",
      u"1.5E20",
      u" +.5e-3",
      u"1,5",
      u"1e400",
      Widen("0." + std::string(40, '3'))};
  const std::vector<std::u16string> ints = {u"0", u"-2147483648", u"$FFFF",
                                            u"99999999999", u"1.5"};
  double sum = 0;
  const long before = gAllocations.load();
  for (const auto& r : reals) sum += ValReal(r);
  for (const auto& i : ints) sum += ValInt(i);
  EXPECT_EQ(gAllocations.load(), before);
  EXPECT_NE(sum, 0);
#else
  GTEST_SKIP() << "the sanitizer's allocator is in use";
#endif
}

// The reader reads a line of ASCII bytes without widening it: a field's
// bytes must read as the field's text does, bit for bit, the plain decimals
// that go to the converter as they stand included.
TEST(NumberFields, BytesReadAsTheirText) {
  std::vector<std::string> fields = {"",
                                     "0",
                                     "-0",
                                     "0.000",
                                     "-0.0",
                                     "00012.500",
                                     "7",
                                     "-7",
                                     "1.",
                                     ".5",
                                     "-.5",
                                     "-",
                                     "+",
                                     "+1.5",
                                     " 1.5",
                                     "1.5 ",
                                     "1e5",
                                     "1E-5",
                                     "1.e2",
                                     "-1e+2",
                                     "1e",
                                     "1..5",
                                     "1,5",
                                     "0x10",
                                     "$1F",
                                     "x1f",
                                     "-$80000000",
                                     "2147483647",
                                     "2147483648",
                                     "-2147483648",
                                     "9007199254740993",
                                     "9007199254740993.000000000000000000001",
                                     "0.1",
                                     "123456.789",
                                     "-1105.1149704294608",
                                     "288.8349991816871",
                                     "1e400",
                                     "-1e400",
                                     "1e-400",
                                     "inf",
                                     "nan",
                                     "\x7F",
                                     "1\x01"};
  fields.push_back(std::string(400, '9'));
  fields.push_back("0." + std::string(998, '0') + "1");
  fields.push_back("-" + std::string(70, '1') + "." + std::string(70, '2'));
  // Plain decimals of every length around the exact quotient's bounds (2^53,
  // 19 digits, 10^22), some of them halfway between two doubles.
  std::mt19937_64 rng(20261218);
  for (int k = 0; k < 3000; ++k) {
    const int intDigits = std::uniform_int_distribution<int>(1, 20)(rng);
    const int decimals = std::uniform_int_distribution<int>(0, 25)(rng);
    std::string f = k % 2 ? "-" : "";
    for (int d = 0; d < intDigits + decimals; ++d) {
      if (d == intDigits) f += '.';
      f += static_cast<char>(
          '0' + std::uniform_int_distribution<int>(k % 3 ? 0 : 9, 9)(rng));
    }
    fields.push_back(f);
  }
  fields.push_back("9007199254740992.5");
  fields.push_back("9007199254740993");
  fields.push_back("0.9007199254740993");
  for (const std::string& f : fields) {
    SCOPED_TRACE(f);
    const std::u16string text = Widen(f);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ValReal(std::string_view(f))),
              std::bit_cast<std::uint64_t>(ValReal(text)));
    EXPECT_EQ(ValInt(std::string_view(f)), ValInt(text));
  }
#if defined(DIVPOINT_COUNT_ALLOCATIONS)
  const long before = gAllocations.load();
  double sum = 0;
  for (const char* f : {"-1105.1149704294608", "1.5E20", " +.5e-3", "$FFFF"}) {
    sum += ValReal(std::string_view(f)) + ValInt(std::string_view(f));
  }
  EXPECT_EQ(gAllocations.load(), before);
  EXPECT_NE(sum, 0);
#endif
}

struct RealStrCase {
  const char* name;
  double value;
  std::string expected;
};

TEST(RealStr, WritesTheShortestGeneralForm) {
  const std::vector<RealStrCase> cases = {
      {"zero", 0.0, "0"},
      {"negative zero", -0.0, "0"},
      {"whole", 100, "100"},
      {"tenth", 0.1, "0.1"},
      {"negative", -2.5, "-2.5"},
      {"one third", 1.0 / 3, "0.333333333333333"},
      {"two thirds", 2.0 / 3, "0.666666666666667"},
      {"0.1 + 0.2", 0.1 + 0.2, "0.3"},
      {"smallest fixed", 0.0001, "0.0001"},
      {"below fixed", 0.00001, "1E-5"},
      {"scientific with fraction", 0.000015, "1.5E-5"},
      {"negative scientific", -0.000015, "-1.5E-5"},
      {"fifteen-digit whole number", 123456789012345.0, "123456789012345"},
      {"largest fixed", 999999999999999.0, "999999999999999"},
      {"1E15", 1e15, "1E15"},
      {"1.5E20", 1.5e20, "1.5E20"},
      {"sixteen digits round to fifteen", 1234567890123456.0,
       "1.23456789012346E15"},
      {"fraction cut to fifteen digits", 123.456789012345678,
       "123.456789012346"},
      {"largest double", 1.7976931348623157e308, "1.79769313486232E308"},
      {"smallest subnormal", 4.9406564584124654e-324, "4.94065645841247E-324"},
      // The 18-digit form ends ...4500 (the exact value ...44999866...): the
      // second rounding goes up where a direct rounding would go down.
      {"double rounding up", 0.1234567890123245, "0.123456789012325"},
      // The 18-digit form ends ...4486: down.
      {"18 digits end in 4", 0.12345678901232449, "0.123456789012324"},
      {"carry to a new digit", 0.9999999999999999, "1"},
      {"carry into fixed form", 9.999999999999999e-05, "0.0001"},
      {"carry out of fixed form", 999999999999999.9, "1E15"},
      {"carry in a negative value", -9.9999999999999999e22, "-1E23"},
      {"positive infinity", std::numeric_limits<double>::infinity(), "INF"},
      {"negative infinity", -std::numeric_limits<double>::infinity(), "-INF"},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {"negative not a number", -std::numeric_limits<double>::quiet_NaN(),
       "-NAN"},
  };
  test_support::ExpectEach(
      cases, [](const auto& c) { return Narrow(RealStr(c.value)); });
}

/// A positive double's 18 significant digits from std::to_chars, and the
/// count of digits in front of the point (value = 0.ddd x 10^point).
struct Digits18 {
  std::string digits;
  int point = 0;
};

Digits18 ToChars18(double magnitude) {
  // "d.ddddddddddddddddde+XX": 17 decimals after the first digit.
  char buf[32];
  const char* end = std::to_chars(buf, buf + sizeof buf, magnitude,
                                  std::chars_format::scientific, 17)
                        .ptr;
  Digits18 d{buf[0] + std::string(buf + 2, buf + 19), 0};
  const char* e = buf + 20;  // after the 'e'
  std::from_chars(*e == '+' ? e + 1 : e, end, d.point);
  ++d.point;
  return d;
}

/// Rounds the digits to their first `keep`, a 5 or more in the first dropped
/// digit rounding up; true when the carry runs out of the front.
bool RoundUpFrom(std::string& digits, std::size_t keep) {
  const bool up = keep < digits.size() && digits[keep] >= '5';
  digits.resize(keep);
  for (std::size_t i = keep; up && i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return up;
}

/// RealStr's text made another way: the 18 digits of std::to_chars rounded
/// to 15, trailing zeros cut, in the fixed form from 1E-4 to below 1E15 and
/// in the E form otherwise.
std::string RealStrByToChars(double v) {
  Digits18 d = ToChars18(std::fabs(v));
  std::string digits = d.digits;
  if (RoundUpFrom(digits, 15)) {
    digits = "1";
    ++d.point;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text = v < 0 ? "-" : "";
  const int point = d.point;
  const auto count = static_cast<int>(digits.size());
  if (point >= -3 && point <= 15) {
    if (point <= 0) {
      text +=
          "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (count <= point) {
      text +=
          digits + std::string(static_cast<std::size_t>(point - count), '0');
    } else {
      text += digits.substr(0, point) + "." + digits.substr(point);
    }
  } else {
    text += digits.substr(0, 1);
    if (count > 1) text += "." + digits.substr(1);
    text += "E" + std::to_string(point - 1);
  }
  return text;
}

/// RealStrN(n, v) made another way for a positive v, with a period and no
/// group separator: the 18 digits of std::to_chars rounded at the n-th
/// decimal (they all show when that is at or past the 18th digit).
std::string RealStrNByToChars(std::int32_t n, double v) {
  const Digits18 d = ToChars18(v);
  std::string scaled = d.digits;  // the digits of v x 10^n
  const int keep = d.point + n;
  if (keep >= 18) {
    scaled.append(static_cast<std::size_t>(keep - 18), '0');
  } else if (keep >= 0) {
    if (RoundUpFrom(scaled, static_cast<std::size_t>(keep)))
      scaled.insert(0, "1");
  } else {
    scaled.clear();
  }
  scaled.erase(0, std::min(scaled.find_first_not_of('0'), scaled.size()));
  const auto decimals = static_cast<std::size_t>(n);
  if (scaled.size() < decimals + 1)
    scaled.insert(0, decimals + 1 - scaled.size(), '0');
  return scaled.substr(0, scaled.size() - decimals) + "." +
         scaled.substr(scaled.size() - decimals);
}

// RealStr and RealStrN convert the magnitudes of drawings, 1E-5 to below
// 2^53, to 18 digits in 128-bit integer arithmetic of their own, and
// everything else with std::to_chars. Both ways must give the same digits.
// RealStr's 15 digits hide the 18th (a tie at the 18th digit never carries
// into the 16th), so RealStrN shows all 18, with as many decimals as reach
// the 18th digit. The values: random doubles of that range (evenly spread
// over the binary exponents), its ends, and values whose exact decimal form
// has 19 digits, so that the 18-digit rounding meets an exact tie (to the
// even digit, as std::to_chars rounds).
TEST(RealStr, IntegerDigitsOfDrawingMagnitudesAgreeWithToChars) {
  constexpr double kLow = 1e-5;
  constexpr double kHigh = 9007199254740992.0;  // 2^53
  std::vector<double> values = {kLow,
                                std::nextafter(kLow, 0.0),
                                std::nextafter(kLow, 1.0),
                                std::nextafter(kHigh, 0.0),
                                kHigh,
                                1.0,
                                0.1,
                                999999999999999.9,
                                0.12345678901232449};
  std::mt19937_64 rng(20240611);
  const auto lowBits = std::bit_cast<std::uint64_t>(kLow);
  const auto highBits = std::bit_cast<std::uint64_t>(kHigh);
  std::uniform_int_distribution<std::uint64_t> anyBits(lowBits, highBits - 1);
  for (int k = 0; k < 1'000'000; ++k) {
    values.push_back(std::bit_cast<double>(anyBits(rng)));
  }
  // Odd k / 2^n with 19 - n digits in front of the point: 19 significant
  // digits, the last a 5.
  for (int n = 5; n <= 18; ++n) {
    const double scale = std::ldexp(1.0, n);
    const auto lo = static_cast<std::uint64_t>(std::pow(10.0, 18 - n) * scale);
    const auto hi = static_cast<std::uint64_t>(std::pow(10.0, 19 - n) * scale);
    std::uniform_int_distribution<std::uint64_t> half(lo / 2, hi / 2 - 1);
    for (int k = 0; k < 10'000; ++k) {
      values.push_back(static_cast<double>(2 * half(rng) + 1) / scale);
    }
  }

  const test_support::NumberSeparatorsOverride plain({u".", u""});
  int failures = 0;
  auto check = [&failures](double v, const std::string& got,
                           const std::string& expected) {
    if (got != expected && ++failures <= 10) {
      char shortest[32];
      const auto end =
          std::to_chars(shortest, shortest + sizeof shortest, v).ptr;
      ADD_FAILURE() << std::string_view(shortest, end - shortest) << ": " << got
                    << ", by std::to_chars " << expected;
    }
  };
  for (const double v : values) {
    check(v, Narrow(RealStr(v)), RealStrByToChars(v));
    check(-v, Narrow(RealStr(-v)), RealStrByToChars(-v));
    const std::int32_t n = std::min(18, 18 - ToChars18(v).point);
    check(v, Narrow(RealStrN(n, v)), RealStrNByToChars(n, v));
  }
  EXPECT_EQ(failures, 0);
}

/// Separators injected for one test and put back after it.
class SeparatorsOfTheUser : public ::testing::Test {
 protected:
  void Use(std::u16string decimal, std::u16string thousands) {
    separators_.reset();
    separators_.emplace(
        platform::NumberSeparators{std::move(decimal), std::move(thousands)});
  }

 private:
  std::optional<test_support::NumberSeparatorsOverride> separators_;
};

TEST_F(SeparatorsOfTheUser, RealStrKeepsThePeriodForTheInterchangeFile) {
  Use(u",", u".");
  EXPECT_EQ(RealStr(1.5), u"1.5");
  EXPECT_EQ(RealStr(1234567.25), u"1234567.25");
  EXPECT_EQ(RealStr(0.000015), u"1.5E-5");
  EXPECT_EQ(ValReal(RealStr(1.5)), 1.5);
  // A comma as the separator is not the field form.
  EXPECT_EQ(ValReal(u"1,5"), 0);
}

TEST_F(SeparatorsOfTheUser, RealStrReadsBackTheValueToFifteenDigits) {
  for (double v : {0.1, -2.5, 1.0 / 3, 12345.678901234, 1e-300, 6.02e23}) {
    SCOPED_TRACE(v);
    const double back = ValReal(RealStr(v));
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-14);
  }
}

struct RealStrNCase {
  const char* name;
  std::int32_t n;
  double value;
  std::string expected;
};

TEST_F(SeparatorsOfTheUser, RealStrNRoundsAndGroups) {
  Use(u".", u",");
  const std::vector<RealStrNCase> cases = {
      {"carry into a new group", 3, 999.9996, "1,000.000"},
      {"padded", 3, 0.5, "0.500"},
      {"negative", 3, -0.25, "-0.250"},
      {"negative rounding to zero", 3, -0.0004, "0.000"},
      {"negative rounding away from zero", 3, -0.0005, "-0.001"},
      {"negative zero", 2, -0.0, "0.00"},
      {"half away from zero", 0, 2.5, "3"},
      {"half away from zero, negative", 0, -2.5, "-3"},
      {"below half", 0, 0.4999, "0"},
      {"first dropped digit decides", 0, 0.5, "1"},
      {"far below the last decimal", 2, 1e-20, "0.00"},
      {"a million", 2, 1e6, "1,000,000.00"},
      {"no group below a thousand", 1, 999.94, "999.9"},
      {"zero", 3, 0, "0.000"},
      {"count above 18 gives 2", 19, 3.14159, "3.14"},
      {"18 decimals", 18, 0.125, "0.125000000000000000"},
      {"negative count gives 0", -1, 1234.5, "1,235"},
      // Exactly 0.12345678901232449986..., 18 digits ...324500: up.
      {"18-digit conversion first", 15, 0.1234567890123245,
       "0.123456789012325"},
      {"many integer digits", 1, 1.5e20, "150,000,000,000,000,000,000.0"},
      {"infinity", 3, std::numeric_limits<double>::infinity(), "INF"},
      {"negative infinity", 3, -std::numeric_limits<double>::infinity(),
       "-INF"},
      {"not a number", 3, std::numeric_limits<double>::quiet_NaN(), "NAN"},
  };
  test_support::ExpectEach(
      cases, [](const auto& c) { return Narrow(RealStrN(c.n, c.value)); });
}

TEST_F(SeparatorsOfTheUser, RealStrNWritesVeryLargeValuesInFull) {
  Use(u".", u",");
  const std::u16string text = RealStrN(2, 1e300);
  // 301 integer digits in 101 groups, then ".00".
  EXPECT_EQ(text.size(), 301u + 100u + 3u);
  EXPECT_EQ(Narrow(text.substr(0, 8)), "1,000,00");
  EXPECT_EQ(Narrow(text.substr(text.size() - 7)), ",000.00");
}

TEST_F(SeparatorsOfTheUser, RealStrNUsesTheUserSeparators) {
  Use(u",", u".");
  EXPECT_EQ(RealStrN(3, 1234567.8916), u"1.234.567,892");
  Use(u",", u"");  // an empty group separator is left out
  EXPECT_EQ(RealStrN(2, 1234.5), u"1234,50");
  Use(u"\u066B", u"\u00A0");  // separators beyond ASCII
  EXPECT_EQ(RealStrN(1, 1234.5), u"1\u00A0234\u066B5");
}

TEST(MakeRGB, PacksRedInTheLowByte) {
  EXPECT_EQ(MakeRGB(0, 0, 0), 0);
  EXPECT_EQ(MakeRGB(255, 0, 0), 255);
  EXPECT_EQ(MakeRGB(0, 255, 0), 0xFF00);
  EXPECT_EQ(MakeRGB(0, 0, 255), 0xFF0000);
  EXPECT_EQ(MakeRGB(1, 2, 3), 0x030201);
  // Components are not masked: an out-of-range one spills into the next.
  EXPECT_EQ(MakeRGB(256, 0, 0), 0x100);
  EXPECT_EQ(MakeRGB(-1, 0, 0), -1);
}

}  // namespace
