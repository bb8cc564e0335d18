// The groups of ends: a grid sorted by cell, the ends of a cell and of its
// neighbouring cells tested pair by pair, the groups joined by union-find.
#include "chain/internal/EndGroups.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "chain/EndpointTable.h"

namespace chain::internal {
namespace {

/// The grid's cell is this much larger than the tolerance: two coordinates
/// within the tolerance then lie in one cell or in neighbouring ones whatever
/// the rounding of their quotients.
constexpr double kCellMargin = 1.0 + 0x1p-30;

/// The cell of the next cell along an axis. Beyond 2^53 cells the keys are
/// sparse doubles, and the neighbour is the next double.
double NextKey(double k) {
  const double n = k + 1;
  return n > k ? n : std::nextafter(k, std::numeric_limits<double>::infinity());
}
double PreviousKey(double k) {
  const double n = k - 1;
  return n < k ? n
               : std::nextafter(k, -std::numeric_limits<double>::infinity());
}

struct CellKey {
  double x = 0.0;
  double y = 0.0;
  friend bool operator<(const CellKey& a, const CellKey& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  }
  friend bool operator==(const CellKey& a, const CellKey& b) {
    return a.x == b.x && a.y == b.y;
  }
};

class UnionFind {
 public:
  explicit UnionFind(std::size_t n) : parent_(n) {
    std::iota(parent_.begin(), parent_.end(), std::int32_t{0});
  }
  std::int32_t Find(std::int32_t i) {
    while (parent_[static_cast<std::size_t>(i)] != i) {
      auto& p = parent_[static_cast<std::size_t>(i)];
      p = parent_[static_cast<std::size_t>(p)];  // halve the path
      i = p;
    }
    return i;
  }
  void Join(std::int32_t a, std::int32_t b) {
    a = Find(a);
    b = Find(b);
    if (a == b) return;
    // The lower index stays the root, so that the result depends on the
    // points only, never on the order of the joins.
    if (b < a) std::swap(a, b);
    parent_[static_cast<std::size_t>(b)] = a;
  }

 private:
  platform::LargeVector<std::int32_t> parent_;
};

/// A run of the sorted order: the points of one cell.
struct Cell {
  CellKey key;
  std::size_t begin = 0;
  std::size_t end = 0;
  PlaneBox box;  ///< around the cell's points
};

bool Within(const PlanePoint& a, const PlanePoint& b, double tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

/// The boxes of two cells come within the tolerance of each other: only then
/// can a point of one match a point of the other.
bool BoxesNear(const PlaneBox& a, const PlaneBox& b, double tolerance) {
  return a.minX - b.maxX <= tolerance && b.minX - a.maxX <= tolerance &&
         a.minY - b.maxY <= tolerance && b.minY - a.maxY <= tolerance;
}

/// The finite points sorted into cells of cellSize: order holds the points'
/// indices by cell, and within a cell by index; each cell its run of order.
struct CellTable {
  platform::LargeVector<std::int32_t> order;
  platform::LargeVector<Cell> cells;
};

CellTable SortIntoCells(std::span<const PlanePoint> points, double cellSize) {
  struct Keyed {
    CellKey key;
    std::int32_t index = 0;
  };
  platform::LargeVector<Keyed> keyed;
  keyed.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PlanePoint& p = points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    keyed.push_back({{std::floor(p.x / cellSize), std::floor(p.y / cellSize)},
                     static_cast<std::int32_t>(i)});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.key < b.key || (a.key == b.key && a.index < b.index);
  });
  CellTable table;
  table.order.resize(keyed.size());
  for (std::size_t i = 0; i < keyed.size();) {
    Cell c;
    c.key = keyed[i].key;
    c.begin = i;
    while (i < keyed.size() && keyed[i].key == c.key) {
      table.order[i] = keyed[i].index;
      c.box.Add(points[static_cast<std::size_t>(keyed[i].index)]);
      ++i;
    }
    c.end = i;
    table.cells.push_back(c);
  }
  return table;
}

/// The groups of the points sorted into cells, joined as they are found.
class CellGrouping {
 public:
  CellGrouping(std::span<const PlanePoint> points, const CellTable& table,
               double tolerance)
      : points_(points),
        order_(table.order),
        cells_(table.cells),
        tolerance_(tolerance),
        groups_(points.size()),
        oneGroup_(table.cells.size(), 1) {}

