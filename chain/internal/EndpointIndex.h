// The next-segment index of the endpoint table: with it the walk finds the
// free end at a joint of the chain without a scan of the table. Internal to
// the engine: the walk (chain/internal/ChainWalk.h) is its one user.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chain/EndpointTable.h"
#include "chain/internal/EndTables.h"
#include "chain/internal/FreeEndTree.h"
#include "platform/Memory.h"

namespace chain {

/// Finds, for a point of the chain, the free entry of the endpoint table that
/// matches it within the tolerance (the first, or the nearest): the same
/// answer as a scan of the table from index 0, without the scan. Entries are
/// put in a hashed grid of cells larger than the tolerance (the cell size
/// follows it); a query looks only at the one to four cells that a match can
/// lie in, and passes over used entries once (they stay passed over, as an end
/// never becomes free again).
///
/// Where the tolerance is so large beside the ends' spacing that a cell holds
/// many of them, the nearest free end is found in a tree of the ends
/// (internal::FreeEndTree) instead of among every end of the cells: a walk
/// with a huge tolerance stays n log n rather than n squared.
///
/// A walk asks only at the entries' own points (the other end of the segment
/// it has just taken). An index built for that (Queries::kAtEnds) links every
/// end whose matches can only lie in its own cell, which holds at most one
/// other end, to that end: the walk's question is then answered from the two
/// entries alone, without hashing a point or probing the table of cells,
/// which keeps only the cells that the other ends' questions need.
///
/// The index reads the entries' coordinates and free flags from the table
/// while it is used (either form of chain/internal/EndTables.h: divpoint's
/// pnt, or the host's tables read in place); the table must not change size
/// or move in the meantime.
template <class Table>
class EndpointIndex {
 public:
  /// What the index is asked: the free ends matching any point (FindFree,
  /// FindNearestFree, FindFreeAt), or only those matching an entry's own
  /// point (FindFreeAt alone).
  enum class Queries { kAnyPoint, kAtEnds };

  /// The first n entries of table. tolerance: two ends match when both
  /// coordinates differ by at most this many mm (divpoint passes
  /// kPointMatch). One that is not a positive finite number is taken as
  /// kPointMatch.
  EndpointIndex(const Table& table, std::int32_t n, double tolerance,
                Queries queries = Queries::kAnyPoint);

  /// The lowest index of a free entry that matches (x, y), or -1. A point
  /// with a coordinate that is not a finite number matches nothing.
  std::int32_t FindFree(double x, double y);
  /// The free entry that matches (x, y) nearest to it (ties: the lowest
  /// index), or -1.
  std::int32_t FindNearestFree(double x, double y);
  /// As FindNearestFree; matches is set to the number of free entries that
  /// match (x, y), the one returned included: 0, 1, or 2 for two or more.
  std::int32_t FindNearestFree(double x, double y, std::int32_t& matches);
  /// The free entry that matches (x, y) as choice picks among them, or -1.
  std::int32_t FindFree(double x, double y, EndChoice choice) {
    return choice == EndChoice::kNearest ? FindNearestFree(x, y)
                                         : FindFree(x, y);
  }
  /// The free entry that matches entry e's own point (e within the first n
  /// entries) as choice picks among them, or -1: FindFree or FindNearestFree
  /// at that point. Under EndChoice::kNearest, matches is set as
  /// FindNearestFree sets it; under kLowestIndex it is left alone.
  std::int32_t FindFreeAt(std::int32_t e, EndChoice choice,
                          std::int32_t& matches);
  /// Entry e's linked partner: the one other entry that can match e's
  /// point, or -1 (none, or e not linked). What a walk leaving its segment
  /// at e will most likely take next, for Prefetch.
  std::int32_t Partner(std::int32_t e) const {
    if (e < 0 || static_cast<std::size_t>(e) >= links_.size()) return -1;
    const std::int32_t link = links_[static_cast<std::size_t>(e)];
    return link >= 0 ? link : -1;
  }
  /// Brings entry i and the link of its neighbour i ^ 1 (its segment's other
  /// end in a table of pairs) towards the caches, for a walk about to enter a
  /// segment at i: a hint, nothing for an entry outside the links.
  void Prefetch(std::int32_t i) const;

