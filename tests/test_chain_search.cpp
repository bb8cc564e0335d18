// The chain search with a join tolerance: which segments are walked, in which
// order and direction, the chain's length and points against geometry worked
// out here, where a chain that stops short stops, and which end is taken
// where several lie within the tolerance. Also the endpoint index against a
// plain scan at tolerances far from divpoint's, and the rule of closed arcs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "chain/ChainSearch.h"
#include "chain/internal/EndTables.h"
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

TEST(ChainSearch, TheSearchsTableListsTheEndpointTablesEntries) {
  // Lines (one of 1e-9 mm), open arcs, an arc whose ends meet, a closed
  // arc and circles: the table the search reads in place must name the same
  // entries in the same order as the copied table, circles cut alike.
  auto pick = [](TJGdata& JG) {
    JG.A_Line(0, 0, 10, 0);
    JG.A_Line(10, 0, 10, 1e-9);
    JG.A_Line(-3.25, 7.5, 1e-7, -2);
    JG.A_Arc(0, 0, 5, 0, 90, 1, 0);
    JG.A_Circle(20, 20, 3);
    JG.A_Arc(4, 4, 1e-9, 0, 90, 1, 0);    // its ends meet: no pair
    JG.A_Arc(-8, 2, 6, 30, 30, 0.5, 15);  // closed: cut in halves
    JG.A_Line(1, 2, 3, 4);
    JG.A_Arc(7, 7, 2, 300, 30, 1, 0);
    JG.A_Circle(-20, 5, 1);
    JG.IPoints[1].x = 10;
    JG.IPoints[1].y = 0;
  };
  TJGdata copied;
  pick(copied);
  std::vector<TPntField> pnt;
  std::int32_t pn = 0;
  chain::MakeEndpointTable(copied, pnt, pn);
  TJGdata inPlace;
  pick(inPlace);
  const chain::internal::HostEndTable table(inPlace);
  ASSERT_EQ(table.Size(), pn);
  // Pairs: the lines stored, two open arcs, two halves of each circle and
  // of the closed arc.
  EXPECT_EQ(pn, 2 * (copied.EntLineN + 2 + 2 * 2 + 2));
  EXPECT_EQ(inPlace.EntArcN, copied.EntArcN);
  for (std::int32_t i = 0; i < pn; ++i) {
    SCOPED_TRACE(i);
    const TPntField& e = pnt[static_cast<std::size_t>(i)];
    const chain::PlanePoint p = table.Point(i);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(p.x),
              std::bit_cast<std::uint64_t>(e.x));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(p.y),
              std::bit_cast<std::uint64_t>(e.y));
    EXPECT_EQ(table.Kind(i), e.t1);
    EXPECT_EQ(table.Segment(i), e.n);
    EXPECT_EQ(table.End(i), e.t2);
    EXPECT_TRUE(table.Free(i));
  }
}

