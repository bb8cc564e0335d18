// Text forms of numbers: the integer and real fields of the interchange file
// and the settings file, and the total length shown to the user.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "myfunc/MyFunc.h"
#include "platform/Regional.h"

namespace {

constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

/// Value of a hexadecimal digit, or -1.
constexpr int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

/// The longest hexadecimal number an integer field may hold: the 32-bit
/// pattern, eight digits.
constexpr std::size_t kMaxHexDigits = 8;

/// Significant digits of the first decimal conversion of RealStr and
/// RealStrN; the written text keeps at most kRealDigits of them.
constexpr int kConvertDigits = 18;
constexpr int kRealDigits = 15;

/// The largest count of decimals RealStrN writes; a larger count means the
/// default of 2.
constexpr std::int32_t kMaxDecimals = 18;
constexpr std::int32_t kDefaultDecimals = 2;

/// A real field longer than this is copied to the heap before conversion;
/// the numbers of the host's files are far shorter.
constexpr std::size_t kRealStackBuffer = 64;

/// The exact decimal form of a finite non-zero double, rounded to 18
/// significant digits: value = 0.d1 d2 ... d18 x 10^exponent.
struct Decimal18 {
  std::array<char, kConvertDigits> digits{};
  int exponent = 0;
};

Decimal18 ToDecimal18(double magnitude) {
  // "d.ddddddddddddddddde+XXX": 1 + 1 + 17 + 1 + sign + up to 3 digits.
  std::array<char, 32> buf{};
  const auto res =
      std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                    std::chars_format::scientific, kConvertDigits - 1);
  Decimal18 d;
  d.digits[0] = buf[0];
  for (int i = 1; i < kConvertDigits; ++i) d.digits[i] = buf[i + 1];
  const char* e = buf.data() + kConvertDigits + 1;  // at the 'e'
  int exp10 = 0;
  const char* first = e + 1;
  if (*first == '+') ++first;
  std::from_chars(first, res.ptr, exp10);
  d.exponent = exp10 + 1;  // d.ddd x 10^x is 0.dddd x 10^(x+1)
  return d;
}

/// Writes "INF", "NAN" (with "-" when negative) for a value that is not
/// finite; false for a finite value.
bool NonFiniteText(double v, std::u16string& out) {
  if (std::isfinite(v)) return false;
  if (std::signbit(v)) out.push_back(u'-');
  out += std::isnan(v) ? u"NAN" : u"INF";
  return true;
}

void AppendAscii(std::u16string& out, std::string_view ascii) {
  for (char c : ascii) out.push_back(static_cast<char16_t>(c));
}

void AppendDecimal(std::u16string& out, int value) {
  std::array<char, 16> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  AppendAscii(out, std::string_view(buf.data(), res.ptr - buf.data()));
}

/// Rounds the digits in place to their first `keep`, a 5 or more in the
/// first dropped digit rounding away from zero. Returns true when the carry
/// ran out of the front (all kept digits were 9): the kept digits are then
/// all 0 and the value is 1 followed by them.
bool RoundDigits(char* digits, std::size_t size, std::size_t keep) {
  if (keep >= size || digits[keep] < '5') return false;
  for (std::size_t i = keep; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

}  // namespace

std::int32_t ValInt(std::u16string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && s[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) {
    negative = s[i] == u'-';
    ++i;
  }
  if (i >= n) return 0;

  // Hexadecimal after "$", "x", "X", "0x" or "0X": the 32-bit pattern.
  std::size_t hexStart = 0;
  if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X') {
    hexStart = i + 1;
  } else if (s[i] == u'0' && i + 1 < n &&
             (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    hexStart = i + 2;
  }
  if (hexStart > 0) {
    const std::size_t count = n - hexStart;
    if (count == 0 || count > kMaxHexDigits) return 0;
    std::uint32_t pattern = 0;
    for (std::size_t k = hexStart; k < n; ++k) {
      const int digit = HexDigit(s[k]);
      if (digit < 0) return 0;
      pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
    }
    if (negative) pattern = 0u - pattern;  // two's complement, no overflow
    return static_cast<std::int32_t>(pattern);
  }

  // Decimal: the magnitude may reach 2^31 for the negative limit.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t value = 0;
  for (std::size_t k = i; k < n; ++k) {
    if (!IsDigit(s[k])) return 0;
    value = value * 10 + (s[k] - u'0');
    if (value > kLimit) return 0;  // stops early on long digit runs
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return value < kLimit ? static_cast<std::int32_t>(value) : 0;
}

std::u16string IntStr(std::int32_t v) {
  std::array<char, 16> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return std::u16string(buf.data(), res.ptr);
}

double ValReal(std::u16string_view s) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n && s[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) {
    negative = s[i] == u'-';
    ++i;
  }
  // Check the whole form first: [digits][.digits] with at least one digit,
  // then an optional exponent with at least one digit, then the end.
  const std::size_t intStart = i;
  while (i < n && IsDigit(s[i])) ++i;
  const std::size_t intEnd = i;
  std::size_t fracStart = i, fracEnd = i;
  if (i < n && s[i] == u'.') {
    fracStart = ++i;
    while (i < n && IsDigit(s[i])) ++i;
    fracEnd = i;
  }
  if (intEnd == intStart && fracEnd == fracStart) return 0;
  std::size_t expStart = i, expEnd = i;  // sign and digits of the exponent
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    expStart = ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    const std::size_t expDigits = i;
    while (i < n && IsDigit(s[i])) ++i;
    if (i == expDigits) return 0;
    expEnd = i;
  }
  if (i != n) return 0;

  // An ASCII copy in the one form the converter is sure to read alike on
  // every library: "-" only, an integer part always, the exponent's own "+".
  const std::size_t need = 1 + (intEnd - intStart) + 1 + 1 +
                           (fracEnd - fracStart) + 1 + (expEnd - expStart);
  std::array<char, kRealStackBuffer> stackBuf;
  std::string heapBuf;
  char* const first = need <= stackBuf.size()
                          ? stackBuf.data()
                          : (heapBuf.resize(need), heapBuf.data());
  char* p = first;
  if (negative) *p++ = '-';
  if (intEnd == intStart) *p++ = '0';
  for (std::size_t k = intStart; k < intEnd; ++k)
    *p++ = static_cast<char>(s[k]);
  if (fracEnd > fracStart) {
    *p++ = '.';
    for (std::size_t k = fracStart; k < fracEnd; ++k)
      *p++ = static_cast<char>(s[k]);
  }
  if (expEnd > expStart) {
    *p++ = 'e';
    std::size_t k = expStart;
    if (s[k] == u'+') ++k;
    for (; k < expEnd; ++k) *p++ = static_cast<char>(s[k]);
  }

  double value = 0;
  const auto res = std::from_chars(first, p, value);
  // Out of range: a value beyond the doubles reads as 0 like any unreadable
  // number (an infinity would stall the division walk); one too small for
  // them rounds to 0 anyway.
  if (res.ec != std::errc() || res.ptr != p) return 0;
  return value;
}

