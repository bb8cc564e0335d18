// Plane geometry of points, angles, circles and elliptic arcs: the endpoint
// table and the division walk are built on these.
//
// The division output depends on these values to the last bit: each formula
// keeps its operands in the written order, and each function uses the value
// of pi it has always used (a fourteen-decimal pi for rotations and
// directions, the full-precision pi for arc lengths and arc points). Sines,
// cosines and arctangents are MyFunc's own (Elementary.h), not the C
// library's, so that every build computes the same bits.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "myfunc/Elementary.h"
#include "myfunc/MyFunc.h"

namespace {

using myfunc::Atan2;
using myfunc::Cos;
using myfunc::kPi14;
using myfunc::Sin;
using myfunc::SinCos;
/// 2 x kPi14 to fourteen decimals, the wrap-around of PointAngle: a negative
/// angle gains exactly this (the "down wraps" cases of PointAngle in
/// tests/test_myfunc_geometry.cpp; the walk's directions depend on it).
constexpr double kTwoPi14 = 6.28318530717958;
/// Full-precision pi of ArcLength and ArcPoint.
constexpr double kPi = std::numbers::pi;

/// Both components of a vector strictly below this: the vector has no
/// direction (PointAngle gives 0).
constexpr double kZeroVector = 1e-14;
/// Values at most this far apart are equal (SameReal, NormDeg); a distance,
/// determinant or radius strictly below it is zero (Circle3P); |he - 1| at
/// most this makes an arc circular, |he| at most this makes it flat.
constexpr double kGeomTolerance = 1e-10;

/// Pieces into which an elliptic arc is cut for its length and for the walk
/// along it: fine enough that each piece is almost a circular arc.
constexpr int kEllipsePieces = 3600;

/// Beyond this magnitude NormDeg first reduces the angle with an exact
/// remainder: one turn added per loop step would take too long there, and
/// never ends once 360 is below the angle's precision. Below it, the turns
/// are added one at a time: their rounding decides angles near 0 and 360 (the
/// NormDeg cases of tests/test_myfunc_geometry.cpp).
constexpr double kNormDegLoopLimit = 360.0 * 1000.0;

/// A sum of squares below this (the smallest normal double) has lost bits
/// to underflow: PointDist scales the differences first.
constexpr double kDistSquareMin = 0x1p-1022;
/// Powers of two PointDist scales the differences by where their squares
/// overflow (a distance beyond about 1.3e154) or underflow (below about
/// 1.5e-154): exact, so the result is the true distance rounded once.
constexpr double kDistScaleDown = 0x1p-600;
constexpr double kDistScaleUp = 0x1p600;

struct Pt {
  double x, y;
};

/// Cosine and sine of RotatePoint's angle: taken once per arc for the
/// thousands of points its loops turn by the same tilt.
struct Rotation {
  double c, s;
};

Rotation RotationOf(double a) {
  const double rad = a * kPi14 / 180;
  Rotation rot{};
  SinCos(rad, rot.s, rot.c);
  return rot;
}

Pt Rotated(double x, double y, double cx, double cy, Rotation rot) {
  const double nx = cx + rot.c * (x - cx) - rot.s * (y - cy);
  const double ny = cy + rot.s * (x - cx) + rot.c * (y - cy);
  return {nx, ny};
}

Pt Rotated(double x, double y, double cx, double cy, double a) {
  return Rotated(x, y, cx, cy, RotationOf(a));
}

/// Circle3P on three points; its result is returned and the circle stored.
bool CircleOf(Pt p1, Pt p2, Pt p3, Pt& c, double& rc) {
  return Circle3P(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, c.x, c.y, rc);
}

}  // namespace

bool IsCircular(double he) { return std::fabs(he - 1) <= kGeomTolerance; }

bool SameReal(double a, double b) { return std::fabs(b - a) <= kGeomTolerance; }

double NormDeg(double a) {
  // An infinite or undefined angle has no direction; give 0 rather than loop.
  if (!std::isfinite(a)) return 0;
  if (std::fabs(a) > kNormDegLoopLimit) a = std::fmod(a, 360.0);
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  if (std::fabs(a) <= kGeomTolerance ||
      std::fabs(std::fabs(a) - 360) <= kGeomTolerance) {
    return 0;
  }
  return a;
}

double PointDist(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double sq = dx * dx + dy * dy;
  // Every drawing's distances: the squares directly, as always.
  const bool overflow = std::isinf(sq);
  const bool underflow = sq < kDistSquareMin && (dx != 0 || dy != 0);
  if (!(overflow || underflow) || !std::isfinite(dx) || !std::isfinite(dy)) {
    return std::sqrt(sq);
  }
  const double k = overflow ? kDistScaleDown : kDistScaleUp;
  const double sx = dx * k;
  const double sy = dy * k;
  return std::sqrt(sx * sx + sy * sy) / k;
}

double PointAngle(double dx, double dy) {
  if (std::fabs(dx) < kZeroVector && std::fabs(dy) < kZeroVector) return 0;
  double a = Atan2(dy, dx);
  if (SameReal(a, 0)) return 0;
  if (a < 0) a = a + kTwoPi14;
  return a;
}

