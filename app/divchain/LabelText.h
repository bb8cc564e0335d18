// The texts divchain writes beside its points: a station in mm, and a
// station in chainage form, "No.k+r" (k whole pitches from station 0 and r
// metres on). Both are the same on every machine: a period, no digit
// grouping, whatever the user's regional settings, so that a drawing reads
// alike wherever it is opened.
#pragma once

#include <cstdint>
#include <string>

namespace divchain {

/// Decimals of the chainage labels and of the station labels when the user
/// gives none, and the most the user may give.
inline constexpr std::int32_t kChainageDecimals = 2;
inline constexpr std::int32_t kStationDecimals = 3;
inline constexpr std::int32_t kMaxLabelDecimals = 6;

/// The station s (mm) with exactly `decimals` decimals (0 to
/// kMaxLabelDecimals), rounded as the station labels always were (half up
/// on its 18 significant digits), "-" only before a non-zero digit:
/// "1234.500".
std::u16string StationText(double s, std::int32_t decimals);

/// The chainage label of station s (mm) at a pitch (mm, positive): k =
/// floor(s / pitch), r = (s - k pitch) / 1000 metres rounded half away from
/// zero to `decimals` decimals: "No.k+r" ("No.4+2.50"; "No.4+12" with no
/// decimals), "No.k" when r rounds to 0, and "No.(k+1)" when it rounds up to
/// a whole pitch. Negative stations count down alike: -5000 at 20000 is
/// "No.-1+15.00". The halves are those of the millimetre values (12345 mm is
/// 12.35 m to two decimals, although 12.345 has no exact binary form).
std::u16string ChainageText(double s, double pitch, std::int32_t decimals);

}  // namespace divchain
