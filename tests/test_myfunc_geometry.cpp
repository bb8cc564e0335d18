// Plane geometry: directions, rotations, circles and the walk along
// circular and elliptic arcs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "drawn_arc_support.h"
#include "myfunc/Elementary.h"
#include "myfunc/MyFunc.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
/// Agreement expected of results that are exact up to rounding.
constexpr double kTight = 1e-12;

TEST(SameReal, ToleranceIsInclusive) {
  EXPECT_TRUE(SameReal(0, 1e-10));
  EXPECT_TRUE(SameReal(-5e-11, 5e-11));
  EXPECT_FALSE(SameReal(0, 1.0001e-10));
  EXPECT_FALSE(SameReal(1, 1 + 2e-10));
  EXPECT_FALSE(SameReal(0, kNaN));
}

struct AngleCase {
  const char* name;
  double dx, dy, expected;
};

TEST(PointAngle, RadiansFromZeroBelowTwoPi14) {
  const std::vector<AngleCase> cases = {
      {"zero vector", 0, 0, 0},
      {"tiny vector counts as zero", 1e-15, -1e-15, 0},
      {"just below 1e-14 is zero", 9.9e-15, 9.9e-15, 0},
      {"along x", 1, 0, 0},
      {"left is the arctangent's own pi", -1, 0, kPi},
      {"down wraps by 2 x pi14", 0, -1, -kPi / 2 + 6.28318530717958},
      {"a hair below the x axis is 0", 1, -1e-11, 0},
      {"a hair above the x axis is 0", 1, 1e-11, 0},
      {"just below the x axis wraps", 1, -1e-9,
       myfunc::Atan2(-1e-9, 1) + 6.28318530717958},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PointAngle(c.dx, c.dy), c.expected);
  }
  // The vector of two tiny components still has a direction at 1e-14.
  EXPECT_NEAR(PointAngle(1e-14, 1e-14), kPi / 4, kTight);
}

TEST(PointAngleDeg, DegreesWithPi14) {
  EXPECT_NEAR(PointAngleDeg(1, 1), 45, kTight);
  EXPECT_NEAR(PointAngleDeg(-1, 0), 180, 1e-11);
  EXPECT_NEAR(PointAngleDeg(0, -1), 270, 1e-11);
  EXPECT_EQ(PointAngleDeg(0, 0), 0);
  EXPECT_LT(PointAngleDeg(1, -1e-9), 360);
}

struct NormCase {
  const char* name;
  double a, expected;
};

TEST(NormDeg, SameDirectionFromZeroBelow360) {
  const std::vector<NormCase> cases = {
      {"negative", -90, 270},
      {"two turns", 720, 0},
      {"full turn", 360, 0},
      {"inside", 45, 45},
      {"several turns back", -720.5, 359.5},
      {"a hair below 360 is 0", 359.99999999995, 0},
      {"a hair below 0 is 0", -1e-11, 0},
      {"a hair above 0 is 0", 1e-11, 0},
      {"beyond the tolerance stays", 359.9999999, 359.9999999},
      {"far out, reduced exactly", 360.0 * 1e6 + 90, 90},
      {"far out, negative", -(360.0 * 1e6 + 90), 270},
      {"not a number", kNaN, 0},
      {"infinity", kInf, 0},
      {"negative infinity", -kInf, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(NormDeg(c.a), c.expected, kTight);
  }
  // An angle whose turns lie below its precision still comes back at once.
  for (double a : {1e300, -1e300, 1e17, -4e16}) {
    SCOPED_TRACE(a);
    const double n = NormDeg(a);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 360);
  }
}

TEST(PointDist, Distance) {
  EXPECT_EQ(PointDist(0, 0, 3, 4), 5);
  EXPECT_EQ(PointDist(1, 1, 1, 1), 0);
  EXPECT_EQ(PointDist(-1, -1, 2, 3), 5);
}

struct DistCase {
  const char* name;
  double x1, y1, x2, y2, expected;
};

