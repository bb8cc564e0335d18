// The chain search with a join tolerance: which segments are walked, in which
// order and direction, the chain's length and points against geometry worked
// out here, and where a chain that stops short stops. Also the endpoint
// index against a plain scan at tolerances far from divpoint's.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "chain/ChainSearch.h"
#include "chain/internal/EndpointIndex.h"

namespace {

using chain::ChainStatus;
using chain::kSegmentArc;
using chain::kSegmentLine;

constexpr double kPi = std::numbers::pi;
/// Lengths and points agree with the geometry worked out here within this
/// many mm.
constexpr double kGeometryTolerance = 1e-9;

/// A quarter turn of an ellipse's arc length by Simpson's rule on many
/// panels: an independent measure of an elliptic arc.
double SimpsonEllipse(double a, double b, double t0, double t1) {
  constexpr int kPanels = 200000;
  auto speed = [&](double t) {
    return std::hypot(a * std::sin(t), b * std::cos(t));
  };
  const double h = (t1 - t0) / kPanels;
  double sum = speed(t0) + speed(t1);
  for (int i = 1; i < kPanels; ++i) {
    sum += (i % 2 ? 4 : 2) * speed(t0 + i * h);
  }
  return sum * h / 3;
}

struct Station {
  double s, x, y;
};

struct SearchCase {
  std::string name;
  std::function<void(TJGdata&)> pick;  ///< the picked segments
  double p1x, p1y;                     ///< indicated point 1
  double tolerance;
  ChainStatus status;
  std::int32_t picked;
  std::vector<chain::WalkedSegment> walked;
  bool closed;
  double length;
  std::vector<Station> stations;  ///< points of the chain at stations
  bool stoppedShort = false;
  double stopX = 0, stopY = 0, gap = 0;
};

std::vector<SearchCase> SearchCases() {
  const double halfEllipse = SimpsonEllipse(30, 15, 0, kPi);
  const double t = 1e-3;  // a coarse tolerance, so gaps can be seen
  std::vector<SearchCase> cases;
  cases.push_back(
      {"open_l_in_table_order",
       [](TJGdata& JG) {
         JG.A_Line(0, 0, 30, 0);
         JG.A_Line(30, 0, 30, 40);
       },
       0,
       0,
       1e-8,
       ChainStatus::kFound,
       2,
       {{kSegmentLine, 0, false}, {kSegmentLine, 1, false}},
       false,
       70,
       {{0, 0, 0}, {15, 15, 0}, {30, 30, 0}, {50, 30, 20}, {70, 30, 40}}});
  cases.push_back({"reversed_segments_listed_backwards",
                   [](TJGdata& JG) {
                     JG.A_Line(30, 40, 30, 0);
                     JG.A_Line(30, 0, 0, 0);
                   },
                   0,
                   0,
                   1e-8,
                   ChainStatus::kFound,
                   2,
                   {{kSegmentLine, 1, true}, {kSegmentLine, 0, true}},
                   false,
                   70,
                   {{10, 10, 0}, {40, 30, 10}}});
  cases.push_back({"closed_square",
                   [](TJGdata& JG) {
                     JG.A_Line(0, 0, 10, 0);
                     JG.A_Line(10, 0, 10, 10);
                     JG.A_Line(10, 10, 0, 10);
                     JG.A_Line(0, 10, 0, 0);
                   },
                   0,
                   0,
                   1e-8,
                   ChainStatus::kFound,
                   4,
                   {{kSegmentLine, 0, false},
                    {kSegmentLine, 1, false},
                    {kSegmentLine, 2, false},
                    {kSegmentLine, 3, false}},
                   true,
                   40,
                   {{25, 5, 10}, {40, 0, 0}}});
  // The circle is cut at point 1 into two halves appended to the arc table
  // (indices 0 and 1), walked counter-clockwise from point 1.
  cases.push_back(
      {"circle_cut_at_point_1",
       [](TJGdata& JG) { JG.A_Circle(0, 0, 10); },
       0,
       -10,
       1e-8,
       ChainStatus::kFound,
       2,
       {{kSegmentArc, 0, false}, {kSegmentArc, 1, false}},
       true,
       20 * kPi,
       {{0, 0, -10}, {5 * kPi, 10, 0}, {10 * kPi, 0, 10}, {15 * kPi, -10, 0}}});
  // Entered at its end (90 degrees), the arc is walked clockwise.
  cases.push_back(
      {"arc_entered_at_its_end",
       [](TJGdata& JG) { JG.A_Arc(0, 0, 10, 0, 90, 1, 0); },
       0,
       10,
       1e-8,
       ChainStatus::kFound,
       1,
       {{kSegmentArc, 0, true}},
       false,
       5 * kPi,
       {{10 * kPi / 6, 10 * std::cos(kPi / 3), 10 * std::sin(kPi / 3)}}});
  cases.push_back(
      {"line_then_elliptic_arc",
       [](TJGdata& JG) {
         JG.A_Arc(0, 0, 30, 0, 180, 0.5, 0);
         JG.A_Line(30, -20, 30, 0);
       },
       30,
       -20,
       1e-8,
       ChainStatus::kFound,
       2,
       {{kSegmentLine, 0, false}, {kSegmentArc, 0, false}},
       false,
       20 + halfEllipse,
       // Half way along the half ellipse is its top, by symmetry.
       {{20 + halfEllipse / 2, 0, 15}, {20 + halfEllipse, -30, 0}}});
  // The second line starts 0.9 T off the first's end: joined, and walked
  // from its own start, the gap not counted.
  cases.push_back({"gap_just_inside_the_tolerance",
                   [t](TJGdata& JG) {
                     JG.A_Line(0, 0, 10, 0);
                     JG.A_Line(10 + 0.9 * t, 0.9 * t, 20, 0.9 * t);
                   },
                   0,
                   0,
                   t,
                   ChainStatus::kFound,
                   2,
                   {{kSegmentLine, 0, false}, {kSegmentLine, 1, false}},
                   false,
                   20 - 0.9 * t,
                   {{15, 15 + 0.9 * t, 0.9 * t}}});
  cases.push_back({"gap_just_outside_the_tolerance",
                   [t](TJGdata& JG) {
                     JG.A_Line(0, 0, 10, 0);
                     JG.A_Line(10 + 1.1 * t, 0, 20, 0);
                   },
                   0,
                   0,
                   t,
                   ChainStatus::kFound,
                   2,
                   {{kSegmentLine, 0, false}},
                   false,
                   10,
                   {{5, 5, 0}},
                   true,
                   10,
                   0,
                   1.1 * t});
  // The same gap closes a loop only within the tolerance.
  cases.push_back({"loop_closed_within_the_tolerance",
                   [t](TJGdata& JG) {
                     JG.A_Line(0, 0, 10, 0);
                     JG.A_Line(10, 0, 0.9 * t, 0);
                   },
                   0,
                   0,
                   t,
                   ChainStatus::kFound,
                   2,
                   {{kSegmentLine, 0, false}, {kSegmentLine, 1, false}},
                   true,
                   20 - 0.9 * t,
                   {}});
  // Indicated point 1 is matched to an end within the tolerance too.
  cases.push_back({"point_1_within_the_tolerance",
                   [](TJGdata& JG) { JG.A_Line(0, 0, 10, 0); },
                   0.9 * t,
                   -0.9 * t,
                   t,
                   ChainStatus::kFound,
                   1,
                   {{kSegmentLine, 0, false}},
                   false,
                   10,
                   {}});
  // At (10, 0) two ends are free: the lowest index (the second line's second
  // end) wins, and the third line is left over, 10 mm from where the chain
  // stops.
  cases.push_back({"branch_takes_the_lowest_index",
                   [](TJGdata& JG) {
                     JG.A_Line(0, 0, 10, 0);
                     JG.A_Line(10, 10, 10, 0);
                     JG.A_Line(10, 0, 20, 0);
                   },
                   0,
                   0,
                   1e-8,
                   ChainStatus::kFound,
                   3,
                   {{kSegmentLine, 0, false}, {kSegmentLine, 1, true}},
                   false,
                   20,
                   {{15, 10, 5}},
                   true,
                   10,
                   10,
                   10});
  cases.push_back({"default_tolerance_keeps_a_2e-8_gap",
                   [](TJGdata& JG) {
                     JG.A_Line(0, 0, 10, 0);
                     JG.A_Line(10 + 2e-8, 0, 20, 0);
                   },
                   0,
                   0,
                   1e-8,
                   ChainStatus::kFound,
                   2,
                   {{kSegmentLine, 0, false}},
                   false,
                   10,
                   {},
                   true,
                   10,
                   0,
                   2e-8});
  cases.push_back({"nothing_picked",
                   [](TJGdata&) {},
                   0,
                   0,
                   1e-8,
                   ChainStatus::kNoEnds,
                   0,
                   {},
                   false,
                   0,
                   {}});
  cases.push_back({"point_1_on_no_end",
                   [](TJGdata& JG) { JG.A_Line(0, 0, 10, 0); },
                   5,
                   0,
                   1e-8,
                   ChainStatus::kNoStart,
                   1,
                   {},
                   false,
                   0,
                   {}});
  return cases;
}

TEST(ChainSearch, WalksTheChainsThatTheToleranceJoins) {
  for (const SearchCase& c : SearchCases()) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    c.pick(JG);
    JG.IPoints[1].x = c.p1x;
    JG.IPoints[1].y = c.p1y;
    const chain::ChainSearchResult r = chain::FindChain(JG, c.tolerance);
    ASSERT_EQ(r.status, c.status);
    EXPECT_EQ(r.pickedSegments, c.picked);
    ASSERT_EQ(r.walkedSegments, static_cast<std::int32_t>(c.walked.size()));
    ASSERT_EQ(r.walked.size(), c.walked.size());
    for (std::size_t k = 0; k < c.walked.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(r.walked[k].kind, c.walked[k].kind);
      EXPECT_EQ(r.walked[k].index, c.walked[k].index);
      EXPECT_EQ(r.walked[k].reversed, c.walked[k].reversed);
    }
    EXPECT_EQ(r.closed, c.closed);
    EXPECT_NEAR(r.path.Length(), c.length, kGeometryTolerance);
    for (const Station& st : c.stations) {
      SCOPED_TRACE("station " + std::to_string(st.s));
      const chain::PlanePoint p = r.path.PointAt(st.s);
      EXPECT_NEAR(p.x, st.x, kGeometryTolerance);
      EXPECT_NEAR(p.y, st.y, kGeometryTolerance);
    }
    EXPECT_EQ(r.stoppedShort, c.stoppedShort);
    if (c.stoppedShort) {
      EXPECT_NEAR(r.stopPoint.x, c.stopX, kGeometryTolerance);
      EXPECT_NEAR(r.stopPoint.y, c.stopY, kGeometryTolerance);
      EXPECT_NEAR(r.gap, c.gap, kGeometryTolerance);
    }
  }
}

