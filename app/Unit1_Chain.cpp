// Unit1: the endpoint table and the chain search. The picked lines and arcs
// arrive unordered and unconnected; the table lists the two ends of every
// segment, and the chain is followed by matching ends in it.
#include <algorithm>
#include <bit>
#include <cmath>

#include "app/EndpointIndex.h"
#include "app/Unit1.h"
#include "myfunc/MyFunc.h"

namespace unit1 {
namespace {

/// π as the host tool computes the ends of an arc: fourteen decimals, not
/// full precision. The ends must be exactly where the walk expects them.
constexpr double kPi14 = 3.14159265358979;

/// An arc whose sweep normalises to within this many degrees of 0 is closed
/// (its start and end angles name the same place).
constexpr double kClosedSweep = 1e-10;

struct PlanePoint {
  double x = 0.0;
  double y = 0.0;
};

/// The point of the arc's ellipse at parametric angle theta (degrees).
PlanePoint ArcEnd(const TJwwEntArc& a, double theta) {
  const double px = a.cx + a.cr * std::cos(theta * kPi14 / 180);
  const double py = a.cy + a.cr * a.he * std::sin(theta * kPi14 / 180);
  PlanePoint p;
  RotatePoint(px, py, a.cx, a.cy, a.ka, p.x, p.y);
  return p;
}

void AppendPair(std::vector<TPntField>& pnt, PlanePoint first,
                PlanePoint second, std::int32_t t1, std::int32_t n) {
  pnt.push_back(TPntField{first.x, first.y, t1, 0, n, true});
  pnt.push_back(TPntField{second.x, second.y, t1, 1, n, true});
}

/// The angle plus a half turn, kept below 360.
double Opposite(double angle) {
  double t = angle + 180;
  if (t >= 360) t = t - 360;
  return t;
}

}  // namespace

void MakeEndpointTable(TJGdata& JG, std::vector<TPntField>& pnt,
                       std::int32_t& pn) {
  pn = 0;
  pnt.clear();

  // Indicated point 1; (0, 0) when the host sent none.
  PlanePoint start;
  if (JG.IPoints.size() > 1) start = {JG.IPoints[1].x, JG.IPoints[1].y};

  // Lines: every line makes its pair, a line of zero length too.
  const std::int32_t lineCount = std::min<std::int32_t>(
      JG.EntLineN, static_cast<std::int32_t>(JG.EntLine.size()));
  for (std::int32_t i = 0; i < lineCount; ++i) {
    const TJwwEntLine& l = JG.EntLine[i];
    AppendPair(pnt, {l.x1, l.y1}, {l.x2, l.y2}, 0, i);
  }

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
  // makes no entries below, its ends being equal.
  const std::int32_t arcsBeforeCut = JG.EntArcN;
  for (std::int32_t i = 0; i < arcsBeforeCut; ++i) {
    const TJwwEntArc a = JG.EntArc[i];  // copied: A_Arc may move the table
    const double sweep = NormDeg(a.ea - a.sa);
    if (std::fabs(sweep) > kClosedSweep) continue;
    const double u = EllipseAngle(start.x, start.y, a.cx, a.cy, a.he, a.ka);
    const double v = Opposite(u);
    JG.A_Arc(a.att, a.cx, a.cy, a.cr, u, v, a.he, a.ka);
    JG.A_Arc(a.att, a.cx, a.cy, a.cr, v, u, a.he, a.ka);
  }

  // Arcs, the halves included: a pair for every arc whose ends differ.
  const std::int32_t arcCount = std::min<std::int32_t>(
      JG.EntArcN, static_cast<std::int32_t>(JG.EntArc.size()));
  for (std::int32_t i = 0; i < arcCount; ++i) {
    const TJwwEntArc& a = JG.EntArc[i];
    const PlanePoint s = ArcEnd(a, a.sa);
    const PlanePoint e = ArcEnd(a, a.ea);
    if (std::fabs(e.x - s.x) <= kPointMatch &&
        std::fabs(e.y - s.y) <= kPointMatch) {
      continue;
    }
    AppendPair(pnt, s, e, 1, i);
  }

  pn = static_cast<std::int32_t>(pnt.size());
}

std::int32_t FindFirstMatch(const std::vector<TPntField>& pnt, std::int32_t pn,
                            double x, double y) {
  const std::int32_t n =
      std::min<std::int32_t>(pn, static_cast<std::int32_t>(pnt.size()));
  for (std::int32_t i = 0; i < n; ++i) {
    if (MatchesPoint(pnt[i], x, y)) return i;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// The next-segment index
// ---------------------------------------------------------------------------

namespace {

/// Cells per millimetre of the grid: 2^20, so a cell is about 0.95e-6 mm,
/// larger than the matching tolerance, and scaling a coordinate by it is
/// exact (a power of two).
constexpr double kCellsPerMm = 1048576.0;

/// Half width, in cells, of the window about a coordinate within which its
/// matches lie: the tolerance is 1e-8 x 2^20 = 0.0105 cells; the window is
/// wider so that rounding q +- window (at most 2^-7 cells where distinct
/// values can still match, below 2^26 mm) never narrows it below that.
constexpr double kCellWindow = 0.05;

/// From this magnitude on, in cells (2^62, about 4.4e12 mm), a coordinate is
/// keyed by its own value: neighbouring doubles there lie 1e-3 mm apart or
/// more, so only an equal value matches, and the cell number would no longer
/// fit a 64-bit integer with its neighbours.
constexpr double kExactFrom = 4611686018427387904.0;

std::uint64_t Mix(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

EndpointIndex::AxisKey EndpointIndex::KeyOf(double v) {
  const double q = v * kCellsPerMm;
  if (!(std::fabs(q) < kExactFrom)) {
    return AxisKey{std::bit_cast<std::int64_t>(v), true};
  }
  return AxisKey{static_cast<std::int64_t>(std::floor(q)), false};
}

std::int32_t EndpointIndex::CandidateKeys(double v, AxisKey (&keys)[2]) {
  const double q = v * kCellsPerMm;
  if (!(std::fabs(q) < kExactFrom)) {
    keys[0] = AxisKey{std::bit_cast<std::int64_t>(v), true};
    return 1;
  }
  const auto lo = static_cast<std::int64_t>(std::floor(q - kCellWindow));
  const auto hi = static_cast<std::int64_t>(std::floor(q + kCellWindow));
  keys[0] = AxisKey{lo, false};
  if (hi == lo) return 1;
  keys[1] = AxisKey{hi, false};
  return 2;
}

std::uint64_t EndpointIndex::Hash(const CellKey& key) {
  const std::uint64_t tags = (key.x.exact ? 1u : 0u) | (key.y.exact ? 2u : 0u);
  return Mix(Mix(static_cast<std::uint64_t>(key.x.cell) ^ tags) ^
             static_cast<std::uint64_t>(key.y.cell));
}

std::size_t EndpointIndex::Slot(std::uint64_t hash) const {
  const std::size_t mask = cells_.size() - 1;
  std::size_t s = static_cast<std::size_t>(hash) & mask;
  while (cells_[s].begin >= 0 && cells_[s].hash != hash) s = (s + 1) & mask;
  return s;
}

EndpointIndex::EndpointIndex(const std::vector<TPntField>& pnt, std::int32_t pn)
    : pnt_(pnt) {
  const std::int32_t n =
      std::clamp<std::int32_t>(pn, 0, static_cast<std::int32_t>(pnt.size()));
  auto indexed = [&](std::int32_t i) {
    return std::isfinite(pnt[i].x) && std::isfinite(pnt[i].y);
  };

  // At most one cell per entry; a table at most half full keeps probing
  // short and always finds an empty slot.
  std::size_t capacity = 8;
  while (capacity < 2 * static_cast<std::size_t>(n)) capacity *= 2;
  cells_.assign(capacity, Cell{});

  // Count the entries of each cell (in end, for now).
  std::vector<std::int32_t> slotOf(static_cast<std::size_t>(n), -1);
  for (std::int32_t i = 0; i < n; ++i) {
    if (!indexed(i)) continue;  // a non-finite end matches nothing
    const std::uint64_t hash = Hash(CellKey{KeyOf(pnt[i].x), KeyOf(pnt[i].y)});
    const std::size_t s = Slot(hash);
    if (cells_[s].begin < 0) cells_[s] = Cell{hash, 0, 0};
    ++cells_[s].end;
    slotOf[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(s);
  }

  // Give every cell its range, then fill the ranges in index order so that
  // each holds its entries ascending.
  std::int32_t total = 0;
  for (Cell& c : cells_) {
    if (c.begin < 0) continue;
    const std::int32_t count = c.end;
    c.begin = total;
    c.end = total;
    total += count;
  }
  order_.resize(static_cast<std::size_t>(total));
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t s = slotOf[static_cast<std::size_t>(i)];
    if (s >= 0) order_[static_cast<std::size_t>(cells_[s].end++)] = i;
  }

  skip_.resize(static_cast<std::size_t>(total) + 1);
  for (std::int32_t p = 0; p <= total; ++p) skip_[p] = p;
}

std::int32_t EndpointIndex::NextCandidate(std::int32_t pos) {
  while (skip_[pos] != pos) {
    skip_[pos] = skip_[skip_[pos]];  // path halving
    pos = skip_[pos];
  }
  return pos;
}

std::int32_t EndpointIndex::FindFree(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return -1;
  AxisKey xs[2];
  AxisKey ys[2];
  const std::int32_t nx = CandidateKeys(x, xs);
  const std::int32_t ny = CandidateKeys(y, ys);
  std::int32_t best = -1;
  for (std::int32_t a = 0; a < nx; ++a) {
    for (std::int32_t b = 0; b < ny; ++b) {
      const Cell& cell = cells_[Slot(Hash(CellKey{xs[a], ys[b]}))];
      if (cell.begin < 0) continue;
      const std::int32_t end = cell.end;
      std::int32_t pos = NextCandidate(cell.begin);
      while (pos < end) {
        const std::int32_t i = order_[pos];
        if (best >= 0 && i >= best) break;  // ascending: nothing lower here
        if (!pnt_[i].fl) {
          skip_[pos] = pos + 1;  // used for good
        } else if (MatchesPoint(pnt_[i], x, y)) {
          best = i;
          break;
        }
        pos = NextCandidate(pos + 1);
      }
    }
  }
  return best;
}

}  // namespace unit1

// ---------------------------------------------------------------------------
// TForm1's chain search
// ---------------------------------------------------------------------------

void TForm1::MakePntTable() { unit1::MakeEndpointTable(*JG, pnt, pn); }

std::int32_t TForm1::FindStartPnt() {
  // Every entry is free at this time; the lowest index wins: lines before
  // arcs, a segment's first end before its second, earlier segments first.
  double x = 0.0;
  double y = 0.0;
  if (JG->IPoints.size() > 1) {
    x = JG->IPoints[1].x;
    y = JG->IPoints[1].y;
  }
  return unit1::FindFirstMatch(pnt, pn, x, y);
}