  /// Within a cell every point nearly always matches the cell's first; the
  /// few that do not (the cell is a little larger than the tolerance) are
  /// tested against every other point of the cell.
  void JoinWithinCells() {
    for (std::size_t c = 0; c < cells_.size(); ++c) {
      const Cell& cell = cells_[c];
      const PlanePoint& first = Point(cell.begin);
      for (std::size_t i = cell.begin + 1; i < cell.end; ++i) {
        if (Within(first, Point(i), tolerance_)) {
          groups_.Join(order_[cell.begin], order_[i]);
          continue;
        }
        for (std::size_t j = cell.begin + 1; j < cell.end; ++j) {
          if (j != i && Within(Point(i), Point(j), tolerance_)) {
            groups_.Join(order_[i], order_[j]);
          }
        }
      }
      for (std::size_t i = cell.begin + 1; i < cell.end; ++i) {
        if (groups_.Find(order_[i]) != groups_.Find(order_[cell.begin])) {
          oneGroup_[c] = 0;
          break;
        }
      }
    }
  }

  /// Each cell against the four neighbours that follow it in the sorted
  /// order (the other four see it from their side): the one above, found
  /// next in the order, and the three of the next column, found by a cursor
  /// that only moves forward as the cells do.
  void JoinNeighbourCells() {
    std::size_t cursor = 0;
    for (std::size_t c = 0; c < cells_.size(); ++c) {
      const CellKey k = cells_[c].key;
      if (c + 1 < cells_.size() &&
          cells_[c + 1].key == CellKey{k.x, NextKey(k.y)}) {
        TryPair(c, c + 1);
      }
      const double column = NextKey(k.x);
      if (column == k.x) continue;  // no next column at an infinite key
      const CellKey from{column, PreviousKey(k.y)};
      while (cursor < cells_.size() && cells_[cursor].key < from) ++cursor;
      for (std::size_t d = cursor; d < cells_.size() && d < cursor + 3; ++d) {
        const CellKey& dk = cells_[d].key;
        if (dk.x != column || NextKey(k.y) < dk.y) break;
        TryPair(c, d);
      }
    }
  }

  /// Ids in the order of each group's first point.
  platform::LargeVector<std::int32_t> Ids() {
    const std::size_t n = points_.size();
    platform::LargeVector<std::int32_t> id(n, -1);
    platform::LargeVector<std::int32_t> rootId(n, -1);
    std::int32_t next = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const auto root =
          static_cast<std::size_t>(groups_.Find(static_cast<std::int32_t>(i)));
      if (rootId[root] < 0) rootId[root] = next++;
      id[i] = rootId[root];
    }
    return id;
  }

 private:
  const PlanePoint& Point(std::size_t pos) const {
    return points_[static_cast<std::size_t>(order_[pos])];
  }

  void TryPair(std::size_t c, std::size_t d) {
    const Cell& a = cells_[c];
    const Cell& b = cells_[d];
    if (!BoxesNear(a.box, b.box, tolerance_)) return;
    const bool single = oneGroup_[c] && oneGroup_[d];
    if (single &&
        groups_.Find(order_[a.begin]) == groups_.Find(order_[b.begin])) {
      return;
    }
    for (std::size_t i = a.begin; i < a.end; ++i) {
      for (std::size_t j = b.begin; j < b.end; ++j) {
        if (groups_.Find(order_[i]) == groups_.Find(order_[j])) continue;
        if (Within(Point(i), Point(j), tolerance_)) {
          groups_.Join(order_[i], order_[j]);
          // Two cells of one group each are one group now.
          if (single) return;
        }
      }
    }
  }

  std::span<const PlanePoint> points_;
  const platform::LargeVector<std::int32_t>& order_;
  const platform::LargeVector<Cell>& cells_;
  double tolerance_;
  UnionFind groups_;
  platform::LargeVector<std::uint8_t> oneGroup_;
};

}  // namespace

platform::LargeVector<std::int32_t> GroupEnds(
    std::span<const PlanePoint> points, double tolerance) {
  if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = kPointMatch;
  const CellTable table = SortIntoCells(points, tolerance * kCellMargin);
  CellGrouping grouping(points, table, tolerance);
  grouping.JoinWithinCells();
  grouping.JoinNeighbourCells();
  return grouping.Ids();
}

}  // namespace chain::internal
