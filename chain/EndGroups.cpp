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

}  // namespace

platform::LargeVector<std::int32_t> GroupEnds(
    std::span<const PlanePoint> points, double tolerance) {
  if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = kPointMatch;
  const double cellSize = tolerance * kCellMargin;
  const std::size_t n = points.size();
  UnionFind groups(n);

  // The points by cell, and within a cell by index.
  struct Keyed {
    CellKey key;
    std::int32_t index = 0;
  };
  platform::LargeVector<Keyed> keyed;
  keyed.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const PlanePoint& p = points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    keyed.push_back({{std::floor(p.x / cellSize), std::floor(p.y / cellSize)},
                     static_cast<std::int32_t>(i)});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.key < b.key || (a.key == b.key && a.index < b.index);
  });
  platform::LargeVector<std::int32_t> order(keyed.size());
  platform::LargeVector<Cell> cells;
  for (std::size_t i = 0; i < keyed.size();) {
    Cell c;
    c.key = keyed[i].key;
    c.begin = i;
    while (i < keyed.size() && keyed[i].key == c.key) {
      order[i] = keyed[i].index;
      c.box.Add(points[static_cast<std::size_t>(keyed[i].index)]);
      ++i;
    }
    c.end = i;
    cells.push_back(c);
  }
  platform::LargeVector<Keyed>().swap(keyed);
  auto point = [&](std::size_t pos) -> const PlanePoint& {
    return points[static_cast<std::size_t>(order[pos])];
  };

  // Within a cell every point nearly always matches the cell's first; the
  // few that do not (the cell is a little larger than the tolerance) are
  // tested against every other point of the cell.
  platform::LargeVector<std::uint8_t> oneGroup(cells.size(), 1);
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const Cell& cell = cells[c];
    const PlanePoint& first = point(cell.begin);
    for (std::size_t i = cell.begin + 1; i < cell.end; ++i) {
      if (Within(first, point(i), tolerance)) {
        groups.Join(order[cell.begin], order[i]);
        continue;
      }
      for (std::size_t j = cell.begin + 1; j < cell.end; ++j) {
        if (j != i && Within(point(i), point(j), tolerance)) {
          groups.Join(order[i], order[j]);
        }
      }
    }
    for (std::size_t i = cell.begin + 1; i < cell.end; ++i) {
      if (groups.Find(order[i]) != groups.Find(order[cell.begin])) {
        oneGroup[c] = 0;
        break;
      }
    }
  }

  // Each cell against the four neighbours that follow it in the sorted
  // order (the other four see it from their side): the one above, found
  // next in the order, and the three of the next column, found by a cursor
  // that only moves forward as the cells do.
  const auto tryPair = [&](std::size_t c, std::size_t d) {
    const Cell& a = cells[c];
    const Cell& b = cells[d];
    if (!BoxesNear(a.box, b.box, tolerance)) return;
    const bool single = oneGroup[c] && oneGroup[d];
    if (single && groups.Find(order[a.begin]) == groups.Find(order[b.begin])) {
      return;
    }
    for (std::size_t i = a.begin; i < a.end; ++i) {
      for (std::size_t j = b.begin; j < b.end; ++j) {
        if (groups.Find(order[i]) == groups.Find(order[j])) continue;
        if (Within(point(i), point(j), tolerance)) {
          groups.Join(order[i], order[j]);
          // Two cells of one group each are one group now.
          if (single) return;
        }
      }
    }
  };
  std::size_t cursor = 0;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const CellKey k = cells[c].key;
    if (c + 1 < cells.size() &&
        cells[c + 1].key == CellKey{k.x, NextKey(k.y)}) {
      tryPair(c, c + 1);
    }
    const double column = NextKey(k.x);
    if (column == k.x) continue;  // no next column at an infinite key
    const CellKey from{column, PreviousKey(k.y)};
    while (cursor < cells.size() && cells[cursor].key < from) ++cursor;
    for (std::size_t d = cursor; d < cells.size() && d < cursor + 3; ++d) {
      const CellKey& dk = cells[d].key;
      if (dk.x != column || NextKey(k.y) < dk.y) break;
      tryPair(c, d);
    }
  }

  // Ids in the order of each group's first point.
  platform::LargeVector<std::int32_t> id(n, -1);
  platform::LargeVector<std::int32_t> rootId(n, -1);
  std::int32_t next = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto root =
        static_cast<std::size_t>(groups.Find(static_cast<std::int32_t>(i)));
    if (rootId[root] < 0) rootId[root] = next++;
    id[i] = rootId[root];
  }
  return id;
}

}  // namespace chain::internal
