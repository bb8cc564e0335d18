// The division walk: follows the chain of the endpoint table from its start
// entry and sends a point command every d millimetres of path. TForm1 runs
// it when the dialog closes after OK, once OK has made sure that the walk
// stays within the point limit; the tests and the benchmark call it
// directly.
#pragma once

#include <cstdint>
#include <vector>

#include "chain/DivisionLimits.h"
#include "chain/EndpointTable.h"
#include "jwwgaibu/JwwGaibu.h"

namespace chain {

/// The walk tests the stop request (Escape; Ctrl-C in a terminal) once per
/// this many division points and once per this many segments.
inline constexpr std::int32_t kEscapeTestInterval = 1000;

/// Counts the steps of one kind (division points, segments) and tests the
/// stop request once per kEscapeTestInterval of them.
class EscapeTest {
 public:
  /// Counts one step; true when the user has asked to stop.
  bool StopAfterStep();

 private:
  std::int64_t steps_ = 0;
};

/// Sends the host's current layer group, layer, colour (also as the point
/// colour), line type and width: the division's points go out in them.
void SendCurrentAttributes(TJGdata& JG);

/// One segment of the chain as the walk takes it, from the end it enters at
/// to the other.
struct MeasuredSegment {
  bool isArc = false;
  /// Path length in mm: a line's distance between the walked ends, an arc's
  /// length along its ellipse. 0 where that is not a finite number.
  double len = 0.0;
  /// Arcs: the sweep in degrees, in [0, 360]; negative when the arc is
  /// entered at its second end and walked clockwise back to its start.
  double sweep = 0.0;
  TJwwEntArc arc;       ///< arcs: the arc, copied from EntArc
  PlanePoint from;      ///< where the walk enters the segment
  PlanePoint to;        ///< the segment's other end
  double cosDir = 0.0;  ///< lines: cosine of the direction, once aimed
  double sinDir = 0.0;  ///< lines: sine of the direction, once aimed
};

/// The path lengths of JG's arcs as MeasureSegment measures them, by index
/// of JG's arc table: measured once, by the point limit's check, and taken
/// by the walk, so that an elliptic arc's piece sums are done once. Arcs
/// that no entry of the endpoint table names are not measured (0).
using ArcLengths = std::vector<double>;

/// Measures the segment of entry (an entry of the endpoint table) walked
/// from `from` to `to`; an arc is read from JG's arc table (an index outside
/// it makes an arc of zero length). An arc's length is taken from
/// arcLengths where given (and holding the arc), else measured here.
MeasuredSegment MeasureSegment(const TJGdata& JG, const TPntField& entry,
                               PlanePoint from, PlanePoint to,
                               const ArcLengths* arcLengths = nullptr);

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
/// nothing. arcLengths: the arcs measured by ExceedsPointLimit for this
/// table, or nullptr to measure each arc as it is walked (the same lengths).
DivisionWalkResult DivisionWalk(TJGdata& JG, std::vector<TPntField>& pnt,
                                std::int32_t pn, std::int32_t ip, double d,
                                const ArcLengths* arcLengths = nullptr);

/// True when DivisionWalk(JG, pnt, pn, ip, d) would place more than limit
/// points. Decided from the lengths of all segments of the table together
/// where they leave room for no more than limit points (one pass, no
/// search); otherwise the chain is followed as the walk follows it, counting
/// its points without placing any, until the count passes limit. The free
/// flags of pnt are left as they were. arcLengths receives the arcs measured
/// on the way, for the walk (empty where the walk would place nothing).
bool ExceedsPointLimit(const TJGdata& JG, std::vector<TPntField>& pnt,
                       std::int32_t pn, std::int32_t ip, double d,
                       ArcLengths& arcLengths,
                       std::int64_t limit = kMaxDivisionPoints);

}  // namespace chain
