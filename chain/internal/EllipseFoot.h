// The point of a whole ellipse (or circle) nearest to a given point: where a
// closed chain of one entity starts. Internal to the engine.
#pragma once

#include "chain/PlaneGeometry.h"
#include "jwwgaibu/JwwGaibu.h"

namespace chain::internal {

/// The parametric angle in degrees, 0 to below 360, of the point of the
/// arc's whole ellipse nearest to p: the foot of the normal through p. Where
/// several points are nearest (p at the centre of a circle, on the major axis
/// near the centre of an ellipse), the one whose direction from the centre
/// has the lowest angle, 0 to below 360 degrees from the positive x axis.
double NearestParameter(const TJwwEntArc& e, PlanePoint p);

}  // namespace chain::internal
