// divchain's output: the host commands of the points, ticks, labels and
// comments in the buffer, the point list's bytes, and the stop by Escape.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "app/divchain/DivchainOutput.h"
#include "platform/Keyboard.h"
#include "platform/Regional.h"

namespace {

using divchain::DivchainOptions;
using divchain::LabelKind;

class DivchainOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::OverrideNumberSeparators(platform::NumberSeparators{u".", u","});
    // The host's current attributes as its file gave them.
    JG.CurLGrp = 2;
    JG.CurLay = 11;
    JG.CurCol = 3;
    JG.CurLtp = 2;
    JG.WidF = true;
    JG.CurWid = 5;
    JG.CurMjs = 4;
  }
  void TearDown() override {
    platform::OverrideNumberSeparators(std::nullopt);
    platform::OverrideEscPressed({});
  }

  std::vector<std::u16string> Buffer() const {
    return {JG.t_Mem.begin(), JG.t_Mem.begin() + JG.t_MemN};
  }

  TJGdata JG;
};

/// An L-shaped open chain: 10 mm east, then 10 mm north.
chain::ChainPath Corner() {
  chain::ChainPath path({0, 0});
  path.AddLine({10, 0});
  path.AddLine({10, 10});
  return path;
}

DivchainOptions ByDistance(double d, bool start, bool end) {
  DivchainOptions o;
  o.division = {chain::DivisionMode::kDistance, d,     0,
                chain::Remainder::kEnd,         start, end};
  return o;
}

const std::vector<std::u16string> kAttributes = {u"lg2", u"lyB", u"lc3",
                                                 u"pn3", u"lt2", u"lw5"};

TEST_F(DivchainOutputTest, PointsTicksLabelsAndComments) {
  struct Case {
    const char* name;
    DivchainOptions options;
    std::vector<std::u16string> body;  // after the attributes
  };
  DivchainOptions ticks = ByDistance(5, true, true);
  ticks.tick = 2;
  DivchainOptions numbers = ByDistance(10, false, true);
  numbers.label = LabelKind::kNumber;
  DivchainOptions stations = ByDistance(7.25, false, false);
  stations.label = LabelKind::kStation;
  stations.division.remainder = chain::Remainder::kStart;
  DivchainOptions count;
  count.division = {chain::DivisionMode::kCount, 0,     3,
                    chain::Remainder::kEnd,      false, false};
  const std::vector<Case> cases = {
      {"points only",
       ByDistance(6, false, false),
       {u"pt 6 0", u"pt 10 2", u"pt 10 8", u"h#全長：20.000mm",
        u"h#点数：3　間隔：6.000mm"}},
      {"ticks across the direction of travel",
       ticks,
       {u"pt 0 0", u"0 -1 0 1", u"pt 5 0", u"5 -1 5 1",
        // On the corner: the segment that starts there, going north.
        u"pt 10 0", u"11 0 9 0", u"pt 10 5", u"11 5 9 5", u"pt 10 10",
        u"11 10 9 10", u"h#全長：20.000mm", u"h#点数：5　間隔：5.000mm"}},
      {"numbers in the current text kind",
       numbers,
       {u"cn4", u"pt 10 0", u"ch 10 0 1 0 \"1", u"pt 10 10",
        u"ch 10 10 1 0 \"2", u"h#全長：20.000mm",
        u"h#点数：2　間隔：10.000mm"}},
      {"stations with three decimals",
       stations,
       {u"cn4", u"pt 5.5 0", u"ch 5.5 0 1 0 \"5.500", u"pt 10 2.75",
        u"ch 10 2.75 1 0 \"12.750", u"h#全長：20.000mm",
        u"h#点数：2　間隔：7.250mm"}},
      {"count",
       count,
       {u"pt 6.66666666666667 0", u"pt 10 3.33333333333333",
        u"h#全長：20.000mm", u"h#点数：2　間隔：6.667mm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JG.StopJwwGaibu();
    JG.S_Init();
    const chain::ChainPath path = Corner();
    const chain::DivisionPlan plan(path.Length(), false, c.options.division);
    const divchain::DivchainOutputResult r =
        divchain::WriteDivchain(JG, path, plan, c.options);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.points, plan.Size());
    EXPECT_TRUE(r.csv.empty());
    std::vector<std::u16string> want = kAttributes;
    want.insert(want.end(), c.body.begin(), c.body.end());
    EXPECT_EQ(Buffer(), want);
  }
}

TEST_F(DivchainOutputTest, StationLabelsUseTheUsersSeparators) {
  platform::OverrideNumberSeparators(platform::NumberSeparators{u",", u"."});
  chain::ChainPath path({0, 0});
  path.AddLine({3000, 0});
  DivchainOptions o = ByDistance(1234.5, false, false);
  o.label = LabelKind::kStation;
  const chain::DivisionPlan plan(path.Length(), false, o.division);
  divchain::WriteDivchain(JG, path, plan, o);
  const std::vector<std::u16string> lines = Buffer();
  ASSERT_EQ(lines.size(), kAttributes.size() + 1 + 4 + 2);
  EXPECT_EQ(lines[8], u"ch 1234.5 0 1 0 \"1.234,500");
  EXPECT_EQ(lines[10], u"ch 2469 0 1 0 \"2.469,000");
  EXPECT_EQ(lines[11], u"h#全長：3.000,000mm");
}

TEST_F(DivchainOutputTest, PointListBytes) {
  // A closed 3-4-5 triangle whose last side heads a hair below east: its
  // direction, 359.99999999999994 degrees, is written 0, never 360.
  chain::ChainPath path({0, 0});
  path.AddLine({0, -3});
  path.AddLine({-4, 4e-15});
  path.AddLine({0, 0});
  DivchainOptions o = ByDistance(3, true, true);
  o.csvFile = u"points.csv";
  const chain::DivisionPlan plan(path.Length(), path.IsClosed(1e-8),
                                 o.division);
  const divchain::DivchainOutputResult r =
      divchain::WriteDivchain(JG, path, plan, o);
  const std::string want =
      "\xEF\xBB\xBF"
      "no,x,y,station,angle\r\n"
      "1,0,0,0,270\r\n"
      "2,0,-3,3,143.130102354156\r\n"
      "3,-2.4,-1.2,6,143.130102354156\r\n"
      "4,-3,3E-15,9,0\r\n";
  EXPECT_EQ(r.csv, want);
  EXPECT_EQ(r.points, 4);
}

TEST_F(DivchainOutputTest, EscapeStopsTheOutputEveryThousandPoints) {
  chain::ChainPath path({0, 0});
  path.AddLine({2500, 0});
  DivchainOptions o = ByDistance(1, false, true);
  o.csvFile = u"points.csv";
  const chain::DivisionPlan plan(path.Length(), false, o.division);
  ASSERT_EQ(plan.Size(), 2500);

  std::atomic<int> calls{0};
  platform::OverrideEscPressed([&calls] { return ++calls == 2; });
  const divchain::DivchainOutputResult stopped =
      divchain::WriteDivchain(JG, path, plan, o);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.points, 2000);
  EXPECT_TRUE(stopped.csv.empty());
  EXPECT_EQ(JG.t_Mem[JG.t_MemN - 1].rfind(u"pt ", 0), 0u)
      << "no comment after a stop";

  calls = 0;
  platform::OverrideEscPressed([&calls] {
    ++calls;
    return false;
  });
  const divchain::DivchainOutputResult done =
      divchain::WriteDivchain(JG, path, plan, o);
  EXPECT_FALSE(done.stopped);
  EXPECT_EQ(done.points, 2500);
  EXPECT_EQ(calls.load(), 2);
}

}  // namespace
