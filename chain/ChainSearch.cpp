// The chain search: the endpoint table, the start at indicated point 1 and
// the walk through the endpoint index, joint by joint, recording the chain as
// walked.
#include "chain/ChainSearch.h"

#include <cmath>
#include <limits>

#include "chain/EndpointIndex.h"

namespace chain {
namespace {

/// Distance from p to the nearest free entry of the table; infinity when
/// every entry is used.
double NearestFreeEnd(const std::vector<TPntField>& pnt, std::int32_t pn,
                      PathPoint p) {
  double best = std::numeric_limits<double>::infinity();
  for (std::int32_t i = 0; i < pn; ++i) {
    const TPntField& e = pnt[static_cast<std::size_t>(i)];
    if (!e.fl) continue;
    const double d = std::hypot(e.x - p.x, e.y - p.y);
    if (d < best) best = d;
  }
  return best;
}

}  // namespace

ChainSearchResult FindChain(TJGdata& JG, double tolerance) {
  if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = kPointMatch;
  ChainSearchResult result;
  std::vector<TPntField> pnt;
  std::int32_t pn = 0;
  MakeEndpointTable(JG, pnt, pn);
  result.pickedSegments = pn / 2;
  if (pn == 0) {
    result.status = ChainStatus::kNoEnds;
    return result;
  }
  // Every entry is free yet: the lowest index that matches wins, as in
  // divpoint (lines before arcs, a first end before a second).
  const PlanePoint p1 = IndicatedPoint1(JG);
  std::int32_t j = FindFirstMatch(pnt, pn, p1.x, p1.y, tolerance);
  if (j < 0) {
    result.status = ChainStatus::kNoStart;
    return result;
  }
  result.status = ChainStatus::kFound;
  result.path = ChainPath(PathPoint{pnt[j].x, pnt[j].y});

  EndpointIndex index(pnt, pn, tolerance);
  for (;;) {
    // The other end of the segment stands beside entry j.
    const TPntField& entry = pnt[static_cast<std::size_t>(j)];
    const std::int32_t e = entry.t2 == kFirstEnd ? j + 1 : j - 1;
    if (e < 0 || e >= pn) break;
    const TPntField& other = pnt[static_cast<std::size_t>(e)];
    const PathPoint from{entry.x, entry.y};
    const PathPoint to{other.x, other.y};
    const bool reversed = entry.t2 == kSecondEnd;
    if (entry.t1 == kSegmentArc && entry.n >= 0 && entry.n < JG.EntArcN) {
      result.path.AddArc(JG.EntArc[static_cast<std::size_t>(entry.n)], reversed,
                         to);
    } else {
      result.path.AddLine(from, to);
    }
    result.walked.push_back(
        WalkedSegment{static_cast<SegmentKind>(entry.t1), entry.n, reversed});
    pnt[static_cast<std::size_t>(j)].fl = false;
    pnt[static_cast<std::size_t>(e)].fl = false;

    // The free end with the lowest index at the joint; none ends the chain.
    j = index.FindFree(to.x, to.y);
    if (j < 0) break;
  }
  result.walkedSegments = static_cast<std::int32_t>(result.walked.size());
  result.closed = result.path.IsClosed(tolerance);
  if (result.walkedSegments < result.pickedSegments) {
    result.stoppedShort = true;
    result.stopPoint = result.path.End();
    result.gap = NearestFreeEnd(pnt, pn, result.stopPoint);
  }
  return result;
}

std::vector<std::variant<TJwwEntLine, TJwwEntArc>> WalkedGeometry(
    const TJGdata& JG, const ChainSearchResult& result) {
  std::vector<std::variant<TJwwEntLine, TJwwEntArc>> geometry;
  geometry.reserve(result.walked.size());
  for (const WalkedSegment& w : result.walked) {
    const auto i = static_cast<std::size_t>(w.index);
    if (w.kind == kSegmentArc && w.index >= 0 && i < JG.EntArc.size()) {
      geometry.emplace_back(JG.EntArc[i]);
    } else if (w.kind == kSegmentLine && w.index >= 0 &&
               i < JG.EntLine.size()) {
      geometry.emplace_back(JG.EntLine[i]);
    }
  }
  return geometry;
}

}  // namespace chain
