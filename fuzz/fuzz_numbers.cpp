// Fuzz target: the text forms of numbers.
//
// Input: the first 8 bytes are taken as the bit pattern of a double (and the
// first 4 as an Integer), the byte after them as a count of decimals, the rest
// as a text (UTF-8) for ValInt and ValReal. Checked:
//   - ValInt(IntStr(v)) == v for every Integer, and the "$" hexadecimal form
//     gives the 32-bit pattern;
//   - RealStr writes at most 15 significant digits in the fixed or the
//     scientific form, and the text reads back through ValReal into a double
//     that RealStr writes as the same text (a text of at most 15 significant
//     digits survives the trip through a double);
//   - RealStrN writes exactly n decimals with digit grouping, and the value it
//     shows lies within half a unit of the last decimal of the value;
//   - ValInt and ValReal accept exactly the forms their rules describe: a
//     text of that form gives its value (compared with std::from_chars), any
//     other text gives 0.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/FuzzSupport.h"
#include "myfunc/MyFunc.h"
#include "platform/Regional.h"
#include "platform/TextCodec.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c) {
  return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

std::string Ascii(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out.push_back(static_cast<char>(c));
  return out;
}

// ---- ValInt ---------------------------------------------------------------

/// What ValInt must give for s, by its rules; false when the rules leave the
/// value open (a signed hexadecimal number, more than eight hex digits).
bool ExpectedValInt(std::u16string_view s, std::int32_t& value) {
  value = 0;
  std::size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  bool negative = false;
  bool signed_ = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    negative = s[i] == u'-';
    signed_ = true;
    ++i;
  }
  const std::u16string_view body = s.substr(i);
  std::size_t prefix = 0;
  if (body.starts_with(u"0x") || body.starts_with(u"0X")) {
    prefix = 2;
  } else if (!body.empty() &&
             (body[0] == u'$' || body[0] == u'x' || body[0] == u'X')) {
    prefix = 1;
  }
  if (prefix > 0) {
    const std::u16string_view digits = body.substr(prefix);
    if (digits.empty()) {
      // "0x" alone may also read as the digit 0 followed by "x": 0 either way.
      return true;
    }
    for (char16_t c : digits) {
      if (!IsHexDigit(c)) return true;  // not the form: 0
    }
    if (signed_ || digits.size() > 8) return false;
    std::uint32_t bits = 0;
    const std::string hex = Ascii(digits);
    std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    value = static_cast<std::int32_t>(bits);
    return true;
  }
  if (body.empty()) return true;
  for (char16_t c : body) {
    if (!IsDigit(c)) return true;
  }
  std::string dec = Ascii(body);
  if (negative) dec.insert(dec.begin(), '-');
  std::int32_t v = 0;
  const auto r = std::from_chars(dec.data(), dec.data() + dec.size(), v);
  if (r.ec == std::errc{} && r.ptr == dec.data() + dec.size()) value = v;
  return true;
}

void CheckInt(std::int32_t v) {
  const std::u16string s = IntStr(v);
  FUZZ_CHECK(ValInt(s) == v);
  // Plain digits, "-" only before a negative value, no leading zero.
  FUZZ_CHECK(!s.empty());
  const std::size_t start = v < 0 ? 1 : 0;
  FUZZ_CHECK(s.size() > start);
  if (v < 0) FUZZ_CHECK(s[0] == u'-');
  for (std::size_t i = start; i < s.size(); ++i) FUZZ_CHECK(IsDigit(s[i]));
  FUZZ_CHECK(s[start] != u'0' || s.size() == start + 1);

  // "$" and eight hexadecimal digits: the 32-bit pattern.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::u16string hex = u"$";
  const auto bits = static_cast<std::uint32_t>(v);
  for (int shift = 28; shift >= 0; shift -= 4)
    hex.push_back(kHex[(bits >> shift) & 15]);
  FUZZ_CHECK(ValInt(hex) == v);
}

// ---- ValReal --------------------------------------------------------------

