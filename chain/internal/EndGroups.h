// The groups of ends of a selection: ends whose coordinates both differ by at
// most the tolerance belong to one group, taken transitively. Internal to the
// engine: the chains of a whole selection (chain/ChainSet.h) are cut at the
// groups.
#pragma once

#include <cstdint>
#include <span>

#include "chain/PlaneGeometry.h"
#include "platform/Memory.h"

namespace chain::internal {

/// The group of every point: ids 0, 1, ... numbered in the order of each
/// group's first point. Two points are in one group when a sequence of points
/// joins them in which each neighbour pair has |dx| <= tolerance and |dy| <=
/// tolerance (inclusive, as the chain search matches ends). A point with a
/// coordinate that is not a finite number is a group of its own. A tolerance
/// that is not a positive finite number is taken as the engine's kPointMatch.
///
/// The points are sorted by the cells of a grid a little larger than the
/// tolerance, so that a match lies in the same cell or a neighbouring one;
/// the time is n log n for any drawing whose cells hold a few ends each. The
/// tables of a large selection are large buffers (platform::LargeVector).
platform::LargeVector<std::int32_t> GroupEnds(
    std::span<const PlanePoint> points, double tolerance);

}  // namespace chain::internal
