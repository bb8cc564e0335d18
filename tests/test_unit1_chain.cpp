// The endpoint table, the start search and the next-segment index.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "app/divpoint/Unit1.h"
#include "chain/internal/EndpointIndex.h"
#include "unit1_support.h"

// Checks how the division dialog turns the lines, arcs and circles of a host file into a table of
// end points, finds the entry at point 1 and looks up the next free end. The table tests show a
// dialog over a temporary host file, call MakePntTable through the access struct and then
// FindStartPnt, which needs the table just built. The failure test goes through Button1Click and
// reads the status texts. The index test needs no dialog: it fills random tables and compares
// chain::EndpointIndex with a plain scan, clearing the flags of both ends after a hit.
struct TForm1TestAccess {
  static void MakePntTable(TForm1& f) { f.MakePntTable(); }
  static std::int32_t FindStartPnt(TForm1& f) { return f.FindStartPnt(); }
};

namespace {

using namespace unit1_test;
using chain::kFirstEnd;
using chain::kSecondEnd;
using chain::kSegmentArc;
using chain::kSegmentLine;

/// Entries compare within this (arc ends are computed with sines).
constexpr double kEndTolerance = 1e-9;

// One expected row: t1 tells line from arc, t2 first end from second. n counts from 0 within its
// own kind, so a line and an arc can both have n 0.
struct Entry {
  double x, y;
  std::int32_t t1, t2, n;
};

// start is an index into entries, or -1 when no entry lies at point 1.
struct TableCase {
  std::string name;
  std::vector<std::string> host;
  std::vector<Entry> entries;
  std::int32_t start;     ///< FindStartPnt
  std::int32_t arcCount;  ///< EntArcN after the table is built
};

/// A dialog shown over a host file in a temporary program folder.
class Shown {
 public:
  explicit Shown(const std::vector<std::string>& host)
      : form_(window_, folder_.File(u"divpoint")) {
    // The host file is written before the dialog is shown, so it is in place whenever the form
    // comes to read it.
    WriteBytes(folder_.File(u"JWC_TEMP.TXT"), HostFile(host));
    form_.FormShow();
  }
  TForm1& form() { return form_; }
  FakeWindow& window() { return window_; }

