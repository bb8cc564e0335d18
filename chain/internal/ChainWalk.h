// The walk along the chain of the endpoint table, joint by joint: the one
// traversal that divpoint's division walk, the point limit's count and the
// chain search share, so that all three follow the same path. How ends join
// (the tolerance, and which of the free ends within it is taken) is the
// caller's; what is done with each segment is the visitor's.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "chain/EndpointTable.h"
#include "chain/internal/EndTables.h"
#include "chain/internal/EndpointIndex.h"

namespace chain::internal {

/// What the visit of one segment asks of the walk.
enum class Visit {
  kGoOn,        ///< mark the segment's ends used and go on to the joint
  kStopInside,  ///< stop now: the segment's ends stay free
  kStopAfter,   ///< stop once the segment's ends are marked used
};

/// One segment as the walk takes it.
struct WalkStep {
  std::int32_t entry = 0;  ///< the end the walk enters the segment at
  std::int32_t other = 0;  ///< the segment's other end (beside entry)
  /// Where the walk stands as it enters: the previous segment's other end
  /// (within the tolerance of entry's own point), the start entry's own
  /// point for the first segment.
  PlanePoint joint;
  /// Free ends that matched the joint when the walk took entry: counted
  /// where the choice is EndChoice::kNearest, 0 for the first segment and
  /// under divpoint's choice.
  std::int32_t matches = 0;
};

/// Follows the chain of the endpoint table (its first n entries; either form
/// of chain/internal/EndTables.h) from entry start: each segment is handed to
/// visit (Visit(const WalkStep&)); its ends are then marked used, and the walk
/// goes on at the free end that matches the segment's other end within
/// tolerance, as choice picks among them. No such end, or a segment's other end
/// outside the table, ends the walk.
template <class Table, class Visitor>
void WalkChain(Table& table, std::int32_t n, std::int32_t start,
               double tolerance, EndChoice choice, Visitor&& visit) {
  EndpointIndex<Table> index(table, n, tolerance,
                             EndpointIndex<Table>::Queries::kAtEnds);
  WalkStep step;
  step.entry = start;
  step.joint = EndPoint(table, start);
  for (;;) {
    // The other end of the segment stands beside its entry.
    const std::int32_t j = step.entry;
    step.other = OtherEnd(table, j);
    const std::int32_t e = step.other;
    if (e < 0 || e >= n) return;
    // The segment after the next, as the links foresee it, is fetched from
    // memory while this one is visited: in a shuffled chain each joint is
    // elsewhere in memory, and the visit's work then hides the wait.
    const std::int32_t ahead = index.Partner(e);
    if (ahead >= 0) index.Prefetch(index.Partner(ahead ^ 1));
    const Visit next = visit(std::as_const(step));
    if (next == Visit::kStopInside) return;
    MarkUsed(table, j);
    MarkUsed(table, e);
    if (next == Visit::kStopAfter) return;
    step.joint = EndPoint(table, e);
    step.entry = index.FindFreeAt(e, choice, step.matches);
    if (step.entry < 0) return;
  }
}

}  // namespace chain::internal
