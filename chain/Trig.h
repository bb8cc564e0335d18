// The elementary functions of the chain's geometry, all in one place: the
// points and directions of divchain depend on them to the last bit, so they
// are MyFunc's own, which every build computes alike.
#pragma once

#include "myfunc/Elementary.h"

namespace chain::trig {

inline double Sin(double x) { return myfunc::Sin(x); }
inline double Cos(double x) { return myfunc::Cos(x); }
inline double Atan2(double y, double x) { return myfunc::Atan2(y, x); }

}  // namespace chain::trig
