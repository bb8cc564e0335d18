// The chain search: the endpoint table, the start at indicated point 1 and
// the walk along the chain, joint by joint, recording the chain as walked.
#include "chain/ChainSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "chain/internal/ChainWalk.h"
#include "chain/internal/EnclosedArea.h"
#include "chain/internal/EndTables.h"
#include "myfunc/MyFunc.h"
#include "platform/Memory.h"

namespace chain {
namespace {

/// Distance from p to the nearest free entry of the table; infinity when
/// every entry is used.
double NearestFreeEnd(const internal::HostEndTable& ends, PlanePoint p) {
  double best = std::numeric_limits<double>::infinity();
  for (std::int32_t i = 0; i < ends.Size(); ++i) {
    if (!ends.Free(i)) continue;
    const PlanePoint e = ends.Point(i);
    const double d = std::hypot(e.x - p.x, e.y - p.y);
    if (d < best) best = d;
  }
  return best;
}

/// The path from the entered end of each walked segment to its far end, as
/// the endpoint table had them: a joint's gap within the tolerance is never
/// counted.
ChainPath WalkedPath(const TJGdata& JG,
                     const std::vector<WalkedSegment>& walked,
                     PlanePoint start) {
  ChainPath path(start);
  path.Reserve(walked.size(),
               static_cast<std::size_t>(std::max(JG.EntLineN, 0)));
  for (const WalkedSegment& w : walked) {
    const internal::WalkedEnds ends = internal::EndsOf(JG, w);
    if (w.kind == kSegmentArc) {
      path.AddArc(JG.EntArc[static_cast<std::size_t>(w.index)], w.reversed,
                  ends.to);
    } else {
      path.AddLine(ends.from, ends.to);
    }
  }
  return path;
}

/// A closed chain that encloses an area and runs against turn is walked the
/// other way round from the same start: its segments in reverse order, each
/// entered at its other end.
void TurnAsAsked(const TJGdata& JG, ChainSearchResult& result, PlanePoint start,
                 ChainTurn turn) {
  // The ends of each segment as the endpoint table had them, the ones the
  // walk went from and to.
  const double twiceArea =
      internal::TwiceEnclosedArea(JG, result.walked, start);
  const bool counterClockwise = twiceArea > 0;
  if (!internal::EnclosesArea(twiceArea, result.path.Length()) ||
      counterClockwise == (turn == ChainTurn::kCounterClockwise)) {
    return;
  }
  std::reverse(result.walked.begin(), result.walked.end());
  for (WalkedSegment& w : result.walked) w.reversed = !w.reversed;
  result.path = WalkedPath(JG, result.walked, start);
  result.turned = true;
}

}  // namespace

ChainSearchResult FindChain(TJGdata& JG, double tolerance, EndChoice choice,
                            ChainTurn turn) {
  if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = kPointMatch;
  ChainSearchResult result;
  // The endpoint table reads the lines' ends where the host's table holds
  // them: a long chain is not held twice while it is searched.
  std::optional<internal::HostEndTable> table(std::in_place, JG);
  internal::HostEndTable& endTable = *table;
  const std::int32_t pn = endTable.Size();
  result.pickedSegments = pn / 2;
  // A long chain's record of the walk is written once, not copied as it
  // grows.
  result.walked.reserve(static_cast<std::size_t>(result.pickedSegments));
  platform::AdviseIfLarge(result.walked.data(),
                          result.walked.capacity() * sizeof(WalkedSegment));
  if (pn == 0) {
    result.status = ChainStatus::kNoEnds;
    return result;
  }
  // Every entry is free yet: the start is the end that the joints' rule
  // picks among those that match indicated point 1 (the lowest index: lines
  // before arcs, a first end before a second, as in divpoint; or the
  // nearest).
  const PlanePoint p1 = IndicatedPoint1(JG);
  const std::int32_t start =
      internal::FindMatchIn(endTable, pn, p1.x, p1.y, tolerance, choice);
  if (start < 0) {
    result.status = ChainStatus::kNoStart;
    return result;
  }
  result.status = ChainStatus::kFound;
  const PlanePoint startPoint = endTable.Point(start);

  // The walk records the segments; the chain's path is built once the
  // endpoint table and its index are freed, so that the three are never
  // held at once.
  internal::WalkChain(
      endTable, pn, start, tolerance, choice,
      [&](const internal::WalkStep& step) {
        // The walk goes on from the entered end's own coordinates.
        const std::int32_t i = step.entry;
        result.walked.push_back(WalkedSegment{endTable.Kind(i),
                                              endTable.Segment(i),
                                              endTable.End(i) == kSecondEnd});
        if (step.matches >= 2) ++result.ambiguousJoints;
        const PlanePoint entry = endTable.Point(i);
        result.largestGap =
            std::max(result.largestGap,
                     PointDist(step.joint.x, step.joint.y, entry.x, entry.y));
        return internal::Visit::kGoOn;
      });
  result.walkedSegments = static_cast<std::int32_t>(result.walked.size());
  // Where the walk ended: the far end of the last segment (the start while
  // none was walked), as the path below ends.
  const PlanePoint end = result.walked.empty()
                             ? startPoint
                             : internal::EndsOf(JG, result.walked.back()).to;
  result.closed = !result.walked.empty() &&
                  std::fabs(end.x - startPoint.x) <= tolerance &&
                  std::fabs(end.y - startPoint.y) <= tolerance;
  if (result.closed) {
    result.largestGap = std::max(
        result.largestGap, PointDist(end.x, end.y, startPoint.x, startPoint.y));
  } else if (result.walkedSegments < result.pickedSegments) {
    result.stoppedShort = true;
    result.stopPoint = end;
    result.gap = NearestFreeEnd(endTable, result.stopPoint);
  }
  table.reset();

  // The path from the entered end of each segment to its far end, as the
  // endpoint table had them: a joint's gap within the tolerance is never
  // counted.
  result.path = WalkedPath(JG, result.walked, startPoint);
  if (result.closed && turn != ChainTurn::kAsFound) {
    TurnAsAsked(JG, result, startPoint, turn);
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
