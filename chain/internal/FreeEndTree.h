// The nearest free end of the endpoint table where the join tolerance is
// large beside the spacing of the ends: a tree of the ends split at their
// medians, alternately in x and y, searched nearest part first. Internal to
// the engine: the next-segment index (chain/internal/EndpointIndex.h) asks it
// when its grid, whose cells follow the tolerance, holds many ends in a cell.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "chain/EndpointTable.h"
#include "chain/internal/EndTables.h"
#include "platform/Memory.h"

namespace chain::internal {

template <class Table>
class FreeEndTree {
 public:
  /// The tree of the first n entries of table (either form of
  /// chain/internal/EndTables.h) with finite coordinates; it reads their free
  /// flags while it is used (the table must not change size or move).
  FreeEndTree(const Table& table, std::int32_t n);

  /// The free entry that matches (x, y) within the tolerance (both
  /// coordinates, inclusive) nearest to it by PointDist, ties the lowest
  /// index, or -1. matches: how many free entries match, 0, 1, or 2 for two
  /// or more.
  std::int32_t FindNearestFree(double x, double y, double tolerance,
                               std::int32_t& matches);

 private:
  /// An entry at its place in the tree: the median of its part [lo, hi) of
  /// the array sits at (lo + hi) / 2, the part's lower half before it, the
  /// upper half after.
  struct Node {
    double x = 0.0;
    double y = 0.0;
    std::int32_t index = 0;
    /// No lower index of a free entry lies in this node's part (a bound:
    /// an entry is used for good, and the bound is made exact again as a
    /// search passes through the part); kNone when none is free.
    std::int32_t minFree = 0;
  };
  static constexpr std::int32_t kNone =
      std::numeric_limits<std::int32_t>::max();

  /// The two best matches so far by (distance, index).
  struct Best {
    std::int32_t count = 0;
    double distance[2] = {0.0, 0.0};
    std::int32_t index[2] = {-1, -1};
    void Offer(double d, std::int32_t i);
  };
  /// The query's point, tolerance and best matches.
  struct Query {
    double x = 0.0;
    double y = 0.0;
    double tolerance = 0.0;
    Best best;
  };
  /// The part's bounds: every entry of it lies within them.
  struct Bounds {
    double minX, maxX, minY, maxY;
  };

  void Build(std::size_t lo, std::size_t hi, bool splitX);
  std::int32_t MinFreeOf(std::size_t lo, std::size_t hi) const;
  void Search(std::size_t lo, std::size_t hi, bool splitX, const Bounds& bounds,
              Query& q);

  const Table& table_;
  platform::LargeVector<Node> nodes_;
};

}  // namespace chain::internal