/// True when s has the form ValReal accepts; number receives the part that
/// std::from_chars reads (sign and digits, without the blanks and the "+").
bool RealForm(std::u16string_view s, std::string& number) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  number.clear();
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    if (s[i] == u'-') number.push_back('-');
    ++i;
  }
  std::size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) {
    number.push_back(static_cast<char>(s[i++]));
    ++mantissaDigits;
  }
  if (i < s.size() && s[i] == u'.') {
    number.push_back('.');
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      number.push_back(static_cast<char>(s[i++]));
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    number.push_back('e');
    ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
      number.push_back(static_cast<char>(s[i++]));
    }
    std::size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
      number.push_back(static_cast<char>(s[i++]));
      ++expDigits;
    }
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

/// Doubles one unit in the last place apart or closer: the value is computed
/// in extended precision and then rounded to a double, which may land on the
/// neighbour of the correctly rounded value in a halfway case.
bool WithinOneUlp(double a, double b) {
  if (a == b) return true;
  return std::nextafter(a, b) == b;
}

void CheckValReal(std::u16string_view s) {
  const double got = ValReal(s);
  FUZZ_CHECK(std::isfinite(got));
  std::string number;
  if (!RealForm(s, number)) {
    FUZZ_CHECK(got == 0.0);
    return;
  }
  double expected = 0.0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(),
                                 expected, std::chars_format::general);
  FUZZ_CHECK(r.ptr == number.data() + number.size());
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the range of a double gives 0; a value that underflows may give
    // 0 or the nearest tiny double.
    FUZZ_CHECK(got == 0.0 ||
               std::fabs(got) <= std::numeric_limits<double>::min());
    return;
  }
  FUZZ_CHECK(r.ec == std::errc{});
  FUZZ_CHECK(WithinOneUlp(got, expected));
}

// ---- RealStr --------------------------------------------------------------

/// Significant digits of a RealStr text (fixed or scientific form), with the
/// checks of its shape on the way.
void CheckRealStrShape(const std::u16string& s) {
  FUZZ_CHECK(!s.empty());
  std::size_t i = s[0] == u'-' ? 1 : 0;
  std::size_t digits = 0;
  bool leadingZeros = true;
  bool sawPoint = false;
  for (; i < s.size() && s[i] != u'E'; ++i) {
    if (s[i] == u'.') {
      FUZZ_CHECK(!sawPoint);
      sawPoint = true;
      continue;
    }
    FUZZ_CHECK(IsDigit(s[i]));
    if (s[i] != u'0') leadingZeros = false;
    if (!leadingZeros) ++digits;
  }
  FUZZ_CHECK(digits <= 15);
  if (sawPoint) {  // fraction digits only when some remain, no trailing zero
    FUZZ_CHECK(s[i - 1] != u'.' && s[i - 1] != u'0');
  }
  if (i < s.size()) {  // exponent: "E", "-" only when negative, digits
    ++i;
    if (i < s.size() && s[i] == u'-') ++i;
    FUZZ_CHECK(i < s.size());
    FUZZ_CHECK(s[i] != u'0');
    for (; i < s.size(); ++i) FUZZ_CHECK(IsDigit(s[i]));
  }
}

void CheckReal(double x) {
  const std::u16string s = RealStr(x);
  if (std::isnan(x)) {
    FUZZ_CHECK(s == u"NAN" || s == u"-NAN");
    return;
  }
  if (std::isinf(x)) {
    FUZZ_CHECK(s == (x > 0 ? u"INF" : u"-INF"));
    return;
  }
  if (x == 0.0) {
    FUZZ_CHECK(s == u"0");
    return;
  }
  CheckRealStrShape(s);
  const double back = ValReal(s);
  // Rounded to 15 digits, the largest doubles lie beyond the range and read
  // back as 0; every other value survives to the same text.
  if (std::fabs(x) > 1.79769313486231e308) {
    FUZZ_CHECK(back == 0.0 || RealStr(back) == s);
    return;
  }
  // A value below the normal range may read back as 0 (see CheckValReal).
  if (std::fabs(x) < std::numeric_limits<double>::min() && back == 0.0) return;
  FUZZ_CHECK(back != 0.0);
  FUZZ_CHECK(RealStr(back) == s);
  // And the text is the value rounded to 15 significant digits: half a unit
  // of the 15th digit is at most 5e-15 of the value, plus the rounding to a
  // double on the way back.
  FUZZ_CHECK(std::fabs(back - x) <=
             std::fabs(x) * 5.2e-15 +
                 std::numeric_limits<double>::denorm_min());
}