double PointAngleDeg(double dx, double dy) {
  return PointAngle(dx, dy) / (kPi14 / 180);
}

void RotatePoint(double x, double y, double cx, double cy, double a, double& xr,
                 double& yr) {
  const Pt p = Rotated(x, y, cx, cy, a);
  xr = p.x;
  yr = p.y;
}

double RotateY(double x, double y, double cx, double cy, double a) {
  double s = 0;
  double c = 0;
  SinCos(a, s, c);
  return cy + s * (x - cx) + c * (y - cy);
}

double LineDist(double x1, double y1, double x2, double y2, double px,
                double py) {
  // Turn the point so that the line becomes horizontal through (x1, y1).
  const double a = PointAngle(x2 - x1, y2 - y1);
  return std::fabs(RotateY(px, py, x1, y1, -a) - y1);
}

bool Circle3P(double x1, double y1, double x2, double y2, double x3, double y3,
              double& cx, double& cy, double& r) {
  cx = 0;
  cy = 0;
  r = 0;
  if (LineDist(x1, y1, x2, y2, x3, y3) < kGeomTolerance) return false;
  const double d1 = (x3 - x2) * (y1 - y2) - (y3 - y2) * (x1 - x2);
  if (std::fabs(d1) < kGeomTolerance) return false;
  const double k1 = x2 * x2 + y2 * y2 - x1 * x1 - y1 * y1;
  const double k3 = x2 * x2 + y2 * y2 - x3 * x3 - y3 * y3;
  cy = ((x3 - x2) * (-0.5) * k1 - (x1 - x2) * (-0.5) * k3) / d1;
  // d2 is -d1 in value, computed in its own operand order: its rounding sets
  // the last bit of the centre, and with it the length and the points of
  // elliptic arcs (ArcLength, ArcPoint).
  const double d2 = (x1 - x2) * (y3 - y2) - (y1 - y2) * (x3 - x2);
  cx = ((y3 - y2) * (-0.5) * k1 - (y1 - y2) * (-0.5) * k3) / d2;
  r = PointDist(x1, y1, cx, cy);
  return r >= kGeomTolerance;
}

double EllipseAngle(double px, double py, double cx, double cy, double he,
                    double ka) {
  // No flattening (or none that is a number) is no ellipse: the circle. A
  // negative one mirrors the ellipse, and dividing by it mirrors back.
  if (he == 0 || std::isnan(he)) he = 1;
  // Turned about the centre in the centre's own frame: a point and a centre
  // far from the origin (survey coordinates) keep the digits of their
  // difference, which turning the point itself and subtracting afterwards
  // would cancel.
  const Pt p = Rotated(px - cx, py - cy, 0, 0, -ka);
  return PointAngleDeg(p.x, p.y / he);
}

double WithinTurn(double a) {
  // The host's angles run from 0 to 360 inclusive: those keep their bits.
  return std::fabs(a) <= 360 ? a : std::fmod(a, 360.0);
}

double ArcSweep(double sa, double ea) {
  double sw = ea - sa;
  // Angles of the host's range, 0 to 360, are at most a turn apart: one turn
  // added to a negative difference brings the sweep into [0, 360]. A closed
  // arc written from 0 to 360 sweeps the whole turn; one written from 360 to
  // 0 sweeps nothing, as always.
  if (!(std::fabs(sw) <= 360)) {
    // Angles more than a turn apart: the ends' places, whole turns taken off
    // each angle exactly, so that the difference keeps the bits of both.
    sw = std::fmod(ea, 360.0) - std::fmod(sa, 360.0);
    if (sw >= 360) {
      sw = sw - 360;
    } else if (sw <= -360) {
      sw = sw + 360;
    }
  }
  if (sw < 0) sw = sw + 360;
  return sw;
}

double ArcLength(double r, double he, double sa, double ea, double ka) {
  const double sw = ArcSweep(sa, ea);
  if (IsCircular(he)) {
    const double len = r * sw * kPi / 180;
    // r x sweep overflows before the division brings it back (radii beyond
    // about 5e305): the sweep in radians first.
    if (std::isinf(len) && std::isfinite(r) && std::isfinite(sw)) {
      return r * (sw * kPi / 180);
    }
    return len;
  }

  // Sum of circular pieces through three successive samples; the centre of
  // the ellipse does not enter the length.
  const double step = sw * kPi / 180 / kEllipsePieces;
  double theta = WithinTurn(sa) * kPi / 180;
  // A negative flattening mirrors the ellipse: the samples then run
  // clockwise round the circles of the pieces.
  const bool clockwise = he < 0;
  // A flat ellipse is a line run over twice, which ArcPoint cannot follow
  // (it finds a point's parametric angle by dividing by the flattening): its
  // pieces count as they always have, those without a circle by what
  // Circle3P leaves (nothing, where the samples are in line).
  const bool flat = std::fabs(he) <= kGeomTolerance;
  const Rotation tilt = RotationOf(ka);
  auto sample = [&](double t) {
    double s = 0;
    double c = 0;
    SinCos(t, s, c);
    return Rotated(r * c, r * he * s, 0, 0, tilt);
  };
  Pt p1 = sample(theta);
  theta = theta + step;
  Pt p2 = sample(theta);
  double sum = 0;
  for (int i = 0; i < kEllipsePieces; ++i) {
    theta = theta + step;
    const Pt p3 = sample(theta);
    Pt c{};
    double rc = 0;
    if (CircleOf(p1, p2, p3, c, rc) || flat) {
      const double a1 = PointAngle(p1.x - c.x, p1.y - c.y);
      const double a2 = PointAngle(p2.x - c.x, p2.y - c.y);
      double delta = clockwise ? a1 - a2 : a2 - a1;
      if (delta < 0) delta = delta + 2 * kPi;
      sum = sum + rc * delta;
    } else {
      // No circle through the samples: they are in line within the
      // geometry's absolute tolerance, as on every piece of an arc a few
      // millimetres across. The piece counts its chord, the straight piece
      // ArcPoint walks there, so that the walk finds the length it measures.
      sum = sum + PointDist(p1.x, p1.y, p2.x, p2.y);
    }
    p1 = p2;
    p2 = p3;
  }
  return sum;
}

