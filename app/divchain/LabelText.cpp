// Station and chainage texts, by std::to_chars and whole-number arithmetic.
#include "app/divchain/LabelText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "myfunc/MyFunc.h"

namespace divchain {
namespace {

/// Room for any double in fixed form with kMaxLabelDecimals decimals
/// (309 integer digits, a sign, a point).
constexpr std::size_t kTextRoom = 330;
/// Whole numbers below this are exact in a double and in std::int64_t.
constexpr double kExactWhole = 9007199254740992.0;
/// Millimetres in a metre: the label's r is in metres.
constexpr std::int32_t kMmDecimals = 3;

constexpr std::array<double, 7> kPowersOf10 = {1,     10,     100,    1000,
                                               10000, 100000, 1000000};

void Append(std::u16string& out, std::string_view ascii) {
  for (const char c : ascii) out.push_back(static_cast<char16_t>(c));
}

std::int32_t Clamped(std::int32_t decimals) {
  return decimals < 0
             ? 0
             : (decimals > kMaxLabelDecimals ? kMaxLabelDecimals : decimals);
}

/// mm in units of 10^-decimals metres, by one rounded operation, so that a
/// half of such a unit in whole or binary-fraction millimetres stays a half.
double InUnits(double mm, std::int32_t decimals) {
  if (decimals < kMmDecimals) return mm / kPowersOf10[kMmDecimals - decimals];
  return mm * kPowersOf10[decimals - kMmDecimals];
}

/// A whole number as digits (no "-0").
void AppendWhole(std::u16string& out, double whole) {
  std::array<char, kTextRoom> buffer{};
  const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                               whole + 0.0, std::chars_format::fixed, 0);
  Append(out, std::string_view(buffer.data(), r.ptr));
}

/// units x 10^-decimals (units whole, not negative) with exactly `decimals`
/// decimals, or none.
void AppendUnits(std::u16string& out, double units, std::int32_t decimals) {
  if (!(units < kExactWhole)) {
    // Beyond whole numbers: the text of the nearest double.
    std::array<char, kTextRoom> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                 units / kPowersOf10[decimals],
                                 std::chars_format::fixed, decimals);
    Append(out, std::string_view(buffer.data(), r.ptr));
    return;
  }
  const auto u = static_cast<std::int64_t>(units);
  const auto scale = static_cast<std::int64_t>(kPowersOf10[decimals]);
  AppendWhole(out, static_cast<double>(u / scale));
  if (decimals == 0) return;
  out.push_back(u'.');
  std::array<char, 24> digits{};
  const auto r =
      std::to_chars(digits.data(), digits.data() + digits.size(), u % scale);
  const auto written = static_cast<std::int32_t>(r.ptr - digits.data());
  out.append(static_cast<std::size_t>(decimals - written), u'0');
  Append(out, std::string_view(digits.data(), r.ptr));
}

}  // namespace

std::u16string StationText(double s, std::int32_t decimals) {
  return RealStrFixed(Clamped(decimals), s);
}

std::u16string ChainageText(double s, double pitch, std::int32_t decimals) {
  decimals = Clamped(decimals);
  std::u16string out = u"No.";
  double k = std::floor(s / pitch);
  double rest = s - k * pitch;
  if (!std::isfinite(k) || !std::isfinite(rest)) {
    Append(out, "?");
    return out;
  }
  // The quotient's rounding may leave the rest a hair outside 0 .. pitch.
  if (rest < 0) {
    k -= 1;
    rest += pitch;
  } else if (rest >= pitch) {
    k += 1;
    rest -= pitch;
  }
  double units = std::round(InUnits(rest, decimals));  // halves away from 0
  // The rest rounded up to the whole pitch is the next station. Compared with
  // the pitch itself, not with the pitch rounded to the label's decimals: a
  // pitch that is no whole number of those units (12345.6 mm with whole
  // metres) would otherwise carry rests that are still short of it.
  if (units >= InUnits(pitch, decimals)) {
    k += 1;
    units = 0;
  }
  AppendWhole(out, k);
  if (units > 0) {
    out.push_back(u'+');
    AppendUnits(out, units, decimals);
  }
  return out;
}

}  // namespace divchain
