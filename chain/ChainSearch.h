// The chain search: from indicated point 1 along the picked lines and arcs,
// joint by joint, as divpoint's walk takes them; the ends join within a
// tolerance given by the caller, and where several free ends do, the
// caller's choice among them is taken (divpoint's: the lowest index). The
// result is the chain as walked (its path, its segments in order and direction)
// and, when the walk ended before using every picked segment, where it stopped.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "chain/ChainPath.h"
#include "chain/EndpointTable.h"
#include "jwwgaibu/JwwGaibu.h"

namespace chain {

enum class ChainStatus {
  kFound,    ///< a chain was walked from indicated point 1
  kNoEnds,   ///< no line or arc was picked: the endpoint table is empty
  kNoStart,  ///< indicated point 1 lies on no end of a picked segment
};

/// One segment of the chain as walked: the table it lies in (EntLine or
/// EntArc of the searched TJGdata, circle and closed-arc halves appended
/// there), its index in that table, and whether it was entered at its second
/// end (walked from (x2, y2) to (x1, y1), or clockwise from ea back to sa).
struct WalkedSegment {
  SegmentKind kind = kSegmentLine;
  std::int32_t index = 0;
  bool reversed = false;
};

struct ChainSearchResult {
  ChainStatus status = ChainStatus::kNoEnds;
  /// The chain as walked, from the start end (empty unless kFound).
  ChainPath path{PlanePoint{}};
  /// Segments of the endpoint table (the picked lines and arcs, a circle or
  /// closed arc counted as its two halves).
  std::int32_t pickedSegments = 0;
  /// Segments walked: the number of entries of walked.
  std::int32_t walkedSegments = 0;
  /// The last segment's far end joins the start (within the tolerance).
  bool closed = false;
  std::vector<WalkedSegment> walked;
  /// The walk ended with picked segments left over: stopPoint is the end of
  /// the chain, gap the distance from it to the nearest free end.
  bool stoppedShort = false;
  PlanePoint stopPoint;
  double gap = 0.0;
};

/// Finds the chain of JG's picked lines, circles and arcs that starts at
/// indicated point 1. Ends join when |dx| <= tolerance and |dy| <= tolerance;
/// where several free ends join, choice picks one (the start likewise among
/// the ends that match indicated point 1); the walk goes on from the joined
/// end's own coordinates. Circles and closed arcs are cut at indicated point
/// 1 first (halves appended to JG.EntArc, as divpoint cuts them). A tolerance
/// that is not a positive finite number is taken as kPointMatch.
ChainSearchResult FindChain(TJGdata& JG, double tolerance,
                            EndChoice choice = EndChoice::kLowestIndex);

/// The walked segments' geometry in the order of the walk, read from the
/// tables FindChain searched (JG after the search): lines and arcs as the
/// tables hold them, whatever the direction of travel.
std::vector<std::variant<TJwwEntLine, TJwwEntArc>> WalkedGeometry(
    const TJGdata& JG, const ChainSearchResult& result);

}  // namespace chain