void ArcPoint(double px, double py, double dir, double d, double cx, double cy,
              double r, double he, double sa, double ea, double ka, double& x,
              double& y) {
  // Everything below is computed relative to the arc's centre and moved back
  // by it once at the end: a drawing placed in survey coordinates (1e7 to
  // 1e9 mm from the origin) would otherwise lose in the sums of absolute
  // coordinates the digits that place a point on its arc.
  const Pt from{px - cx, py - cy};
  if (IsCircular(he)) {
    const double a0 = PointAngle(from.x, from.y);
    double t = d / r;
    if (dir < 0) t = -t;
    const double nx = cx + r * Cos(a0 + t);
    const double ny = cy + r * he * Sin(a0 + t);
    x = nx;
    y = ny;
    return;
  }

  // Elliptic arc: walk the same circular pieces as ArcLength (whose samples
  // are relative to the centre too), from the parametric angle of the given
  // point, until the distance is reached.
  const Rotation tilt = RotationOf(ka);
  const Rotation untilt = RotationOf(-ka);
  const Pt local = Rotated(from.x, from.y, 0, 0, untilt);
  double theta = PointAngle(local.x, local.y / he);
  double sweep = ArcSweep(sa, ea);
  if (dir < 0) sweep = -sweep;
  const double step = sweep * kPi / 180 / kEllipsePieces;
  // The pieces' circles are walked counter-clockwise where the parameter
  // grows on an ellipse of positive flattening; a negative flattening
  // mirrors the ellipse and turns that round.
  const bool ccw = (step > 0) != (he < 0);
  // The ellipse's point at parametric angle t, relative to its centre.
  auto onEllipse = [&](double t) {
    double s = 0;
    double c = 0;
    SinCos(t, s, c);
    return Rotated(r * c, r * he * s, 0, 0, tilt);
  };

  double acc = 0;
  Pt p1 = onEllipse(theta);
  theta = theta + step;
  Pt p2 = onEllipse(theta);
  Pt result{};
  int k = 0;
  for (;;) {
    theta = theta + step;
    const Pt p3 = onEllipse(theta);
    Pt c{};
    double rc = 0;
    double piece = 0;
    if (CircleOf(p1, p2, p3, c, rc)) {
      const double a1 = PointAngle(p1.x - c.x, p1.y - c.y);
      const double a2 = PointAngle(p2.x - c.x, p2.y - c.y);
      double delta = ccw ? a2 - a1 : a1 - a2;
      if (delta < 0) delta = delta + 2 * kPi;
      piece = rc * delta;
      if (acc + piece >= d) {
        const double phi = ccw ? a1 + (d - acc) / rc : a1 - (d - acc) / rc;
        const Pt q{c.x + rc * Cos(phi), c.y + rc * Sin(phi)};
        // Back onto the ellipse along the ray from its centre.
        const Pt ql = Rotated(q.x, q.y, 0, 0, untilt);
        result = onEllipse(PointAngle(ql.x, ql.y / he));
        break;
      }
    } else {
      // Collinear samples: a straight piece, and the point stays on it.
      piece = PointDist(p1.x, p1.y, p2.x, p2.y);
      if (acc + piece >= d) {
        const double b = PointAngle(p2.x - p1.x, p2.y - p1.y);
        result = {p1.x + (d - acc) * Cos(b), p1.y + (d - acc) * Sin(b)};
        break;
      }
    }
    acc = acc + piece;
    p1 = p2;
    p2 = p3;
    k = k + 1;
    if (k == kEllipsePieces) {
      // The distance lies beyond the whole sweep (from the arc's start, by a
      // rounding of the piece sums against ArcLength when the point belongs
      // exactly at the arc's end): the end of the last piece counted, not
      // the sample one piece beyond it, which lies off the arc.
      result = p1;
      break;
    }
  }
  x = cx + result.x;
  y = cy + result.y;
}
