// The division walk: follows the chain of the endpoint table from its start
// entry and sends a point command every d millimetres of path. TForm1 runs
// it when the dialog closes after OK; the tests and the benchmark call it
// directly.
#pragma once

#include <cstdint>
#include <vector>

#include "chain/EndpointTable.h"
#include "jwwgaibu/JwwGaibu.h"

namespace chain {

/// The walk tests the stop request (Escape; Ctrl-C in a terminal) once per
/// this many division points and once per this many segments.
inline constexpr std::int32_t kEscapeTestInterval = 1000;

/// One segment of the chain as the walk takes it, from the end it enters at
/// to the other.
struct MeasuredSegment {
  bool isArc = false;
  /// Path length in mm: a line's distance between the walked ends, an arc's
  /// length along its ellipse. 0 where that is not a finite number.
  double len = 0.0;
  /// Arcs: the sweep in degrees, in (0, 360]; negative when the arc is
  /// entered at its second end and walked clockwise back to its start.
  double sweep = 0.0;
  TJwwEntArc arc;       ///< arcs: the arc, copied from EntArc
  PlanePoint from;      ///< where the walk enters the segment
  PlanePoint to;        ///< the segment's other end
  double cosDir = 0.0;  ///< lines: cosine of the direction, once aimed
  double sinDir = 0.0;  ///< lines: sine of the direction, once aimed
};

/// Measures the segment of entry (an entry of the endpoint table) walked
/// from `from` to `to`; an arc is read from JG's arc table (an index outside
/// it makes an arc of zero length).
MeasuredSegment MeasureSegment(const TJGdata& JG, const TPntField& entry,
                               PlanePoint from, PlanePoint to);

/// Sets a line's direction (cosDir, sinDir) from `from` to `to`; arcs need
/// none. Separate from the measuring since most segments of a long chain
/// take no point at a larger distance, and need no direction.
void AimSegment(MeasuredSegment& seg);

/// The point s mm of path beyond p on the segment (a line aimed first).
PlanePoint PointAlong(const MeasuredSegment& seg, PlanePoint p, double s);

struct DivisionWalkResult {
  double total = 0.0;    ///< length of every segment walked, in mm
  bool stopped = false;  ///< the user stopped the walk before the chain's end
};

/// Walks the chain from entry ip of the endpoint table (pnt, pn), carrying
/// the path length across joints, and appends one S_Ten to JG per division
/// point, d millimetres of path apart, none at the start. Both ends of every
/// segment walked are marked used. Arcs are read from JG's arc table.
///
/// A segment whose length is not a finite number counts as a segment of zero
/// length. A d that is not above 0, or an ip outside the table, walks
/// nothing.
DivisionWalkResult DivisionWalk(TJGdata& JG, std::vector<TPntField>& pnt,
                                std::int32_t pn, std::int32_t ip, double d);

}  // namespace chain
