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

/// Empties JG's tables that the division walk never reads once the endpoint
/// table holds the ends of its lines and circles: the order table, lines,
/// circles, texts and points (counts to 0). The walk reads the endpoint
/// table, the arc table (a circle's halves included) and the current
/// attributes only, and a long chain's line table is as large as the
/// endpoint table: giving it back before the points are written keeps the
/// two from being held beside the output.
void ReleaseUnwalkedTables(TJGdata& JG);

/// The path lengths of JG's arcs as the walk measures them, by index of JG's
/// arc table: measured once, by the point limit's check, and taken by the
/// walk, so that an elliptic arc's piece sums are done once. Arcs that no
/// entry of the endpoint table names are not measured (0).
using ArcLengths = std::vector<double>;

struct DivisionWalkResult {
  double total = 0.0;    ///< length of every segment walked, in mm
  bool stopped = false;  ///< the user stopped the walk before the chain's end
};

/// Walks the chain from entry ip of the endpoint table (pnt, pn), at each
/// joint on to the free end with the lowest index within kPointMatch,
/// carrying the path length across joints, and appends one S_Ten to JG per
/// division point, d millimetres of path apart, none at the start. Both ends
/// of every segment walked are marked used. Arcs are read from JG's arc
/// table.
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
