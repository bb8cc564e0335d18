// The chain search with a join tolerance: which segments are walked, in which
// order and direction, the chain's length and points against geometry worked
// out here, where a chain that stops short stops, and which end is taken
// where several lie within the tolerance. Also the endpoint index against a
// plain scan at tolerances far from divpoint's, and the rule of closed arcs.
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
#include "myfunc/MyFunc.h"

namespace {

using chain::ChainStatus;
using chain::EndChoice;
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

// Where several free ends lie within the tolerance, divpoint's rule takes the
// lowest index and the nearest-end rule the nearest (the lowest index among
// equally near ones): at a joint and at indicated point 1.
TEST(ChainSearch, TheChoiceAmongEndsWithinTheTolerance) {
  const double t = 1e-3;
  // At (10, 0): line 1's second end 0.9 T off (the lower index), line 2's
  // first end 0.1 T off (the nearer).
  auto joint = [t](TJGdata& JG) {
    JG.A_Line(0, 0, 10, 0);
    JG.A_Line(10 + 0.9 * t, 10, 10 + 0.9 * t, 0);
    JG.A_Line(10 + 0.1 * t, 0, 20, 0);
  };
  // At indicated point 1 (0, 0): line 0's first end 0.8 T off, line 1's
  // 0.1 T off.
  auto start = [t](TJGdata& JG) {
    JG.A_Line(0.8 * t, 0, 0.8 * t, -10);
    JG.A_Line(0.1 * t, 0, 10, 0);
  };
  // At (10, 0): two ends equally near, 0.5 T above and below.
  auto tie = [t](TJGdata& JG) {
    JG.A_Line(0, 0, 10, 0);
    JG.A_Line(10, 0.5 * t, 10, 10);
    JG.A_Line(10, -0.5 * t, 10, -10);
  };
  struct Case {
    const char* name;
    std::function<void(TJGdata&)> pick;
    EndChoice choice;
    std::vector<chain::WalkedSegment> walked;
  };
  const Case cases[] = {
      {"joint, lowest index",
       joint,
       EndChoice::kLowestIndex,
       {{kSegmentLine, 0, false}, {kSegmentLine, 1, true}}},
      {"joint, nearest",
       joint,
       EndChoice::kNearest,
       {{kSegmentLine, 0, false}, {kSegmentLine, 2, false}}},
      {"start, lowest index",
       start,
       EndChoice::kLowestIndex,
       {{kSegmentLine, 0, false}}},
      {"start, nearest",
       start,
       EndChoice::kNearest,
       {{kSegmentLine, 1, false}}},
      {"equally near, the lowest index",
       tie,
       EndChoice::kNearest,
       {{kSegmentLine, 0, false}, {kSegmentLine, 1, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    c.pick(JG);
    JG.IPoints[1].x = 0;
    JG.IPoints[1].y = 0;
    const chain::ChainSearchResult r = chain::FindChain(JG, t, c.choice);
    ASSERT_EQ(r.status, ChainStatus::kFound);
    ASSERT_EQ(r.walked.size(), c.walked.size());
    for (std::size_t k = 0; k < c.walked.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(r.walked[k].index, c.walked[k].index);
      EXPECT_EQ(r.walked[k].reversed, c.walked[k].reversed);
    }
    EXPECT_TRUE(r.stoppedShort);
  }
}

// The one rule of closed arcs: the endpoint table cuts them in two, and the
// pictures draw them whole. An arc whose ends merely meet (a tiny one) is not
// closed: the table leaves it out, and a picture draws its own sweep.
TEST(ChainSearch, ClosedArcsAreCutAndDrawnWhole) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double cr, sa, ea;
    bool closed;
    double drawnSweep;
    bool endsMeet;
    std::int32_t tableEntries;  ///< entries of the arc alone, point 1 on it
  };
  const Case cases[] = {
      {"a quarter", 10, 0, 90, false, 90, false, 2},
      {"across 0 degrees", 10, 300, 30, false, 90, false, 2},
      {"0 to 360", 10, 0, 360, true, 360, true, 4},
      {"360 to 0", 10, 360, 0, true, 360, true, 4},
      {"equal angles", 10, 45, 45, true, 360, true, 4},
      {"within 1e-10 degrees of a turn", 10, 0, 360 - 5e-11, true, 360, true,
       4},
      {"a sweep of 1e-9 degrees", 10, 20, 20 + 1e-9, false, 1e-9, true, 0},
      {"a radius of 1e-9 mm", 1e-9, 0, 90, false, 90, true, 0},
      {"an end angle that is not a number", 10, 0, nan, true, 0, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJwwEntArc a;
    a.cx = 5;
    a.cy = 5;
    a.cr = c.cr;
    a.sa = c.sa;
    a.ea = c.ea;
    EXPECT_EQ(chain::IsClosedArc(a), c.closed);
    EXPECT_NEAR(chain::DrawnSweep(a), c.drawnSweep, 1e-12);
    EXPECT_EQ(chain::ArcEndsMeet(a), c.endsMeet);
    TJGdata JG;
    JG.A_Arc(a.cx, a.cy, a.cr, a.sa, a.ea, 1, 0);
    JG.IPoints[1].x = 5 + c.cr;
    JG.IPoints[1].y = 5;
    std::vector<TPntField> pnt;
    std::int32_t pn = 0;
    chain::MakeEndpointTable(JG, pnt, pn);
    EXPECT_EQ(pn, c.tableEntries);
  }
}

/// The free entry matching (x, y) within tolerance that choice picks, by a
/// plain scan: the lowest index, or the nearest (the first of equals).
std::int32_t ScanFree(const std::vector<TPntField>& pnt, double x, double y,
                      double tolerance, EndChoice choice) {
  std::int32_t best = -1;
  double bestDistance = 0;
  for (std::size_t i = 0; i < pnt.size(); ++i) {
    if (!pnt[i].fl || !(std::fabs(pnt[i].x - x) <= tolerance) ||
        !(std::fabs(pnt[i].y - y) <= tolerance)) {
      continue;
    }
    if (choice == EndChoice::kLowestIndex) return static_cast<std::int32_t>(i);
    const double d = PointDist(pnt[i].x, pnt[i].y, x, y);
    if (best < 0 || d < bestDistance) {
      best = static_cast<std::int32_t>(i);
      bestDistance = d;
    }
  }
  return best;
}

TEST(ChainSearch, TheIndexAgreesWithTheScanAtEveryTolerance) {
  const double inf = std::numeric_limits<double>::infinity();
  const double bases[] = {0.0,   -0.0, 12.5,  -37.25, 1e-9, 123456.789,
                          6.7e7, 1e13, -1e13, 1e300,  inf,  std::nan("")};
  // Offsets in tolerances: within, at and just beyond.
  const double offsets[] = {0.0,  0.4,  -0.4,  0.99, -0.99, 1.0,
                            -1.0, 1.01, -1.01, 2.0,  -2.0,  37.0};
  for (const EndChoice choice :
       {EndChoice::kLowestIndex, EndChoice::kNearest}) {
    SCOPED_TRACE(choice == EndChoice::kNearest ? "nearest" : "lowest index");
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
          const std::int32_t expected = ScanFree(pnt, x, y, tolerance, choice);
          ASSERT_EQ(index.FindFree(x, y, choice), expected) << x << " " << y;
          if (expected >= 0) {
            pnt[static_cast<std::size_t>(expected)].fl = false;
            pnt[static_cast<std::size_t>(expected ^ 1)].fl = false;
          }
        }
      }
    }
  }
}
}  // namespace
