// The limits and the station tolerance shared by both division programs.
#pragma once

#include <algorithm>
#include <cstdint>

namespace chain {

/// A division that would write more points than this is refused before any
/// point is computed: the host's file would grow beyond what it can load.
inline constexpr std::int64_t kMaxDivisionPoints = 10'000'000;

/// Relative part of the station tolerance: stations closer than this many
/// times the chain's length (at least 1 mm's worth) are the same station
/// (the last division point before the end, a whole number of distances, a
/// station on a joint).
inline constexpr double kStationEpsilonRelative = 1e-9;

/// The station tolerance of a chain of length L: 1e-9 x max(1, L) mm.
inline double StationEpsilon(double length) {
  return kStationEpsilonRelative * std::max(1.0, length);
}

}  // namespace chain
