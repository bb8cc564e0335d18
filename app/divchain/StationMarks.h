// What stands at a point of divchain's division: the point, its tick, its
// label (where it starts, which way it reads, what it says) and its offset
// points. One placement for the output and the preview, so that what the
// preview shows is what OK writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/divchain/DivchainOptions.h"
#include "chain/ChainPath.h"
#include "chain/PlaneGeometry.h"

namespace divchain {

/// A line centred on the point at right angles to the direction of travel,
/// from its right end to its left end.
struct StationTick {
  chain::PlanePoint from;
  chain::PlanePoint to;
};

/// Where a label starts and its direction (a unit vector); its text.
struct StationLabel {
  chain::PlanePoint at;
  double dx = 1.0;
  double dy = 0.0;
  std::u16string text;
};

struct StationMarks {
  chain::PlanePoint point;
  std::optional<StationTick> tick;    ///< options.tick > 0
  std::optional<StationLabel> label;  ///< a label asked for
  /// options.offsets in their order, on the normal at the point.
  std::vector<chain::PlanePoint> offsets;
};

/// The label of point `number` (from 1) at station s (S + distance).
std::u16string LabelOf(const DivchainOptions& options, std::int64_t number,
                       double s);

/// Fills marks (keeping the memory of its offsets) with what stands at p:
/// with a tick, a line of options.tick mm centred on p at right angles to
/// the direction of travel; with a label, a text at p (horizontal), or from
/// the tick's left end (p without ticks) along the left normal, reading away
/// from the chain (across); a point at each of options.offsets along the
/// normal. The label's text is that of point `number` at station s, and
/// left empty without withText (the preview shows no text).
void PlaceStation(const chain::PathStation& p, const DivchainOptions& options,
                  std::int64_t number, double s, StationMarks& marks,
                  bool withText = true);

}  // namespace divchain
