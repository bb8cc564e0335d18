// The next-segment index: a hashed grid of the endpoint table's ends, in
// which the walk finds the free end at a joint without a scan of the table.
#include "chain/internal/EndpointIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <initializer_list>

#include "myfunc/MyFunc.h"

namespace chain {
namespace {

/// Cells per millimetre of the grid at most: 2^12, so a cell is about
/// 0.24e-3 mm, the grid of divpoint's tolerance: the ends of one joint share
/// a cell with hardly any other end, and hardly any end lies within the
/// tolerance of its cell's edge (about one in 6000 an axis), so nearly every
/// end can be linked to its partner. Larger tolerances take coarser grids
/// (CellsPerMm).
constexpr double kMaxCellsPerMm = 4096.0;

/// Half width, in cells, of the window about a coordinate within which its
/// matches lie, at most. The window (EndpointIndex::window_) holds the
/// tolerance in cells and the rounding of q +- window: where distinct values
/// can still match (neighbouring doubles at most a tolerance apart), that
/// rounding is at most a tolerance in cells too, so the window is twice the
/// tolerance in cells.
constexpr double kCellWindow = 0.05;
static_assert(2 * kPointMatch * kMaxCellsPerMm <= kCellWindow,
              "the cell window must hold every match of a coordinate");
static_assert(2 * kCellWindow < 1.0,
              "a coordinate's matches must lie in at most two cells an axis");

/// The coarsest grid, as a power of two: 2^-1000 cells per mm (a tolerance
/// of about 1e299 mm). Beyond it every coordinate shares a cell or two.
constexpr int kMinCellExponent = -1000;

/// The grid of a tolerance: the largest power of two p (at most
/// kMaxCellsPerMm) with 2 x tolerance x p <= kCellWindow. The window is then
/// 2 x tolerance x p, exactly.
double CellsPerMm(double tolerance) {
  const double bound = kCellWindow / (2 * tolerance);
  if (!(bound < kMaxCellsPerMm)) return kMaxCellsPerMm;
  int exponent = 0;
  std::frexp(bound, &exponent);  // bound = m 2^exponent, 0.5 <= m < 1
  return std::ldexp(1.0, std::max(exponent - 1, kMinCellExponent));
}

/// From this magnitude on, in cells (2^62; 4.4e12 mm on the finest grid), a
/// coordinate is keyed by its own value: neighbouring doubles there lie 2^10
/// cells apart or more, far beyond any tolerance, so only an equal value
/// matches, and the cell number would no longer fit a 64-bit integer with
/// its neighbours.
constexpr double kExactFrom = 4611686018427387904.0;

/// A cell holding more ends than this (a tolerance large beside the ends'
/// spacing, or many ends on one point) makes the nearest free end a search
/// of the tree of the ends rather than of every end of the cells.
constexpr std::size_t kCrowdedCell = 16;

/// Bits of a cell hash: with the 31 bits of an entry index and a bit that
/// says whether the entry's matches may lie in a neighbouring cell they make
/// one 64-bit key, and the index sorts its entries by key.
constexpr int kHashBits = 32;

/// Bits of a key below its cell hash: the entry's index, then the bit.
constexpr int kIndexBits = 64 - kHashBits;
static_assert(kIndexBits >= 32, "an entry index and a bit must fit below");

/// From this many entries on, the index sorts its cell hashes by radix
/// rather than by comparison.
constexpr std::size_t kRadixSortFrom = 4096;

std::uint64_t Mix(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

/// Sorts the keys of the entries (cell hash above entry index) ascending.
/// The keys arrive in index order, so from kRadixSortFrom keys on a stable
/// sort by the hash bits alone suffices: eleven bits at a time, least
/// significant first, one reading counting the digits of every pass.
void SortKeys(platform::LargeVector<std::uint64_t>& keys) {
  if (keys.size() < kRadixSortFrom) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  constexpr int kBits = 11;
  constexpr int kPasses = (kHashBits + kBits - 1) / kBits;
  constexpr std::uint64_t kDigit = (std::uint64_t{1} << kBits) - 1;
  auto digit = [](std::uint64_t key, int pass) {
    return static_cast<std::size_t>((key >> (kIndexBits + kBits * pass)) &
                                    kDigit);
  };
  std::vector<std::array<std::size_t, kDigit + 1>> start(kPasses);
  for (const std::uint64_t key : keys) {
    for (int pass = 0; pass < kPasses; ++pass) ++start[pass][digit(key, pass)];
  }
  platform::LargeVector<std::uint64_t> other(keys.size());
  for (int pass = 0; pass < kPasses; ++pass) {
    std::size_t sum = 0;
    for (std::size_t& count : start[pass]) {
      const std::size_t c = count;
      count = sum;
      sum += c;
    }
    for (const std::uint64_t key : keys) {
      other[start[pass][digit(key, pass)]++] = key;
    }
    keys.swap(other);
  }
}

}  // namespace

template <class Table>
auto EndpointIndex<Table>::KeyOf(double v) const -> AxisKey {
  const double q = v * cellsPerMm_;
  if (!(std::fabs(q) < kExactFrom)) {
    return AxisKey{std::bit_cast<std::int64_t>(v), true};
  }
  return AxisKey{static_cast<std::int64_t>(std::floor(q)), false};
}

template <class Table>
std::int32_t EndpointIndex<Table>::CandidateKeys(double v,
                                                 AxisKey (&keys)[2]) const {
  const double q = v * cellsPerMm_;
  if (!(std::fabs(q) < kExactFrom)) {
    keys[0] = AxisKey{std::bit_cast<std::int64_t>(v), true};
    return 1;
  }
  const auto lo = static_cast<std::int64_t>(std::floor(q - window_));
  const auto hi = static_cast<std::int64_t>(std::floor(q + window_));
  keys[0] = AxisKey{lo, false};
  if (hi == lo) return 1;
  keys[1] = AxisKey{hi, false};
  return 2;
}

template <class Table>
std::uint64_t EndpointIndex<Table>::Hash(const CellKey& key) {
  const std::uint64_t tags = (key.x.exact ? 1u : 0u) | (key.y.exact ? 2u : 0u);
  const std::uint64_t mixed =
      Mix(Mix(static_cast<std::uint64_t>(key.x.cell) ^ tags) ^
          static_cast<std::uint64_t>(key.y.cell));
  return mixed >> (64 - kHashBits);
}

template <class Table>
std::size_t EndpointIndex<Table>::Slot(std::uint64_t hash) const {
  const std::size_t mask = cells_.size() - 1;
  auto s = static_cast<std::size_t>(hash >> shift_);
  while (cells_[s].first != kEmptySlot && cells_[s].hash != hash) {
    s = (s + 1) & mask;
  }
  return s;
}

template <class Table>
EndpointIndex<Table>::EndpointIndex(const Table& table, std::int32_t n,
                                    double tolerance, Queries queries)
    : table_(table),
      tolerance_(tolerance > 0 && std::isfinite(tolerance) ? tolerance
                                                           : kPointMatch),
      cellsPerMm_(CellsPerMm(tolerance_)),
      window_(std::min(2 * tolerance_ * cellsPerMm_, kCellWindow)) {
  n = internal::EntryCount(table, n);
  const bool atEnds = queries == Queries::kAtEnds;

  // Every entry with finite ends (a non-finite end matches nothing) as one
  // key: its cell hash, its index, and whether its matches may lie in a
  // neighbouring cell (its straddle bit); sorted by hash and, within a hash,
  // by index. Built in order of the hashes, the table is written front to
  // back rather than at random, which for a long chain is most of the cost.
  platform::LargeVector<std::uint64_t> keys;
  keys.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    const PlanePoint e = internal::EndPoint(table, i);
    if (!std::isfinite(e.x) || !std::isfinite(e.y)) continue;
    AxisKey xs[2];
    AxisKey ys[2];
    const bool straddles = CandidateKeys(e.x, xs) + CandidateKeys(e.y, ys) > 2;
    keys.push_back(Hash(CellKey{KeyOf(e.x), KeyOf(e.y)}) << kIndexBits |
                   static_cast<std::uint64_t>(i) << 1 | (straddles ? 1u : 0u));
  }
  SortKeys(keys);
  auto hashOf = [](std::uint64_t key) { return key >> kIndexBits; };
  auto indexOf = [](std::uint64_t key) {
    return static_cast<std::int32_t>(
        (key & ((std::uint64_t{1} << kIndexBits) - 1)) >> 1);
  };
  auto straddles = [](std::uint64_t key) { return (key & 1u) != 0; };
  // The end of the group of keys of equal hash that starts at k.
  auto groupEnd = [&](std::size_t k) {
    std::size_t end = k + 1;
    while (end < keys.size() && hashOf(keys[end]) == hashOf(keys[k])) ++end;
    return end;
  };

