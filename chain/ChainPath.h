// The chain as walked: its lines and arcs in the order and direction of the
// walk, the path length of each, and the point and direction of travel at
// any station (path length from the chain's start).
//
// A station is located on the segment that holds it by a search of the
// segments' starting stations, never by stepping from an earlier point, so
// that nothing drifts along a long chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "chain/PlaneGeometry.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Memory.h"

namespace chain {

/// A point of the chain with the direction of travel there.
struct PathStation {
  double x = 0.0;
  double y = 0.0;
  double dx = 1.0;  ///< unit vector of the direction of travel
  double dy = 0.0;
  double angle = 0.0;  ///< the same direction in degrees, 0 <= angle < 360
};

/// The point at distance w to the left of travel (w negative: to the right)
/// on the chain's normal at p: across a line, through the centre of a
/// circular arc, along the ellipse's own normal on an elliptic arc (the
/// normal of the direction of travel there, not the line to its centre).
PlanePoint OffsetPoint(const PathStation& p, double w);

/// Where the last station was found; a caller that asks for ascending
/// stations passes the same cursor each time and the search starts there.
struct StationCursor {
  std::size_t segment = 0;
};

class ChainPath {
 public:
  /// An empty chain entered at start: the end of the first segment at which
  /// the walk begins.
  explicit ChainPath(PlanePoint start);

  /// Empties the chain and enters it anew at start, keeping the memory of
  /// its tables for the next chain (many chains built one after another).
  void Restart(PlanePoint start);
  /// Room for this many segments, at most this many of them lines: a long
  /// chain's tables are then written once, never copied as they grow.
  void Reserve(std::size_t segments, std::size_t lines);

  /// Appends a line from the chain's current end to `to`. The current end is
  /// the previous segment's far end as walked, so the gap of a join within
  /// the tolerance is never counted.
  void AddLine(PlanePoint to);
  /// Appends the line from `from` to `to`: the walk joined the chain's end to
  /// `from` within the tolerance and goes on from from's own coordinates.
  /// The gap between the chain's end and `from` is not counted.
  void AddLine(PlanePoint from, PlanePoint to);
  /// Appends an arc: counter-clockwise in parameter from sa to ea, or,
  /// reversed (entered at its end), from ea back to sa. The chain's end moves
  /// to the arc's far end.
  void AddArc(const TJwwEntArc& arc, bool reversed);
  /// As AddArc, the walk going on from walkedEnd (the far end as the endpoint
  /// table has it) instead of the far end computed here.
  void AddArc(const TJwwEntArc& arc, bool reversed, PlanePoint walkedEnd);

  /// L: the sum of the segments' lengths (compensated, so that a long chain
  /// of short segments loses nothing to rounding).
  double Length() const { return total_.Value(); }
  /// Segments appended, those of zero length included.
  std::int32_t SegmentCount() const { return appended_; }
  PlanePoint Start() const { return start_; }
  /// The far end of the last segment as walked (the start while empty).
  PlanePoint End() const { return end_; }
  /// True when the chain has a segment and its end joins its start: both
  /// coordinates differ by at most tolerance.
  bool IsClosed(double tolerance) const;

  /// The point and direction at station s (clamped to 0..L), computed on the
  /// segment that holds s: a station on a joint takes the segment that starts
  /// there, one before it (however close) the segment that ends there; s = L
  /// takes the last segment at its end.
  PathStation StationAt(double s) const;
  /// As StationAt; the search starts at the cursor's segment and leaves the
  /// cursor at the segment found. The answer is StationAt's.
  PathStation StationAt(double s, StationCursor& cursor) const;
  PlanePoint PointAt(double s) const;
  /// OffsetPoint of StationAt(s): a station on a joint takes the segment
  /// that starts there, s = L the last segment.
  PlanePoint OffsetAt(double s, double w) const;
  /// Direction of travel at station s, degrees in [0, 360).
  double DirectionAt(double s) const;

 private:
  enum class SegmentKind : std::uint8_t { kLine, kArc };
  struct Segment {
    SegmentKind kind = SegmentKind::kLine;
    std::int32_t part = 0;  ///< index in lines_ or arcs_
    double length = 0.0;
  };
  struct LinePart {
    PlanePoint from;
    PlanePoint to;
  };
  struct ArcPart {
    double cx = 0.0, cy = 0.0, cr = 0.0, he = 1.0;
    double cosKa = 1.0, sinKa = 0.0;
    double sa = 0.0;     ///< start parameter, radians
    double sweep = 0.0;  ///< sweep in parameter, radians, 0 to below 2 pi
    bool circular = true;
    bool reversed = false;
    /// Elliptic arcs: pieces_[firstPiece .. firstPiece + pieceCount] are the
    /// pieceCount + 1 bounds of the arc's quadrature pieces.
    std::int32_t firstPiece = 0;
    std::int32_t pieceCount = 0;
  };
  /// A bound of an elliptic arc's quadrature pieces: its parameter and the
  /// arc length from the arc's start parameter to it.
  struct PieceBound {
    double theta = 0.0;
    double length = 0.0;
  };

  void Append(SegmentKind kind, std::int32_t part, double length);
  /// The arc's part (pieces of an elliptic arc appended) and its length.
  double AddArcPart(const TJwwEntArc& arc, bool reversed);
  /// Index in segments_ of the segment that holds station s.
  std::size_t Locate(double s) const;
  std::size_t LocateFrom(double s, std::size_t hint) const;
  PathStation Evaluate(std::size_t segment, double s) const;
  PathStation OnArc(const ArcPart& a, double u, double length) const;
  /// Parameter of an elliptic arc at arc length f from its start parameter.
  double EllipseParameter(const ArcPart& a, double f) const;

  PlanePoint start_;
  PlanePoint end_;
  std::int32_t appended_ = 0;
  CompensatedSum total_;
  // A long chain's tables are large buffers (platform::LargeVector).
  platform::LargeVector<double> starts_;  ///< station of each segment's start
  platform::LargeVector<Segment> segments_;
  platform::LargeVector<LinePart> lines_;
  platform::LargeVector<ArcPart> arcs_;
  platform::LargeVector<PieceBound> pieces_;
};

/// The arc's far end: its end point (parameter ea), or its start point when
/// reversed, from the parameter as given (no whole turns taken off, kPi's
/// radians). It may differ in the last bits from the endpoint table's end
/// (ArcEnd), which a walk goes on from; AddArc without walkedEnd uses it.
PlanePoint ArcFarEnd(const TJwwEntArc& arc, bool reversed);

}  // namespace chain
