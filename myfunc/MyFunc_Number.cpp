// Text forms of numbers: the integer and real fields of the interchange file
// and the settings file, and the total length shown to the user.
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "myfunc/MyFunc.h"
#include "platform/Regional.h"

namespace {

template <typename Char>
constexpr bool IsDigit(Char c) {
  return c >= Char{'0'} && c <= Char{'9'};
}

/// Value of a hexadecimal digit, or -1.
template <typename Char>
constexpr int HexDigit(Char c) {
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

#ifdef __SIZEOF_INT128__
/// ToDecimal18 in integer arithmetic for the magnitudes of drawing
/// coordinates and lengths, from 1e-5 to 2^53: the double is m x 2^-s with
/// integer m, and m x 10^a / 2^s, with a chosen to leave 18 digits before
/// the point, is computed exactly in 128 bits and rounded to the nearest
/// integer, a tie to the even one, as std::to_chars rounds. False for any
/// other magnitude, which goes through std::to_chars.
bool ToDecimal18Exact(double magnitude, Decimal18& d) {
  using U128 = unsigned __int128;
  constexpr int kMaxScale = 22;  // 10^22 x 2^53 stays below 2^128
  if (!(magnitude >= 1e-5 && magnitude < 9007199254740992.0)) return false;
  // A normal double: 52 stored bits under an implicit leading 1.
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  const std::uint64_t m =
      (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int binExp = biased - 1022;  // magnitude = 0.1xxx (binary) x 2^binExp
  const int shift = 53 - binExp;     // magnitude = m / 2^shift, shift >= 0
  if (shift < 0 || shift > 127) return false;

  static constexpr auto kPow10 = [] {
    std::array<U128, kMaxScale + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= kMaxScale; ++i) p[i] = p[i - 1] * 10;
    return p;
  }();
  const U128 low = kPow10[kConvertDigits - 1];  // 10^17
  const U128 high = kPow10[kConvertDigits];     // 10^18

  // Decimal exponent of the first digit: the logarithm's guess, corrected
  // until the scaled value has exactly 18 digits before the point.
  // floor((binExp - 1) x log10(2)), with 78913 / 2^18 standing for log10(2).
  int exp10 = ((binExp - 1) * 78913) >> 18;
  for (int tries = 0; tries < 3; ++tries) {
    const int a = kConvertDigits - 1 - exp10;
    if (a < 0 || a > kMaxScale) return false;
    const U128 num = static_cast<U128>(m) * kPow10[a];
    U128 q = shift == 0 ? num : num >> shift;
    if (q < low) {
      --exp10;
      continue;
    }
    if (q >= high) {
      ++exp10;
      continue;
    }
    if (shift > 0) {
      const U128 rest = num - (q << shift);
      const U128 half = U128{1} << (shift - 1);
      if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    }
    if (q == high) {  // 999...9.5 rounded up to the next power of ten
      q = low;
      ++exp10;
    }
    // Two halves of nine digits each, in 32-bit arithmetic.
    const auto digits = static_cast<std::uint64_t>(q);
    auto upper = static_cast<std::uint32_t>(digits / 1'000'000'000);
    auto lower = static_cast<std::uint32_t>(digits % 1'000'000'000);
    for (int i = kConvertDigits / 2 - 1; i >= 0; --i) {
      d.digits[i] = static_cast<char>('0' + upper % 10);
      d.digits[i + kConvertDigits / 2] = static_cast<char>('0' + lower % 10);
      upper /= 10;
      lower /= 10;
    }
    d.exponent = exp10 + 1;  // d.ddd x 10^x is 0.dddd x 10^(x+1)
    return true;
  }
  return false;
}
#else
bool ToDecimal18Exact(double, Decimal18&) { return false; }
#endif

Decimal18 ToDecimal18(double magnitude) {
  if (Decimal18 exact; ToDecimal18Exact(magnitude, exact)) return exact;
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

/// ValInt's rules on the code units of a text or the bytes of a field.
template <typename Char>
std::int32_t ReadInt(std::basic_string_view<Char> s) {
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

/// ValReal's rules on the code units of a text or the bytes of a field.
template <typename Char>
double ReadReal(std::basic_string_view<Char> s) {
  const std::size_t n = s.size();
  // The field is checked and copied in one pass, into ASCII in the one form
  // the converter is sure to read alike on every library: "-" only, an
  // integer part always, the exponent's own "+" dropped. The copy is never
  // longer than the field plus two characters.
  std::array<char, kRealStackBuffer> stackBuf;
  std::string heapBuf;
  char* const first = n + 2 <= stackBuf.size()
                          ? stackBuf.data()
                          : (heapBuf.resize(n + 2), heapBuf.data());
  char* p = first;

  std::size_t i = 0;
  while (i < n && s[i] == u' ') ++i;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) {
    if (s[i] == u'-') *p++ = '-';
    ++i;
  }
  // [digits][.digits] with at least one digit, then an optional exponent
  // with at least one digit, then the end.
  const std::size_t intStart = i;
  while (i < n && IsDigit(s[i])) *p++ = static_cast<char>(s[i++]);
  const bool hasInt = i > intStart;
  if (!hasInt) *p++ = '0';
  bool hasFrac = false;
  if (i < n && s[i] == u'.') {
    const std::size_t fracStart = ++i;
    char* const dot = p;
    *p++ = '.';
    while (i < n && IsDigit(s[i])) *p++ = static_cast<char>(s[i++]);
    hasFrac = i > fracStart;
    if (!hasFrac) p = dot;  // "5." reads as "5"
  }
  if (!hasInt && !hasFrac) return 0;
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    ++i;
    *p++ = 'e';
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
      if (s[i] == u'-') *p++ = '-';
      ++i;
    }
    const std::size_t expDigits = i;
    while (i < n && IsDigit(s[i])) *p++ = static_cast<char>(s[i++]);
    if (i == expDigits) return 0;
  }
  if (i != n) return 0;

  double value = 0;
  const auto res = std::from_chars(first, p, value);
  // Out of range: a value beyond the doubles reads as 0 like any unreadable
  // number (an infinity would stall the division walk); one too small for
  // them rounds to 0 anyway.
  if (res.ec != std::errc() || res.ptr != p) return 0;
  return value;
}

/// Integers up to 2^53 are doubles exactly.
constexpr std::uint64_t kExactIntegers = std::uint64_t{1} << 53;

/// Powers of ten that are doubles exactly: 10^0 to 10^22.
constexpr std::array<double, 23> kExactPowersOfTen = [] {
  std::array<double, 23> p{};
  double v = 1.0;
  for (double& e : p) {
    e = v;
    v *= 10.0;
  }
  return p;
}();

/// Most decimal digits whose value always fits 64 bits.
constexpr std::size_t kWordDigits = 19;

}  // namespace

bool ReadPlainDecimal(std::string_view s, double& value) {
  // -?digits(.digits)?: the converter reads such a field as it stands (a
  // sign, a missing integer part, a bare point or an exponent go through
  // ReadReal's copy).
  const bool negative = !s.empty() && s[0] == '-';
  std::size_t i = negative ? 1 : 0;
  const std::size_t intStart = i;
  std::uint64_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) {
    digits = digits * 10 + static_cast<std::uint64_t>(s[i++] - '0');
  }
  std::size_t count = i - intStart;
  if (count == 0) return false;
  std::size_t decimals = 0;
  if (i < s.size()) {
    if (s[i] != '.') return false;
    const std::size_t fracStart = ++i;
    while (i < s.size() && IsDigit(s[i])) {
      digits = digits * 10 + static_cast<std::uint64_t>(s[i++] - '0');
    }
    decimals = i - fracStart;
    if (decimals == 0 || i != s.size()) return false;
    count += decimals;
  }
  // An integer of up to 53 bits and a power of ten of at most 22 are both
  // doubles exactly, so their quotient, rounded once by the division, is the
  // correctly rounded value of the field: the converter's own value. Any
  // other field (more digits, or more decimals) goes to the converter.
  if (count <= kWordDigits && digits <= kExactIntegers &&
      decimals < kExactPowersOfTen.size()) {
    const double magnitude =
        static_cast<double>(digits) / kExactPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
  }
  const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
  // Out of range: a value beyond the doubles reads as 0, as ReadReal reads it.
  if (res.ec != std::errc()) value = 0;
  return true;
}

std::int32_t ValInt(std::u16string_view s) { return ReadInt(s); }

std::int32_t ValInt(std::string_view s) { return ReadInt(s); }

std::u16string IntStr(std::int32_t v) {
  std::array<char, 16> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return std::u16string(buf.data(), res.ptr);
}

double ValReal(std::u16string_view s) { return ReadReal(s); }

double ValReal(std::string_view s) {
  // A field of plain decimal digits, the form of nearly every number in a
  // host's file, is what the converter reads as it stands: no copy.
  double value = 0;
  if (ReadPlainDecimal(s, value)) return value;
  return ReadReal(s);
}

std::size_t RealStrTo(double v, char16_t (&out)[kRealStrMaxLength]) {
  char16_t* p = out;
  auto put = [&p](std::string_view ascii) {
    for (const char c : ascii) *p++ = static_cast<char16_t>(c);
  };
  if (!std::isfinite(v)) {
    if (std::signbit(v)) *p++ = u'-';
    put(std::isnan(v) ? "NAN" : "INF");
    return static_cast<std::size_t>(p - out);
  }
  if (v == 0) {  // a negative zero too
    *p++ = u'0';
    return 1;
  }
  if (v < 0) *p++ = u'-';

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
  if (exponent >= -3 && exponent <= kRealDigits) {
    if (exponent <= 0) {
      put("0.");
      for (int k = 0; k < -exponent; ++k) *p++ = u'0';
      put(digits);
    } else if (count <= exponent) {
      put(digits);
      for (int k = 0; k < exponent - count; ++k) *p++ = u'0';
    } else {
      put(digits.substr(0, exponent));
      *p++ = u'.';
      put(digits.substr(exponent));
    }
  } else {
    *p++ = static_cast<char16_t>(digits[0]);
    if (count > 1) {
      *p++ = u'.';
      put(digits.substr(1));
    }
    *p++ = u'E';
    std::array<char, 16> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), exponent - 1);
    put(std::string_view(buf.data(), res.ptr - buf.data()));
  }
  return static_cast<std::size_t>(p - out);
}

std::u16string RealStr(double v) {
  char16_t text[kRealStrMaxLength];
  return std::u16string(text, RealStrTo(v, text));
}

namespace {

/// RealStrN with the given separators.
std::u16string FixedText(std::int32_t n, double v,
                         const platform::NumberSeparators& seps) {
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

}  // namespace

std::u16string RealStrN(std::int32_t n, double v) {
  return FixedText(n, v, platform::UserNumberSeparators());
}

std::u16string RealStrFixed(std::int32_t n, double v) {
  return FixedText(n, v, platform::NumberSeparators{u".", u""});
}

std::int32_t MakeRGB(std::int32_t r, std::int32_t g, std::int32_t b) {
  // Components are not masked, as the host expects; wrap rather than
  // overflow for values far outside 0..255.
  const std::uint32_t packed = static_cast<std::uint32_t>(r) +
                               256u * static_cast<std::uint32_t>(g) +
                               65536u * static_cast<std::uint32_t>(b);
  return static_cast<std::int32_t>(packed);
}
