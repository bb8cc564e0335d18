// The division walk: the chain followed joint by joint through the endpoint
// index, a point placed every d millimetres of path.
#include "chain/DivisionWalk.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chain/internal/ChainWalk.h"
#include "chain/internal/Trig.h"
#include "myfunc/MyFunc.h"
#include "platform/Keyboard.h"

namespace chain {
namespace {

using internal::Visit;
using internal::WalkStep;

/// The length of arc n of JG's arc table (n within it), from arcLengths
/// where it holds the arc.
double ArcLengthOf(const TJGdata& JG, std::int32_t n,
                   const ArcLengths* arcLengths) {
  if (arcLengths != nullptr && static_cast<std::size_t>(n) < arcLengths->size())
    return (*arcLengths)[static_cast<std::size_t>(n)];
  const TJwwEntArc& a = JG.EntArc[n];
  return ArcLength(a.cr, a.he, a.sa, a.ea, a.ka);
}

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
  TJwwEntArc arc;   ///< arcs: the arc, copied from EntArc
  PlanePoint from;  ///< where the walk enters the segment
  /// The frame the points on the segment are computed in: a line's first
  /// end, an arc's centre.
  PlanePoint origin;
  PlanePoint to;        ///< the segment's other end
  double cosDir = 0.0;  ///< lines: cosine of the direction, once aimed
  double sinDir = 0.0;  ///< lines: sine of the direction, once aimed
};

/// Measures the segment of entry (an entry of the endpoint table) walked
/// from `from` to `to`; an arc is read from JG's arc table (an index outside
/// it makes an arc of zero length). An arc's length is taken from
/// arcLengths where given (and holding the arc), else measured here.
MeasuredSegment MeasureSegment(const TJGdata& JG, const TPntField& entry,
                               PlanePoint from, PlanePoint to,
                               const ArcLengths* arcLengths) {
  MeasuredSegment seg;
  seg.isArc = entry.t1 == kSegmentArc;
  seg.from = from;
  seg.to = to;
  seg.origin = from;
  if (!seg.isArc) {
    seg.len = PointDist(from.x, from.y, to.x, to.y);
  } else if (entry.n >= 0 && entry.n < JG.EntArcN) {
    seg.arc = JG.EntArc[entry.n];
    const TJwwEntArc& a = seg.arc;
    seg.len = ArcLengthOf(JG, entry.n, arcLengths);
    seg.sweep = ArcSweep(a.sa, a.ea);
    seg.origin = {a.cx, a.cy};
    // Entered at its end point: walked clockwise back to its start.
    if (entry.t2 == kSecondEnd) seg.sweep = -seg.sweep;
  }
  // A segment of immeasurable length (coordinates of huge magnitude) would
  // place points without end; it is passed over like one of zero length.
  if (!std::isfinite(seg.len)) seg.len = 0.0;
  return seg;
}

/// Sets a line's direction (cosDir, sinDir) from `from` to `to`; arcs need
/// none. Separate from the measuring since most segments of a long chain
/// take no point at a larger distance, and need no direction.
void AimSegment(MeasuredSegment& seg) {
  if (seg.isArc) return;
  const double dir = PointAngle(seg.to.x - seg.from.x, seg.to.y - seg.from.y);
  trig::SinCos(dir, seg.sinDir, seg.cosDir);
}

/// Where the walk enters the segment, in the segment's frame (relative to
/// its origin).
PlanePoint LocalStart(const MeasuredSegment& seg) {
  return {seg.from.x - seg.origin.x, seg.from.y - seg.origin.y};
}

/// The point s mm of path beyond p on the segment (a line aimed first),
/// both in the segment's frame. The walk keeps its point in that frame from
/// one division point to the next and moves each to the drawing only to
/// send it: a chain far from the origin (survey coordinates) would
/// otherwise carry the rounding of its large coordinates from point to
/// point.
PlanePoint PointAlong(const MeasuredSegment& seg, PlanePoint p, double s) {
  if (!seg.isArc) return {p.x + s * seg.cosDir, p.y + s * seg.sinDir};
  const TJwwEntArc& a = seg.arc;
  PlanePoint q;
  ArcPoint(p.x, p.y, seg.sweep, s, 0.0, 0.0, a.cr, a.he, a.sa, a.ea, a.ka, q.x,
           q.y);
  return q;
}

/// Follows the chain from entry ip of the endpoint table (pnt, n, n within
/// pnt) as divpoint's walk does, at each joint on to the free end with the
/// lowest index within kPointMatch: each segment is measured from the point
/// where the chain enters it and handed to visit (Visit(MeasuredSegment&)).
/// The division walk and the point limit's count share it, so that both
/// follow exactly the same path.
template <class Visitor>
void FollowChain(const TJGdata& JG, std::vector<TPntField>& pnt, std::int32_t n,
                 std::int32_t ip, const ArcLengths* arcLengths,
                 Visitor&& visit) {
  internal::WalkChain(pnt, n, ip, kPointMatch, EndChoice::kLowestIndex,
                      [&](const WalkStep& step) {
                        const TPntField& other = pnt[step.other];
                        MeasuredSegment seg =
                            MeasureSegment(JG, pnt[step.entry], step.joint,
                                           {other.x, other.y}, arcLengths);
                        return visit(seg);
                      });
}

/// Entries of the endpoint table that the walk reads: pn, within pnt.
std::int32_t TableSize(const std::vector<TPntField>& pnt, std::int32_t pn) {
  return std::min<std::int32_t>(pn, static_cast<std::int32_t>(pnt.size()));
}

/// Relative allowance on the length bound of the table for the rounding of
/// the sums: the walk's path since the last point drifts by a few units in
/// the last place per point, less than 1e-9 of the path at the point limit.
constexpr double kLengthBoundMargin = 1e-6;

/// At least the path that any walk over the table (pnt, n) can measure: the
/// sum of the lengths of all its segments, each taken once, a line's
/// lengthened by what the chain's joints may shift its first end (the walk
/// measures from the end of the previous segment, within kPointMatch of
/// each coordinate). Infinite or not a number where a line is immeasurable.
/// The arcs are measured into arcLengths on the way: the one pass over the
/// table serves both.
double TableLengthBound(const TJGdata& JG, const std::vector<TPntField>& pnt,
                        std::int32_t n, ArcLengths& arcLengths) {
  // Not a number until measured: both ends of an arc name it.
  arcLengths.assign(static_cast<std::size_t>(std::max(JG.EntArcN, 0)),
                    std::numeric_limits<double>::quiet_NaN());
  double sum = 0.0;
  for (std::int32_t j = 0; j < n; ++j) {
    const TPntField& entry = pnt[j];
    const std::int32_t e = entry.t2 == kFirstEnd ? j + 1 : j - 1;
    if (e < 0 || e >= n) continue;
    const TPntField& other = pnt[e];
    if (entry.t1 != kSegmentArc) {
      sum += PointDist(entry.x, entry.y, other.x, other.y) + 2 * kPointMatch;
    } else if (entry.n >= 0 && entry.n < JG.EntArcN) {
      double& len = arcLengths[static_cast<std::size_t>(entry.n)];
      if (std::isnan(len)) len = ArcLengthOf(JG, entry.n, nullptr);
      if (std::isfinite(len) && len > 0.0) sum += len;
    }
    // The second end beside a first end names the same segment: counted
    // once (the walk takes a segment from one end only).
    if (e == j + 1 && other.t2 != kFirstEnd && other.t1 == entry.t1 &&
        other.n == entry.n)
      ++j;
  }
  // Unmeasured arcs, and arcs of no finite length (which the walk passes
  // over as of zero length), are 0.
  for (double& len : arcLengths) {
    if (!std::isfinite(len)) len = 0.0;
  }
  return sum;
}

/// Empties one of the host's tables and its count, giving its memory back.
template <class Entity>
void Release(std::int32_t& count, std::vector<Entity>& table) {
  std::vector<Entity>().swap(table);
  count = 0;
}

}  // namespace

