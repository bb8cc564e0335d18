// The division walk seen from the host: the dialog is closed with OK over an
// interchange file, and the rewritten file is compared line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>

#include "app/divpoint/Unit1.h"
#include "chain/DivisionWalk.h"
#include "chain/EndpointTable.h"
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

/// How closely a walk over a drawn chain follows the test's own measure.
struct Agreement {
  double path;      ///< path positions within this many mm,
  double pathPart;  ///< and this part of the path from the chain's start
  double offArc;    ///< points at most this far off the ellipse, mm (0: on it)
};

/// The drawn chain as the host's file holds it, its arc measured by the
/// test, and the distance.
struct DrawnChainFile {
  drawn_arc::Ellipse ellipse;
  drawn_arc::Ellipse::Arc arc;
  std::vector<std::string> host;
  double d = 0;
};

DrawnChainFile FileOf(const DrawnChain& c) {
  DrawnChainFile f{drawn_arc::Ellipse(c.r, c.he, c.ka), {}, {}, 0};
  f.arc = f.ellipse.ArcOf(c.sa, c.sweep);
  const auto [sx, sy] = f.arc.start;
  const auto [ex, ey] = f.arc.end;
  const std::string arcLine = "ci 0 0 " + Num(c.r) + " " + Num(c.sa) + " " +
                              Num(c.ea) + " " + Num(c.he) + " " + Num(c.ka);
  const std::string line =
      Num(ex) + " " + Num(ey) + " " + Num(ex) + " " + Num(ey + c.line);
  const std::string point1 = c.fromLine
                                 ? "hp1 " + Num(ex) + " " + Num(ey + c.line)
                                 : "hp1 " + Num(sx) + " " + Num(sy);
  f.host = {point1, "lg0", "ly0", "lc2", "lt1", arcLine};
  if (c.line > 0) f.host.push_back(line);
  std::from_chars(c.distance, c.distance + std::strlen(c.distance), f.d);
  return f;
}

