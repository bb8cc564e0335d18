// The foot of the normal from a point to an ellipse, by the bisection of the
// one root that gives it (a robust method that needs no starting guess):
// the point is taken into the first quadrant of the ellipse's own axes, its
// foot found there, and the foot reflected back; where the point lies on an
// axis, both reflections are candidates and the lower direction wins.
#include "chain/internal/EllipseFoot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chain/internal/Trig.h"
#include "myfunc/MyFunc.h"

namespace chain::internal {
namespace {

using myfunc::kPi14;

/// sqrt(a^2 + b^2) without overflow, the same in every build.
double Length(double a, double b) {
  a = std::fabs(a);
  b = std::fabs(b);
  const double m = std::max(a, b);
  if (m == 0 || !std::isfinite(m)) return m;
  const double ra = a / m;
  const double rb = b / m;
  return m * std::sqrt(ra * ra + rb * rb);
}

/// The root s of (r0 z0 / (s + r0))^2 + (z1 / (s + 1))^2 = 1 by bisection
/// down to neighbouring doubles.
double Root(double r0, double z0, double z1, double g) {
  const double n0 = r0 * z0;
  double s0 = z1 - 1;
  double s1 = g < 0 ? 0 : Length(n0, z1) - 1;
  double s = 0;
  for (int i = 0; i < 2200; ++i) {
    s = (s0 + s1) / 2;
    if (s == s0 || s == s1) break;
    const double q0 = n0 / (s + r0);
    const double q1 = z1 / (s + 1);
    g = q0 * q0 + q1 * q1 - 1;
    if (g > 0) {
      s0 = s;
    } else if (g < 0) {
      s1 = s;
    } else {
      break;
    }
  }
  return s;
}

/// The foot (x0, x1) in the first quadrant of the ellipse of semi-axes
/// e0 >= e1 > 0 along x and y, for y0, y1 >= 0.
void Foot(double e0, double e1, double y0, double y1, double& x0, double& x1) {
  if (y1 > 0) {
    if (y0 > 0) {
      const double z0 = y0 / e0;
      const double z1 = y1 / e1;
      const double g = z0 * z0 + z1 * z1 - 1;
      if (g != 0) {
        const double r = e0 / e1;
        const double r0 = r * r;
        const double s = Root(r0, z0, z1, g);
        x0 = r0 * y0 / (s + r0);
        x1 = y1 / (s + 1);
      } else {
        x0 = y0;
        x1 = y1;
      }
    } else {
      x0 = 0;
      x1 = e1;
    }
    return;
  }
  const double numer = e0 * y0;
  const double denom = e0 * e0 - e1 * e1;
  if (numer < denom) {
    const double t = numer / denom;
    x0 = e0 * t;
    x1 = e1 * std::sqrt(1 - t * t);
  } else {
    x0 = e0;
    x1 = 0;
  }
}

}  // namespace

double NearestParameter(const TJwwEntArc& e, PlanePoint p) {
  const double a = std::fabs(e.cr);
  const double b = std::fabs(e.cr * e.he);
  double s = 0.0;
  double c = 1.0;
  trig::SinCos(WithinTurn(e.ka) * kPi14 / 180, s, c);
  // p in the ellipse's own axes.
  const double dx = p.x - e.cx;
  const double dy = p.y - e.cy;
  const double u = dx * c + dy * s;
  const double v = -dx * s + dy * c;
  if (!(a > 0) || !std::isfinite(u) || !std::isfinite(v)) return 0.0;

  double fx = 0.0;  // the foot in the ellipse's axes, first quadrant
  double fy = 0.0;
  bool anyDirection = false;  // every point of a circle is nearest
  if (a == b) {
    const double r = Length(u, v);
    if (r == 0) {
      anyDirection = true;
    } else {
      fx = a * std::fabs(u) / r;
      fy = a * std::fabs(v) / r;
    }
  } else if (b == 0) {
    // A flat ellipse: the segment from -a to a along its axis.
    fx = std::min(std::fabs(u), a);
  } else if (a > b) {
    Foot(a, b, std::fabs(u), std::fabs(v), fx, fy);
  } else {
    Foot(b, a, std::fabs(v), std::fabs(u), fy, fx);
  }

  // Direction of a point of the ellipse's axes from the centre, in the
  // drawing.
  const auto direction = [&](double x, double y) {
    return PointAngleDeg(x * c - y * s, x * s + y * c);
  };
  double bestX = 0.0;
  double bestY = 0.0;
  if (anyDirection) {
    // The point in the drawing's direction 0: the axes turned back by ka.
    bestX = a * c;
    bestY = -a * s;
  } else {
    // The foot reflected into p's quadrant; on an axis both sides.
    std::vector<double> xs{u < 0 ? -fx : fx};
    std::vector<double> ys{v < 0 ? -fy : fy};
    if (u == 0 && fx != 0) xs.push_back(-fx);
    if (v == 0 && fy != 0) ys.push_back(-fy);
    double best = 361.0;
    for (const double x : xs) {
      for (const double y : ys) {
        const double d = direction(x, y);
        if (d < best) {
          best = d;
          bestX = x;
          bestY = y;
        }
      }
    }
  }
  // The parameter of the point: x = a cos t, y = a he sin t. On a flat
  // ellipse both t and -t give the point; t is taken from 0 to 180.
  if (b == 0) {
    const double x = std::clamp(bestX / a, -1.0, 1.0);
    return PointAngleDeg(x, std::sqrt(1 - x * x));
  }
  return PointAngleDeg(bestX / a, bestY / (a * e.he));
}

}  // namespace chain::internal