bool EscapeTest::StopAfterStep() {
  return ++steps_ % kEscapeTestInterval == 0 && EscPressed();
}

void SendCurrentAttributes(TJGdata& JG) {
  JG.S_LGrp(JG.CurLGrp);
  JG.S_Lay(JG.CurLay);
  JG.S_Col(JG.CurCol, 0);
  JG.S_PCol(JG.CurCol, 0);  // the point colour is the current line colour
  JG.S_Ltp(JG.CurLtp, 0);
  JG.S_Wid(JG.CurWid);
}

void ReleaseUnwalkedTables(TJGdata& JG) {
  Release(JG.EntN, JG.EntNo);
  Release(JG.EntLineN, JG.EntLine);
  Release(JG.EntCircN, JG.EntCirc);
  Release(JG.EntTextN, JG.EntText);
  Release(JG.EntPntN, JG.EntPnt);
}

DivisionWalkResult DivisionWalk(TJGdata& JG, std::vector<TPntField>& pnt,
                                std::int32_t pn, std::int32_t ip, double d,
                                const ArcLengths* arcLengths) {
  DivisionWalkResult result;
  const std::int32_t n = TableSize(pnt, pn);
  if (ip < 0 || ip >= n || !(d > 0.0)) return result;

  EscapeTest pointTest;
  EscapeTest segmentTest;
  double run = 0.0;  // path since the last point (or the start)
  FollowChain(JG, pnt, n, ip, arcLengths, [&](MeasuredSegment& seg) {
    PlanePoint p = LocalStart(seg);
    double carried = run;
    run = run + seg.len;
    result.total = result.total + seg.len;
    if (run >= d) AimSegment(seg);
    while (run >= d) {
      // Where d no longer changes run (run huge against d), every further
      // point would be the same point: this segment takes no more.
      if (run - d == run) break;
      p = PointAlong(seg, p, d - carried);
      JG.S_Ten(seg.origin.x + p.x, seg.origin.y + p.y);
      run = run - d;
      carried = 0.0;
      if (pointTest.StopAfterStep()) {
        result.stopped = true;
        return Visit::kStopInside;
      }
    }
    if (segmentTest.StopAfterStep()) {
      result.stopped = true;
      return Visit::kStopAfter;
    }
    return Visit::kGoOn;
  });
  return result;
}