 private:
  // form_ is built from window_ and folder_, so both must stay declared above it. Destruction runs
  // in reverse, so the form goes before the things it was built from.
  TempFolder folder_;
  FakeWindow window_;
  TForm1 form_;
};

TEST(EndpointTable, TablesEndsAndFindsTheStart) {
  // About 8e-14 rather than 0, because the tabled π is cut short; that is far below kEndTolerance.
  const double d2 = 50 * std::cos(3.14159265358979 / 2);  // π as tabled
  // Among the rules held here: when two ends meet at point 1 the lower index wins, so entries 1
  // and 3 at (50, 0) give start 1. A circle is replaced by two halves, n 0 and 1, while a closed
  // arc keeps record 0 without ends and its halves are n 1 and 2, hence an arcCount of 3. Lines
  // come before arcs even when the host lists the arc first. An offset of 1e-8 from an end still
  // matches; 2e-8 does not.
  const std::vector<TableCase> cases = {
      {"line_started_at_its_second_end",
       {"hp1 100 0", "0 0 100 0"},
       {{0, 0, kSegmentLine, kFirstEnd, 0},
        {100, 0, kSegmentLine, kSecondEnd, 0}},
       1,
       0},
      {"shared_end_goes_to_the_first_line",
       {"hp1 50 0", "50 50 50 0", "0 0 50 0"},
       {{50, 50, kSegmentLine, kFirstEnd, 0},
        {50, 0, kSegmentLine, kSecondEnd, 0},
        {0, 0, kSegmentLine, kFirstEnd, 1},
        {50, 0, kSegmentLine, kSecondEnd, 1}},
       1,
       0},
      {"line_of_zero_length_makes_its_pair",
       {"hp1 5 5", "5 5 5 5"},
       {{5, 5, kSegmentLine, kFirstEnd, 0},
        {5, 5, kSegmentLine, kSecondEnd, 0}},
       0,
       0},
      {"circle_cut_at_point_1_and_opposite",
       {"hp1 0 50", "ci 0 0 50"},
       {{d2, 50, kSegmentArc, kFirstEnd, 0},
        {-d2, -50, kSegmentArc, kSecondEnd, 0},
        {-d2, -50, kSegmentArc, kFirstEnd, 1},
        {d2, 50, kSegmentArc, kSecondEnd, 1}},
       0,
       2},
      {"circle_with_point_1_off_it",
       {"hp1 0 60", "ci 0 0 50"},
       {{d2, 50, kSegmentArc, kFirstEnd, 0},
        {-d2, -50, kSegmentArc, kSecondEnd, 0},
        {-d2, -50, kSegmentArc, kFirstEnd, 1},
        {d2, 50, kSegmentArc, kSecondEnd, 1}},
       -1,
       2},
      {"circle_of_zero_radius_makes_nothing",
       {"hp1 0 0", "ci 0 0 0"},
       {},
       -1,
       0},
      {"closed_arc_equal_angles_only_its_halves",
       {"hp1 -10 0", "ci 0 0 10 30 30 1 0"},
       {{-10, 0, kSegmentArc, kFirstEnd, 1},
        {10, 0, kSegmentArc, kSecondEnd, 1},
        {10, 0, kSegmentArc, kFirstEnd, 2},
        {-10, 0, kSegmentArc, kSecondEnd, 2}},
       0,
       3},
      {"closed_arc_full_turn_only_its_halves",
       {"hp1 -10 0", "ci 0 0 10 30 390 1 0"},
       {{-10, 0, kSegmentArc, kFirstEnd, 1},
        {10, 0, kSegmentArc, kSecondEnd, 1},
        {10, 0, kSegmentArc, kFirstEnd, 2},
        {-10, 0, kSegmentArc, kSecondEnd, 2}},
       0,
       3},
      {"lines_before_arcs",
       {"hp1 10 0", "ci 0 0 10 0 90 1 0", "10 0 20 0"},
       {{10, 0, kSegmentLine, kFirstEnd, 0},
        {20, 0, kSegmentLine, kSecondEnd, 0},
        {10, 0, kSegmentArc, kFirstEnd, 0},
        {0, 10, kSegmentArc, kSecondEnd, 0}},
       0,
       1},
      {"point_1_off_by_two_tolerances",
       {"hp1 0.00000002 0", "0 0 100 0"},
       {{0, 0, kSegmentLine, kFirstEnd, 0},
        {100, 0, kSegmentLine, kSecondEnd, 0}},
       -1,
       0},
      {"point_1_off_by_exactly_the_tolerance",
       {"hp1 0.00000001 0", "0 0 100 0"},
       {{0, 0, kSegmentLine, kFirstEnd, 0},
        {100, 0, kSegmentLine, kSecondEnd, 0}},
       0,
       0},
      {"nothing_picked", {"hp1 0 0", "hhp1"}, {}, -1, 0},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new dialog and folder per case, so no count or entry carries over from the case before.
    Shown shown(c.host);
    TForm1& f = shown.form();
    TForm1TestAccess::MakePntTable(f);
    // Both sizes are asserted, not just expected, because the loop below indexes pnt by the
    // expected count.
    ASSERT_EQ(f.pn, static_cast<std::int32_t>(c.entries.size()));
    ASSERT_EQ(f.pnt.size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(f.pnt[i].x, c.entries[i].x, kEndTolerance);
      EXPECT_NEAR(f.pnt[i].y, c.entries[i].y, kEndTolerance);
      EXPECT_EQ(f.pnt[i].t1, c.entries[i].t1);
      EXPECT_EQ(f.pnt[i].t2, c.entries[i].t2);
      EXPECT_EQ(f.pnt[i].n, c.entries[i].n);
      // Nothing has been walked yet, so each entry must still be free.
      EXPECT_TRUE(f.pnt[i].fl);
    }
    EXPECT_EQ(f.JG->EntArcN, c.arcCount);
    EXPECT_EQ(TForm1TestAccess::FindStartPnt(f), c.start);
  }
}

// For an ellipse the parametric angle differs from the plain direction: the point at parameter 40
// is seen from the centre at about 22.8 degrees in the ellipse's own axes. A cut that used the
// direction would miss point 1.
TEST(EndpointTable, RotatedEllipseIsCutAtPoint1) {
  // A closed elliptic arc, semi-axes 10 and 5, turned by 30 degrees; point
  // 1 on it at parametric angle 40. The first half starts at point 1.
  const double pi = std::acos(-1.0);
  const double t = 40 * pi / 180, k = 30 * pi / 180;
  const double ex = 10 * std::cos(t), ey = 5 * std::sin(t);
  // Scale by the semi-axes, turn by 30 degrees, then shift by the centre (3, 4); this gives about
  // (8.03, 10.61).
  const double px = 3 + ex * std::cos(k) - ey * std::sin(k);
  const double py = 4 + ex * std::sin(k) + ey * std::cos(k);
  Shown shown({"hp1 " + Num(px) + " " + Num(py), "ci 3 4 10 0 360 0.5 30"});
  TForm1& f = shown.form();
  TForm1TestAccess::MakePntTable(f);
  ASSERT_EQ(f.pn, 4);
  EXPECT_EQ(f.JG->EntArcN, 3);
  // Record 0 is the closed arc itself, so the first half is record 1 and runs half a turn, from 40
  // to 220.
  EXPECT_NEAR(f.JG->EntArc[1].sa, 40, 1e-9);
  EXPECT_NEAR(f.JG->EntArc[1].ea, 220, 1e-9);
  EXPECT_NEAR(f.pnt[0].x, px, 1e-9);
  EXPECT_NEAR(f.pnt[0].y, py, 1e-9);
  EXPECT_EQ(TForm1TestAccess::FindStartPnt(f), 0);
}

// A circle of zero radius leaves the table empty, so the search stops at the ends. In the second
// case there are ends, but point 1 is a whole unit away from the nearest one.
TEST(EndpointTable, OkReportsWhatWasNotFound) {
  const struct {
    const char* name;
    std::vector<std::string> host;
    std::u16string last;
  } cases[] = {
      {"no_ends", {"hp1 0 0", "ci 0 0 0"}, u"端点が検索出来ませんでした"},
      {"no_start",
       {"hp1 0 1", "0 0 100 0"},
       u"分割開始点が検索出来ませんでした"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shown shown(c.host);
    // A valid distance, since OK does not search at all for one that is too small.
    shown.window().edit = u"10";
    shown.form().Button1Click();
    EXPECT_EQ(shown.window().closedCount, 0);
    EXPECT_FALSE(shown.form().OKflag);
    // back() on an empty vector is undefined, so the test has to stop here if no status was shown.
    ASSERT_FALSE(shown.window().statuses.empty());
    EXPECT_EQ(shown.window().statuses.back(), c.last);
  }
}

// ---------------------------------------------------------------------------
// The next-segment index gives the plain scan's answer.
// ---------------------------------------------------------------------------

/// The first free entry, in index order, that matches (x, y).
std::int32_t ScanFirstFree(const std::vector<TPntField>& pnt, double x,
                           double y) {
  for (std::size_t i = 0; i < pnt.size(); ++i) {
    if (pnt[i].fl && chain::MatchesPoint(pnt[i], x, y)) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

TEST(EndpointIndex, AgreesWithTheScanOnRandomChains) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double cell = 1.0 / 4096;  // the grid's cell, to sit on its edges
  // 2 to the power -20, a 256th of a cell, for places just beside zero.
  const double fine = 1.0 / 1048576;
  // Joint places: ordinary, on and beside cell edges, near zero on both
  // sides, large, huge and not finite.
  const double bases[] = {0.0,        -0.0,     12.5,      -37.25, 3 * cell,
                          -7 * cell,  5 * fine, -3 * fine, 1e-9,   -1e-9,
                          123456.789, 6.7e7,    1e13,      -1e13,  1e300,
                          -1e300,     inf,      nan};
  // Offsets within, at and just beyond the tolerance.
  const double offsets[] = {0.0,   4e-9,    -4e-9,    9.9e-9, -9.9e-9, 1e-8,
                            -1e-8, 1.01e-8, -1.01e-8, 2e-8,   -2e-8,   5e-7};
  // The fixed seed makes a failing run repeat with the same standard library.
  std::mt19937_64 rng(20240601);
  auto pick = [&](auto& array) {
    // The distribution includes its upper bound, hence the size less one.
    return array[std::uniform_int_distribution<std::size_t>(
        0, std::size(array) - 1)(rng)];
  };
  // Few joint places per run, so that ends meet, branch and nearly meet.
  auto coordinate = [&](const std::vector<double>& places) {
    // Two ends at one place can lie 9.9e-9 to either side of it: each matches the place, yet they
    // are 1.98e-8 apart and do not match each other. At 1e13 doubles are about 0.002 apart, so the
    // offsets vanish there.
    return places[std::uniform_int_distribution<std::size_t>(
               0, places.size() - 1)(rng)] +
           pick(offsets);
  };

  for (int run = 0; run < 200; ++run) {
    SCOPED_TRACE(run);
    std::vector<double> places;
    for (int k = 0; k < 4; ++k) places.push_back(pick(bases));
    const int segments = std::uniform_int_distribution<int>(1, 60)(rng);
    std::vector<TPntField> pnt;
    for (int s = 0; s < segments; ++s) {
      const std::int32_t t1 = s % 3 == 0 ? kSegmentArc : kSegmentLine;
      // The two ends of segment s are pushed together and land at 2s and 2s + 1; the partner
      // lookup below relies on this.
      pnt.push_back(
          {coordinate(places), coordinate(places), t1, kFirstEnd, s, true});
      pnt.push_back(
          {coordinate(places), coordinate(places), t1, kSecondEnd, s, true});
    }
    // The steps below clear flags in pnt without telling the index, so it can only agree with the
    // scan if it reads them from the table at each query.
    chain::EndpointIndex index(pnt, static_cast<std::int32_t>(pnt.size()),
                               chain::kPointMatch);
    // The walk's index, asked only at entries' own places, on a table of its
    // own that its answers use up in the same way.
    std::vector<TPntField> walked = pnt;
    using AtEndsIndex = chain::EndpointIndex<std::vector<TPntField>>;
    AtEndsIndex atEnds(walked, static_cast<std::int32_t>(walked.size()),
                       chain::kPointMatch, AtEndsIndex::Queries::kAtEnds);
    // Query at entries' own places and nearby, marking pairs used as a walk
    // would, until every entry is used.
    for (int step = 0; step < 4 * segments; ++step) {
      // Used entries are drawn too, so places whose own end is gone are also queried.
      const auto k = std::uniform_int_distribution<std::int32_t>(
          0, static_cast<std::int32_t>(pnt.size()) - 1)(rng);
      const TPntField& at = pnt[static_cast<std::size_t>(k)];
      // x is shifted on odd steps and y on steps not divisible by 3, so every sixth step asks at
      // the exact place.
      const double x = at.x + (step % 2 ? pick(offsets) : 0.0);
      const double y = at.y + (step % 3 ? pick(offsets) : 0.0);
      const std::int32_t expected = ScanFirstFree(pnt, x, y);
      ASSERT_EQ(index.FindFree(x, y), expected) << x << " " << y;
      if (expected >= 0) {
        pnt[expected].fl = false;
        // Flipping the lowest bit swaps the two ends of a segment: 6 gives 7 and 7 gives 6.
        pnt[expected ^ 1].fl = false;  // its partner
      }
      const TPntField& own = walked[static_cast<std::size_t>(k)];
      const std::int32_t expectedAt = ScanFirstFree(walked, own.x, own.y);
      std::int32_t matches = -1;
      // kLowestIndex is the tie rule that the scan follows. The value left in matches is not
      // checked.
      ASSERT_EQ(atEnds.FindFreeAt(k, chain::EndChoice::kLowestIndex, matches),
                expectedAt)
          << own.x << " " << own.y;
      if (expectedAt >= 0) {
        // The hits here can differ from those in pnt, as these queries are never shifted, so each
        // table keeps its own flags.
        walked[expectedAt].fl = false;
        walked[expectedAt ^ 1].fl = false;
      }
    }
  }
}

}  // namespace