TEST(PointDist, TrueDistanceWhereTheSquaresOverflowOrUnderflow) {
  // The squares of differences beyond about 1.3e154 overflow (the distance
  // was infinite) and those below about 1.5e-154 underflow (it was 0): the
  // distance is still the true one.
  const std::vector<DistCase> cases = {
      {"3-4-5 at 1e200", 0, 0, 3e200, 4e200, 5e200},
      {"one axis at 1e300", -1e300, 7, 1e300, 7, 2e300},
      {"just above the squares' limit", 0, 0, 2e154, 0, 2e154},
      {"3-4-5 at 1e-170", 0, 0, 3e-170, 4e-170, 5e-170},
      {"the smallest difference", 0, 0, 0, 0x1p-1074, 0x1p-1074},
      {"beyond the largest double", -1e308, 0, 1e308, 0, kInf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double dist = PointDist(c.x1, c.y1, c.x2, c.y2);
    if (std::isinf(c.expected)) {
      EXPECT_EQ(dist, c.expected);
    } else {
      EXPECT_NEAR(dist, c.expected, c.expected * 1e-15);
    }
  }
  EXPECT_TRUE(std::isnan(PointDist(0, 0, kNaN, 1)));
  EXPECT_EQ(PointDist(0, 0, kInf, 1), kInf);
}

TEST(PointDist, DrawingDistancesKeepTheirBits) {
  // The division output depends on the last bit of every line's length: the
  // distances of drawings are the square root of the sum of the squares,
  // as they always were.
  const double values[] = {0,      1e-9, 0.1,     3,       -7.25,
                           1234.5, -1e6, 3.3e153, -1e-150, 98765.4321};
  for (double x1 : values) {
    for (double y2 : values) {
      const double dx = 17.125 - x1;
      const double dy = y2 - 0.3;
      SCOPED_TRACE(testing::Message() << x1 << " " << y2);
      EXPECT_EQ(PointDist(x1, 0.3, 17.125, y2), std::sqrt(dx * dx + dy * dy));
    }
  }
}

TEST(RotatePoint, TurnsAboutTheCentreWithPi14) {
  double x = 0, y = 0;
  RotatePoint(10, 0, 0, 0, 90, x, y);
  EXPECT_NEAR(x, 0, 1e-13);
  EXPECT_NEAR(y, 10, 1e-13);
  // cos(pi14 / 2) is about 1.6e-15, where the full pi would leave 6e-17.
  EXPECT_GT(x, 1e-14);
  EXPECT_LT(x, 2e-14);

  RotatePoint(4, 1, 1, 1, 180, x, y);
  EXPECT_NEAR(x, -2, kTight);
  EXPECT_NEAR(y, 1, kTight);
  RotatePoint(1, 0, 0, 0, -45, x, y);
  EXPECT_NEAR(x, std::sqrt(0.5), kTight);
  EXPECT_NEAR(y, -std::sqrt(0.5), kTight);
  RotatePoint(3, 4, 1, 2, 0, x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
}

TEST(RotateY, TakesRadians) {
  EXPECT_NEAR(RotateY(1, 0, 0, 0, kPi / 2), 1, kTight);
  EXPECT_NEAR(RotateY(2, 5, 1, 5, -kPi / 2), 4, kTight);
  EXPECT_EQ(RotateY(7, 3, 1, 1, 0), 3);
}

TEST(LineDist, DistanceFromTheInfiniteLine) {
  EXPECT_NEAR(LineDist(0, 0, 10, 0, 5, 3), 3, kTight);
  EXPECT_NEAR(LineDist(0, 0, 10, 0, 50, -3), 3, kTight);  // beyond the ends
  EXPECT_NEAR(LineDist(0, 0, 10, 10, 0, 10), 10 / std::sqrt(2.0), kTight);
  EXPECT_NEAR(LineDist(1, 1, 1, 5, 4, 0), 3, kTight);
  // Coincident line points: the distance in y alone.
  EXPECT_EQ(LineDist(0, 0, 0, 0, 5, 3), 3);
}

TEST(Circle3P, CircleThroughThreePoints) {
  double cx = 9, cy = 9, r = 9;
  EXPECT_TRUE(Circle3P(1, 0, 0, 1, -1, 0, cx, cy, r));
  EXPECT_NEAR(cx, 0, kTight);
  EXPECT_NEAR(cy, 0, kTight);
  EXPECT_NEAR(r, 1, kTight);

  EXPECT_TRUE(Circle3P(4, 1, 1, 4, -2, 1, cx, cy, r));
  EXPECT_NEAR(cx, 1, kTight);
  EXPECT_NEAR(cy, 1, kTight);
  EXPECT_NEAR(r, 3, kTight);
}

TEST(Circle3P, DegenerateGivesFalseAndZeros) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2, x3, y3;
  };
  const std::vector<Case> cases = {
      {"collinear", 0, 0, 1, 1, 2, 2},
      {"third point between", 0, 0, 2, 0, 1, 0},
      {"first two coincide", 1, 1, 1, 1, 2, 3},
      {"all three coincide", 5, 5, 5, 5, 5, 5},
      {"within the tolerance of the line", 0, 0, 10, 0, 5, 5e-11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double cx = 9, cy = 9, r = 9;
    EXPECT_FALSE(Circle3P(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, cx, cy, r));
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
    EXPECT_EQ(r, 0);
  }
}

TEST(EllipseAngle, ParametricAngle) {
  EXPECT_NEAR(EllipseAngle(0, 5, 0, 0, 0.5, 0), 90, kTight);
  // A ratio of zero is taken as a circle; a negative one mirrors the ellipse:
  // (1, 1) lies where r cos t = 1 and -2 r sin t = 1.
  EXPECT_NEAR(EllipseAngle(0, 5, 0, 0, 0, 0), 90, kTight);
  EXPECT_NEAR(EllipseAngle(1, 1, 0, 0, -2, 0), 360 - std::atan(0.5) * 180 / kPi,
              1e-9);
  EXPECT_NEAR(EllipseAngle(1, 1, 0, 0, kNaN, 0), 45, kTight);
  // The parametric angle of (r cos 60, r he sin 60) is 60, not its direction.
  EXPECT_NEAR(EllipseAngle(10 * myfunc::Cos(kPi / 3), 5 * myfunc::Sin(kPi / 3),
                           0, 0, 0.5, 0),
              60, 1e-9);
  // Turned by 90 degrees about (100, 50): the top of the ellipse is at left.
  EXPECT_NEAR(EllipseAngle(95, 50, 100, 50, 0.5, 90), 90, 1e-9);
}

struct SweepCase {
  const char* name;
  double sa, ea, expected;
};

TEST(ArcSweep, FromStartToEndReducedIntoOneTurn) {
  const std::vector<SweepCase> cases = {
      {"inside", 30, 200, 170},
      {"over the zero angle", 350, 10, 20},
      {"no sweep", 30, 30, 0},
      {"closed, written 0 to 360", 0, 360, 360},
      {"written 360 to 0", 360, 0, 0},
      {"a hair short of a turn rounds to it", 1e-14, 0, 360},
      {"start a turn above the end", 400, 10, 330},
      {"end a turn above", 10, 400, 30},
      {"two turns", 0, 720, 0},
      {"many turns back", 3600.5 + 45, 0.5, 315},
      {"negative angles", -30, -400, 350},
      {"a huge end angle, reduced exactly", 0, 360.0 * 0x1p40 + 90, 90},
      {"huge angles at both ends", 360.0 * 0x1p40 + 10, -360.0 * 0x1p38 + 40,
       30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ArcSweep(c.sa, c.ea), c.expected);
  }
  // Angles of the host's range keep the bits they always had: ea - sa, one
  // turn added when negative.
  for (double sa : {0.0, 0.1, 45.3, 180.0, 299.99, 359.999999}) {
    for (double ea : {0.0, 0.7, 45.3, 200.125, 359.5, 360.0}) {
      double old = ea - sa;
      if (old < 0) old = old + 360;
      SCOPED_TRACE(testing::Message() << sa << " to " << ea);
      EXPECT_EQ(ArcSweep(sa, ea), old);
    }
  }
  EXPECT_TRUE(std::isnan(ArcSweep(0, kNaN)));
  EXPECT_TRUE(std::isnan(ArcSweep(kInf, 10)));
}

TEST(WithinTurn, WholeTurnsOffBeyondOneTurn) {
  EXPECT_EQ(WithinTurn(360), 360);
  EXPECT_EQ(WithinTurn(-359.5), -359.5);
  EXPECT_EQ(WithinTurn(400), 40);
  EXPECT_EQ(WithinTurn(-400), -40);
  EXPECT_EQ(WithinTurn(360.0 * 0x1p40 + 90), 90);
  EXPECT_TRUE(std::isnan(WithinTurn(kInf)));
}

TEST(ArcLength, CircularArc) {
  EXPECT_EQ(ArcLength(10, 1, 350, 10, 0), 10.0 * 20 * kPi / 180);
  EXPECT_EQ(ArcLength(10, 1, 30, 30, 0), 0);
  EXPECT_NEAR(ArcLength(10, 1, 0, 360, 0), 20 * kPi, kTight);
  EXPECT_NEAR(ArcLength(10, 1 + 5e-11, 0, 90, 0), 5 * kPi, kTight);
}

TEST(ArcLength, EllipticArc) {
  // Circumference of the ellipse with semi-axes 10 and 5.
  constexpr double kCircumference = 48.44224110273838;
  EXPECT_NEAR(ArcLength(10, 0.5, 0, 360, 0), kCircumference, 1e-8);
  // The turn of the ellipse does not change its length.
  EXPECT_NEAR(ArcLength(10, 0.5, 0, 360, 33), kCircumference, 1e-8);
  // A half from its start on the major axis is a half.
  EXPECT_NEAR(ArcLength(10, 0.5, 0, 180, 0), kCircumference / 2, 1e-8);
  // An arc over the zero angle: 300 to 60 runs counter-clockwise, twice the
  // arc from 0 to 60 by the symmetry of the ellipse.
  EXPECT_NEAR(ArcLength(10, 0.5, 300, 60, 0), 2 * ArcLength(10, 0.5, 0, 60, 0),
              1e-8);
}

/// An arc of centre (0, 0) as the host draws it: the sweep and the
/// length the code gave before arcs were measured as drawn.
struct DrawnArc {
  const char* name;
  double r, he, sa, ea, ka;
  double sweep;   ///< the sweep as drawn, degrees
  double before;  ///< the length measured before, mm (for the record)
};

const std::vector<DrawnArc>& DrawnArcs() {
  static const std::vector<DrawnArc> cases = {
      {"circle, start a turn above its end", 10, 1, 400, 10, 0, 330, -5.236},
      {"near circle, start a turn above its end", 10, 0.99, 400, 10, 0, 330,
       222993.297},
      {"negative flattening, tilted 15", 20, -0.5, 30, 200, 15, 170,
       493092.034},
      {"negative flattening over the zero angle", 7.5, -2, 300, 60, 271, 120,
       476823.147},
      {"positive flattening, as always", 20, 0.5, 30, 200, 15, 170, 46.277},
  };
  return cases;
}

/// ArcLength of each arc agrees with the ellipse's length over its sweep
/// within this part of it.
void ExpectLengthsAsDrawn(const std::vector<DrawnArc>& cases, double part) {
  constexpr double kDeg = kPi / 180;
  for (const DrawnArc& c : cases) {
    SCOPED_TRACE(c.name);
    const double expected = drawn_arc::EllipseLength(c.r, c.he, c.sa * kDeg,
                                                     (c.sa + c.sweep) * kDeg);
    EXPECT_NEAR(ArcLength(c.r, c.he, c.sa, c.ea, c.ka), expected,
                part * expected);
  }
}

TEST(ArcLength, ArcsAsDrawn) { ExpectLengthsAsDrawn(DrawnArcs(), 1e-9); }

TEST(ArcLength, SmallEllipticArcsCountTheirChords) {
  // Arcs a few millimetres across: the three samples of every piece are in
  // line within the geometry's tolerance, no circle goes through them, and
  // each piece counts its chord, short of its arc by about (a / b x dt)^2 /
  // 24 of it at most (semi-axes a, b; dt the parameter's step).
  ExpectLengthsAsDrawn(
      {
          {"semi-axis 2, flattening 0.5, 10 to 80 degrees", 2, 0.5, 10, 80, 0,
           70, 0},
          {"a 0.5, b 0.08 over 270 degrees, tilted 35", 0.5, 0.16, 30, 300, 35,
           270, 0},
          {"tall, a 0.75, b 3, tilted 100", 0.75, 4, 250, 295, 100, 45, 0},
          {"mirrored, over the zero angle", 0.6, -0.25, 270, 90, 0, 180, 0},
      },
      1e-7);
}

TEST(ArcPoint, ArcsAsDrawnBothWays) {
  // Points d along the arc from its start, and d back from its end: on the
  // ellipse, at path d from where they started by the tests' own measure.
  for (const DrawnArc& c : DrawnArcs()) {
    SCOPED_TRACE(c.name);
    const drawn_arc::Ellipse e(c.r, c.he, c.ka);
    const auto [t0, t1, start, end, whole] = e.ArcOf(c.sa, c.sweep);
    const auto [sx, sy] = start;
    const auto [ex, ey] = end;
    for (double f : {0.1, 0.45, 0.9}) {
      const double d = f * whole;
      SCOPED_TRACE(f);
      double x = 0, y = 0;
      ArcPoint(sx, sy, 1, d, 0, 0, c.r, c.he, c.sa, c.ea, c.ka, x, y);
      EXPECT_NEAR(e.Length(t0, e.Parameter(x, y, t0)), d, 1e-7);
      ArcPoint(ex, ey, -1, d, 0, 0, c.r, c.he, c.sa, c.ea, c.ka, x, y);
      EXPECT_NEAR(e.Length(e.Parameter(x, y, t0), t1), d, 1e-7);
    }
  }
}

TEST(ArcPoint, CircularArcBothWays) {
  double x = 0, y = 0;
  ArcPoint(10, 0, 1, 5 * kPi, 0, 0, 10, 1, 0, 360, 0, x, y);
  EXPECT_NEAR(x, 0, kTight);
  EXPECT_NEAR(y, 10, kTight);
  ArcPoint(10, 0, -1, 5 * kPi, 0, 0, 10, 1, 0, 360, 0, x, y);
  EXPECT_NEAR(x, 0, kTight);
  EXPECT_NEAR(y, -10, kTight);
  // dir = 0 counts as counter-clockwise; the centre need not be the origin.
  ArcPoint(3, 5, 0, 2 * kPi, 3, 3, 2, 1, 0, 360, 0, x, y);
  EXPECT_NEAR(x, 3, kTight);
  EXPECT_NEAR(y, 1, kTight);
}

TEST(ArcPoint, QuarterEllipseBothWays) {
  const double d = ArcLength(10, 0.5, 0, 90, 0);
  EXPECT_NEAR(d, 12.11056028, 1e-8);
  double x = 0, y = 0;
  ArcPoint(10, 0, 1, d, 0, 0, 10, 0.5, 0, 90, 0, x, y);
  EXPECT_NEAR(x, 0, 1e-9);
  EXPECT_NEAR(y, 5, 1e-9);
  ArcPoint(0, 5, -1, d, 0, 0, 10, 0.5, 0, 90, 0, x, y);
  EXPECT_NEAR(x, 10, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
}

TEST(ArcPoint, TurnedAndMovedEllipse) {
  // The quarter ellipse above, turned by 90 degrees about (100, 50).
  const double d = ArcLength(10, 0.5, 0, 90, 90);
  double x = 0, y = 0;
  ArcPoint(100, 60, 1, d, 100, 50, 10, 0.5, 0, 90, 90, x, y);
  EXPECT_NEAR(x, 95, 1e-9);
  EXPECT_NEAR(y, 50, 1e-9);
  // Half way along the quarter: the walk back from its end meets it.
  double hx = 0, hy = 0, bx = 0, by = 0;
  ArcPoint(100, 60, 1, d / 2, 100, 50, 10, 0.5, 0, 90, 90, hx, hy);
  ArcPoint(95, 50, -1, d / 2, 100, 50, 10, 0.5, 0, 90, 90, bx, by);
  EXPECT_NEAR(hx, bx, 1e-8);
  EXPECT_NEAR(hy, by, 1e-8);
  EXPECT_NEAR(EllipseAngle(hx, hy, 100, 50, 0.5, 90),
              EllipseAngle(bx, by, 100, 50, 0.5, 90), 1e-6);
}

TEST(ArcPoint, FarFromTheOriginAsAboutTheCentre) {
  // Drawings in survey coordinates: an arc moved by an offset of up to 3e8 mm
  // gives the point it gives unmoved, moved by the offset, within a few
  // units in the last place of the moved coordinates. Its pieces are built
  // about the arc's centre, whatever its place.
  struct MovedArc {
    const char* name;
    double r, he, sa, ea, ka, dir, d;
  };
  const std::vector<MovedArc> arcs = {
      {"circular, counter-clockwise", 80000, 1, 270, 315, 0, 1, 30000},
      {"circular, clockwise", 20, 1, 180, 360, 0, -1, 41},
      {"half ellipse below", 20, 0.5, 180, 360, 0, 1, 33},
      {"tall ellipse, tilted, clockwise", 40, 2.4, 100, 20, 299, -1, 170},
      {"flat ellipse, tilted", 1000, 0.3, 45, 180, 123.4, 1, 700},
      {"mirrored ellipse", 15, -0.7, 10, 200, 33, 1, 25},
  };
  const double offsets[][2] = {
      {3e5, 2e5}, {1.2e8, -4e7}, {-2.5e8, 1.5e8}, {3e8, -3e8}, {-3e8, 3e8}};
  constexpr double kDeg = std::numbers::pi / 180;
  for (const MovedArc& a : arcs) {
    SCOPED_TRACE(a.name);
    // The arc's end the walk starts from, relative to its centre.
    const double t = (a.dir < 0 ? a.ea : a.sa) * kDeg;
    double sx = 0, sy = 0;
    RotatePoint(a.r * myfunc::Cos(t), a.r * a.he * myfunc::Sin(t), 0, 0, a.ka,
                sx, sy);
    const double cx = 80, cy = 50;
    double x0 = 0, y0 = 0;
    ArcPoint(cx + sx, cy + sy, a.dir, a.d, cx, cy, a.r, a.he, a.sa, a.ea, a.ka,
             x0, y0);
    for (const auto& o : offsets) {
      SCOPED_TRACE(o[0]);
      const double mx = cx + o[0], my = cy + o[1];
      double x = 0, y = 0;
      ArcPoint(mx + sx, my + sy, a.dir, a.d, mx, my, a.r, a.he, a.sa, a.ea,
               a.ka, x, y);
      // Four units in the last place of the larger moved coordinate.
      const double ulp = std::ldexp(
          1.0, std::ilogb(std::max(std::fabs(o[0]), std::fabs(o[1])) +
                          std::fabs(a.r)) -
                   52);
      EXPECT_NEAR(x - o[0], x0, 4 * ulp);
      EXPECT_NEAR(y - o[1], y0, 4 * ulp);
    }
  }
}

TEST(ArcPoint, DistanceBeyondTheSweepGivesTheEndOfTheLastPiece) {
  // From the start of the quarter, all 3600 pieces are walked: the point is
  // the quarter's end, not the sample one piece beyond it.
  double x = 0, y = 0;
  ArcPoint(10, 0, 1, 1000, 0, 0, 10, 0.5, 0, 90, 0, x, y);
  EXPECT_NEAR(x, 0, 1e-9);
  EXPECT_NEAR(y, 5, 1e-9);
  ArcPoint(95, 50, -1, 1000, 100, 50, 10, 0.5, 0, 90, 90, x, y);
  EXPECT_NEAR(x, 100, 1e-9);
  EXPECT_NEAR(y, 60, 1e-9);
}

TEST(ArcPoint, WholeLengthOfEveryTurnedArcEndsAtItsEnd) {
  // The walk's pieces and ArcLength's pieces round apart in the last bits;
  // a point asked for exactly at the arc's length still lands on its end.
  // So too on arcs a few millimetres across, whose pieces have no circle:
  // ArcLength counts the chords that ArcPoint walks.
  const double cx = 1234.5, cy = -678.25;
  const struct {
    double r, he, sweep;
  } shapes[] = {
      {1000, 0.3, 135}, {2, 0.5, 70}, {0.5, 0.16, 270}, {0.75, 4, 45}};
  for (const auto& [r, he, sweep] : shapes) {
    for (double ka : {0.0, 17.0, 90.0, 123.4, 271.0}) {
      for (double sa : {0.0, 45.0, 300.0}) {
        const double ea = sa + sweep;
        SCOPED_TRACE(testing::Message() << "r " << r << " he " << he << " ka "
                                        << ka << " sa " << sa);
        double sx = 0, sy = 0, ex = 0, ey = 0, x = 0, y = 0;
        constexpr double kDeg = std::numbers::pi / 180;
        RotatePoint(cx + r * myfunc::Cos(sa * kDeg),
                    cy + r * he * myfunc::Sin(sa * kDeg), cx, cy, ka, sx, sy);
        RotatePoint(cx + r * myfunc::Cos(ea * kDeg),
                    cy + r * he * myfunc::Sin(ea * kDeg), cx, cy, ka, ex, ey);
        const double len = ArcLength(r, he, sa, ea, ka);
        ArcPoint(sx, sy, 1, len, cx, cy, r, he, sa, ea, ka, x, y);
        EXPECT_NEAR(x, ex, 1e-6);
        EXPECT_NEAR(y, ey, 1e-6);
        ArcPoint(ex, ey, -1, len, cx, cy, r, he, sa, ea, ka, x, y);
        EXPECT_NEAR(x, sx, 1e-6);
        EXPECT_NEAR(y, sy, 1e-6);
      }
    }
  }
}

struct PinnedArc {
  const char* name;
  double cx, cy, r, he, sa, ea, ka, d;
  double length, x, y;  // ArcLength, and ArcPoint d along from the start
};

TEST(ArcPoint, SameBitsOnEveryBuild) {
  // Tilted elliptic arcs: each piece of the walk goes through Sin, Cos and
  // Atan2 of MyFunc, so the Windows build must give these bits exactly, as
  // recorded from the Linux build (the pieces computed relative to the
  // arc's centre).
  const std::vector<PinnedArc> cases = {
      {"flat, tilted 123.4", 1234.5, -678.25, 1000, 0.3, 45, 180, 123.4, 700,
       0x1.c4d57c006f3d9p+10, 0x1.e7f2745818c2ap+9, -0x1.9f7c613603555p+9},
      {"half, tilted 30", 0, 0, 10, 0.5, 0, 90, 30, 5, 0x1.8389b5b4013ep+3,
       0x1.0bd1d0d6c4b13p+2, 0x1.a57b231bb1a52p+2},
      {"tall, tilted 271, across 0", -50, 20, 7.5, 2.0, 300, 60, 271, 20,
       0x1.b8d42b026abe7p+4, -0x1.5da5a2c0ea3dap+5, 0x1.a8c487e10863p+3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double sx = 0, sy = 0, x = 0, y = 0;
    constexpr double kDeg = std::numbers::pi / 180;
    RotatePoint(c.cx + c.r * myfunc::Cos(c.sa * kDeg),
                c.cy + c.r * c.he * myfunc::Sin(c.sa * kDeg), c.cx, c.cy, c.ka,
                sx, sy);
    EXPECT_EQ(ArcLength(c.r, c.he, c.sa, c.ea, c.ka), c.length);
    ArcPoint(sx, sy, 1, c.d, c.cx, c.cy, c.r, c.he, c.sa, c.ea, c.ka, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST(GeometryInputs, NonFiniteInputsReturn) {
  // None of these may hang; the values are whatever the arithmetic gives.
  double x = 0, y = 0;
  EXPECT_TRUE(std::isnan(ArcLength(10, 0.5, 0, kNaN, 0)));
  ArcPoint(10, 0, 1, kNaN, 0, 0, 10, 0.5, 0, 90, 0, x, y);
  ArcPoint(kNaN, 0, 1, 5, 0, 0, 10, 0.5, 0, 90, 0, x, y);
  ArcPoint(10, 0, 1, kInf, 0, 0, 10, 0.5, 0, 90, 0, x, y);
  ArcPoint(10, 0, 1, 5, 0, 0, 10, 0.5, 0, kInf, 0, x, y);
  ArcPoint(10, 0, 1, 5, 0, 0, 10, 0, 0, 90, 0, x, y);  // flat ellipse
}

}  // namespace
