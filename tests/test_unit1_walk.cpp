// The division walk seen from the host: the dialog is closed with OK over an
// interchange file, and the rewritten file is compared line by line.
#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <cstring>

#include "app/divpoint/Unit1.h"
#include "chain/DivisionWalk.h"
#include "drawn_arc_support.h"
#include "platform/Keyboard.h"
#include "platform/Regional.h"
#include "unit1_support.h"

namespace {

using namespace unit1_test;
using chain::kFirstEnd;
using chain::kSecondEnd;
using chain::kSegmentLine;

class WalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::OverrideNumberSeparators(platform::NumberSeparators{u".", u","});
  }
  void TearDown() override {
    platform::OverrideNumberSeparators(std::nullopt);
    platform::OverrideEscPressed({});
  }

  /// Runs the dialog over the host's file: show, the distance, OK. Returns
  /// the rewritten file's bytes.
  std::string RunOk(const std::string& hostFile, const std::string& distance) {
    TempFolder folder;
    WriteBytes(folder.File(u"JWC_TEMP.TXT"), hostFile);
    FakeWindow window;
    TForm1 form(window, folder.File(u"divpoint"));
    form.FormShow();
    window.edit = U16(distance);
    form.Button1Click();
    EXPECT_EQ(window.closedCount, 1) << "OK did not close the dialog";
    return ReadBytes(folder.File(u"JWC_TEMP.TXT"));
  }
};

TEST_F(WalkTest, ChainsAreDividedAlongThePath) {
  for (const WalkCase& c : WalkCases()) {
    SCOPED_TRACE(c.name);
    ExpectSameOutput(OutputLines(RunOk(HostFileOf(c), c.distance)),
                     ExpectedOutput(c));
  }
}

TEST_F(WalkTest, SegmentOfImmeasurableLengthIsPassedOver) {
  // The middle line, 2e308 long, is longer than any double: it adds nothing
  // and takes no point, and the walk goes on from its other end with the
  // 2 mm carried from the first line.
  const WalkCase c{"",
                   {"hp1 -1e308 0", "-1e308 0 -1e308 10", "-1e308 10 1e308 10",
                    "1e308 10 1e308 20"},
                   "4",
                   {Pt(-1e308, 4), Pt(-1e308, 8), Pt(1e308, 12), Pt(1e308, 16),
                    Pt(1e308, 20)},
                   "20.000"};
  ExpectSameOutput(OutputLines(RunOk(HostFileOf(c), c.distance)),
                   ExpectedOutput(c));
}

TEST_F(WalkTest, DistanceLostInTheLengthPlacesNoPoints) {
  // 1e17 - 1 is 1e17 again: every further point would be the same point.
  const WalkCase c{"", {"hp1 0 0", "0 0 1e17 0"}, "1", {}, ""};
  const std::vector<std::string> lines =
      OutputLines(RunOk(HostFileOf(c), c.distance));
  ASSERT_EQ(lines.size(), kOutputAttributes.size() + 1);
  EXPECT_EQ(lines.back().rfind("h#全長：1", 0), 0u) << lines.back();
}