// ---- RealStrN -------------------------------------------------------------

void CheckRealStrN(std::int32_t n, double x) {
  const std::u16string s = RealStrN(n, x);
  if (!std::isfinite(x)) return;  // the form of a non-finite value is open
  const std::int32_t decimals = (n >= 0 && n <= 18) ? n : 2;
  if (n < 0) return;  // a negative count is outside the function's rules
  // "-"? digits in groups of three separated by ","; "." and the decimals.
  std::size_t i = (!s.empty() && s[0] == u'-') ? 1 : 0;
  std::string plain = i == 1 ? "-" : "";
  std::size_t group = 0;
  std::size_t intDigits = 0;
  for (; i < s.size() && s[i] != u'.'; ++i) {
    if (s[i] == u',') {
      FUZZ_CHECK(group == 3 ||
                 (intDigits == group && group >= 1 && group <= 3));
      group = 0;
      continue;
    }
    FUZZ_CHECK(IsDigit(s[i]));
    plain.push_back(static_cast<char>(s[i]));
    ++group;
    ++intDigits;
  }
  FUZZ_CHECK(intDigits >= 1);
  if (intDigits > 3) FUZZ_CHECK(group == 3);
  if (decimals == 0) {
    FUZZ_CHECK(i == s.size());
  } else {
    FUZZ_CHECK(i < s.size() && s[i] == u'.');
    FUZZ_CHECK(s.size() - i - 1 == static_cast<std::size_t>(decimals));
    plain.push_back('.');
    for (++i; i < s.size(); ++i) {
      FUZZ_CHECK(IsDigit(s[i]));
      plain.push_back(static_cast<char>(s[i]));
    }
  }
  double shown = 0.0;
  const auto r =
      std::from_chars(plain.data(), plain.data() + plain.size(), shown);
  FUZZ_CHECK(r.ec == std::errc{} || r.ec == std::errc::result_out_of_range);
  if (r.ec != std::errc{}) return;
  // Within half a unit of the last decimal, plus the 18 significant digits
  // the value is first converted to (and the rounding of the text above).
  const double half = 0.5 * std::pow(10.0, -decimals);
  FUZZ_CHECK(std::fabs(shown - x) <= half * (1 + 1e-9) + std::fabs(x) * 1e-15);
  // A value that rounds to zero carries no "-".
  if (s[0] == u'-') FUZZ_CHECK(shown != 0.0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::OverrideNumberSeparators(platform::NumberSeparators{u".", u","});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size >= 4) {
    std::int32_t v = 0;
    std::memcpy(&v, data, 4);
    CheckInt(v);
  }
  if (size >= 8) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, 8);
    const double x = std::bit_cast<double>(bits);
    CheckReal(x);
    const std::int32_t n =
        size >= 9 ? static_cast<std::int32_t>(data[8] % 22) - 1 : 3;
    CheckRealStrN(n, x);
  }
  // The whole input as a text too, so that short texts need no prefix.
  const std::u16string text = platform::DecodeUtf8(
      std::string_view(reinterpret_cast<const char*>(data), size));
  std::int32_t expected = 0;
  const std::int32_t got = ValInt(text);
  if (ExpectedValInt(text, expected)) FUZZ_CHECK(got == expected);
  CheckValReal(text);
  const double y = ValReal(text);
  if (y != 0.0) CheckReal(y);
  return 0;
}
