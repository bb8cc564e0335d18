// Every chain of a selection: the groups of ends against a plain pairwise
// grouping, the chains cut at branches with their starts, directions and
// order by a table of drawings, and the start of a whole ellipse against a
// dense search of the ellipse written here.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "chain/ChainSet.h"
#include "chain/internal/EndGroups.h"

namespace {

using chain::ChainScope;
using chain::kSegmentArc;
using chain::kSegmentLine;
using chain::PlanePoint;
using chain::WalkedSegment;

constexpr double kPi = std::numbers::pi;
constexpr double kGeometryTolerance = 1e-9;

// ---------------------------------------------------------------------------
// Groups of ends
// ---------------------------------------------------------------------------

/// Groups by testing every pair: the definition itself.
std::vector<std::int32_t> PairwiseGroups(const std::vector<PlanePoint>& p,
                                         double t) {
  std::vector<std::int32_t> root(p.size());
  std::iota(root.begin(), root.end(), 0);
  std::function<std::int32_t(std::int32_t)> find = [&](std::int32_t i) {
    return root[i] == i ? i : root[i] = find(root[i]);
  };
  for (std::size_t i = 0; i < p.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (std::fabs(p[i].x - p[j].x) <= t && std::fabs(p[i].y - p[j].y) <= t) {
        root[find(i)] = find(j);
      }
    }
  }
  std::vector<std::int32_t> id(p.size()), idOfRoot(p.size(), -1);
  std::int32_t next = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const std::int32_t r = find(i);
    if (idOfRoot[r] < 0) idOfRoot[r] = next++;
    id[i] = idOfRoot[r];
  }
  return id;
}

