// Every chain of a selection at once: the picked lines, arcs and circles cut
// into chains at their free ends and branches (or every segment a chain of
// its own), each chain started and directed by fixed rules, and the chains
// put in the order in which they are divided.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "chain/ChainPath.h"
#include "chain/ChainSearch.h"
#include "chain/PlaneGeometry.h"
#include "jwwgaibu/JwwGaibu.h"

namespace chain {

/// Which chains of the selection are divided.
enum class ChainScope {
  kOne,   ///< the chain from indicated point 1 (FindChain)
  kAll,   ///< every chain: segments joined at their ends, cut at branches
  kEach,  ///< every picked segment on its own
};

/// One chain of the selection, as walked from its start: a run of the set's
/// steps.
struct SetChain {
  std::int32_t firstStep = 0;
  std::int32_t stepCount = 0;
  /// A ring of segments, a whole circle or a closed elliptic arc.
  bool closed = false;
  /// Position in the host's file (in EntNo) of the chain's entity that comes
  /// first there.
  std::int32_t firstInFile = 0;
  /// Where the chain starts: the first segment's entry end.
  PlanePoint start;
};

/// A chain of the selection that is divided: its start has finite
/// coordinates and its length (ChainPath::Length of its path) is a finite
/// number. One that starts on an entity of immeasurable size (a coordinate
/// or radius beyond a double's range), or whose segments add up beyond a
/// double's range, gets no point and counts for nothing in the total length.
inline bool IsDivisible(const SetChain& c, double length) {
  return std::isfinite(c.start.x) && std::isfinite(c.start.y) &&
         std::isfinite(length);
}

struct ChainSet {
  /// The chains in the order in which they are divided.
  std::vector<SetChain> chains;
  /// The segments of every chain in the order and direction of the walk, in
  /// the tables of the TJGdata that FindChains searched (circle halves
  /// appended there), chain after chain.
  std::vector<WalkedSegment> steps;
  /// Groups of three or more ends (kAll).
  std::int32_t branches = 0;
  /// The point the chains are started and ordered from: indicated point 1,
  /// or, where the host sent none, the lower-left corner of the box around
  /// the picked segments as drawn.
  PlanePoint origin;
  bool originIsPoint1 = false;
};

/// Cuts JG's picked lines, arcs and circles into chains (scope kAll or
/// kEach; kOne is FindChain's).
///
/// kAll: ends are grouped by |dx| <= tolerance and |dy| <= tolerance, taken
/// transitively; a group of two ends is a joint, of one a free end, of three
/// or more a branch, where every chain running into it ends. A segment of
/// zero length (a line whose ends are equal, an arc of radius 0) is a chain
/// of its own, in no group. A whole circle or closed elliptic arc is a
/// closed chain of its own. kEach: every segment is a chain of its own.
///
/// Starts and directions, from the origin: an open chain starts at its end
/// nearer to it (equal distances: the end on the entity first in the host's
/// file; both ends on one entity: its first end). A ring of segments runs
/// counter-clockwise (by the sign of its area, arcs included; at zero area
/// leaving the start along the entity first in the file) from the joint
/// nearest to the origin (ties: the lowest angle about the origin, 0 to below
/// 360 degrees from the positive x axis). A whole circle or closed elliptic
/// arc runs counter-clockwise from its point nearest to the origin (the foot
/// of the normal; ties: the lowest angle of the direction from the centre).
/// ChainTurn::kClockwise turns every closed chain (kAsFound is taken as
/// kCounterClockwise: the chains of a selection have no direction of their
/// own to keep). The chains are ordered by the distance
/// of their start from the origin, ties by firstInFile.
///
/// Circles and closed arcs are cut into two halves at their start, appended
/// to JG.EntArc (as FindChain does). A tolerance that is not a positive
/// finite number is taken as kPointMatch.
ChainSet FindChains(TJGdata& JG, double tolerance, ChainScope scope,
                    ChainTurn turn = ChainTurn::kCounterClockwise);

/// The chain as walked, with its stations, from JG's tables as FindChains
/// left them: built one chain at a time, so that a selection of many chains
/// never holds them all.
ChainPath PathOf(const TJGdata& JG, const ChainSet& set, const SetChain& c);
/// As PathOf, into path (restarted): a run over many chains builds each in
/// the memory of the one before.
void PathOf(const TJGdata& JG, const ChainSet& set, const SetChain& c,
            ChainPath& path);

/// Adds the arc as the host draws it (its sweep from sa to ea, a closed arc
/// whole) to the box: its ends and its extreme points within the sweep.
void AddArcToBox(PlaneBox& box, const TJwwEntArc& arc);

}  // namespace chain
