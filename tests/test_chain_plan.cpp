// The stations of a division: each mode's list for lengths worked out by
// hand, whole numbers of distances, the ends of closed and open chains, the
// limit on the number of points and requests that plan nothing.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "chain/DivisionLimits.h"
#include "chain/DivisionPlan.h"

namespace {

using chain::DivisionMode;
using chain::DivisionPlan;
using chain::DivisionRequest;
using chain::PlanStatus;
using chain::Remainder;

/// Stations agree with the hand-computed ones within this many mm.
constexpr double kStationTolerance = 1e-12;

// The brace list is positional: mode, distance, parts, remainder, start point, end point. Distance
// and Count both rely on that member order, so a reordering of DivisionRequest has to be followed
// in the two of them.
DivisionRequest Distance(double d, Remainder r, bool start = false,
                         bool end = false) {
  return {DivisionMode::kDistance, d, 0, r, start, end};
}

/// Points at the whole multiples of d, the chain starting at station start.
DivisionRequest RoundStations(double d, double start, bool startPoint = false,
                              bool endPoint = false) {
  // Distance does not mention startStation, so it keeps the request's default there; only this
  // helper overrides it, after the request is built.
  DivisionRequest r = Distance(d, Remainder::kStation, startPoint, endPoint);
  r.startStation = start;
  return r;
}

// The distance of 0 and Remainder::kEnd are fillers. A zero distance is refused in distance mode,
// yet the count cases built here expect kOk, so a plan must not validate the distance when it
// divides by count.
DivisionRequest Count(std::int32_t n, bool start = false, bool end = false) {
  return {DivisionMode::kCount, 0, n, Remainder::kEnd, start, end};
}

// One row of the table: the chain and request given, the stations expected in rising order, and
// the spacing between neighbouring divisions. The spacing is expected even where no station is: a
// 2 mm chain at a distance of 3 has no points with the leftover at the end, but still a spacing of
// 3.
struct PlanCase {
  std::string name;
  double length;
  bool closed;
  DivisionRequest request;
  std::vector<double> stations;
  double spacing;
};

std::vector<PlanCase> PlanCases() {
  // A chain of 10 fitted with a distance of 3 has 3.33 parts, rounded to 3. With a distance of 4
  // it has 2.5, which rounds up to 3 as well, so both rows share these stations.
  const double third = 10.0 / 3;
  // The rounded sum lies slightly above three times the stored 0.1, so an exact comparison could
  // see room for a third point at the very end. The rows using it expect 0.1 and 0.2 alone.
  const double l03 = 0.1 + 0.1 + 0.1;  // 0.30000000000000004
  // Binary fractions below and beyond the station epsilon of a 100 m chain
  // (0.0001 mm).
  const double kInside = 1.0 / 32768;
  // Being powers of two, about 0.00003 and 0.00024, both offsets add to stations such as 60000
  // without rounding, so the expected values are exact.
  const double kBeyond = 1.0 / 4096;
  // Worked rows: centred, 10 at 3 leaves 1, half of it before the first point, giving 0.5, 3.5,
  // 6.5 and 9.5; a length of 2 is all leftover, so its one point is at 1. With round stations from
  // 65000 at 20000, the first multiple beyond the start is 80000, at 15000 along the chain; the
  // last is 160000, at 95000, since 180000 would be past the end. Start and end coincide on a
  // closed chain and yield one point, while an open chain of zero length yields both.
  return {
      // The leftover's place, L = 10, D = 3 (leftover 1).
      {"end", 10, false, Distance(3, Remainder::kEnd), {3, 6, 9}, 3},
      {"start", 10, false, Distance(3, Remainder::kStart), {1, 4, 7}, 3},
      {"centre",
       10,
       false,
       Distance(3, Remainder::kCentre),
       {0.5, 3.5, 6.5, 9.5},
       3},
      {"fit",
       10,
       false,
       Distance(3, Remainder::kFit),
       {third, 2 * third},
       third},
      {"fit rounds halves up",
       10,
       false,
       Distance(4, Remainder::kFit),
       {third, 2 * third},
       third},
      {"fit of less than half a distance",
       1,
       false,
       Distance(3, Remainder::kFit),
       {},
       1},
      {"count", 10, false, Count(4), {2.5, 5, 7.5}, 2.5},
      {"count of one part", 10, false, Count(1), {}, 10},

      // A whole number of distances: no point at the end, no leftover.
      {"whole 0.3 / 0.1, end",
       l03,
       false,
       Distance(0.1, Remainder::kEnd),
       {0.1, 0.2},
       0.1},
      {"whole 0.3 / 0.1, start",
       l03,
       false,
       Distance(0.1, Remainder::kStart),
       {0.1, 0.2},
       0.1},
      {"whole 0.3 / 0.1, centre",
       l03,
       false,
       Distance(0.1, Remainder::kCentre),
       {0.1, 0.2},
       0.1},
      {"whole 0.3 / 0.1, fit",
       l03,
       false,
       Distance(0.1, Remainder::kFit),
       {0.1, 0.2},
       l03 / 3},
      {"whole within epsilon",
       10,
       false,
       Distance(10 - 5e-9, Remainder::kStart),
       {},
       10 - 5e-9},
      {"just beyond epsilon, end",
       10,
       false,
       Distance(10 - 2e-8, Remainder::kEnd),
       {10 - 2e-8},
       10 - 2e-8},
      {"just beyond epsilon, start",
       10,
       false,
       Distance(10 - 2e-8, Remainder::kStart),
       {10 - (10 - 2e-8)},
       10 - 2e-8},

      // Shorter than one distance.
      {"short, end", 2, false, Distance(3, Remainder::kEnd), {}, 3},
      {"short, start", 2, false, Distance(3, Remainder::kStart), {}, 3},
      {"short, centre", 2, false, Distance(3, Remainder::kCentre), {1}, 3},

      // Start and end points.
      {"open, both ends",
       10,
       false,
       Distance(3, Remainder::kEnd, true, true),
       {0, 3, 6, 9, 10},
       3},
      {"closed, end point is the start",
       10,
       true,
       Distance(3, Remainder::kEnd, false, true),
       {0, 3, 6, 9},
       3},
      {"closed, both ends once",
       10,
       true,
       Distance(3, Remainder::kEnd, true, true),
       {0, 3, 6, 9},
       3},
      {"closed, whole, no point at the seam",
       12,
       true,
       Distance(3, Remainder::kEnd, true, false),
       {0, 3, 6, 9},
       3},
      {"closed count gives N points with the start",
       10,
       true,
       Count(4, true),
       {0, 2.5, 5, 7.5},
       2.5},
      {"closed count without it gives N - 1",
       10,
       true,
       Count(4),
       {2.5, 5, 7.5},
       2.5},

      // Round stations: k D - S inside the chain.
      {"round stations from 65 m, 100 m long",
       100000,
       false,
       RoundStations(20000, 65000),
       {15000, 35000, 55000, 75000, 95000},
       20000},
      {"round stations with both ends",
       100000,
       false,
       RoundStations(20000, 65000, true, true),
       {0, 15000, 35000, 55000, 75000, 95000, 100000},
       20000},
      {"a round station at the start and one at the end are no points",
       100000,
       false,
       RoundStations(20000, 60000),
       {20000, 40000, 60000, 80000},
       20000},
      {"within epsilon of the start and of the end",
       100000,
       false,
       RoundStations(20000, 60000 + kInside),
       {20000 - kInside, 40000 - kInside, 60000 - kInside, 80000 - kInside},
       20000},
      {"just beyond epsilon of the start",
       100000,
       false,
       RoundStations(20000, 60000 - kBeyond),
       {kBeyond, 20000 + kBeyond, 40000 + kBeyond, 60000 + kBeyond,
        80000 + kBeyond},
       20000},
      {"a negative start station counts up through zero",
       50000,
       false,
       RoundStations(20000, -5000),
       {5000, 25000, 45000},
       20000},
      {"a start station of 1e9 mm",
       30000,
       false,
       RoundStations(20000, 1e9 + 7000),
       {13000},
       20000},
      {"closed chain: the end point is the start",
       100,
       true,
       RoundStations(30, 10, false, true),
       {0, 20, 50, 80},
       30},
      {"round stations on a chain of no length",
       0,
       false,
       RoundStations(1e-300, 0, true, true),
       {0, 0},
       1e-300},
      {"round stations on a chain shorter than twice epsilon",
       1.5e-9,
       false,
       RoundStations(1e-15, -3e-8),
       {},
       1e-15},
      {"zero length, start point",
       0,
       true,
       Distance(3, Remainder::kCentre, true, true),
       {0},
       3},
  };
}

TEST(DivisionPlan, StationsOfEachMode) {
  for (const PlanCase& c : PlanCases()) {
    SCOPED_TRACE(c.name);
    const DivisionPlan plan(c.length, c.closed, c.request);
    ASSERT_EQ(plan.Status(), PlanStatus::kOk);
    const std::vector<double> got = plan.Stations();
    // The sizes must agree before the loop indexes both lists by the same i. A failed ASSERT
    // leaves the whole test, so later rows are then not run.
    ASSERT_EQ(got.size(), c.stations.size());
    EXPECT_EQ(plan.Size(), static_cast<std::int64_t>(c.stations.size()));
    for (std::size_t i = 0; i < got.size(); ++i) {
      // The tolerance is absolute. Above 8192 neighbouring doubles are already more than 1e-12
      // apart, so the long chains' stations must match exactly; their expected values are
      // therefore whole numbers or sums with binary fractions.
      EXPECT_NEAR(got[i], c.stations[i], kStationTolerance) << "point " << i;
    }
    // This comparison is relative, a few units in the last place, so it still means something for
    // a spacing of 1e-300, which a fixed tolerance would accept whatever it was.
    EXPECT_DOUBLE_EQ(plan.Spacing(), c.spacing);
  }
}

TEST(DivisionPlan, RoundStationsFromZeroAreTheLeftoverAtTheEnd) {
  // Station S = 0: the very doubles of Remainder::kEnd, whole numbers of
  // distances and the ends included.
  const double l03 = 0.1 + 0.1 + 0.1;
  // The lengths cover zero, less than one distance, whole multiples and a very long chain. At 1e7
  // - 1e-3 with a distance of 0.1 there would be about 1e8 points, beyond the limit, so both plans
  // are refused.
  for (const double length : {0.0, 2.0, 10.0, l03, 123456.789, 1e7 - 1e-3}) {
    for (const double d : {0.1, 3.0, 0.7, 10.0, 20000.0}) {
      for (const bool ends : {false, true}) {
        SCOPED_TRACE(std::to_string(length) + " / " + std::to_string(d));
        const DivisionPlan end(length, false,
                               Distance(d, Remainder::kEnd, ends, ends));
        const DivisionPlan round(length, false,
                                 RoundStations(d, 0.0, ends, ends));
        // Status is compared between the two plans rather than with kOk, because some combinations
        // are refused. Their size is then 0 and the loop below has nothing to compare.
        ASSERT_EQ(round.Status(), end.Status());
        ASSERT_EQ(round.Size(), end.Size());
        for (std::int64_t i = 0; i < end.Size(); ++i) {
          // Comparing bits also tells 0.0 from -0.0, which == treats as equal. ASSERT stops at the
          // first difference instead of reporting up to millions of them.
          ASSERT_EQ(std::bit_cast<std::uint64_t>(round.Station(i)),
                    std::bit_cast<std::uint64_t>(end.Station(i)))
              << "point " << i;
        }
      }
    }
  }
}

TEST(DivisionPlan, RoundStationsAreEachTheirOwnMultiple) {
  // A long chain at a start station that is no multiple: every point is
  // k D - S to the last bit, and the first and last lie inside the chain.
  const double start = 123456.789;
  const double d = 0.7;
  const double length = 1e6 + 0.3;
  const DivisionPlan plan(length, false, RoundStations(d, start));
  ASSERT_EQ(plan.Status(), PlanStatus::kOk);
  // The first multiple inside the chain: 123456.790 / 0.7 is 176366.84, so k starts at 176367 and
  // the first point lies near 0.111. The added 1e-3 excludes a multiple that close to the start;
  // here it does not change the result.
  const auto first = static_cast<std::int64_t>(std::ceil((start + 1e-3) / d));
  ASSERT_GT(plan.Size(), 1'000'000);
  // About 1.43 million points are planned; a stride of 9973 samples some 144 of them over the
  // whole length.
  for (std::int64_t i = 0; i < plan.Size(); i += 9973) {
    // Exact equality holds only if each station is one product less the start. Adding d repeatedly
    // would gather rounding error along the chain.
    EXPECT_EQ(plan.Station(i), static_cast<double>(first + i) * d - start);
  }
  EXPECT_GT(plan.Station(0), 0.0);
  // With the checks around it, this shows that no multiple is skipped: the first point is at most
  // one distance from the start, and one more distance after the last would pass the end.
  EXPECT_LE(plan.Station(0), d);
  EXPECT_LT(plan.Station(plan.Size() - 1), length);
  EXPECT_GT(plan.Station(plan.Size() - 1) + d, length);
  // Neither a start nor an end point was requested, so index 0 is already a division and the
  // divisions are the whole plan.
  EXPECT_EQ(plan.FirstDivision(), 0);
  EXPECT_EQ(plan.DivisionCount(), plan.Size());
}

TEST(DivisionPlan, WholeMultiplesCountExactly) {
  // L built as k distances added up, for distances that are no binary
  // fractions: k - 1 points, the last one distance before the end.
  for (const double d : {0.1, 0.3, 0.7, 1.1, 2.2, 1e-3, 123.456}) {
    for (const int k : {1, 2, 3, 7, 10, 1000, 12345}) {
      SCOPED_TRACE(std::to_string(d) + " x " + std::to_string(k));
      double length = 0;
      // Repeated addition lets rounding error build up, so the length may fall slightly to either
      // side of k times d. The count must come out as k - 1 regardless.
      for (int i = 0; i < k; ++i) length += d;
      // With no leftover to place, the four remainder modes must agree on the number of points and
      // on the first and last.
      for (const Remainder r : {Remainder::kEnd, Remainder::kStart,
                                Remainder::kCentre, Remainder::kFit}) {
        const DivisionPlan plan(length, false, Distance(d, r));
        ASSERT_EQ(plan.Size(), k - 1);
        // For k = 1 the plan is empty, and k - 2 would be a negative index. For k = 2 both checks
        // look at the same single point.
        if (k > 1) {
          EXPECT_NEAR(plan.Station(0), d, 1e-9 * length);
          EXPECT_NEAR(plan.Station(k - 2), length - d, 1e-9 * length);
        }
      }
    }
  }
}

TEST(DivisionPlan, TheLimitIsCountedBeforeAnyStation) {
  const std::int64_t max = chain::kMaxDivisionPoints;
  struct Case {
    const char* name;
    double length;
    DivisionRequest request;
    std::int64_t size;  // -1: refused
  };
  // At 1e7 and distance 1 the points 1 to 9999999 are one below the limit; the start point reaches
  // it and the end point exceeds it. Centring 1e7 + 0.5 gives one point more than the whole
  // distances, so it is refused. Fitting 1e7 + 1.4 rounds to 1e7 + 1 parts, hence 1e7 points. The
  // last two quotients overflow a double to infinity, so they must be judged before any conversion
  // to an integer.
  const Case cases[] = {
      {"L / D whole: one point fewer", 1e7, Distance(1, Remainder::kEnd),
       max - 1},
      {"with the start point: the limit itself", 1e7,
       Distance(1, Remainder::kEnd, true), max},
      {"with both ends: one beyond", 1e7,
       Distance(1, Remainder::kEnd, true, true), -1},
      {"centred leftover", 1e7 + 0.5, Distance(1, Remainder::kCentre), -1},
      {"fit", 1e7 + 1.4, Distance(1, Remainder::kFit), max},
      {"count at the limit with both ends", 5, Count(10'000'000, true, true),
       -1},
      {"count at the limit", 5, Count(10'000'000, true), max},
      {"quotient beyond any integer", 1e300, Distance(1e-300, Remainder::kEnd),
       -1},
      {"tiny distance", 1,
       Distance(std::numeric_limits<double>::denorm_min(), Remainder::kStart),
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DivisionPlan plan(c.length, false, c.request);
    if (c.size < 0) {
      EXPECT_EQ(plan.Status(), PlanStatus::kTooManyPoints);
      EXPECT_EQ(plan.Size(), 0);
    } else {
      ASSERT_EQ(plan.Status(), PlanStatus::kOk);
      EXPECT_EQ(plan.Size(), c.size);
      // The last point has to stop short of the end by the station epsilon, with 1e-12 allowed for
      // rounding. This works because no accepted case requests an end point, which would lie at
      // the length itself.
      EXPECT_LT(plan.Station(c.size - 1),
                c.length - chain::StationEpsilon(c.length) + 1e-12);
    }
  }
}

TEST(DivisionPlan, RequestsThatPlanNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double length;
    DivisionRequest request;
    PlanStatus status;
  };
  // Each row spoils one input and keeps the others valid, so the status identifies the cause. NaN
  // needs its own rows because it compares false with everything and would pass a plain test for d
  // <= 0. At 1e16 neighbouring doubles are 2 apart, so multiples of 1 can no longer all be told
  // apart.
  const Case cases[] = {
      {"length not a number", nan, Distance(1, Remainder::kEnd),
       PlanStatus::kNotMeasurable},
      {"infinite length", inf, Count(3), PlanStatus::kNotMeasurable},
      {"negative length", -1, Distance(1, Remainder::kEnd),
       PlanStatus::kNotMeasurable},
      {"zero distance", 10, Distance(0, Remainder::kEnd),
       PlanStatus::kBadRequest},
      {"negative distance", 10, Distance(-1, Remainder::kFit),
       PlanStatus::kBadRequest},
      {"distance not a number", 10, Distance(nan, Remainder::kEnd),
       PlanStatus::kBadRequest},
      {"infinite distance", 10, Distance(inf, Remainder::kEnd),
       PlanStatus::kBadRequest},
      {"zero parts", 10, Count(0), PlanStatus::kBadRequest},
      {"start station not a number", 10, RoundStations(1, nan),
       PlanStatus::kBadStartStation},
      {"infinite start station", 10, RoundStations(1, -inf),
       PlanStatus::kBadStartStation},
      {"start station beyond whole multiples", 10, RoundStations(1, 1e16),
       PlanStatus::kBadStartStation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DivisionPlan plan(c.length, false, c.request);
    EXPECT_EQ(plan.Status(), c.status);
    // A refused plan must look empty both through its size and through its list, so a caller that
    // loops over either does nothing.
    EXPECT_EQ(plan.Size(), 0);
    EXPECT_TRUE(plan.Stations().empty());
  }
}

TEST(DivisionPlan, StationsNeverReachTheEndOfATinyChain) {
  // 10 million parts of a 1 um chain: parts below epsilon near the end are
  // no division points.
  const double L = 1e-3;
  // Each part is 1e-10 mm long, so several divisions fall inside the epsilon before the end and
  // are dropped.
  const DivisionPlan plan(L, false, Count(10'000'000));
  ASSERT_EQ(plan.Status(), PlanStatus::kOk);
  const double eps = chain::StationEpsilon(L);
  // Guards the index Size() - 1 used below.
  ASSERT_GT(plan.Size(), 0);
  EXPECT_LT(plan.Station(plan.Size() - 1), L - eps);
  // One more part would reach the excluded stretch, so no division is dropped that could have
  // stayed.
  EXPECT_GE(plan.Station(plan.Size() - 1) + L / 1e7, L - eps);
}

}  // namespace