TEST(EndGroups, AgreeWithPairwiseGrouping) {
  struct Case {
    const char* name;
    double tolerance;
    double origin;  ///< the points lie around (origin, origin)
    double spread;
  };
  const Case cases[] = {
      {"divpoint_tolerance", 1e-8, 0, 1e-7},
      {"coarse", 0.5, 0, 20},
      {"coarse_far_out", 0.25, 1e7, 10},
      {"beyond_2^53_cells", 1e-8, 1e12, 1e-3},
      {"tolerance_larger_than_the_drawing", 1e300, 0, 1e6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(-c.spread, c.spread);
    std::vector<PlanePoint> p;
    for (int i = 0; i < 300; ++i) {
      p.push_back({c.origin + u(rng), c.origin + u(rng)});
      // Neighbours exactly at the tolerance (inclusive) and just beyond.
      const PlanePoint q = p.back();
      if (i % 5 == 0) p.push_back({q.x + c.tolerance, q.y});
      if (i % 7 == 0) p.push_back({q.x, q.y - c.tolerance});
      if (i % 11 == 0) {
        p.push_back({std::nextafter(q.x + c.tolerance, 1e308), q.y});
      }
    }
    p.push_back({std::nan(""), 0});  // a group of its own
    const auto groups = chain::internal::GroupEnds(p, c.tolerance);
    EXPECT_EQ(std::vector<std::int32_t>(groups.begin(), groups.end()),
              PairwiseGroups(p, c.tolerance));
  }
}

// ---------------------------------------------------------------------------
// Chains of a drawing
// ---------------------------------------------------------------------------

struct Expected {
  double sx, sy;  ///< start
  bool closed;
  double length;
  std::vector<WalkedSegment> walked;
};

struct SetCase {
  std::string name;
  std::function<void(TJGdata&)> pick;
  bool point1 = true;
  double p1x = 0, p1y = 0;
  double tolerance = 1e-8;
  ChainScope scope = ChainScope::kAll;
  bool clockwise = false;
  std::int32_t branches = 0;
  std::vector<Expected> chains;
};

WalkedSegment L(std::int32_t i, bool reversed = false) {
  return {kSegmentLine, i, reversed};
}
WalkedSegment A(std::int32_t i, bool reversed = false) {
  return {kSegmentArc, i, reversed};
}

std::vector<SetCase> SetCases() {
  const double r2 = std::sqrt(0.5);
  std::vector<SetCase> cases;
  cases.push_back({"t_junction_cuts_three_chains",
                   [](TJGdata& JG) {
                     JG.A_Line(0, 0, 10, 0);
                     JG.A_Line(20, 0, 10, 0);
                     JG.A_Line(10, 0, 10, 10);
                   },
                   true,
                   0,
                   0,
                   1e-8,
                   ChainScope::kAll,
                   false,
                   1,
                   {{0, 0, false, 10, {L(0)}},
                    {10, 0, false, 10, {L(1, true)}},
                    {10, 0, false, 10, {L(2)}}}});
  cases.push_back({"x_junction_and_a_chain_through_a_joint",
                   [](TJGdata& JG) {
                     JG.A_Line(-20, 0, -10, 0);
                     JG.A_Line(-10, 0, 0, 0);
                     JG.A_Line(0, 0, 10, 0);
                     JG.A_Line(0, 10, 0, 0);
                     JG.A_Line(0, 0, 0, -10);
                   },
                   true,
                   -20,
                   0,
                   1e-8,
                   ChainScope::kAll,
                   false,
                   1,
                   {{-20, 0, false, 20, {L(0), L(1)}},
                    {0, 0, false, 10, {L(2)}},
                    {0, 0, false, 10, {L(3, true)}},
                    {0, 0, false, 10, {L(4)}}}});
  const auto clockwiseSquare = [](TJGdata& JG) {
    JG.A_Line(0, 0, 0, 10);
    JG.A_Line(0, 10, 10, 10);
    JG.A_Line(10, 10, 10, 0);
    JG.A_Line(10, 0, 0, 0);
  };
  cases.push_back(
      {"ring_drawn_clockwise_runs_counter_clockwise",
       clockwiseSquare,
       true,
       11,
       1,
       1e-8,
       ChainScope::kAll,
       false,
       0,
       {{10, 0, true, 40, {L(2, true), L(1, true), L(0, true), L(3, true)}}}});
  cases.push_back({"clockwise_turns_the_ring",
                   clockwiseSquare,
                   true,
                   11,
                   1,
                   1e-8,
                   ChainScope::kAll,
                   true,
                   0,
                   {{10, 0, true, 40, {L(3), L(0), L(1), L(2)}}}});
  // Point 1 at the centre: every corner is as near; the lowest angle about
  // point 1 (45 degrees) wins.
  cases.push_back(
      {"ring_start_tie_by_angle_about_point_1",
       clockwiseSquare,
       true,
       5,
       5,
       1e-8,
       ChainScope::kAll,
       false,
       0,
       {{10, 10, true, 40, {L(1, true), L(0, true), L(3, true), L(2, true)}}}});
  // A half disc with a gap of 5e-5 at (-10, 0), joined within 1e-4: the
  // bottom edge first, then the arc (counter-clockwise).
  cases.push_back({"half_disc_with_a_gap_runs_counter_clockwise",
                   [](TJGdata& JG) {
                     JG.A_Arc(0, 0, 10, 0, 180, 1, 0);
                     JG.A_Line(10, 0, -10.00005, 0);
                   },
                   true,
                   10,
                   -5,
                   1e-4,
                   ChainScope::kAll,
                   false,
                   0,
                   {{10, 0, true, 10 * kPi + 20.00005, {A(0), L(0, true)}}}});
  cases.push_back({"two_equal_lines_ring_without_area",
                   [](TJGdata& JG) {
                     JG.A_Line(0, 0, 10, 0);
                     JG.A_Line(0, 0, 10, 0);
                   },
                   true,
                   12,
                   0,
                   1e-8,
                   ChainScope::kAll,
                   false,
                   0,
                   {{10, 0, true, 20, {L(0, true), L(1)}}}});
  // The circle, cut at the foot of the normal from point 1 into halves
  // appended to the arc table, runs counter-clockwise; clockwise turns it.
  cases.push_back({"circle_from_its_foot",
                   [](TJGdata& JG) { JG.A_Circle(0, 0, 10); },
                   true,
                   20,
                   20,
                   1e-8,
                   ChainScope::kAll,
                   false,
                   0,
                   {{10 * r2, 10 * r2, true, 20 * kPi, {A(0), A(1)}}}});
  cases.push_back(
      {"circle_clockwise",
       [](TJGdata& JG) { JG.A_Circle(0, 0, 10); },
       true,
       20,
       20,
       1e-8,
       ChainScope::kAll,
       true,
       0,
       {{10 * r2, 10 * r2, true, 20 * kPi, {A(1, true), A(0, true)}}}});
  cases.push_back({"circle_around_point_1_starts_at_angle_0",
                   [](TJGdata& JG) { JG.A_Circle(3, 4, 10); },
                   true,
                   3,
                   4,
                   1e-8,
                   ChainScope::kAll,
                   false,
                   0,
                   {{13, 4, true, 20 * kPi, {A(0), A(1)}}}});
  cases.push_back(
      {"zero_length_line_is_a_chain_of_its_own",
       [](TJGdata& JG) {
         JG.A_Line(0, 0, 10, 0);
         // As the host's file may hold it (A_Line drops it).
         JG.A_Line(10, 0, 11, 0);
         JG.EntLine[1].x2 = 10;
         JG.A_Line(10, 0, 20, 0);
       },
       true,
       0,
       0,
       1e-8,
       ChainScope::kAll,
       false,
       0,
       {{0, 0, false, 20, {L(0), L(2)}}, {10, 0, false, 0, {L(1)}}}});
  // A circle or closed arc of a radius the library takes no arc of (negative,
  // or below its entities' tolerance; the host's file may hold them): a
  // chain of length 0 at its centre, as a circle of radius 0.
  cases.push_back({"circles_without_halves_are_chains_of_length_0",
                   [](TJGdata& JG) {
                     JG.A_Line(0, 0, 10, 0);
                     JG.A_Circle(50, 0, 5);
                     JG.EntCirc[0].cr = -50;
                     JG.A_Arc(80, 0, 5, 0, 360, 1, 0);
                     JG.EntArc[0].cr = 1e-12;
                   },
                   true,
                   0,
                   0,
                   1e-8,
                   ChainScope::kAll,
                   false,
                   0,
                   {{0, 0, false, 10, {L(0)}},
                    {50, 0, false, 0, {}},
                    {80, 0, false, 0, {}}}});
  // A loop whose two ends meet at the branch is open; equal distances: the
  // end on the entity first in the file.
  cases.push_back(
      {"loop_at_a_branch_is_open",
       [](TJGdata& JG) {
         JG.A_Line(0, 0, 10, 0);
         JG.A_Line(10, 0, 20, 5);
         JG.A_Line(20, 5, 20, -5);
         JG.A_Line(20, -5, 10, 0);
       },
       true,
       0,
       0,
       1e-8,
       ChainScope::kAll,
       false,
       1,
       {{0, 0, false, 10, {L(0)}},
        {10, 0, false, 10 + 2 * std::hypot(10, 5), {L(1), L(2), L(3)}}}});
  // 0.16 apart, joined through an end between them: one branch.
  cases.push_back({"ends_grouped_transitively",
                   [](TJGdata& JG) {
                     JG.A_Line(0, 0, 10, 0);
                     JG.A_Line(10.08, 0, 20, 0);
                     JG.A_Line(10.16, 0, 10.16, 10);
                   },
                   true,
                   0,
                   0,
                   0.1,
                   ChainScope::kAll,
                   false,
                   1,
                   {{0, 0, false, 10, {L(0)}},
                    {10.08, 0, false, 9.92, {L(1)}},
                    {10.16, 0, false, 10, {L(2)}}}});
  cases.push_back({"each_divides_connected_segments_alone",
                   [](TJGdata& JG) {
                     JG.A_Line(0, 0, 10, 0);
                     JG.A_Line(10, 0, 20, 0);
                     JG.A_Arc(20, 10, 10, 270, 360, 1, 0);
                   },
                   true,
                   30,
                   10,
                   1e-8,
                   ChainScope::kEach,
                   false,
                   0,
                   {{30, 10, false, 5 * kPi, {A(0, true)}},
                    {20, 0, false, 10, {L(1, true)}},
                    {10, 0, false, 10, {L(0, true)}}}});
  // No point 1: the lower-left corner of the drawing as drawn (the arc's
  // lowest point included) stands in for it.
  cases.push_back(
      {"no_point_1_lower_left_corner",
       [](TJGdata& JG) {
         JG.A_Arc(0, 0, 10, 180, 360, 1, 0);
         JG.A_Line(-10, 0, -20, 5);
       },
       false,
       0,
       0,
       1e-8,
       ChainScope::kAll,
       false,
       0,
       {{-20, 5, false, std::hypot(10, 5) + 10 * kPi, {L(0, true), A(0)}}}});
  // Starts at equal distances: the chain whose entity comes first in the
  // file first, over circles and lines together.
  cases.push_back({"order_ties_by_the_file",
                   [](TJGdata& JG) {
                     JG.A_Circle(0, -20, 10);
                     JG.A_Line(0, 10, 0, 20);
                     JG.A_Line(10, 0, 20, 0);
                   },
                   true,
                   0,
                   0,
                   1e-8,
                   ChainScope::kAll,
                   false,
                   0,
                   {{0, -10, true, 20 * kPi, {A(0), A(1)}},
                    {0, 10, false, 10, {L(0)}},
                    {10, 0, false, 10, {L(1)}}}});
  return cases;
}

TEST(ChainSet, CutsStartsDirectsAndOrdersChains) {
  for (const SetCase& c : SetCases()) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    c.pick(JG);
    JG.IPoints[1].flg = c.point1;
    JG.IPoints[1].x = c.p1x;
    JG.IPoints[1].y = c.p1y;
    const chain::ChainSet set =
        chain::FindChains(JG, c.tolerance, c.scope,
                          c.clockwise ? chain::ChainTurn::kClockwise
                                      : chain::ChainTurn::kCounterClockwise);
    EXPECT_EQ(set.branches, c.branches);
    EXPECT_EQ(set.originIsPoint1, c.point1);
    ASSERT_EQ(set.chains.size(), c.chains.size());
    for (std::size_t i = 0; i < c.chains.size(); ++i) {
      SCOPED_TRACE("chain " + std::to_string(i + 1));
      const chain::SetChain& got = set.chains[i];
      const Expected& want = c.chains[i];
      const chain::ChainPath path = chain::PathOf(JG, set, got);
      EXPECT_NEAR(path.Start().x, want.sx, kGeometryTolerance);
      EXPECT_NEAR(path.Start().y, want.sy, kGeometryTolerance);
      EXPECT_EQ(got.start.x, path.Start().x);
      EXPECT_EQ(got.start.y, path.Start().y);
      EXPECT_EQ(got.closed, want.closed);
      EXPECT_NEAR(path.Length(), want.length, kGeometryTolerance);
      ASSERT_EQ(got.stepCount, static_cast<std::int32_t>(want.walked.size()));
      for (std::size_t k = 0; k < want.walked.size(); ++k) {
        const WalkedSegment& w =
            set.steps[static_cast<std::size_t>(got.firstStep) + k];
        EXPECT_EQ(w.kind, want.walked[k].kind) << k;
        EXPECT_EQ(w.index, want.walked[k].index) << k;
        EXPECT_EQ(w.reversed, want.walked[k].reversed) << k;
      }
    }
  }
}

