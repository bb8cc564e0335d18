// The tree of free ends (see chain/internal/FreeEndTree.h).
#include "chain/internal/FreeEndTree.h"

#include <algorithm>
#include <cmath>

#include "myfunc/MyFunc.h"

namespace chain::internal {
namespace {

/// A lower bound of PointDist from a point to any point of a part whose
/// coordinates differ from it by at least dx and dy: PointDist of the two,
/// a little less, so that its rounding (and its care of huge and tiny
/// numbers) can never make a part look farther than an entry in it.
double LowerDistance(double dx, double dy) {
  constexpr double kShrink = 1.0 - 0x1p-40;
  return PointDist(0.0, 0.0, dx, dy) * kShrink;
}

}  // namespace

template <class Table>
void FreeEndTree<Table>::Best::Offer(double d, std::int32_t i) {
  auto before = [](double da, std::int32_t ia, double db, std::int32_t ib) {
    return da < db || (da == db && ia < ib);
  };
  if (count == 0 || before(d, i, distance[0], index[0])) {
    distance[1] = distance[0];
    index[1] = index[0];
    distance[0] = d;
    index[0] = i;
  } else if (count == 1 || before(d, i, distance[1], index[1])) {
    distance[1] = d;
    index[1] = i;
  }
  count = std::min(count + 1, 2);
}

template <class Table>
FreeEndTree<Table>::FreeEndTree(const Table& table, std::int32_t n)
    : table_(table) {
  n = EntryCount(table, n);
  nodes_.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    const PlanePoint e = EndPoint(table, i);
    if (!std::isfinite(e.x) || !std::isfinite(e.y)) continue;  // matches none
    nodes_.push_back(Node{e.x, e.y, i, kNone});
  }
  Build(0, nodes_.size(), true);
}

template <class Table>
std::int32_t FreeEndTree<Table>::MinFreeOf(std::size_t lo,
                                           std::size_t hi) const {
  return lo < hi ? nodes_[(lo + hi) / 2].minFree : kNone;
}

template <class Table>
void FreeEndTree<Table>::Build(std::size_t lo, std::size_t hi, bool splitX) {
  if (lo >= hi) return;
  const std::size_t mid = (lo + hi) / 2;
  std::nth_element(nodes_.begin() + static_cast<std::ptrdiff_t>(lo),
                   nodes_.begin() + static_cast<std::ptrdiff_t>(mid),
                   nodes_.begin() + static_cast<std::ptrdiff_t>(hi),
                   [splitX](const Node& a, const Node& b) {
                     const double ka = splitX ? a.x : a.y;
                     const double kb = splitX ? b.x : b.y;
                     return ka < kb || (ka == kb && a.index < b.index);
                   });
  Build(lo, mid, !splitX);
  Build(mid + 1, hi, !splitX);
  Node& node = nodes_[mid];
  const bool free = IsFree(table_, node.index);
  node.minFree = std::min(
      {free ? node.index : kNone, MinFreeOf(lo, mid), MinFreeOf(mid + 1, hi)});
}

template <class Table>
void FreeEndTree<Table>::Search(std::size_t lo, std::size_t hi, bool splitX,
                                const Bounds& bounds, Query& q) {
  if (lo >= hi) return;
  const std::size_t mid = (lo + hi) / 2;
  Node& node = nodes_[mid];
  if (node.minFree == kNone) return;
  // No entry of the part can match: it lies beyond the tolerance.
  if (bounds.minX - q.x > q.tolerance || q.x - bounds.maxX > q.tolerance ||
      bounds.minY - q.y > q.tolerance || q.y - bounds.maxY > q.tolerance) {
    return;
  }
  // With two matches held, a part none of whose entries can come before the
  // second (by distance, then index) is passed over.
  if (q.best.count == 2) {
    const double lower =
        LowerDistance(std::max({0.0, bounds.minX - q.x, q.x - bounds.maxX}),
                      std::max({0.0, bounds.minY - q.y, q.y - bounds.maxY}));
    if (lower > q.best.distance[1] ||
        (lower == q.best.distance[1] && node.minFree > q.best.index[1])) {
      return;
    }
  }
  const PlanePoint e = EndPoint(table_, node.index);
  const bool free = IsFree(table_, node.index);
  if (free && MatchesPoint(e, q.x, q.y, q.tolerance)) {
    q.best.Offer(PointDist(e.x, e.y, q.x, q.y), node.index);
  }
  // The lower half lies at or below the split, the upper half at or above;
  // the half on the point's side first.
  const double split = splitX ? node.x : node.y;
  Bounds lower = bounds;
  Bounds upper = bounds;
  (splitX ? lower.maxX : lower.maxY) = split;
  (splitX ? upper.minX : upper.minY) = split;
  if ((splitX ? q.x : q.y) < split) {
    Search(lo, mid, !splitX, lower, q);
    Search(mid + 1, hi, !splitX, upper, q);
  } else {
    Search(mid + 1, hi, !splitX, upper, q);
    Search(lo, mid, !splitX, lower, q);
  }
  // The part has been looked through (as far as it could hold a better
  // match): its bound of free indices made exact again from its halves.
  node.minFree = std::min(
      {free ? node.index : kNone, MinFreeOf(lo, mid), MinFreeOf(mid + 1, hi)});
}

template <class Table>
std::int32_t FreeEndTree<Table>::FindNearestFree(double x, double y,
                                                 double tolerance,
                                                 std::int32_t& matches) {
  matches = 0;
  if (!std::isfinite(x) || !std::isfinite(y)) return -1;
  Query q{x, y, tolerance, {}};
  constexpr double inf = std::numeric_limits<double>::infinity();
  Search(0, nodes_.size(), true, Bounds{-inf, inf, -inf, inf}, q);
  matches = q.best.count;
  return q.best.count > 0 ? q.best.index[0] : -1;
}

// The two forms of the table the engine walks.
template class FreeEndTree<std::vector<TPntField>>;
template class FreeEndTree<HostEndTable>;

}  // namespace chain::internal