/// The free entry matching (x, y) within tolerance that choice picks, by a
/// plain scan: the lowest index, or the nearest (the first of equals).
/// matches: the free entries that match.
std::int32_t ScanFree(const std::vector<TPntField>& pnt, double x, double y,
                      double tolerance, EndChoice choice,
                      std::int32_t& matches) {
  std::int32_t best = -1;
  double bestDistance = 0;
  matches = 0;
  for (std::size_t i = 0; i < pnt.size(); ++i) {
    if (!pnt[i].fl || !(std::fabs(pnt[i].x - x) <= tolerance) ||
        !(std::fabs(pnt[i].y - y) <= tolerance)) {
      continue;
    }
    ++matches;
    if (choice == EndChoice::kLowestIndex) {
      if (best < 0) best = static_cast<std::int32_t>(i);
      continue;
    }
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
        // The walk's index, asked only at entries' own places, on a table of
        // its own that its answers use up in the same way.
        std::vector<TPntField> walked = pnt;
        using AtEndsIndex = chain::EndpointIndex<std::vector<TPntField>>;
        AtEndsIndex atEnds(walked, static_cast<std::int32_t>(walked.size()),
                           tolerance, AtEndsIndex::Queries::kAtEnds);
        for (int step = 0; step < 3 * segments; ++step) {
          const auto k = std::uniform_int_distribution<std::int32_t>(
              0, static_cast<std::int32_t>(pnt.size()) - 1)(rng);
          const TPntField& at = pnt[static_cast<std::size_t>(k)];
          {
            const TPntField& own = walked[static_cast<std::size_t>(k)];
            std::int32_t matches = 0;
            const std::int32_t expected =
                ScanFree(walked, own.x, own.y, tolerance, choice, matches);
            std::int32_t counted = -1;
            ASSERT_EQ(atEnds.FindFreeAt(k, choice, counted), expected)
                << own.x << " " << own.y;
            if (choice == EndChoice::kNearest) {
              ASSERT_EQ(counted, std::min(matches, 2)) << own.x << " " << own.y;
            }
            if (expected >= 0) {
              walked[static_cast<std::size_t>(expected)].fl = false;
              walked[static_cast<std::size_t>(expected ^ 1)].fl = false;
            }
          }
          const double x = at.x + (step % 2 ? pick(offsets) * tolerance : 0.0);
          const double y = at.y + (step % 3 ? pick(offsets) * tolerance : 0.0);
          std::int32_t matches = 0;
          const std::int32_t expected =
              ScanFree(pnt, x, y, tolerance, choice, matches);
          if (choice == EndChoice::kNearest) {
            std::int32_t counted = -1;
            ASSERT_EQ(index.FindNearestFree(x, y, counted), expected)
                << x << " " << y;
            ASSERT_EQ(counted, std::min(matches, 2)) << x << " " << y;
          } else {
            ASSERT_EQ(index.FindFree(x, y, choice), expected) << x << " " << y;
          }
          if (expected >= 0) {
            pnt[static_cast<std::size_t>(expected)].fl = false;
            pnt[static_cast<std::size_t>(expected ^ 1)].fl = false;
          }
        }
      }
    }
  }
}