TEST(ChainSet, EveryChainJoinsAtItsOwnEndsAndEverySegmentIsWalkedOnce) {
  // A grid of 6 x 6 lines: branches at every inner crossing.
  TJGdata JG;
  for (int i = 0; i <= 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      JG.A_Line(i * 10, j * 10, i * 10, j * 10 + 10);
      JG.A_Line(j * 10 + 10, i * 10, j * 10, i * 10);
    }
  }
  JG.IPoints[1].flg = true;
  const chain::ChainSet set = chain::FindChains(JG, 1e-8, ChainScope::kAll);
  std::vector<int> seen(60, 0);
  double previous = -1;
  for (const WalkedSegment& w : set.steps) ++seen[w.index];
  for (const chain::SetChain& c : set.chains) {
    const double d = std::hypot(c.start.x, c.start.y);
    EXPECT_GE(d, previous);
    previous = d;
  }
  EXPECT_EQ(seen, std::vector<int>(60, 1));
  // Every segment runs between branches but at the four corners, where two
  // segments join into one chain.
  EXPECT_EQ(set.chains.size(), 56u);
  EXPECT_EQ(set.branches, 32);  // 16 inner crossings, 16 T junctions
}

// ---------------------------------------------------------------------------
// The start of a whole ellipse
// ---------------------------------------------------------------------------