std::u16string RealStr(double v) {
  std::u16string out;
  if (NonFiniteText(v, out)) return out;
  if (v == 0) return u"0";  // a negative zero too
  if (v < 0) out.push_back(u'-');

  // 18 significant digits first, then 15, a 5 in the 16th rounding up: the
  // two steps can differ from one direct rounding, and the file forms rely
  // on exactly these digits.
  Decimal18 d = ToDecimal18(std::fabs(v));
  int exponent = d.exponent;
  int count = kRealDigits;
  if (RoundDigits(d.digits.data(), d.digits.size(), kRealDigits)) {
    d.digits[0] = '1';
    count = 1;
    ++exponent;
  }
  while (count > 1 && d.digits[count - 1] == '0') --count;
  const std::string_view digits(d.digits.data(), count);

  // Written with a period always: these are the numbers of the interchange
  // file, and its readers accept no other decimal separator.
  out.reserve(out.size() + count + 8);
  if (exponent >= -3 && exponent <= kRealDigits) {
    if (exponent <= 0) {
      out += u"0.";
      out.append(static_cast<std::size_t>(-exponent), u'0');
      AppendAscii(out, digits);
    } else if (count <= exponent) {
      AppendAscii(out, digits);
      out.append(static_cast<std::size_t>(exponent - count), u'0');
    } else {
      AppendAscii(out, digits.substr(0, exponent));
      out.push_back(u'.');
      AppendAscii(out, digits.substr(exponent));
    }
  } else {
    out.push_back(static_cast<char16_t>(digits[0]));
    if (count > 1) {
      out.push_back(u'.');
      AppendAscii(out, digits.substr(1));
    }
    out.push_back(u'E');
    AppendDecimal(out, exponent - 1);
  }
  return out;
}

std::u16string RealStrN(std::int32_t n, double v) {
  std::u16string out;
  if (NonFiniteText(v, out)) return out;
  if (n > kMaxDecimals) n = kDefaultDecimals;
  if (n < 0) n = 0;  // no decimals rather than a nonsense count

  // scaled: the digits of |v| x 10^n rounded to a whole number.
  std::string scaled;
  if (v != 0) {
    const Decimal18 d = ToDecimal18(std::fabs(v));
    const int keep = d.exponent + n;  // digits in front of 10^-n
    std::string digits(d.digits.data(), d.digits.size());
    if (keep >= kConvertDigits) {
      scaled = std::move(digits);
      scaled.append(static_cast<std::size_t>(keep - kConvertDigits), '0');
    } else if (keep >= 0) {
      // keep = 0: only the first digit decides between 0 and one unit.
      const auto kept = static_cast<std::size_t>(keep);
      const bool carry = RoundDigits(digits.data(), digits.size(), kept);
      digits.resize(kept);
      if (carry) digits.insert(digits.begin(), '1');
      scaled = std::move(digits);
    }
  }
  const std::size_t firstNonZero = scaled.find_first_not_of('0');
  if (firstNonZero == std::string::npos) {
    scaled.clear();
  } else {
    scaled.erase(0, firstNonZero);
  }
  // At least one integer digit in front of the n decimals.
  const auto decimals = static_cast<std::size_t>(n);
  if (scaled.size() < decimals + 1) {
    scaled.insert(0, decimals + 1 - scaled.size(), '0');
  }
  const bool roundsToZero = firstNonZero == std::string::npos;

  const platform::NumberSeparators seps = platform::UserNumberSeparators();
  if (v < 0 && !roundsToZero) out.push_back(u'-');
  const std::size_t intDigits = scaled.size() - decimals;
  for (std::size_t k = 0; k < intDigits; ++k) {
    if (k > 0 && (intDigits - k) % 3 == 0) out += seps.thousands;
    out.push_back(static_cast<char16_t>(scaled[k]));
  }
  if (decimals > 0) {
    out += seps.decimal;
    AppendAscii(out, std::string_view(scaled).substr(intDigits));
  }
  return out;
}

std::int32_t MakeRGB(std::int32_t r, std::int32_t g, std::int32_t b) {
  // Components are not masked, as the host expects; wrap rather than
  // overflow for values far outside 0..255.
  const std::uint32_t packed = static_cast<std::uint32_t>(r) +
                               256u * static_cast<std::uint32_t>(g) +
                               65536u * static_cast<std::uint32_t>(b);
  return static_cast<std::int32_t>(packed);
}