/// The lowest free entry matching (x, y) within tolerance, by a plain scan.
std::int32_t ScanFirstFree(const std::vector<TPntField>& pnt, double x,
                           double y, double tolerance) {
  for (std::size_t i = 0; i < pnt.size(); ++i) {
    if (pnt[i].fl && std::fabs(pnt[i].x - x) <= tolerance &&
        std::fabs(pnt[i].y - y) <= tolerance) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

TEST(ChainSearch, TheIndexAgreesWithTheScanAtEveryTolerance) {
  const double inf = std::numeric_limits<double>::infinity();
  const double bases[] = {0.0,   -0.0, 12.5,  -37.25, 1e-9, 123456.789,
                          6.7e7, 1e13, -1e13, 1e300,  inf,  std::nan("")};
  // Offsets in tolerances: within, at and just beyond.
  const double offsets[] = {0.0,  0.4,  -0.4,  0.99, -0.99, 1.0,
                            -1.0, 1.01, -1.01, 2.0,  -2.0,  37.0};
  for (const double tolerance : {1e-8, 3e-12, 1e-4, 0.3, 250.0, 1e200}) {
    SCOPED_TRACE("tolerance " + std::to_string(tolerance));
    std::mt19937_64 rng(20240607);
    auto pick = [&](const auto& array) {
      return array[std::uniform_int_distribution<std::size_t>(
          0, std::size(array) - 1)(rng)];
    };
    for (int run = 0; run < 100; ++run) {
      SCOPED_TRACE(run);
      std::vector<double> places;
      for (int k = 0; k < 4; ++k) places.push_back(pick(bases));
      auto coordinate = [&] {
        return places[std::uniform_int_distribution<std::size_t>(0, 3)(rng)] +
               pick(offsets) * tolerance;
      };
      const int segments = std::uniform_int_distribution<int>(1, 40)(rng);
      std::vector<TPntField> pnt;
      for (int s = 0; s < segments; ++s) {
        pnt.push_back({coordinate(), coordinate(), kSegmentLine,
                       chain::kFirstEnd, s, true});
        pnt.push_back({coordinate(), coordinate(), kSegmentLine,
                       chain::kSecondEnd, s, true});
      }
      chain::EndpointIndex index(pnt, static_cast<std::int32_t>(pnt.size()),
                                 tolerance);
      for (int step = 0; step < 3 * segments; ++step) {
        const TPntField& at = pnt[std::uniform_int_distribution<std::size_t>(
            0, pnt.size() - 1)(rng)];
        const double x = at.x + (step % 2 ? pick(offsets) * tolerance : 0.0);
        const double y = at.y + (step % 3 ? pick(offsets) * tolerance : 0.0);
        const std::int32_t expected = ScanFirstFree(pnt, x, y, tolerance);
        ASSERT_EQ(index.FindFree(x, y), expected) << x << " " << y;
        if (expected >= 0) {
          pnt[static_cast<std::size_t>(expected)].fl = false;
          pnt[static_cast<std::size_t>(expected ^ 1)].fl = false;
        }
      }
    }
  }
}

}  // namespace
