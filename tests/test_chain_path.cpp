// The chain as walked: lengths, points and directions at stations, checked
// against geometry computed here by other means (hand-computed points of
// polylines, circles' r (cos, sin), ellipses measured by composite Simpson
// in extended precision and inverted by bisection), and the points of every
// division mode on every chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "chain/ChainPath.h"
#include "chain/DivisionLimits.h"
#include "chain/DivisionPlan.h"

namespace {

using chain::ChainPath;
using chain::PathStation;
using chain::PlanePoint;
using Real = long double;

constexpr Real kPiL = std::numbers::pi_v<long double>;

/// Points of the engine and the reference agree within this many mm.
constexpr double kPointTolerance = 1e-9;
/// Unit directions agree within this (about 6e-8 degrees).
constexpr double kDirectionTolerance = 1e-9;
/// Lengths of lines and circular arcs agree within this, relative.
constexpr double kExactLengthTolerance = 1e-14;
/// Lengths of elliptic arcs agree within this, relative.
constexpr double kEllipseLengthTolerance = 1e-12;
/// Cells of the reference's composite Simpson rule per elliptic arc.
constexpr int kSimpsonCells = 200000;

std::string Text(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

TJwwEntArc Arc(double cx, double cy, double cr, double sa, double ea, double he,
               double ka) {
  TJwwEntArc a;
  a.cx = cx;
  a.cy = cy;
  a.cr = cr;
  a.sa = sa;
  a.ea = ea;
  a.he = he;
  a.ka = ka;
  return a;
}

// ---------------------------------------------------------------------------
// The reference: each piece of a chain measured and evaluated in long double,
// elliptic arcs by a fine composite Simpson table of the derivative's
// magnitude and bisection on it.
// ---------------------------------------------------------------------------

struct RefState {
  Real x = 0, y = 0, dx = 1, dy = 0;
};

class RefPiece {
 public:
  /// A line from `from` to `to`.
  RefPiece(PlanePoint from, PlanePoint to) : line_(true), from_(from), to_(to) {
    length_ = std::hypot(Real(to.x) - from.x, Real(to.y) - from.y);
  }
  /// An arc walked forward or reversed.
  RefPiece(const TJwwEntArc& a, bool reversed)
      : line_(false), arc_(a), reversed_(reversed) {
    Real sweep = Real(a.ea) - a.sa;
    if (sweep < 0) sweep += 360;
    cosKa_ = std::cos(Real(a.ka) * kPiL / 180);
    sinKa_ = std::sin(Real(a.ka) * kPiL / 180);
    t0_ = Real(a.sa) * kPiL / 180;
    t1_ = t0_ + sweep * kPiL / 180;
    if (a.he == 1) {
      length_ = std::fabs(Real(a.cr)) * (t1_ - t0_);
      return;
    }
    cum_.resize(kSimpsonCells + 1);
    const Real h = (t1_ - t0_) / kSimpsonCells;
    Real sum = 0;
    for (int k = 0; k < kSimpsonCells; ++k) {
      const Real a0 = t0_ + k * h;
      sum += Simpson(a0, a0 + h);
      cum_[k + 1] = sum;
    }
    length_ = sum;
  }

  Real Length() const { return length_; }

  /// Point and derivative direction at distance u from where the walk enters.
  RefState At(Real u) const {
    if (line_) {
      const Real dx = Real(to_.x) - from_.x;
      const Real dy = Real(to_.y) - from_.y;
      return {from_.x + dx * (u / length_), from_.y + dy * (u / length_), dx,
              dy};
    }
    const Real f = reversed_ ? length_ - u : u;
    const Real theta = ParamAt(f);
    const Real ka = Real(arc_.ka) * kPiL / 180;
    const Real lx = arc_.cr * std::cos(theta);
    const Real ly = Real(arc_.cr) * arc_.he * std::sin(theta);
    RefState s;
    s.x = arc_.cx + lx * std::cos(ka) - ly * std::sin(ka);
    s.y = arc_.cy + lx * std::sin(ka) + ly * std::cos(ka);
    const Real sign = reversed_ ? -1 : 1;
    s.dx = sign * Derivative(theta, true);
    s.dy = sign * Derivative(theta, false);
    return s;
  }

 private:
  /// d/dtheta of the turned ellipse point, x or y.
  Real Derivative(Real t, bool x) const {
    const Real ka = Real(arc_.ka) * kPiL / 180;
    const Real ex = -Real(arc_.cr) * std::sin(t);
    const Real ey = Real(arc_.cr) * arc_.he * std::cos(t);
    return x ? ex * std::cos(ka) - ey * std::sin(ka)
             : ex * std::sin(ka) + ey * std::cos(ka);
  }
  Real Speed(Real t) const {
    const Real ex = -Real(arc_.cr) * std::sin(t);
    const Real ey = Real(arc_.cr) * arc_.he * std::cos(t);
    const Real dx = ex * cosKa_ - ey * sinKa_;
    const Real dy = ex * sinKa_ + ey * cosKa_;
    return std::sqrt(dx * dx + dy * dy);
  }
  Real Simpson(Real a, Real b) const {
    return (b - a) / 6 * (Speed(a) + 4 * Speed((a + b) / 2) + Speed(b));
  }
  Real ParamAt(Real f) const {
    if (arc_.he == 1) return t0_ + f / std::fabs(Real(arc_.cr));
    const Real h = (t1_ - t0_) / kSimpsonCells;
    const auto it = std::upper_bound(cum_.begin(), cum_.end(), f);
    const long k =
        std::clamp<long>(it - cum_.begin() - 1, 0, kSimpsonCells - 1);
    Real lo = t0_ + k * h;
    Real hi = lo + h;
    const Real base = lo;
    for (int i = 0; i < 80; ++i) {
      const Real mid = (lo + hi) / 2;
      if (cum_[k] + Simpson(base, mid) < f) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    return (lo + hi) / 2;
  }

  bool line_;
  PlanePoint from_, to_;
  TJwwEntArc arc_;
  bool reversed_ = false;
  Real cosKa_ = 1, sinKa_ = 0;
  Real t0_ = 0, t1_ = 0;
  Real length_ = 0;
  std::vector<Real> cum_;
};

/// A chain built into the engine and into the reference side by side.
class Chain {
 public:
  explicit Chain(PlanePoint start) : path_(start), end_(start) {}

  Chain& Line(double x, double y) {
    ref_.emplace_back(end_, PlanePoint{x, y});
    path_.AddLine({x, y});
    end_ = {x, y};
    return *this;
  }
  /// An arc; the walk goes on from its far end moved by (gapX, gapY), a join
  /// within the tolerance.
  Chain& ArcSeg(const TJwwEntArc& a, bool reversed, double gapX = 0,
                double gapY = 0) {
    ref_.emplace_back(a, reversed);
    const PlanePoint e = chain::ArcFarEnd(a, reversed);
    end_ = {e.x + gapX, e.y + gapY};
    path_.AddArc(a, reversed, end_);
    return *this;
  }

  const ChainPath& path() const { return path_; }
  Real Length() const {
    Real sum = 0;
    for (const RefPiece& p : ref_) sum += p.Length();
    return sum;
  }
  /// Stations of the joints between pieces.
  std::vector<double> Joints() const {
    std::vector<double> joints;
    Real sum = 0;
    for (std::size_t i = 0; i + 1 < ref_.size(); ++i) {
      sum += ref_[i].Length();
      joints.push_back(static_cast<double>(sum));
    }
    return joints;
  }
  /// The reference point and direction at station s; a station within the
  /// station tolerance before a joint is on the joint.
  RefState At(double s) const {
    const Real eps = chain::StationEpsilon(static_cast<double>(Length()));
    Real before = 0;
    for (std::size_t i = 0; i < ref_.size(); ++i) {
      const Real len = ref_[i].Length();
      if (i + 1 == ref_.size() || s + eps < before + len) {
        return ref_[i].At(std::clamp<Real>(s - before, 0, len));
      }
      before += len;
    }
    return {};
  }

 private:
  ChainPath path_;
  PlanePoint end_;
  std::vector<RefPiece> ref_;
};

struct ChainCase {
  std::string name;
  std::function<Chain()> build;
  bool closed;
  bool elliptic;
};

std::vector<ChainCase> ChainCases() {
  return {
      {"open_polyline",
       [] {
         Chain c({0, 0});
         c.Line(3, 4).Line(3, 10).Line(-2, 10);
         return c;
       },
       false, false},
      {"closed_square",
       [] {
         Chain c({0, 0});
         c.Line(10, 0).Line(10, 10).Line(0, 10).Line(0, 0);
         return c;
       },
       true, false},
      {"circle_in_halves",
       [] {
         Chain c(chain::ArcFarEnd(Arc(1, 2, 5, 30, 210, 1, 0), true));
         c.ArcSeg(Arc(1, 2, 5, 30, 210, 1, 0), false)
             .ArcSeg(Arc(1, 2, 5, 210, 30, 1, 0), false);
         return c;
       },
       true, false},
      {"reversed_circular_arc_and_lines",
       [] {
         const TJwwEntArc a = Arc(0, 0, 4, 0, 90, 1, 0);
         Chain c({10, 4});
         c.Line(0, 4).ArcSeg(a, true).Line(4, -6);
         return c;
       },
       false, false},
      {"ellipse_in_halves_tilted",
       [] {
         const TJwwEntArc a = Arc(3, -1, 8, 40, 220, 0.5, 30);
         const TJwwEntArc b = Arc(3, -1, 8, 220, 40, 0.5, 30);
         Chain c(chain::ArcFarEnd(a, true));
         c.ArcSeg(a, false).ArcSeg(b, false);
         return c;
       },
       true, true},
      {"negative_flattening_reversed",
       [] {
         const TJwwEntArc a = Arc(0, 0, 6, 20, 300, -0.3, 75);
         Chain c(chain::ArcFarEnd(a, false));
         c.ArcSeg(a, true);
         return c;
       },
       false, true},
      {"flat_ellipse",
       [] {
         const TJwwEntArc a = Arc(-2, 5, 20, 10, 350, 0.05, -20);
         Chain c(chain::ArcFarEnd(a, true));
         c.ArcSeg(a, false);
         return c;
       },
       false, true},
      {"tall_ellipse_across_zero",
       [] {
         const TJwwEntArc a = Arc(1, 1, 2.5, 300, 120, 3, 135);
         Chain c(chain::ArcFarEnd(a, true));
         c.ArcSeg(a, false);
         return c;
       },
       false, true},
      {"mixed_with_joins_inside_tolerance",
       [] {
         const TJwwEntArc e = Arc(10, 5, 5, 270, 90, 0.6, 0);
         const TJwwEntArc r = Arc(0, 15, 5, 0, 180, 1, 0);
         const PlanePoint s = chain::ArcFarEnd(e, true);
         Chain c({s.x - 10, s.y});
         c.Line(s.x + 0.9e-8, s.y - 0.9e-8)
             .ArcSeg(e, false, -0.9e-8, 0.9e-8)
             .Line(5, 15)
             .ArcSeg(r, true, 0.9e-8, 0)
             .Line(-5, 30);
         return c;
       },
       false, true},
  };
}

void ExpectStationNear(const RefState& want, const PathStation& got) {
  EXPECT_NEAR(got.x, static_cast<double>(want.x), kPointTolerance);
  EXPECT_NEAR(got.y, static_cast<double>(want.y), kPointTolerance);
  const Real n = std::hypot(want.dx, want.dy);
  EXPECT_NEAR(got.dx, static_cast<double>(want.dx / n), kDirectionTolerance);
  EXPECT_NEAR(got.dy, static_cast<double>(want.dy / n), kDirectionTolerance);
  EXPECT_GE(got.angle, 0.0);
  EXPECT_LT(got.angle, 360.0);
}

TEST(ChainPath, LengthsPointsAndDirectionsMatchTheGeometry) {
  double worstEllipseLength = 0;
  double worstEllipsePoint = 0;
  for (const ChainCase& c : ChainCases()) {
    SCOPED_TRACE(c.name);
    const Chain chainUnderTest = c.build();
    const ChainPath& path = chainUnderTest.path();
    const Real L = chainUnderTest.Length();
    const double relative =
        static_cast<double>(std::fabs(path.Length() - L) / L);
    EXPECT_LE(relative,
              c.elliptic ? kEllipseLengthTolerance : kExactLengthTolerance);
    EXPECT_EQ(path.IsClosed(1e-8), c.closed);

    std::vector<double> stations = chainUnderTest.Joints();
    stations.push_back(0);
    stations.push_back(path.Length());
    constexpr int kSamples = 97;
    for (int k = 1; k < kSamples; ++k) {
      stations.push_back(path.Length() * k / kSamples);
    }
    std::sort(stations.begin(), stations.end());
    chain::StationCursor cursor;
    for (const double s : stations) {
      SCOPED_TRACE("station " + Text(s));
      const RefState want = chainUnderTest.At(s);
      const PathStation got = path.StationAt(s);
      ExpectStationNear(want, got);
      // The cursor's search finds the same segment.
      const PathStation viaCursor = path.StationAt(s, cursor);
      EXPECT_EQ(viaCursor.x, got.x);
      EXPECT_EQ(viaCursor.y, got.y);
      EXPECT_EQ(path.DirectionAt(s), got.angle);
      if (c.elliptic) {
        worstEllipsePoint = std::max(
            worstEllipsePoint,
            static_cast<double>(std::hypot(got.x - want.x, got.y - want.y)));
      }
    }
    if (c.elliptic) worstEllipseLength = std::max(worstEllipseLength, relative);
  }
  // The accuracy achieved on elliptic arcs against the Simpson reference.
  RecordProperty("ellipse_length_relative_error", Text(worstEllipseLength));
  RecordProperty("ellipse_point_error_mm", Text(worstEllipsePoint));
  std::cout << "[ accuracy ] elliptic arcs: length " << Text(worstEllipseLength)
            << " relative, points " << Text(worstEllipsePoint) << " mm\n";
}

TEST(ChainPath, EllipseLengthAgainstSimpsonAcrossFlatteningsAndTilts) {
  // A quarter and a sweep across parameter 0, of ellipses from nearly flat
  // to tall, one drawn with a negative flattening.
  double worst = 0;
  for (const double he : {0.02, 0.5, 0.999, 2.0, -3.0}) {
    for (const double ka : {0.0, -120.0}) {
      for (const auto& [sa, ea] :
           {std::pair{0.0, 90.0}, std::pair{300.0, 100.0}}) {
        SCOPED_TRACE("he " + Text(he) + " ka " + Text(ka) + " sa " + Text(sa));
        const TJwwEntArc a = Arc(0, 0, 100, sa, ea, he, ka);
        const RefPiece ref(a, false);
        ChainPath path(chain::ArcFarEnd(a, true));
        path.AddArc(a, false);
        const double relative = static_cast<double>(
            std::fabs(path.Length() - ref.Length()) / ref.Length());
        EXPECT_LE(relative, kEllipseLengthTolerance);
        worst = std::max(worst, relative);
      }
    }
  }
  std::cout << "[ accuracy ] elliptic arc lengths: " << Text(worst)
            << " relative at worst\n";
}

TEST(ChainPath, AnglesHoldingWholeTurnsDrawTheArcWithinOneTurn) {
  // 400 to 10 degrees is drawn counter-clockwise from 40 round to 10: 330
  // degrees, never less than nothing; further turns change nothing either.
  const double circular = 10 * 330 * std::numbers::pi / 180;
  for (const double he : {1.0, 0.5, -0.5}) {
    SCOPED_TRACE("he " + Text(he));
    const TJwwEntArc within = Arc(0, 0, 10, 40, 10, he, 15);
    ChainPath reference(chain::ArcFarEnd(within, true));
    reference.AddArc(within, false);
    if (he == 1.0) {
      EXPECT_NEAR(reference.Length(), circular, 1e-12);
    }
    for (const auto& [sa, ea] : {std::pair{400.0, 10.0}, std::pair{40.0, 730.0},
                                 std::pair{-320.0, -350.0}}) {
      SCOPED_TRACE("sa " + Text(sa) + " ea " + Text(ea));
      const TJwwEntArc turned = Arc(0, 0, 10, sa, ea, he, 15);
      ChainPath path(chain::ArcFarEnd(turned, true));
      path.AddArc(turned, false);
      EXPECT_NEAR(path.Length(), reference.Length(), 1e-9);
      const chain::PlanePoint mid = path.PointAt(path.Length() / 2);
      const chain::PlanePoint refMid =
          reference.PointAt(reference.Length() / 2);
      EXPECT_NEAR(mid.x, refMid.x, 1e-9);
      EXPECT_NEAR(mid.y, refMid.y, 1e-9);
    }
  }
}

TEST(ChainPath, JointsTakeTheSegmentThatStartsThere) {
  ChainPath path({0, 0});
  path.AddLine({0.1, 0});
  path.AddLine({0.1, 0.1});
  path.AddLine({0.2, 0.1});
  struct Case {
    const char* name;
    double s;
    double angle;
  };
  const Case cases[] = {
      {"start", 0, 0},
      {"first joint", 0.1, 90},
      {"first joint, a rounding below", std::nextafter(0.1, 0.0), 90},
      {"second joint as 2 x 0.1", 2 * 0.1, 0},
      {"second joint as 0.1 + 0.1", 0.1 + 0.1, 0},
      {"end", path.Length(), 0},
      {"beyond the end", 1.0, 0},
      {"before the start", -1.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(path.DirectionAt(c.s), c.angle, 1e-12);
  }
  const PlanePoint joint = path.PointAt(std::nextafter(0.1, 0.0));
  EXPECT_EQ(joint.x, 0.1);
  EXPECT_EQ(joint.y, 0.0);
  EXPECT_EQ(path.PointAt(-1.0).x, 0.0);
  EXPECT_EQ(path.PointAt(1.0).x, 0.2);
  EXPECT_EQ(path.PointAt(1.0).y, 0.1);
  // s = L on a chain that turns at its end: the last segment's direction.
  ChainPath bend({0, 0});
  bend.AddLine({5, 0});
  bend.AddLine({5, -5});
  EXPECT_EQ(bend.DirectionAt(bend.Length()), 270.0);
}

TEST(ChainPath, GapsOfJoinsAreNotCountedAndClosingFollowsTheTolerance) {
  const double T = 1e-8;
  struct Case {
    const char* name;
    double gap;  // how far the last end lies from the start, in x and y
    bool closed;
  };
  const Case cases[] = {
      {"exact", 0, true},
      {"just inside", 0.9e-8, true},
      {"on the tolerance", 1e-8, true},
      {"just outside", 1.1e-8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An arc whose walked end sits a gap away from its computed end, then a
    // line from there: the line's length is counted from the walked end.
    const TJwwEntArc a = Arc(0, 0, 1, 0, 90, 1, 0);
    ChainPath path({1, 0});
    path.AddArc(a, false, {c.gap, 1 + c.gap});
    path.AddLine({-3, 1 + c.gap});
    path.AddLine({1 + c.gap, c.gap});
    const double want =
        std::numbers::pi / 2 + (3 + c.gap) + std::hypot(4 + c.gap, 1.0);
    EXPECT_NEAR(path.Length(), want, 1e-14);
    EXPECT_EQ(path.IsClosed(T), c.closed);
    EXPECT_EQ(path.SegmentCount(), 3);
  }
}

TEST(ChainPath, DegenerateSegmentsHoldNoStation) {
  // Zero-length and immeasurable segments count as segments, add no length
  // and never take a station; an empty chain answers its start.
  ChainPath empty({2, 3});
  EXPECT_EQ(empty.Length(), 0.0);
  EXPECT_FALSE(empty.IsClosed(1e-8));
  EXPECT_EQ(empty.PointAt(0).x, 2.0);
  EXPECT_EQ(empty.DirectionAt(0), 0.0);

  ChainPath path({0, 0});
  path.AddLine({0, 0});
  path.AddLine({4, 0});
  path.AddLine({4, 0});
  path.AddArc(Arc(4, 0, 0, 0, 90, 1, 0), false, {4, 0});
  path.AddLine({4, 3});
  // Lines of no finite length; the walk goes on from their far end.
  path.AddLine({4, std::numeric_limits<double>::infinity()});
  path.AddLine({4, 3});
  path.AddLine({4, 5});
  EXPECT_EQ(path.SegmentCount(), 8);
  EXPECT_EQ(path.Length(), 9.0);
  EXPECT_EQ(path.DirectionAt(4), 90.0);
  EXPECT_EQ(path.PointAt(5).y, 1.0);
  EXPECT_EQ(path.PointAt(8).y, 4.0);
}

TEST(ChainPath, LongChainsDoNotDrift) {
  // A million segments of 0.1 mm: the station of the last joint is within
  // rounding of 1e5 mm, and a point there lies on the last segment's start.
  constexpr int kSegments = 1'000'000;
  ChainPath path({0, 0});
  for (int i = 1; i <= kSegments; ++i) {
    path.AddLine({i * 0.1, (i % 2) * 1e-3});
  }
  const double perSegment = std::hypot(0.1, 1e-3);
  EXPECT_NEAR(path.Length(), kSegments * perSegment, 1e-9);
  const PlanePoint p = path.PointAt((kSegments - 1) * perSegment);
  EXPECT_NEAR(p.x, (kSegments - 1) * 0.1, 1e-9);
  EXPECT_NEAR(p.y, 1e-3, 1e-9);
}

// ---------------------------------------------------------------------------
// Every division mode on every chain: the points at the plan's stations lie on
// the reference geometry, and closed loops have no gap and no duplicate at
// their seam.
// ---------------------------------------------------------------------------

struct ModeCase {
  const char* name;
  chain::DivisionRequest request;
};

std::vector<ModeCase> ModeCases() {
  using chain::DivisionMode;
  using chain::Remainder;
  return {
      {"end", {DivisionMode::kDistance, 1.7, 0, Remainder::kEnd, false, false}},
      {"start",
       {DivisionMode::kDistance, 1.7, 0, Remainder::kStart, true, false}},
      {"centre",
       {DivisionMode::kDistance, 1.7, 0, Remainder::kCentre, false, true}},
      {"fit", {DivisionMode::kDistance, 1.7, 0, Remainder::kFit, true, true}},
      {"count", {DivisionMode::kCount, 0, 13, Remainder::kEnd, true, false}},
  };
}

TEST(ChainPath, EveryModeOnEveryChain) {
  for (const ChainCase& c : ChainCases()) {
    const Chain chainUnderTest = c.build();
    const ChainPath& path = chainUnderTest.path();
    const bool closed = path.IsClosed(1e-8);
    for (const ModeCase& m : ModeCases()) {
      SCOPED_TRACE(c.name + std::string(" / ") + m.name);
      const chain::DivisionPlan plan(path.Length(), closed, m.request);
      ASSERT_EQ(plan.Status(), chain::PlanStatus::kOk);
      const std::vector<double> stations = plan.Stations();
      ASSERT_FALSE(stations.empty());
      chain::StationCursor cursor;
      for (const double s : stations) {
        ExpectStationNear(chainUnderTest.At(s), path.StationAt(s, cursor));
      }
      const double eps = chain::StationEpsilon(path.Length());
      for (std::size_t i = 1; i < stations.size(); ++i) {
        EXPECT_LT(stations[i - 1], stations[i]);
      }
      if (closed) {
        // The seam: nothing at or within epsilon of L, and the last point
        // and the first (across the seam) are as far apart as the mode puts
        // them, no nearer.
        EXPECT_LT(stations.back(), path.Length() - eps);
        const double across =
            path.Length() - stations.back() + stations.front();
        EXPECT_GT(across, eps);
      }
    }
  }
}

TEST(ChainPath, ClosedLoopsDividedEvenlyMeetAtTheSeam) {
  // A circle cut at 30 degrees divided in 8 by distance and by count, with
  // the start point: eight points 45 degrees apart from the cut, the cut
  // once.
  const TJwwEntArc a = Arc(1, 2, 5, 30, 210, 1, 0);
  const TJwwEntArc b = Arc(1, 2, 5, 210, 30, 1, 0);
  ChainPath path(chain::ArcFarEnd(a, true));
  path.AddArc(a, false);
  path.AddArc(b, false);
  ASSERT_TRUE(path.IsClosed(1e-8));
  const double L = path.Length();
  const chain::DivisionRequest byDistance{
      chain::DivisionMode::kDistance, L / 8, 0,
      chain::Remainder::kEnd,         true,  true};
  const chain::DivisionRequest byCount{
      chain::DivisionMode::kCount, 0, 8, chain::Remainder::kEnd, false, true};
  for (const auto& request : {byDistance, byCount}) {
    const chain::DivisionPlan plan(L, true, request);
    ASSERT_EQ(plan.Size(), 8);
    for (std::int64_t k = 0; k < 8; ++k) {
      SCOPED_TRACE(k);
      const double t = (30 + 45.0 * k) * std::numbers::pi / 180;
      const PlanePoint p = path.PointAt(plan.Station(k));
      EXPECT_NEAR(p.x, 1 + 5 * std::cos(t), kPointTolerance);
      EXPECT_NEAR(p.y, 2 + 5 * std::sin(t), kPointTolerance);
    }
  }
}

}  // namespace
