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
  std::vector<std::int32_t> parent_;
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

std::vector<std::int32_t> GroupEnds(const std::vector<PlanePoint>& points,
                                    double tolerance) {
  if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = kPointMatch;
  const double cellSize = tolerance * kCellMargin;
  const std::size_t n = points.size();
  UnionFind groups(n);

  std::vector<CellKey> keys(n);
  std::vector<std::int32_t> order;
  order.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const PlanePoint& p = points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    keys[i] = {std::floor(p.x / cellSize), std::floor(p.y / cellSize)};
    order.push_back(static_cast<std::int32_t>(i));
  }
  std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    const CellKey& ka = keys[static_cast<std::size_t>(a)];
    const CellKey& kb = keys[static_cast<std::size_t>(b)];
    return ka < kb || (ka == kb && a < b);
  });

  std::vector<Cell> cells;
  for (std::size_t i = 0; i < order.size();) {
    Cell c;
    c.key = keys[static_cast<std::size_t>(order[i])];
    c.begin = i;
    while (i < order.size() &&
           keys[static_cast<std::size_t>(order[i])] == c.key) {
      c.box.Add(points[static_cast<std::size_t>(order[i])]);
      ++i;
    }
    c.end = i;
    cells.push_back(c);
  }
  auto point = [&](std::size_t pos) -> const PlanePoint& {
    return points[static_cast<std::size_t>(order[pos])];
  };

  // Within a cell every point nearly always matches the cell's first; the
  // few that do not (the cell is a little larger than the tolerance) are
  // tested against every other point of the cell.
  std::vector<std::uint8_t> oneGroup(cells.size(), 1);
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
  // order (the other four see it from their side).
  auto findCell = [&](CellKey key) -> std::size_t {
    const auto it = std::lower_bound(
        cells.begin(), cells.end(), key,
        [](const Cell& c, const CellKey& k) { return c.key < k; });
    if (it == cells.end() || !(it->key == key)) return cells.size();
    return static_cast<std::size_t>(it - cells.begin());
  };
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const CellKey k = cells[c].key;
    const CellKey neighbours[] = {{k.x, NextKey(k.y)},
                                  {NextKey(k.x), PreviousKey(k.y)},
                                  {NextKey(k.x), k.y},
                                  {NextKey(k.x), NextKey(k.y)}};
    for (const CellKey& nk : neighbours) {
      const std::size_t d = findCell(nk);
      if (d == cells.size() || d == c) continue;
      const Cell& a = cells[c];
      const Cell& b = cells[d];
      if (!BoxesNear(a.box, b.box, tolerance)) continue;
      const bool single = oneGroup[c] && oneGroup[d];
      if (single && groups.Find(order[a.begin]) == groups.Find(order[b.begin]))
        continue;
      bool joined = false;
      for (std::size_t i = a.begin; i < a.end && !joined; ++i) {
        for (std::size_t j = b.begin; j < b.end; ++j) {
          if (groups.Find(order[i]) == groups.Find(order[j])) continue;
          if (Within(point(i), point(j), tolerance)) {
            groups.Join(order[i], order[j]);
            // Two cells of one group each are one group now.
            if (single) {
              joined = true;
              break;
            }
          }
        }
      }
    }
  }

  // Ids in the order of each group's first point.
  std::vector<std::int32_t> id(n, -1);
  std::vector<std::int32_t> rootId(n, -1);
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
