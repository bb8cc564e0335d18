// The area a closed chain encloses, by which it is turned to run
// counter-clockwise or clockwise: the chain search's one chain and the chains
// of a selection take it alike. Internal to the engine.
#pragma once

#include <span>

#include "chain/ChainSearch.h"
#include "chain/PlaneGeometry.h"
#include "jwwgaibu/JwwGaibu.h"

namespace chain::internal {

/// One segment as the walk took it: where it entered and where it left, as
/// the endpoint table has them.
struct WalkedEnds {
  PlanePoint from;
  PlanePoint to;
};

/// Twice the area the closed chain encloses, counter-clockwise positive: the
/// chain's segments and the joins between them (the gaps within the
/// tolerance, the closing one included) as one closed curve, about origin
/// (the start, so that far coordinates add no rounding). An arc adds its
/// own term: for the ellipse (cr cos t, cr he sin t) turned and moved to its
/// centre c, the integral of x dy - y dx over the parameter is
/// (c - origin) x (to - from) plus cr^2 he times the sweep in radians.
double TwiceEnclosedArea(const TJGdata& JG,
                         std::span<const WalkedSegment> walked,
                         std::span<const WalkedEnds> ends, PlanePoint origin);

/// The ends of a walked segment as the endpoint table has them, from the
/// end the walk entered: a line's own coordinates, an arc's ends at its
/// start and end parameters (ArcEnd).
WalkedEnds EndsOf(const TJGdata& JG, const WalkedSegment& w);

/// TwiceEnclosedArea with every segment's ends as EndsOf gives them.
double TwiceEnclosedArea(const TJGdata& JG,
                         std::span<const WalkedSegment> walked,
                         PlanePoint origin);

/// A closed chain of length L encloses an area: twice its area is more than
/// 2 x 1e-12 x L^2 in size. Below that the sum is rounding only (a chain
/// that runs out and back along itself sums a few units of 1e-16 L^2 a
/// segment).
bool EnclosesArea(double twiceArea, double length);

}  // namespace chain::internal
