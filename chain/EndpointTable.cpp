// The endpoint table and the search for the start. The picked lines and arcs
// arrive unordered and unconnected; the table lists the two ends of every
// segment, and the chain is followed by matching ends in it.
#include "chain/EndpointTable.h"

#include <algorithm>

#include "chain/internal/EndTables.h"
#include "chain/internal/Trig.h"
#include "myfunc/MyFunc.h"
#include "platform/Memory.h"

namespace chain {
namespace {

using myfunc::kPi14;

void AppendPair(std::vector<TPntField>& pnt, PlanePoint first,
                PlanePoint second, SegmentKind kind, std::int32_t n) {
  pnt.push_back(TPntField{first.x, first.y, kind, kFirstEnd, n, true});
  pnt.push_back(TPntField{second.x, second.y, kind, kSecondEnd, n, true});
}

/// Two ends of an arc that match within kPointMatch.
bool EndsMeet(PlanePoint s, PlanePoint e) {
  return std::fabs(e.x - s.x) <= kPointMatch &&
         std::fabs(e.y - s.y) <= kPointMatch;
}

/// The angle plus a half turn, kept below 360.
double Opposite(double angle) {
  double t = angle + 180;
  if (t >= 360) t = t - 360;
  return t;
}

/// Arcs and circles as the table counts them before any is cut in halves.
std::size_t ArcsBeforeCut(const TJGdata& JG) {
  return static_cast<std::size_t>(std::max(JG.EntArcN, 0));
}
std::size_t CirclesToCut(const TJGdata& JG) {
  return static_cast<std::size_t>(std::max(JG.EntCircN, 0));
}

}  // namespace

PlanePoint IndicatedPoint1(const TJGdata& JG) {
  if (JG.IPoints.size() > 1) return {JG.IPoints[1].x, JG.IPoints[1].y};
  return {};
}

bool IsClosedArc(const TJwwEntArc& a) {
  // An angle that is not a number: NormDeg gives 0, and the arc counts as
  // closed.
  return std::fabs(NormDeg(ArcSweep(a.sa, a.ea))) <= kClosedSweep;
}

double DrawnSweep(const TJwwEntArc& a) {
  if (!std::isfinite(a.sa) || !std::isfinite(a.ea)) return 0.0;
  return IsClosedArc(a) ? 360.0 : ArcSweep(a.sa, a.ea);
}

PlanePoint ArcEnd(const TJwwEntArc& a, double theta) {
  double s = 0.0;
  double c = 0.0;
  // Whole turns off first: the end lies where the host draws it, however
  // many turns its angle says.
  trig::SinCos(WithinTurn(theta) * kPi14 / 180, s, c);
  // Turned about the centre in the centre's frame, then moved to it: an arc
  // far from the origin keeps the digits that adding the centre first and
  // taking it off again in the turn would lose.
  PlanePoint p;
  RotatePoint(a.cr * c, a.cr * a.he * s, 0.0, 0.0, a.ka, p.x, p.y);
  return {a.cx + p.x, a.cy + p.y};
}

bool ArcEndsMeet(const TJwwEntArc& a) {
  return EndsMeet(ArcEnd(a, a.sa), ArcEnd(a, a.ea));
}

namespace internal {

void CutClosedCurves(TJGdata& JG) {
  const PlanePoint start = IndicatedPoint1(JG);

  // Circles: cut at the point of the circle in the direction of indicated
  // point 1 and at the point opposite; the halves join the arc table.
  const std::int32_t circleCount = std::min<std::int32_t>(
      JG.EntCircN, static_cast<std::int32_t>(JG.EntCirc.size()));
  for (std::int32_t i = 0; i < circleCount; ++i) {
    const TJwwEntCircle c = JG.EntCirc[i];
    const double o = PointAngleDeg(start.x - c.cx, start.y - c.cy);
    const double t = Opposite(o);
    JG.A_Arc(c.att, c.cx, c.cy, c.cr, o, t, 1, 0);
    JG.A_Arc(c.att, c.cx, c.cy, c.cr, t, o, 1, 0);
  }

  // Closed arcs: cut likewise at indicated point 1's parametric angle. The
  // halves appended here are not visited again; the closed arc stays and
  // makes no entries, its ends being equal.
  const std::int32_t arcsBeforeCut = JG.EntArcN;
  for (std::int32_t i = 0; i < arcsBeforeCut; ++i) {
    const TJwwEntArc a = JG.EntArc[i];  // copied: A_Arc may move the table
    if (!IsClosedArc(a)) continue;
    const double u = EllipseAngle(start.x, start.y, a.cx, a.cy, a.he, a.ka);
    const double v = Opposite(u);
    JG.A_Arc(a.att, a.cx, a.cy, a.cr, u, v, a.he, a.ka);
    JG.A_Arc(a.att, a.cx, a.cy, a.cr, v, u, a.he, a.ka);
  }
}

void AppendArcPairs(const TJGdata& JG, std::vector<TPntField>& pnt) {
  const std::int32_t arcCount = std::min<std::int32_t>(
      JG.EntArcN, static_cast<std::int32_t>(JG.EntArc.size()));
  for (std::int32_t i = 0; i < arcCount; ++i) {
    const TJwwEntArc& a = JG.EntArc[i];
    const PlanePoint s = ArcEnd(a, a.sa);
    const PlanePoint e = ArcEnd(a, a.ea);
    if (EndsMeet(s, e)) continue;  // as ArcEndsMeet
    AppendPair(pnt, s, e, kSegmentArc, i);
  }
}

HostEndTable::HostEndTable(TJGdata& JG) {
  const std::int32_t lineCount = std::max<std::int32_t>(
      std::min<std::int32_t>(JG.EntLineN,
                             static_cast<std::int32_t>(JG.EntLine.size())),
      0);
  lines_ = JG.EntLine.data();
  lineEnds_ = 2 * lineCount;
  arcs_.reserve(2 * (3 * ArcsBeforeCut(JG) + 2 * CirclesToCut(JG)));
  CutClosedCurves(JG);
  AppendArcPairs(JG, arcs_);
  size_ = lineEnds_ + static_cast<std::int32_t>(arcs_.size());
  free_.assign(static_cast<std::size_t>(size_), 1);
}

}  // namespace internal

void MakeEndpointTable(TJGdata& JG, std::vector<TPntField>& pnt,
                       std::int32_t& pn) {
  pn = 0;
  pnt.clear();

  // Lines: every line makes its pair, a line of zero length too.
  const std::int32_t lineCount = std::min<std::int32_t>(
      JG.EntLineN, static_cast<std::int32_t>(JG.EntLine.size()));
  // Room for every pair at once (a circle or closed arc makes two halves):
  // a long chain's table is then written once, not copied as it grows.
  // Room reserved and never used costs no memory.
  pnt.reserve(2 * (static_cast<std::size_t>(std::max(lineCount, 0)) +
                   3 * ArcsBeforeCut(JG) + 2 * CirclesToCut(JG)));
  platform::AdviseIfLarge(pnt.data(), pnt.capacity() * sizeof(TPntField));
  for (std::int32_t i = 0; i < lineCount; ++i) {
    const TJwwEntLine& l = JG.EntLine[i];
    AppendPair(pnt, {l.x1, l.y1}, {l.x2, l.y2}, kSegmentLine, i);
  }
  // Circles and closed arcs in halves, then the arcs, the halves included.
  internal::CutClosedCurves(JG);
  internal::AppendArcPairs(JG, pnt);
  pn = static_cast<std::int32_t>(pnt.size());
}

std::int32_t FindFirstMatch(const std::vector<TPntField>& pnt, std::int32_t pn,
                            double x, double y, double tolerance) {
  return internal::FindMatchIn(pnt, pn, x, y, tolerance,
                               EndChoice::kLowestIndex);
}

std::int32_t FindMatch(const std::vector<TPntField>& pnt, std::int32_t pn,
                       double x, double y, double tolerance, EndChoice choice) {
  return internal::FindMatchIn(pnt, pn, x, y, tolerance, choice);
}

}  // namespace chain
