// The elementary functions of the chain's geometry, all in one place: the
// points and directions of divchain depend on them to the last bit, and the
// two systems' libraries need not agree on those bits.
#pragma once

#include <cmath>

namespace chain::trig {

inline double Sin(double x) { return std::sin(x); }
inline double Cos(double x) { return std::cos(x); }
inline double Atan2(double y, double x) { return std::atan2(y, x); }

}  // namespace chain::trig
