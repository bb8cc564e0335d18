// The division walk: the chain followed joint by joint through the endpoint
// index, a point placed every d millimetres of path.
#include "chain/DivisionWalk.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chain/EndpointIndex.h"
#include "myfunc/Elementary.h"
#include "myfunc/MyFunc.h"
#include "platform/Keyboard.h"

namespace chain {
namespace {

/// The length of arc n of JG's arc table (n within it), from arcLengths
/// where it holds the arc.
double ArcLengthOf(const TJGdata& JG, std::int32_t n,
                   const ArcLengths* arcLengths) {
  if (arcLengths != nullptr && static_cast<std::size_t>(n) < arcLengths->size())
    return (*arcLengths)[static_cast<std::size_t>(n)];
  const TJwwEntArc& a = JG.EntArc[n];
  return ArcLength(a.cr, a.he, a.sa, a.ea, a.ka);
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

MeasuredSegment MeasureSegment(const TJGdata& JG, const TPntField& entry,
                               PlanePoint from, PlanePoint to,
                               const ArcLengths* arcLengths) {
  MeasuredSegment seg;
  seg.isArc = entry.t1 == kSegmentArc;
  seg.from = from;
  seg.to = to;
  if (!seg.isArc) {
    seg.len = PointDist(from.x, from.y, to.x, to.y);
  } else if (entry.n >= 0 && entry.n < JG.EntArcN) {
    seg.arc = JG.EntArc[entry.n];
    const TJwwEntArc& a = seg.arc;
    seg.len = ArcLengthOf(JG, entry.n, arcLengths);
    seg.sweep = ArcSweep(a.sa, a.ea);
    // Entered at its end point: walked clockwise back to its start.
    if (entry.t2 == kSecondEnd) seg.sweep = -seg.sweep;
  }
  // A segment of immeasurable length (coordinates of huge magnitude) would
  // place points without end; it is passed over like one of zero length.
  if (!std::isfinite(seg.len)) seg.len = 0.0;
  return seg;
}

void AimSegment(MeasuredSegment& seg) {
  if (seg.isArc) return;
  const double dir = PointAngle(seg.to.x - seg.from.x, seg.to.y - seg.from.y);
  myfunc::SinCos(dir, seg.sinDir, seg.cosDir);
}

PlanePoint PointAlong(const MeasuredSegment& seg, PlanePoint p, double s) {
  if (!seg.isArc) return {p.x + s * seg.cosDir, p.y + s * seg.sinDir};
  const TJwwEntArc& a = seg.arc;
  PlanePoint q;
  ArcPoint(p.x, p.y, seg.sweep, s, a.cx, a.cy, a.cr, a.he, a.sa, a.ea, a.ka,
           q.x, q.y);
  return q;
}

namespace {

/// What the visit of one segment asks of the chain's traversal.
enum class Visit {
  kGoOn,        ///< mark the segment's ends used and go on to the joint
  kStopInside,  ///< stop now: the segment's ends stay free
  kStopAfter,   ///< stop once the segment's ends are marked used
};

/// Follows the chain from entry ip of the endpoint table (pnt, n, n within
/// pnt), as the walk does: each segment is measured from the point where the
/// chain enters it and handed to visit (Visit(MeasuredSegment&)), its ends
/// are marked used, and the chain goes on at the free end with the lowest
/// index at the joint. The division walk and the point limit's count share
/// it, so that both follow exactly the same path.
template <class Visitor>
void FollowChain(const TJGdata& JG, std::vector<TPntField>& pnt, std::int32_t n,
                 std::int32_t ip, const ArcLengths* arcLengths,
                 Visitor&& visit) {
  EndpointIndex index(pnt, n, kPointMatch);
  std::int32_t j = ip;
  PlanePoint cur{pnt[j].x, pnt[j].y};
  for (;;) {
    // The other end of the segment stands beside entry j.
    const TPntField& entry = pnt[j];
    const std::int32_t e = entry.t2 == kFirstEnd ? j + 1 : j - 1;
    if (e < 0 || e >= n) return;
    MeasuredSegment seg =
        MeasureSegment(JG, entry, cur, {pnt[e].x, pnt[e].y}, arcLengths);
    const Visit next = visit(seg);
    if (next == Visit::kStopInside) return;
    pnt[j].fl = false;
    pnt[e].fl = false;
    if (next == Visit::kStopAfter) return;
    cur = seg.to;
    // The free end with the lowest index at the joint; none ends the chain.
    j = index.FindFree(cur.x, cur.y);
    if (j < 0) return;
  }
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

}  // namespace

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
    PlanePoint p = seg.from;
    double carried = run;
    run = run + seg.len;
    result.total = result.total + seg.len;
    if (run >= d) AimSegment(seg);
    while (run >= d) {
      // Where d no longer changes run (run huge against d), every further
      // point would be the same point: this segment takes no more.
      if (run - d == run) break;
      p = PointAlong(seg, p, d - carried);
      JG.S_Ten(p.x, p.y);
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
