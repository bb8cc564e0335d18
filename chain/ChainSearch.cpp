// The chain search: the endpoint table, the start at indicated point 1 and
// the walk along the chain, joint by joint, recording the chain as walked.
#include "chain/ChainSearch.h"

#include <cmath>
#include <limits>

#include "chain/internal/ChainWalk.h"

namespace chain {
namespace {

/// Distance from p to the nearest free entry of the table; infinity when
/// every entry is used.
double NearestFreeEnd(const std::vector<TPntField>& pnt, std::int32_t pn,
                      PlanePoint p) {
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

ChainSearchResult FindChain(TJGdata& JG, double tolerance, EndChoice choice) {
  if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = kPointMatch;
  ChainSearchResult result;
  std::vector<TPntField> pnt;
  std::int32_t pn = 0;
  MakeEndpointTable(JG, pnt, pn);
  result.pickedSegments = pn / 2;
  // A long chain's record of the walk is written once, not copied as it
  // grows.
  result.walked.reserve(static_cast<std::size_t>(result.pickedSegments));
  if (pn == 0) {
    result.status = ChainStatus::kNoEnds;
    return result;
  }
  // Every entry is free yet: the start is the end that the joints' rule
  // picks among those that match indicated point 1 (the lowest index: lines
  // before arcs, a first end before a second, as in divpoint).
  const PlanePoint p1 = IndicatedPoint1(JG);
  const std::int32_t start = FindMatch(pnt, pn, p1.x, p1.y, tolerance, choice);
  if (start < 0) {
    result.status = ChainStatus::kNoStart;
    return result;
  }
  result.status = ChainStatus::kFound;
  result.path = ChainPath(PlanePoint{pnt[start].x, pnt[start].y});

  internal::WalkChain(
      pnt, pn, start, tolerance, choice, [&](const internal::WalkStep& step) {
        // The walk goes on from the entered end's own coordinates.
        const TPntField& entry = pnt[static_cast<std::size_t>(step.entry)];
        const TPntField& other = pnt[static_cast<std::size_t>(step.other)];
        const PlanePoint from{entry.x, entry.y};
        const PlanePoint to{other.x, other.y};
        const bool reversed = entry.t2 == kSecondEnd;
        if (entry.t1 == kSegmentArc && entry.n >= 0 && entry.n < JG.EntArcN) {
          result.path.AddArc(JG.EntArc[static_cast<std::size_t>(entry.n)],
                             reversed, to);
        } else {
          result.path.AddLine(from, to);
        }
        result.walked.push_back(WalkedSegment{
            static_cast<SegmentKind>(entry.t1), entry.n, reversed});
        return internal::Visit::kGoOn;
      });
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