  // For the walk's questions: each end in a group of at most two, none of
  // whose matches can lie in another cell, is linked to the other end of its
  // group (or alone); every other end is asked through the cells, which are
  // kept where such an end's matches can lie (needed, sorted).
  std::vector<std::uint64_t> needed;
  std::size_t largestCell = 0;
  std::size_t cellCount = 0;
  if (atEnds) links_.assign(static_cast<std::size_t>(n), kLookUp);
  for (std::size_t k = 0; k < keys.size();) {
    const std::size_t end = groupEnd(k);
    largestCell = std::max(largestCell, end - k);
    ++cellCount;
    for (std::size_t m = k; atEnds && m < end; ++m) {
      const std::int32_t i = indexOf(keys[m]);
      if (straddles(keys[m])) {
        const PlanePoint e = internal::EndPoint(table, i);
        ForCandidateKeys(
            e.x, e.y, [&](const CellKey& key) { needed.push_back(Hash(key)); });
      } else if (end - k > 2) {
        needed.push_back(hashOf(keys[k]));
      } else {
        links_[static_cast<std::size_t>(i)] =
            end - k == 1 ? kAlone : indexOf(keys[k + (m == k ? 1 : 0)]);
      }
    }
    k = end;
  }
  if (atEnds) {
    std::sort(needed.begin(), needed.end());
    needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
    cellCount = needed.size();
  }

