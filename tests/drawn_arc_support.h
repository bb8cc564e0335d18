// Test support for arcs as the host draws them: an ellipse of centre (0, 0),
// its points, parametric angles and lengths computed here with the C
// library's functions and Simpson's rule, independently of the sampled
// pieces the program measures and walks.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

namespace drawn_arc {

/// Length of the ellipse x = r cos t, y = r he sin t for t from t0 to t1
/// (radians, t0 <= t1), by Simpson's rule on 20000 steps.
inline double EllipseLength(double r, double he, double t0, double t1) {
  constexpr int kSteps = 20000;
  const double h = (t1 - t0) / kSteps;
  auto speed = [&](double t) {
    const double s = std::sin(t);
    const double c = std::cos(t);
    return r * std::sqrt(s * s + he * he * c * c);
  };
  double sum = speed(t0) + speed(t1);
  for (int i = 1; i < kSteps; ++i) sum += (i % 2 ? 4 : 2) * speed(t0 + i * h);
  return sum * h / 3;
}

using Point = std::pair<double, double>;

/// The ellipse of radius r, flattening he, turned ka degrees about (0, 0).
class Ellipse {
 public:
  Ellipse(double r, double he, double ka)
      : r_(r),
        he_(he),
        c_(std::cos(ka * std::numbers::pi / 180)),
        s_(std::sin(ka * std::numbers::pi / 180)) {}

  /// The point of parametric angle t (radians).
  Point At(double t) const {
    const double x = r_ * std::cos(t);
    const double y = r_ * he_ * std::sin(t);
    return {c_ * x - s_ * y, s_ * x + c_ * y};
  }

  /// The parametric angle of a point of the ellipse, in [t0, t0 + 2 pi):
  /// where the ray from the centre through (x, y) meets the ellipse, and the
  /// point must lie on the ellipse (checked within 1e-9 of its size). When
  /// off is given, the point may lie up to off mm from the ellipse, and the
  /// angle is that of its foot, the nearest point of the ellipse.
  double Parameter(double x, double y, double t0, double off = 0) const {
    const double ux = c_ * x + s_ * y;
    const double uy = -s_ * x + c_ * y;
    constexpr double kPi = std::numbers::pi;
    const double ray = std::atan2(uy / (r_ * he_), ux / r_);
    const double t = t0 + std::remainder(ray - t0 - kPi, 2 * kPi) + kPi;
    if (off == 0) {
      EXPECT_NEAR(std::hypot(ux / r_, uy / (r_ * he_)), 1, 1e-9)
          << "(" << x << ", " << y << ") is not on the ellipse";
      return t;
    }
    const double foot = Foot(ux, uy, t);
    const auto [fx, fy] = At(foot);
    EXPECT_LE(std::hypot(fx - x, fy - y), off)
        << "(" << x << ", " << y << ") is off the ellipse";
    return foot;
  }

  /// Path length from parametric angle t0 to t1 (t0 <= t1).
  double Length(double t0, double t1) const {
    return EllipseLength(r_, he_, t0, t1);
  }

  /// An arc of it from sa over sweep (degrees): its parametric angles in
  /// radians, its ends and its length.
  struct Arc {
    double t0, t1;
    Point start, end;
    double length;
  };
  Arc ArcOf(double sa, double sweep) const {
    constexpr double kDeg = std::numbers::pi / 180;
    const double t0 = sa * kDeg;
    const double t1 = (sa + sweep) * kDeg;
    return {t0, t1, At(t0), At(t1), Length(t0, t1)};
  }

 private:
  /// From parametric angle t near it, the angle of the foot of (ux, uy),
  /// given in the ellipse's own axes: Newton's method on the derivative of
  /// the squared distance, (P - U) . P' = 0 with P'' = -P.
  double Foot(double ux, double uy, double t) const {
    for (int i = 0; i < 8; ++i) {
      const double px = r_ * std::cos(t);
      const double py = r_ * he_ * std::sin(t);
      const double dx = -r_ * std::sin(t);
      const double dy = r_ * he_ * std::cos(t);
      const double g = (px - ux) * dx + (py - uy) * dy;
      const double slope = dx * dx + dy * dy - (px - ux) * px - (py - uy) * py;
      t -= g / slope;
    }
    return t;
  }

  double r_, he_, c_, s_;
};

}  // namespace drawn_arc
