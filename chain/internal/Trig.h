// The sines, cosines and arc tangents of the engine's geometry, all in one
// place: the endpoint table's ends, divpoint's points and divchain's points
// and directions depend on them to the last bit, so they are MyFunc's own,
// which every build computes alike. The engine's own code takes every sine,
// cosine and arc tangent from here; MyFunc's geometry, which it also calls,
// uses the same functions.
#pragma once

#include "myfunc/Elementary.h"

namespace chain::trig {

inline double Sin(double x) { return myfunc::Sin(x); }
inline double Cos(double x) { return myfunc::Cos(x); }
/// Sin(x) and Cos(x) together, as MyFunc computes them.
inline void SinCos(double x, double& s, double& c) { myfunc::SinCos(x, s, c); }
inline double Atan2(double y, double x) { return myfunc::Atan2(y, x); }

}  // namespace chain::trig