struct EllipseCase {
  const char* name;
  double cr, he, ka;    ///< the ellipse about (cx, cy) = (5, -3)
  double px, py;        ///< point 1
  double wantX, wantY;  ///< the start where it is known exactly (else NaN)
};

TEST(ChainSet, WholeEllipseStartsAtItsFootAndRunsCounterClockwise) {
  const double nan = std::nan("");
  const EllipseCase cases[] = {
      {"outside", 10, 0.5, 0, 25, 7, nan, nan},
      {"inside_near_the_major_axis", 10, 0.5, 0, 8, -2.5, nan, nan},
      {"mirrored", 10, -0.5, 0, 25, 7, nan, nan},
      {"tilted", 10, 0.4, 30, -10, 9, nan, nan},
      {"taller_than_wide", 4, 2.5, -15, 9, 8, nan, nan},
      // At the centre both ends of the minor axis are nearest; the one in
      // the direction of the lower angle (90 degrees) wins.
      {"at_the_centre", 10, 0.5, 0, 5, -3, 5, 2},
      // On the major axis near the centre: two feet, above and below.
      {"on_the_major_axis_inside", 10, 0.5, 0, 7, -3, nan, nan},
  };
  for (const EllipseCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    JG.A_Arc(5, -3, c.cr, 0, 360, c.he, c.ka);
    JG.IPoints[1] = {true, c.px, c.py, 0};
    const chain::ChainSet set = chain::FindChains(JG, 1e-8, ChainScope::kAll);
    ASSERT_EQ(set.chains.size(), 1u);
    const chain::ChainPath path = chain::PathOf(JG, set, set.chains[0]);
    // The ellipse by its own equations: the nearest of many points, refined.
    const double k = c.ka * kPi / 180;
    const auto at = [&](double t) {
      const double x = c.cr * std::cos(t);
      const double y = c.cr * c.he * std::sin(t);
      return PlanePoint{5 + x * std::cos(k) - y * std::sin(k),
                        -3 + x * std::sin(k) + y * std::cos(k)};
    };
    const auto dist = [&](double t) {
      const PlanePoint q = at(t);
      return std::hypot(q.x - c.px, q.y - c.py);
    };
    constexpr int kSamples = 20000;
    double best = 1e300;
    for (int i = 0; i < kSamples; ++i) {
      double lo = 2 * kPi * (i - 1) / kSamples;
      double hi = 2 * kPi * (i + 1) / kSamples;
      for (int it = 0; it < 100; ++it) {  // ternary search in the bracket
        const double m1 = lo + (hi - lo) / 3;
        const double m2 = hi - (hi - lo) / 3;
        if (dist(m1) < dist(m2)) {
          hi = m2;
        } else {
          lo = m1;
        }
      }
      best = std::min(best, dist((lo + hi) / 2));
    }
    const PlanePoint s = path.Start();
    EXPECT_NEAR(std::hypot(s.x - c.px, s.y - c.py), best, kGeometryTolerance);
    if (!std::isnan(c.wantX)) {
      EXPECT_NEAR(s.x, c.wantX, kGeometryTolerance);
      EXPECT_NEAR(s.y, c.wantY, kGeometryTolerance);
    }
    if (std::string(c.name) == "on_the_major_axis_inside") {
      EXPECT_GT(s.y, -3);  // the upper foot: the lower direction angle
    }
    // Counter-clockwise as drawn: the path's points enclose positive area.
    double area = 0;
    const double length = path.Length();
    PlanePoint prev = path.PointAt(0);
    for (int i = 1; i <= 720; ++i) {
      const PlanePoint q = path.PointAt(length * i / 720);
      area += prev.x * q.y - q.x * prev.y;
      prev = q;
    }
    EXPECT_GT(area, 0);
    EXPECT_TRUE(set.chains[0].closed);
  }
}

}  // namespace