TEST_F(WalkTest, EscapeAbandonsTheOutput) {
  std::vector<std::string> longLine = {"hp1 0 0", "0 0 10000 0"};
  std::vector<std::string> manySegments = {"hp1 0 0"};
  for (int i = 0; i < 1500; ++i) {
    manySegments.push_back(std::to_string(i) + " 0 " + std::to_string(i + 1) +
                           " 0");
  }
  const struct {
    const char* name;
    std::vector<std::string> host;
    const char* distance;
  } cases[] = {
      {"during_the_points_of_one_segment", longLine, "1"},
      {"between_segments_without_points", manySegments, "100000"},
  };
  platform::OverrideEscPressed([] { return true; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> host = {c.host[0]};
    host.insert(host.end(), kHostSettings.begin(), kHostSettings.end());
    host.insert(host.end(), c.host.begin() + 1, c.host.end());
    EXPECT_EQ(RunOk(HostFile(host), c.distance), "hq\r\n");
  }
}

TEST_F(WalkTest, EscapeIsTestedOncePerThousandPoints) {
  std::atomic<int> calls{0};
  platform::OverrideEscPressed([&calls] {
    ++calls;
    return false;
  });
  const std::vector<std::string> lines =
      OutputLines(RunOk(HostFile({"hp1 0 0", "0 0 2500 0"}), "1"));
  EXPECT_EQ(calls.load(), 2);
  EXPECT_EQ(lines.size(), kOutputAttributes.size() + 2500 + 1);
}

/// A chain of an arc of centre (0, 0) and a line leaving the arc's end
/// straight up (none when its length is 0), walked from the arc's start or
/// from the line's far end (the arc then back towards its start). A closed
/// arc is cut at its start. before: what the walk gave before arcs were
/// measured as drawn, for the record.
struct DrawnChain {
  const char* name;
  double r, he, sa, ea, ka;
  double sweep;  ///< the arc's sweep as drawn, degrees
  double line;   ///< the line's length, mm
  bool fromLine;
  const char* distance;
  std::size_t points;  ///< division points as drawn
  const char* before;
};

TEST_F(WalkTest, ArcsAreWalkedAsDrawn) {
  // Every point lies on the chain at a whole number of distances from the
  // start, by the test's own measure of the ellipse; the total is the arc's
  // length as drawn plus the line's.
  const std::vector<DrawnChain> cases = {
      {"circle from 400 to 10 degrees", 10, 1, 400, 10, 0, 330, 20, false, "3",
       25, "14.764 mm, 4 points on the line"},
      {"the same from the line's end", 10, 1, 400, 10, 0, 330, 20, true, "3",
       25, "14.764 mm, 6 points"},
      {"near circle from 400 to 10 degrees", 10, 0.99, 400, 10, 0, 330, 20,
       false, "3", 25, "223,013.297 mm, 74,337 points"},
      {"negative flattening, tilted 15", 20, -0.5, 30, 200, 15, 170, 12, false,
       "4.1", 14, "493,104.034 mm, 120,269 points"},
      {"the same from the line's end", 20, -0.5, 30, 200, 15, 170, 12, true,
       "4.1", 14, "493,104.034 mm, 120,269 points"},
      {"closed ellipse of negative flattening, cut at point 1", 20, -0.5, 40,
       40, 15, 360, 0, false, "5", 19, "no start found: file untouched"},
      {"positive flattening, as always", 20, 0.5, 30, 200, 15, 170, 12, true,
       "4.1", 14, "58.277 mm, 14 points"},
  };
  // Path positions agree within this (the walk's pieces against Simpson's
  // rule, and the point put back onto the ellipse).
  constexpr double kPathTolerance = 1e-7;
  for (const DrawnChain& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.name << " (before: " << c.before << ")");
    const drawn_arc::Ellipse ellipse(c.r, c.he, c.ka);
    const auto [t0, t1, start, end, arc] = ellipse.ArcOf(c.sa, c.sweep);
    const auto [sx, sy] = start;
    const auto [ex, ey] = end;
    const std::string arcLine = "ci 0 0 " + Num(c.r) + " " + Num(c.sa) + " " +
                                Num(c.ea) + " " + Num(c.he) + " " + Num(c.ka);
    const std::string line =
        Num(ex) + " " + Num(ey) + " " + Num(ex) + " " + Num(ey + c.line);
    const std::string point1 = c.fromLine
                                   ? "hp1 " + Num(ex) + " " + Num(ey + c.line)
                                   : "hp1 " + Num(sx) + " " + Num(sy);
    std::vector<std::string> host = {point1, "lg0", "ly0",
                                     "lc2",  "lt1", arcLine};
    if (c.line > 0) host.push_back(line);
    const std::vector<std::string> lines =
        OutputLines(RunOk(HostFile(host), c.distance));

    double d = 0;
    std::from_chars(c.distance, c.distance + std::strlen(c.distance), d);
    const double total = arc + c.line;
    ASSERT_EQ(lines.size(), kOutputAttributes.size() + c.points + 1);
    EXPECT_EQ(c.points, static_cast<std::size_t>(total / d));
    for (std::size_t k = 1; k <= c.points; ++k) {
      SCOPED_TRACE(testing::Message() << "point " << k);
      double x = 0, y = 0;
      ASSERT_TRUE(ParsePt(lines[kOutputAttributes.size() + k - 1], x, y));
      const double s = static_cast<double>(k) * d;  // path from the start
      // Along the arc from its start, or back along it after the line.
      const double onArc = c.fromLine ? s - c.line : s;
      if (onArc < 0) {
        EXPECT_NEAR(x, ex, kPathTolerance);
        EXPECT_NEAR(y, ey + c.line - s, kPathTolerance);
      } else if (onArc <= arc) {
        const double t = ellipse.Parameter(x, y, t0);
        const double along =
            c.fromLine ? ellipse.Length(t, t1) : ellipse.Length(t0, t);
        EXPECT_NEAR(along, onArc, kPathTolerance);
      } else {
        EXPECT_NEAR(x, ex, kPathTolerance);
        EXPECT_NEAR(y, ey + (s - arc), kPathTolerance);
      }
    }
    // The total, rounded to three decimals, with grouping commas.
    std::string shown = lines.back();
    std::erase(shown, ',');
    const std::string head = "h#全長：";
    ASSERT_EQ(shown.rfind(head, 0), 0u) << shown;
    double t = 0;
    std::from_chars(shown.data() + head.size(), shown.data() + shown.size(), t);
    EXPECT_NEAR(t, total, 0.0005 + 1e-9) << lines.back();
  }
}

TEST(DivisionWalk, MarksTheWalkedEndsUsedAndLeavesTheBranch) {
  // The lines of three_lines_at_one_point, tabled without a file.
  TJGdata jg;
  std::vector<TPntField> pnt = {
      {0, 0, kSegmentLine, kFirstEnd, 0, true},
      {10, 0, kSegmentLine, kSecondEnd, 0, true},
      {10, 10, kSegmentLine, kFirstEnd, 1, true},
      {10, 0, kSegmentLine, kSecondEnd, 1, true},
      {10, 0, kSegmentLine, kFirstEnd, 2, true},
      {20, 0, kSegmentLine, kSecondEnd, 2, true},
  };
  const chain::DivisionWalkResult r = chain::DivisionWalk(jg, pnt, 6, 0, 4);
  EXPECT_FALSE(r.stopped);
  EXPECT_DOUBLE_EQ(r.total, 20);
  const bool expectedFree[] = {false, false, false, false, true, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pnt[i].fl, expectedFree[i]) << i;
  EXPECT_EQ(jg.t_MemN, 5);  // five points
}

}  // namespace
