// MyFunc: sine, cosine and the two-argument arctangent of our own, in plain
// double arithmetic, so that every build (whatever its C library) computes
// the same bits. The division points on elliptic arcs depend on the last bit
// of these values; the C libraries' functions differ by an ulp from one
// another.
//
// The code uses only additions, subtractions, multiplications, divisions and
// exact operations on the bits of a double: no fused multiply-add (the build
// passes -ffp-contract=off), no extended precision, no call into the C
// library.
//
// Accuracy: every finite argument gives a result within 1 ulp of the exact
// value. The tests measure the largest error against a 113-bit reference in
// ten million evaluations: below 0.6 ulp for Sin and Cos, below 0.55 ulp for
// Atan2.
//
// Sin and Cos reduce their argument by pi/2 with a three-part pi/2 below
// 2^20 x pi/2 and with the bits of 2/pi beyond that, so that a huge angle is
// reduced exactly, not by a rounded multiple of pi.
//
// Special values: Sin(+-0) = +-0 and Cos(+-0) = 1 exactly; Sin, Cos of +-inf
// or NaN give NaN. Atan2 follows the IEEE 754 table: Atan2(+-0, +0) = +-0,
// Atan2(+-0, -0) = +-pi, Atan2(+-0, x < 0) = +-pi, Atan2(y, +-0) = +-pi/2 for
// y != 0, Atan2(+-inf, +-inf) = +-pi/4 or +-3pi/4, and NaN for a NaN operand.
#pragma once

namespace myfunc {

/// Sine of x (radians).
double Sin(double x);

/// Cosine of x (radians).
double Cos(double x);

/// Sine and cosine of x in one argument reduction: bit for bit Sin(x) and
/// Cos(x).
void SinCos(double x, double& s, double& c);

/// Angle of the vector (x, y) in radians, in [-pi, pi].
double Atan2(double y, double x);

}  // namespace myfunc