 private:
  /// Where a coordinate lies: its grid cell, or, for a magnitude at which
  /// neighbouring doubles are farther apart than the tolerance, the value's
  /// own bits (only an equal value matches there).
  struct AxisKey {
    std::int64_t cell = 0;
    bool exact = false;
  };
  struct CellKey {
    AxisKey x, y;
  };
  /// A slot of the open-addressed table of cells, keyed by the hash of the
  /// cell key. Two keys of equal hash share one slot: the entries are tested
  /// one by one anyway, so that costs time, never a wrong answer. A cell of
  /// one or two entries (the ends meeting at a joint: nearly every cell) holds
  /// them in the slot itself, ascending, so that a query touches no other
  /// table; a larger cell holds a range of order_.
  struct Cell {
    std::uint64_t hash = 0;
    /// kEmptySlot; an entry index (first of one or two); or, for a range,
    /// kRangeBase - begin.
    std::int32_t first = kEmptySlot;
    /// The second entry index or -1; for a range, its end.
    std::int32_t second = -1;
  };
  static constexpr std::int32_t kEmptySlot = -1;
  static constexpr std::int32_t kRangeBase = -2;

  AxisKey KeyOf(double v) const;
  /// The one or two cells of an axis within which a match of v can lie.
  std::int32_t CandidateKeys(double v, AxisKey (&keys)[2]) const;
  static std::uint64_t Hash(const CellKey& key);
  /// The slot of hash in cells_: its cell, or the empty slot where it would
  /// go. The top bits of the hash pick the first slot tried.
  std::size_t Slot(std::uint64_t hash) const;
  /// First position at or after pos not known to hold a used entry.
  std::int32_t NextCandidate(std::int32_t pos);
  /// The lowest free entry of cell c that matches (x, y) and lies below
  /// best, or best.
  std::int32_t FindInCell(const Cell& c, double x, double y, std::int32_t best);
  /// The free entry nearest to (x, y) found so far, and its distance.
  struct Nearest {
    std::int32_t index = -1;
    double distance = 0.0;
    std::int32_t matches = 0;  ///< free entries that matched
  };
  /// Takes the free entries of cell c that match (x, y) into best.
  void NearestInCell(const Cell& c, double x, double y, Nearest& best);
  /// Calls visit(cell) once for each cell in which a match of (x, y) can
  /// lie (a slot that two candidate keys share, once); nothing for a point
  /// that is not finite.
  template <class Visit>
  void ForCandidateCells(double x, double y, Visit&& visit);
  /// Calls visit(key) for each cell key in which a match of (x, y) can lie
  /// (one to four); nothing for a point that is not finite.
  template <class Visit>
  void ForCandidateKeys(double x, double y, Visit&& visit) const;

  /// links_[e]: e's one possible partner (an entry), or one of these.
  static constexpr std::int32_t kAlone = -1;   ///< only e can match its point
  static constexpr std::int32_t kLookUp = -2;  ///< asked through the cells

  const Table& table_;
  double tolerance_;
  double cellsPerMm_;  // a power of two: scaling by it is exact
  /// Half width, in cells, of the window about a coordinate within which its
  /// matches lie: twice the tolerance in cells (see CellsPerMm).
  double window_;
  /// Queries::kAtEnds: every entry's link; empty for kAnyPoint.
  platform::LargeVector<std::int32_t> links_;
  // The index of a long chain is a large buffer (platform::LargeVector).
  platform::LargeVector<Cell> cells_;  // open addressing, size a power of two
  int shift_ = 30;                     // hash bits - log2(cells_.size())
  platform::LargeVector<std::int32_t> order_;  // entries of the larger cells
  // skip_[pos]: a position at or after pos such that every position between
  // holds a used entry; skip_[pos] == pos when pos is not known to be used.
  platform::LargeVector<std::int32_t> skip_;
  /// A cell holds more than kCrowdedCell entries: the nearest free end is
  /// searched in the tree of the ends, built at the first such search.
  bool crowded_ = false;
  std::int32_t n_ = 0;
  std::optional<internal::FreeEndTree<Table>> tree_;
};

}  // namespace chain