  // A table at most half full keeps probing short and always has an empty
  // slot.
  std::size_t capacity = 8;
  shift_ = kHashBits - 3;
  while (capacity < 2 * cellCount) {
    capacity *= 2;
    --shift_;
  }
  cells_.assign(capacity, Cell{});
  auto want = needed.cbegin();
  for (std::size_t k = 0; k < keys.size();) {
    const std::uint64_t hash = hashOf(keys[k]);
    const std::size_t end = groupEnd(k);
    if (atEnds) {
      // Both in ascending order of hash: a merge.
      while (want != needed.cend() && *want < hash) ++want;
      if (want == needed.cend() || *want != hash) {
        k = end;
        continue;
      }
    }
    Cell& c = cells_[Slot(hash)];
    c.hash = hash;
    if (end - k <= 2) {
      c.first = indexOf(keys[k]);
      c.second = end - k == 2 ? indexOf(keys[k + 1]) : -1;
    } else {
      c.first = kRangeBase - static_cast<std::int32_t>(order_.size());
      for (std::size_t m = k; m < end; ++m) order_.push_back(indexOf(keys[m]));
      c.second = static_cast<std::int32_t>(order_.size());
    }
    k = end;
  }

  skip_.resize(order_.size() + 1);
  for (std::size_t p = 0; p < skip_.size(); ++p) {
    skip_[p] = static_cast<std::int32_t>(p);
  }
  crowded_ = largestCell > kCrowdedCell;
  n_ = n;
}

template <class Table>
std::int32_t EndpointIndex<Table>::NextCandidate(std::int32_t pos) {
  while (skip_[pos] != pos) {
    skip_[pos] = skip_[skip_[pos]];  // path halving
    pos = skip_[pos];
  }
  return pos;
}

template <class Table>
std::int32_t EndpointIndex<Table>::FindInCell(const Cell& c, double x, double y,
                                              std::int32_t best) {
  if (c.first >= 0) {
    for (const std::int32_t i : {c.first, c.second}) {
      if (i < 0 || (best >= 0 && i >= best)) break;  // ascending
      if (internal::IsFree(table_, i) &&
          MatchesPoint(internal::EndPoint(table_, i), x, y, tolerance_)) {
        return i;
      }
    }
    return best;
  }
  const std::int32_t end = c.second;
  std::int32_t pos = NextCandidate(kRangeBase - c.first);
  while (pos < end) {
    const std::int32_t i = order_[static_cast<std::size_t>(pos)];
    if (best >= 0 && i >= best) break;  // ascending: nothing lower here
    if (!internal::IsFree(table_, i)) {
      skip_[pos] = pos + 1;  // used for good
    } else if (MatchesPoint(internal::EndPoint(table_, i), x, y, tolerance_)) {
      return i;
    }
    pos = NextCandidate(pos + 1);
  }
  return best;
}

template <class Table>
template <class Visit>
void EndpointIndex<Table>::ForCandidateKeys(double x, double y,
                                            Visit&& visit) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  AxisKey xs[2];
  AxisKey ys[2];
  const std::int32_t nx = CandidateKeys(x, xs);
  const std::int32_t ny = CandidateKeys(y, ys);
  for (std::int32_t a = 0; a < nx; ++a) {
    for (std::int32_t b = 0; b < ny; ++b) visit(CellKey{xs[a], ys[b]});
  }
}

