// The division walk: the chain followed joint by joint through the endpoint
// index, a point placed every d millimetres of path.
#include "chain/DivisionWalk.h"

#include <algorithm>
#include <cmath>

#include "chain/EndpointIndex.h"
#include "myfunc/Elementary.h"
#include "myfunc/MyFunc.h"
#include "platform/Keyboard.h"

namespace chain {
namespace {

/// Counts the steps of one kind (division points, segments) and tests the
/// stop request once per kEscapeTestInterval of them.
class EscapeTest {
 public:
  /// Counts one step; true when the user has asked to stop.
  bool StopAfterStep() {
    return ++steps_ % kEscapeTestInterval == 0 && EscPressed();
  }

 private:
  std::int64_t steps_ = 0;
};

}  // namespace

MeasuredSegment MeasureSegment(const TJGdata& JG, const TPntField& entry,
                               PlanePoint from, PlanePoint to) {
  MeasuredSegment seg;
  seg.isArc = entry.t1 == kSegmentArc;
  seg.from = from;
  seg.to = to;
  if (!seg.isArc) {
    seg.len = PointDist(from.x, from.y, to.x, to.y);
  } else if (entry.n >= 0 && entry.n < JG.EntArcN) {
    seg.arc = JG.EntArc[entry.n];
    const TJwwEntArc& a = seg.arc;
    seg.len = ArcLength(a.cr, a.he, a.sa, a.ea, a.ka);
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

DivisionWalkResult DivisionWalk(TJGdata& JG, std::vector<TPntField>& pnt,
                                std::int32_t pn, std::int32_t ip, double d) {
  DivisionWalkResult result;
  const std::int32_t n =
      std::min<std::int32_t>(pn, static_cast<std::int32_t>(pnt.size()));
  if (ip < 0 || ip >= n || !(d > 0.0)) return result;

  EndpointIndex index(pnt, n);
  EscapeTest pointTest;
  EscapeTest segmentTest;
  double run = 0.0;  // path since the last point (or the start)
  std::int32_t j = ip;
  PlanePoint cur{pnt[j].x, pnt[j].y};

  for (;;) {
    // The other end of the segment stands beside entry j.
    const TPntField& entry = pnt[j];
    const std::int32_t e = entry.t2 == kFirstEnd ? j + 1 : j - 1;
    if (e < 0 || e >= n) break;
    MeasuredSegment seg = MeasureSegment(JG, entry, cur, {pnt[e].x, pnt[e].y});

    PlanePoint p = cur;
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
        return result;
      }
    }

    pnt[j].fl = false;
    pnt[e].fl = false;
    cur = seg.to;
    if (segmentTest.StopAfterStep()) {
      result.stopped = true;
      return result;
    }

    // The free end with the lowest index at the joint; none ends the chain.
    j = index.FindFree(cur.x, cur.y);
    if (j < 0) break;
  }
  return result;
}

}  // namespace chain