bool ExceedsPointLimit(const TJGdata& JG, std::vector<TPntField>& pnt,
                       std::int32_t pn, std::int32_t ip, double d,
                       ArcLengths& arcLengths, std::int64_t limit) {
  const std::int32_t n = TableSize(pnt, pn);
  arcLengths.clear();
  if (ip < 0 || ip >= n || !(d > 0.0)) return false;  // the walk places none
  // The walk places a point only after d more of path: its points are at
  // most the table's length over d.
  const double bound = TableLengthBound(JG, pnt, n, arcLengths);
  if (bound * (1 + kLengthBoundMargin) / d <= static_cast<double>(limit))
    return false;

  // Near or beyond the limit: count as the walk counts, on the chain itself.
  std::vector<bool> freeBefore(static_cast<std::size_t>(n));
  for (std::int32_t j = 0; j < n; ++j) freeBefore[j] = pnt[j].fl;
  std::int64_t points = 0;
  double run = 0.0;
  FollowChain(JG, pnt, n, ip, &arcLengths, [&](const MeasuredSegment& seg) {
    run = run + seg.len;
    while (run >= d) {
      if (run - d == run) break;
      run = run - d;
      if (++points > limit) return Visit::kStopInside;
    }
    return Visit::kGoOn;
  });
  for (std::int32_t j = 0; j < n; ++j) pnt[j].fl = freeBefore[j];
  return points > limit;
}

}  // namespace chain