/// Every point of the rewritten file lies on the chain at a whole number of
/// distances from the start, by the test's own measure of the ellipse; the
/// total shown is the arc's length as drawn plus the line's.
void ExpectWalkedAsDrawn(const DrawnChain& c, const DrawnChainFile& f,
                         const std::vector<std::string>& lines,
                         const Agreement& agree) {
  const auto [t0, t1, start, end, arc] = f.arc;
  const auto [ex, ey] = end;
  const double total = arc + c.line;
  ASSERT_EQ(lines.size(), kOutputAttributes.size() + c.points + 1);
  EXPECT_EQ(c.points, static_cast<std::size_t>(total / f.d));
  for (std::size_t k = 1; k <= c.points; ++k) {
    SCOPED_TRACE(testing::Message() << "point " << k);
    double x = 0, y = 0;
    ASSERT_TRUE(ParsePt(lines[kOutputAttributes.size() + k - 1], x, y));
    const double s = static_cast<double>(k) * f.d;  // path from the start
    const double near = agree.path + agree.pathPart * s;
    // Along the arc from its start, or back along it after the line.
    const double onArc = c.fromLine ? s - c.line : s;
    if (onArc < 0) {
      EXPECT_NEAR(x, ex, near);
      EXPECT_NEAR(y, ey + c.line - s, near);
    } else if (onArc <= arc) {
      const double t = f.ellipse.Parameter(x, y, t0, agree.offArc);
      const double along =
          c.fromLine ? f.ellipse.Length(t, t1) : f.ellipse.Length(t0, t);
      EXPECT_NEAR(along, onArc, near);
    } else {
      EXPECT_NEAR(x, ex, near);
      EXPECT_NEAR(y, ey + (s - arc), near);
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

TEST_F(WalkTest, ArcsAreWalkedAsDrawn) {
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
  // Path positions agree within 1e-7 mm (the walk's pieces against
  // Simpson's rule, and the point put back onto the ellipse).
  constexpr Agreement kAsDrawn{1e-7, 0, 0};
  for (const DrawnChain& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.name << " (before: " << c.before << ")");
    const DrawnChainFile f = FileOf(c);
    ExpectWalkedAsDrawn(c, f, OutputLines(RunOk(HostFile(f.host), c.distance)),
                        kAsDrawn);
  }
}

/// The walk's total over a drawn chain, by the division walk on its table
/// directly: the file shows it to three decimals only.
double WalkedTotal(const DrawnChain& c, const DrawnChainFile& f) {
  TJGdata jg;
  jg.A_Arc(0, 0, c.r, c.sa, c.ea, c.he, c.ka);
  const auto [ex, ey] = f.arc.end;
  if (c.line > 0) jg.A_Line(ex, ey, ex, ey + c.line);
  std::vector<TPntField> pnt;
  std::int32_t pn = 0;
  chain::MakeEndpointTable(jg, pnt, pn);
  const auto [sx, sy] =
      c.fromLine ? drawn_arc::Point{ex, ey + c.line} : f.arc.start;
  const std::int32_t ip = chain::FindFirstMatch(pnt, pn, sx, sy);
  EXPECT_GE(ip, 0) << "no start";
  if (ip < 0) return 0;
  return chain::DivisionWalk(jg, pnt, pn, ip, f.d).total;
}

/// Walks a chain whose arc is too small for a circle through three samples
/// of any of its 3600 pieces (or, in a control, has one on every piece), and
/// checks its points and total against the ellipse's exact length: points
/// at their path positions and the total within 1e-6 of the path, points on
/// the arc at most a chord's sagitta off the ellipse.
void ExpectSmallArcWalkedAsDrawn(const DrawnChain& c,
                                 const std::vector<std::string>& lines) {
  const DrawnChainFile f = FileOf(c);
  // A point placed on a piece's chord lies off the ellipse by at most the
  // piece's sagitta, curvature x chord^2 / 8 with chord = speed x dt (dt the
  // parameter's step, the sweep / 3600); curvature x speed^2 is a b / speed
  // on the ellipse of semi-axes a and b, at most max(a, b). One per cent more
  // for the terms beyond the first.
  constexpr double kPi = std::numbers::pi;
  const double dt = c.sweep * kPi / 180 / 3600;
  const double sagitta =
      std::max(std::fabs(c.r), std::fabs(c.r * c.he)) * dt * dt / 8;
  constexpr double kPathPart = 1e-6;
  ExpectWalkedAsDrawn(c, f, lines, {0, kPathPart, 1.01 * sagitta});
  const double exact = f.arc.length + c.line;
  EXPECT_NEAR(WalkedTotal(c, f), exact, kPathPart * exact);
}

TEST_F(WalkTest, SmallEllipticArcsAreMeasuredAsTheyAreWalked) {
  // Semi-axes a, b from 0.08 to 4 mm, flattening below and above 1 and
  // mirrored, tilted, sweeps of 30 to 270 degrees; walked from the arc's
  // start or from the line's far end. Each piece's samples are in line
  // within the geometry's absolute tolerance (their determinant, about
  // a b dt^3, below 1e-10), so every piece is measured and walked as its
  // chord; the last is a control whose pieces all have their circle.
  const std::vector<DrawnChain> cases = {
      {"a 0.5, b 0.08, 30 to 300 degrees, tilted 35", 0.5, 0.16, 30, 300, 35,
       270, 4, false, "0.05", 114, "4.000 mm, 80 points"},
      {"a 1, b 1.8, 120 to 180 degrees, tilted 20", 1, 1.8, 120, 180, 20, 60, 6,
       true, "0.1", 76, "6.000 mm, 60 points"},
      {"a 4, b 3.2, 350 to 20 degrees, tilted 345", 4, 0.8, 350, 20, 345, 30,
       10, false, "0.15", 77, "10.000 mm, 66 points"},
      {"mirrored, a 1.2, b 0.48, 200 to 300 degrees, tilted 60", 1.2, -0.4, 200,
       300, 60, 100, 5, true, "0.08", 85, "5.000 mm, 62 points"},
      {"a 0.75, b 3, 250 to 295 degrees, tilted 100", 0.75, 4, 250, 295, 100,
       45, 3, true, "0.07", 53, "3.000 mm, 42 points"},
      {"a 0.6, b 0.15, 270 to 90 degrees", 0.6, 0.25, 270, 90, 0, 180, 2, true,
       "0.04", 82, "2.000 mm, 49 points"},
      {"control: a 4, b 2, 0 to 270 degrees, tilted 15", 4, 0.5, 0, 270, 15,
       270, 6, false, "0.5", 41, "20.533 mm, 41 points"},
  };
  for (const DrawnChain& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.name << " (before: " << c.before << ")");
    ExpectSmallArcWalkedAsDrawn(
        c, OutputLines(RunOk(HostFile(FileOf(c).host), c.distance)));
  }
}

TEST_F(WalkTest, EllipticArcOfTwoMillimetresJoinedToALine) {
  // Semi-axis 2 mm, flattening 0.5, from 10 to 80 degrees: 1.897 mm of arc,
  // then a 20 mm line, divided every 0.3 mm. Six points fall on the arc and
  // 66 on the line; measured as nothing, the arc once had none of them.
  const DrawnChain c{
      "", 2,  0.5,   10,    80, 0,
      70, 20, false, "0.3", 72, "20.000 mm, 66 points, all on the line"};
  const std::vector<std::string> lines =
      OutputLines(RunOk(HostFile(FileOf(c).host), c.distance));
  ExpectSmallArcWalkedAsDrawn(c, lines);
  EXPECT_EQ(lines.back(), "h#全長：21.897mm");
}

TEST_F(WalkTest, FlatEllipseIsPassedOver) {
  // A flattening of 0 draws the ellipse as a line run over twice, along
  // which no parametric angle can be found: the arc measures nothing and
  // takes no point (none that is not a number), and the line after it is
  // divided from its start.
  const WalkCase c{
      "",
      {"hp1 10 0", "ci 0 0 10 0 90 0 0", "0 0 0 20"},
      "3",
      {Pt(0, 3), Pt(0, 6), Pt(0, 9), Pt(0, 12), Pt(0, 15), Pt(0, 18)},
      "20.000"};
  ExpectSameOutput(OutputLines(RunOk(HostFileOf(c), c.distance)),
                   ExpectedOutput(c));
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
