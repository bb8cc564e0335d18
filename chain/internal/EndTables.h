// The two forms of the endpoint table the walk reads. divpoint's table (pnt)
// holds a copy of every end; the search of divchain reads the ends of the
// lines in place in the host's line table, so that a chain of a million lines
// is not held twice while it is searched. Both list the same entries in the
// same order: the walk, its index and the tree of free ends read either
// through the accessors below and find the same chain. Internal to the engine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "chain/EndpointTable.h"
#include "chain/PlaneGeometry.h"
#include "jwwgaibu/JwwGaibu.h"
#include "myfunc/MyFunc.h"
#include "platform/Memory.h"

namespace chain::internal {

/// Cuts every circle and closed arc of JG in two at indicated point 1 and
/// appends the halves to JG's arc table, as the endpoint table takes them.
void CutClosedCurves(TJGdata& JG);

/// Appends a pair of entries for every arc of JG (the halves cut included)
/// whose two ends differ, in the arc table's order.
void AppendArcPairs(const TJGdata& JG, std::vector<TPntField>& pnt);

/// The endpoint table of JG's lines, circles and arcs, entry for entry the
/// table MakeEndpointTable makes (line pairs 2k and 2k + 1 for EntLine k,
/// then the arc pairs; circles and closed arcs cut first), with the lines'
/// ends read from JG.EntLine where they stand: a line costs two bytes (its
/// ends' free flags) instead of two 32-byte entries. JG's line table must not
/// change while the table is in use (the search only appends arcs).
class HostEndTable {
 public:
  explicit HostEndTable(TJGdata& JG);

  std::int32_t Size() const { return size_; }
  PlanePoint Point(std::int32_t i) const {
    if (i < lineEnds_) {
      const TJwwEntLine& l = lines_[static_cast<std::size_t>(i >> 1)];
      return (i & 1) != 0 ? PlanePoint{l.x2, l.y2} : PlanePoint{l.x1, l.y1};
    }
    const TPntField& e = arcs_[static_cast<std::size_t>(i - lineEnds_)];
    return {e.x, e.y};
  }
  SegmentKind Kind(std::int32_t i) const {
    return i < lineEnds_ ? kSegmentLine : kSegmentArc;
  }
  /// The segment's index in its table (EntLine or EntArc).
  std::int32_t Segment(std::int32_t i) const {
    return i < lineEnds_ ? i >> 1
                         : arcs_[static_cast<std::size_t>(i - lineEnds_)].n;
  }
  /// Pairs start at even entries: the parity is the end.
  static SegmentEnd End(std::int32_t i) {
    return (i & 1) != 0 ? kSecondEnd : kFirstEnd;
  }
  bool Free(std::int32_t i) const {
    return free_[static_cast<std::size_t>(i)] != 0;
  }
  void Use(std::int32_t i) { free_[static_cast<std::size_t>(i)] = 0; }
  /// Brings entry i's end and free flag towards the caches (a hint).
  void Prefetch(std::int32_t i) const {
    if (i < lineEnds_) {
      platform::PrefetchForRead(&lines_[static_cast<std::size_t>(i >> 1)]);
    }
    platform::PrefetchForRead(&free_[static_cast<std::size_t>(i)]);
  }

 private:
  const TJwwEntLine* lines_ = nullptr;
  std::int32_t lineEnds_ = 0;  ///< entries of lines: twice the lines
  std::int32_t size_ = 0;
  std::vector<TPntField> arcs_;  ///< the arc pairs, entries from lineEnds_
  platform::LargeVector<std::uint8_t> free_;
};

// ---- Access to either form, by entry index ---------------------------------

/// Entries the walk may read: pn within pnt; every entry of a host table.
inline std::int32_t EntryCount(const std::vector<TPntField>& pnt,
                               std::int32_t pn) {
  return std::clamp<std::int32_t>(pn, 0, static_cast<std::int32_t>(pnt.size()));
}
inline std::int32_t EntryCount(const HostEndTable& t, std::int32_t n) {
  return std::clamp<std::int32_t>(n, 0, t.Size());
}

inline PlanePoint EndPoint(const std::vector<TPntField>& pnt, std::int32_t i) {
  const TPntField& e = pnt[static_cast<std::size_t>(i)];
  return {e.x, e.y};
}
inline PlanePoint EndPoint(const HostEndTable& t, std::int32_t i) {
  return t.Point(i);
}

inline bool IsFree(const std::vector<TPntField>& pnt, std::int32_t i) {
  return pnt[static_cast<std::size_t>(i)].fl;
}
inline bool IsFree(const HostEndTable& t, std::int32_t i) { return t.Free(i); }

inline void MarkUsed(std::vector<TPntField>& pnt, std::int32_t i) {
  pnt[static_cast<std::size_t>(i)].fl = false;
}
inline void MarkUsed(HostEndTable& t, std::int32_t i) { t.Use(i); }

/// Brings entry i (within the table) towards the caches: a hint.
inline void PrefetchEntry(const std::vector<TPntField>& pnt, std::int32_t i) {
  platform::PrefetchForRead(&pnt[static_cast<std::size_t>(i)]);
}
inline void PrefetchEntry(const HostEndTable& t, std::int32_t i) {
  t.Prefetch(i);
}

/// The other end of entry i's segment, beside it.
inline std::int32_t OtherEnd(const std::vector<TPntField>& pnt,
                             std::int32_t i) {
  return pnt[static_cast<std::size_t>(i)].t2 == kFirstEnd ? i + 1 : i - 1;
}
inline std::int32_t OtherEnd(const HostEndTable&, std::int32_t i) {
  return i ^ 1;
}

/// The entry of the table (n entries) that matches (x, y) within tolerance
/// as choice picks among them, free or used alike, or -1: the scan of
/// FindMatch on either form.
template <class Table>
std::int32_t FindMatchIn(const Table& t, std::int32_t n, double x, double y,
                         double tolerance, EndChoice choice) {
  n = EntryCount(t, n);
  std::int32_t best = -1;
  double bestDistance = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const PlanePoint p = EndPoint(t, i);
    if (!MatchesPoint(p, x, y, tolerance)) continue;
    if (choice == EndChoice::kLowestIndex) return i;
    // Ascending: an equal distance keeps the lower index.
    const double d = PointDist(p.x, p.y, x, y);
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace chain::internal