// With a join tolerance above the short segments, the nearest end keeps the
// walk on the chain: the short segment's near end is taken, never its far
// end, and the joints where more than one free end lay within T are counted.
// A tolerance far above the ends' spacing, and ends piled on a few points:
// cells crowded with ends, where the nearest free end is a search of the tree
// of the ends. Its answers are the scan's, as the walk uses the ends up.
TEST(ChainSearch, TheNearestEndOfCrowdedCellsIsTheScans) {
  std::mt19937_64 rng(20261218);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  struct Case {
    const char* name;
    double tolerance;
    double spread;  // ends spread over a square of this side
    int piles;      // > 0: the ends lie on this many points, a few apart
  };
  const Case cases[] = {
      {"huge tolerance", 1e9, 100.0, 0},
      {"tolerance a tenth of the drawing", 10.0, 100.0, 0},
      {"ends piled on points", 1e-8, 100.0, 5},
      {"piles within a huge tolerance", 1e6, 1.0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<chain::PlanePoint> piles;
    for (int k = 0; k < c.piles; ++k) {
      piles.push_back({uniform(0, c.spread), uniform(0, c.spread)});
    }
    auto point = [&]() -> chain::PlanePoint {
      if (piles.empty()) return {uniform(0, c.spread), uniform(0, c.spread)};
      const chain::PlanePoint p = piles[static_cast<std::size_t>(
          std::uniform_int_distribution<int>(0, c.piles - 1)(rng))];
      return {p.x + 1e-9 * std::uniform_int_distribution<int>(0, 3)(rng), p.y};
    };
    std::vector<TPntField> pnt;
    for (int s = 0; s < 600; ++s) {
      const chain::PlanePoint a = point();
      const chain::PlanePoint b = point();
      pnt.push_back({a.x, a.y, kSegmentLine, chain::kFirstEnd, s, true});
      pnt.push_back({b.x, b.y, kSegmentLine, chain::kSecondEnd, s, true});
    }
    chain::EndpointIndex index(pnt, static_cast<std::int32_t>(pnt.size()),
                               c.tolerance);
    // A walk's queries: from the far end of the segment just used, and now
    // and then from a point of the drawing.
    chain::PlanePoint at = point();
    for (int step = 0; step < 700; ++step) {
      if (step % 7 == 3) at = point();
      std::int32_t matches = 0;
      const std::int32_t expected =
          ScanFree(pnt, at.x, at.y, c.tolerance, EndChoice::kNearest, matches);
      std::int32_t counted = -1;
      ASSERT_EQ(index.FindNearestFree(at.x, at.y, counted), expected) << step;
      ASSERT_EQ(counted, std::min(matches, 2)) << step;
      if (expected < 0) continue;
      pnt[static_cast<std::size_t>(expected)].fl = false;
      pnt[static_cast<std::size_t>(expected ^ 1)].fl = false;
      at = {pnt[static_cast<std::size_t>(expected ^ 1)].x,
            pnt[static_cast<std::size_t>(expected ^ 1)].y};
    }
  }
}

TEST(ChainSearch, TheNearestEndKeepsShortSegmentsInTheirPlace) {
  struct Case {
    const char* name;
    std::function<void(TJGdata&)> pick;
    double tolerance;
    std::int32_t walked;
    std::int32_t ambiguous;
    double largestGap;
    bool closed;
  };
  // An open stretch: a 0.2 mm segment between two long ones, a joint opened
  // by 0.05 mm.
  auto stretch = [](TJGdata& JG) {
    JG.A_Line(0, 0, 10, 0);
    JG.A_Line(10.05, 0, 10.25, 0);
    JG.A_Line(10.25, 0, 20, 0);
  };
  // A square whose sides are cut into a long and a 0.1 mm piece.
  auto square = [](TJGdata& JG) {
    const double c[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int k = 0; k < 4; ++k) {
      const double* a = c[k];
      const double* b = c[(k + 1) % 4];
      const double mx = b[0] - (b[0] - a[0]) * 0.01;
      const double my = b[1] - (b[1] - a[1]) * 0.01;
      JG.A_Line(mx, my, b[0], b[1]);  // the short piece first in the table
      JG.A_Line(a[0], a[1], mx, my);
    }
  };
  const Case cases[] = {
      {"open stretch, T below the short segment", stretch, 0.1, 3, 0, 0.05,
       false},
      {"open stretch, T above the short segment", stretch, 0.3, 3, 1, 0.05,
       false},
      {"square, default tolerance", square, 1e-8, 8, 0, 0, true},
      {"square, T above the short pieces", square, 0.15, 8, 4, 0, true},
      {"square, a huge T", square, 1e300, 8, 7, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    c.pick(JG);
    JG.IPoints[1].x = 0;
    JG.IPoints[1].y = 0;
    const chain::ChainSearchResult r =
        chain::FindChain(JG, c.tolerance, EndChoice::kNearest);
    ASSERT_EQ(r.status, ChainStatus::kFound);
    EXPECT_EQ(r.walkedSegments, c.walked);
    EXPECT_EQ(r.ambiguousJoints, c.ambiguous);
    EXPECT_NEAR(r.largestGap, c.largestGap, 1e-12);
    EXPECT_EQ(r.closed, c.closed);
    EXPECT_FALSE(r.stoppedShort);
    // Every segment once, end to end: the length is the drawing's.
    EXPECT_NEAR(r.path.Length(), c.closed ? 40.0 : 19.95, 1e-9);
  }
}

// A closed coastline of many segments, shuffled and half of them reversed,
// every joint opened by up to 4e-6 mm: walked whole at T = 1e-5, and with T
// above its shortest segments too, where the ambiguous joints are counted.
TEST(ChainSearch, AShuffledCoastlineIsWalkedWhole) {
  constexpr int kSegments = 100000;
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> unit(0, 1);
  // A star-shaped outline (no crossing): radius 1e4 mm varying with the
  // angle; the vertices' spacing varies from about 0.03 mm to 1.2 mm.
  std::vector<chain::PlanePoint> v;
  double angle = 0;
  std::vector<double> steps;
  for (int k = 0; k < kSegments; ++k) steps.push_back(0.05 + unit(rng));
  double total = 0;
  for (const double st : steps) total += st;
  for (int k = 0; k < kSegments; ++k) {
    const double r = 1e4 + 50 * std::sin(angle * 37) + 20 * std::cos(angle * 5);
    v.push_back({r * std::cos(angle), r * std::sin(angle)});
    angle += steps[static_cast<std::size_t>(k)] / total * 2 * kPi;
  }
  double shortest = std::numeric_limits<double>::infinity();
  struct Seg {
    chain::PlanePoint a, b;
  };
  std::vector<Seg> segs;
  for (int k = 0; k < kSegments; ++k) {
    const chain::PlanePoint a = v[static_cast<std::size_t>(k)];
    const chain::PlanePoint b =
        v[static_cast<std::size_t>((k + 1) % kSegments)];
    shortest = std::min(shortest, PointDist(a.x, a.y, b.x, b.y));
    // The joint at a is opened: this segment starts up to 4e-6 mm off it
    // (the first segment starts exactly at indicated point 1).
    const double off = k == 0 ? 0 : 4e-6 * unit(rng);
    const double dir = 2 * kPi * unit(rng);
    segs.push_back({{a.x + off * std::cos(dir) / std::sqrt(2.0),
                     a.y + off * std::sin(dir) / std::sqrt(2.0)},
                    b});
  }
  std::shuffle(segs.begin(), segs.end(), rng);
  auto pick = [&](TJGdata& JG) {
    for (std::size_t k = 0; k < segs.size(); ++k) {
      const Seg& s = segs[k];
      if (k % 2) {
        JG.A_Line(s.b.x, s.b.y, s.a.x, s.a.y);
      } else {
        JG.A_Line(s.a.x, s.a.y, s.b.x, s.b.y);
      }
    }
    JG.IPoints[1].x = v[0].x;
    JG.IPoints[1].y = v[0].y;
  };
  ASSERT_GT(shortest, 1e-4);
  for (const double t : {1e-5, 1.5 * shortest}) {
    SCOPED_TRACE("tolerance " + std::to_string(t));
    TJGdata JG;
    pick(JG);
    const chain::ChainSearchResult r =
        chain::FindChain(JG, t, EndChoice::kNearest);
    ASSERT_EQ(r.status, ChainStatus::kFound);
    EXPECT_EQ(r.walkedSegments, kSegments);
    EXPECT_TRUE(r.closed);
    EXPECT_LE(r.largestGap, 4e-6);
    if (t > shortest) {
      EXPECT_GT(r.ambiguousJoints, 0);
    } else {
      EXPECT_EQ(r.ambiguousJoints, 0);
    }
  }
}

/// Twice the signed area of the path by its points at many stations: an
/// independent measure of the way a closed chain runs.
double SampledTwiceArea(const chain::ChainPath& path) {
  constexpr int kSamples = 4000;
  double sum = 0;
  chain::PlanePoint prev = path.PointAt(0);
  for (int k = 1; k <= kSamples; ++k) {
    const chain::PlanePoint p = path.PointAt(path.Length() * k / kSamples);
    sum += prev.x * p.y - p.x * prev.y;
    prev = p;
  }
  return sum;
}

// A closed chain runs counter-clockwise (or clockwise, when asked) from its
// start whatever the order and direction of its entities in the host's file;
// a closed chain enclosing no area and an open chain run as found.
TEST(ChainSearch, ClosedChainsRunTheWayAsked) {
  struct Case {
    const char* name;
    std::function<void(TJGdata&)> pick;
    double p1x, p1y;
    bool enclosesArea;
    bool open;
  };
  auto squareCw = [](TJGdata& JG) {
    JG.A_Line(0, 0, 0, 10);
    JG.A_Line(0, 10, 10, 10);
    JG.A_Line(10, 10, 10, 0);
    JG.A_Line(10, 0, 0, 0);
  };
  auto squareCcw = [](TJGdata& JG) {
    JG.A_Line(10, 0, 10, 10);
    JG.A_Line(0, 0, 10, 0);
    JG.A_Line(0, 10, 0, 0);
    JG.A_Line(10, 10, 0, 10);
  };
  auto circle = [](TJGdata& JG) { JG.A_Circle(5, 5, 4); };
  // A D shape: a line and a half ellipse turned 30 degrees.
  auto dShape = [](TJGdata& JG) {
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    JG.A_Arc(0, 0, 10, 0, 180, 0.5, 30);
    JG.A_Line(-10 * c, -10 * s, 10 * c, 10 * s);
  };
  // A mirrored ellipse arc (negative flattening) closing a line.
  auto mirrored = [](TJGdata& JG) {
    JG.A_Arc(0, 0, 10, 0, 180, -0.5, 0);
    JG.A_Line(-10, 0, 10, 0);
  };
  auto outAndBack = [](TJGdata& JG) {
    JG.A_Line(0, 0, 10, 0);
    JG.A_Line(10, 0, 0, 0);
  };
  auto open = [](TJGdata& JG) {
    JG.A_Line(0, 0, 10, 0);
    JG.A_Line(10, 0, 10, -10);
  };
  const Case cases[] = {
      {"square listed clockwise", squareCw, 0, 0, true, false},
      {"square listed counter-clockwise", squareCcw, 0, 0, true, false},
      {"circle", circle, 9, 5, true, false},
      {"line and half ellipse", dShape, -10 * std::cos(kPi / 6),
       -10 * std::sin(kPi / 6), true, false},
      {"mirrored half ellipse", mirrored, 10, 0, true, false},
      {"out and back", outAndBack, 0, 0, false, false},
      {"open, turning right", open, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    int foundSign = 0;  // of the chain as found
    for (const chain::ChainTurn turn :
         {chain::ChainTurn::kAsFound, chain::ChainTurn::kCounterClockwise,
          chain::ChainTurn::kClockwise}) {
      SCOPED_TRACE(std::string(c.name) + " / turn " +
                   std::to_string(static_cast<int>(turn)));
      TJGdata JG;
      c.pick(JG);
      JG.IPoints[1].x = c.p1x;
      JG.IPoints[1].y = c.p1y;
      const chain::ChainSearchResult r =
          chain::FindChain(JG, 1e-8, EndChoice::kNearest, turn);
      ASSERT_EQ(r.status, ChainStatus::kFound);
      EXPECT_EQ(r.closed, !c.open);
      EXPECT_EQ(r.walkedSegments, r.pickedSegments);
      EXPECT_NEAR(r.path.Start().x, c.p1x, 1e-9);
      EXPECT_NEAR(r.path.Start().y, c.p1y, 1e-9);
      const int sign = SampledTwiceArea(r.path) > 0 ? 1 : -1;
      if (turn == chain::ChainTurn::kAsFound || !c.enclosesArea) {
        EXPECT_FALSE(r.turned);
        if (turn == chain::ChainTurn::kAsFound) foundSign = sign;
        // As found: the same way as the chain found without a turn.
        EXPECT_EQ(sign, foundSign);
      } else {
        const int want = turn == chain::ChainTurn::kClockwise ? -1 : 1;
        EXPECT_EQ(sign, want);
        EXPECT_EQ(r.turned, want != foundSign);
      }
      // The walked list follows the path: its first segment starts at the
      // start.
      const auto geometry = chain::WalkedGeometry(JG, r);
      ASSERT_EQ(geometry.size(), r.walked.size());
    }
  }
}

}  // namespace
