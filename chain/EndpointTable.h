// The endpoint table: the two ends of every picked line and arc, in which the
// chain is followed by matching ends. Built from TJGdata's tables; circles and
// closed arcs are first cut in two at indicated point 1.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "chain/PlaneGeometry.h"
#include "jwwgaibu/JwwGaibu.h"

/// One end of a segment in the endpoint table. The two ends of a segment
/// stand side by side: first end (t2 = chain::kFirstEnd) at an even index 2k,
/// second end (t2 = chain::kSecondEnd) at 2k + 1.
struct TPntField {
  double x = 0.0;
  double y = 0.0;
  std::int32_t t1 =
      0;  ///< chain::SegmentKind: line (EntLine n) or arc (EntArc n)
  std::int32_t t2 = 0;  ///< chain::SegmentEnd: first or second end
  std::int32_t n = 0;   ///< index of the segment in its table
  bool fl = false;      ///< the end is free (not yet walked)
};

namespace chain {

/// What TPntField::t1 names: the table the segment lies in.
enum SegmentKind : std::int32_t {
  kSegmentLine = 0,  ///< a line of EntLine
  kSegmentArc = 1,   ///< an arc of EntArc (a circle's half included)
};

/// What TPntField::t2 names: which end of its segment the entry is.
enum SegmentEnd : std::int32_t {
  kFirstEnd = 0,   ///< the line's (x1, y1), the arc's start angle
  kSecondEnd = 1,  ///< the line's (x2, y2), the arc's end angle
};

/// Two ends of the chain meet when each coordinate differs by at most this
/// many millimetres (inclusive); no distance is computed.
inline constexpr double kPointMatch = 1e-8;

/// The matching rule of the chain search and the walk: both coordinates
/// within tolerance (inclusive).
inline bool MatchesPoint(PlanePoint e, double x, double y, double tolerance) {
  return std::fabs(e.x - x) <= tolerance && std::fabs(e.y - y) <= tolerance;
}
inline bool MatchesPoint(const TPntField& e, double x, double y,
                         double tolerance) {
  return MatchesPoint(PlanePoint{e.x, e.y}, x, y, tolerance);
}

/// divpoint's matching rule: MatchesPoint within kPointMatch.
inline bool MatchesPoint(const TPntField& e, double x, double y) {
  return MatchesPoint(e, x, y, kPointMatch);
}

/// Which of the free ends that match a joint of the chain the walk takes.
enum class EndChoice {
  kLowestIndex,  ///< the lowest index in the table (divpoint's rule)
  kNearest,      ///< the nearest in straight-line distance; ties: lowest index
};

/// An arc whose sweep normalises to within this many degrees of 0 is closed
/// (its start and end angles name the same place).
inline constexpr double kClosedSweep = 1e-10;

/// The arc is closed: its sweep normalises to within kClosedSweep of 0. The
/// endpoint table cuts it in two at indicated point 1; a picture draws it
/// whole. An angle that is not a number makes a closed arc.
bool IsClosedArc(const TJwwEntArc& a);

/// The arc's sweep as a picture draws it, in degrees: its sweep from sa to
/// ea counter-clockwise, 360 for a closed arc; 0 when an angle is not a
/// finite number.
double DrawnSweep(const TJwwEntArc& a);

/// Indicated point 1 of the host's file; (0, 0) when the host sent none.
PlanePoint IndicatedPoint1(const TJGdata& JG);

/// The point of the arc's ellipse at parametric angle theta (degrees), with
/// the fourteen-decimal π: where the endpoint table puts the arc's ends.
PlanePoint ArcEnd(const TJwwEntArc& a, double theta);

/// The arc's two ends (ArcEnd at sa and ea) match within kPointMatch: the
/// endpoint table makes no pair for it. So it is with a closed arc, which
/// the table takes by the halves it cuts it into.
bool ArcEndsMeet(const TJwwEntArc& a);

/// Builds the endpoint table (pnt, pn) from JG's lines, circles and arcs, in
/// the table's order: line pairs, then arc pairs. Every circle and closed arc
/// is first cut into two halves at indicated point 1, appended to JG's arc
/// table.
void MakeEndpointTable(TJGdata& JG, std::vector<TPntField>& pnt,
                       std::int32_t& pn);

/// Index of the first entry of pnt that matches (x, y) within tolerance, or
/// -1. Free or used makes no difference.
std::int32_t FindFirstMatch(const std::vector<TPntField>& pnt, std::int32_t pn,
                            double x, double y, double tolerance = kPointMatch);

/// Index of the entry of pnt that matches (x, y) within tolerance as choice
/// picks among them (free or used makes no difference), or -1.
std::int32_t FindMatch(const std::vector<TPntField>& pnt, std::int32_t pn,
                       double x, double y, double tolerance, EndChoice choice);

}  // namespace chain
