// The division walk seen from the host: the dialog is closed with OK over an
// interchange file, and the rewritten file is compared line by line.
#include <gtest/gtest.h>

#include <atomic>

#include "app/Unit1.h"
#include "chain/DivisionWalk.h"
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
  // The middle line is longer than any double: it adds nothing and takes no
  // point, and the walk goes on from its other end with the 2 mm carried
  // from the first line.
  const WalkCase c{
      "",
      {"hp1 0 0", "0 0 10 0", "10 0 1e308 0", "1e308 0 1e308 10"},
      "4",
      {Pt(4, 0), Pt(8, 0), Pt(1e308, 2), Pt(1e308, 6), Pt(1e308, 10)},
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