template <class Table>
template <class Visit>
void EndpointIndex<Table>::ForCandidateCells(double x, double y,
                                             Visit&& visit) {
  std::array<const Cell*, 4> visited{};
  std::size_t count = 0;
  ForCandidateKeys(x, y, [&](const CellKey& key) {
    const Cell& cell = cells_[Slot(Hash(key))];
    if (cell.first == kEmptySlot) return;
    if (std::find(visited.begin(), visited.begin() + count, &cell) !=
        visited.begin() + count) {
      return;
    }
    visited[count++] = &cell;
    visit(cell);
  });
}

template <class Table>
std::int32_t EndpointIndex<Table>::FindFree(double x, double y) {
  std::int32_t best = -1;
  ForCandidateCells(
      x, y, [&](const Cell& cell) { best = FindInCell(cell, x, y, best); });
  return best;
}

template <class Table>
void EndpointIndex<Table>::NearestInCell(const Cell& c, double x, double y,
                                         Nearest& best) {
  auto consider = [&](std::int32_t i) {
    const PlanePoint e = internal::EndPoint(table_, i);
    if (!MatchesPoint(e, x, y, tolerance_)) return;
    const double d = PointDist(e.x, e.y, x, y);
    ++best.matches;
    if (best.index < 0 || d < best.distance ||
        (d == best.distance && i < best.index)) {
      best.index = i;
      best.distance = d;
    }
  };
  if (c.first >= 0) {
    for (const std::int32_t i : {c.first, c.second}) {
      if (i >= 0 && internal::IsFree(table_, i)) consider(i);
    }
    return;
  }
  const std::int32_t end = c.second;
  for (std::int32_t pos = NextCandidate(kRangeBase - c.first); pos < end;
       pos = NextCandidate(pos + 1)) {
    const std::int32_t i = order_[static_cast<std::size_t>(pos)];
    if (!internal::IsFree(table_, i)) {
      skip_[pos] = pos + 1;  // used for good
    } else {
      consider(i);
    }
  }
}

template <class Table>
std::int32_t EndpointIndex<Table>::FindNearestFree(double x, double y) {
  std::int32_t matches = 0;
  return FindNearestFree(x, y, matches);
}

template <class Table>
std::int32_t EndpointIndex<Table>::FindNearestFree(double x, double y,
                                                   std::int32_t& matches) {
  if (crowded_) {
    if (!tree_) tree_.emplace(table_, n_);
    return tree_->FindNearestFree(x, y, tolerance_, matches);
  }
  Nearest best;
  ForCandidateCells(x, y,
                    [&](const Cell& cell) { NearestInCell(cell, x, y, best); });
  matches = std::min(best.matches, 2);
  return best.index;
}

template <class Table>
std::int32_t EndpointIndex<Table>::FindFreeAt(std::int32_t e, EndChoice choice,
                                              std::int32_t& matches) {
  const std::int32_t link =
      links_.empty() ? kLookUp : links_[static_cast<std::size_t>(e)];
  const PlanePoint p = internal::EndPoint(table_, e);
  if (link == kLookUp) {
    if (choice == EndChoice::kNearest) {
      return FindNearestFree(p.x, p.y, matches);
    }
    return FindFree(p.x, p.y);
  }
  // Every match of e's point is e or its partner: a cell of their own, in
  // ascending order.
  Cell own;
  own.first = link == kAlone ? e : std::min(e, link);
  own.second = link == kAlone ? -1 : std::max(e, link);
  if (choice == EndChoice::kNearest) {
    Nearest best;
    NearestInCell(own, p.x, p.y, best);
    matches = std::min(best.matches, 2);
    return best.index;
  }
  return FindInCell(own, p.x, p.y, -1);
}

template <class Table>
void EndpointIndex<Table>::Prefetch(std::int32_t i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= links_.size()) return;
  internal::PrefetchEntry(table_, i);
  const auto other = static_cast<std::size_t>(i ^ 1);
  if (other < links_.size()) platform::PrefetchForRead(links_.data() + other);
}

// The two forms of the table the engine walks.
template class EndpointIndex<std::vector<TPntField>>;
template class EndpointIndex<internal::HostEndTable>;

}  // namespace chain
