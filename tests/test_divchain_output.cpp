// divchain's output: the host commands of the points, ticks, labels and
// comments in the buffer, the point list's bytes, and the stop by Escape.
#include <gtest/gtest.h>

#include <algorithm>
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

/// The point list in CSV to sink.
divchain::ListOutputs Csv(divchain::ListSink sink) {
  return {{&divchain::kCsvList, std::move(sink)}};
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
    EXPECT_FALSE(r.listFailed);
    std::vector<std::u16string> want = kAttributes;
    want.insert(want.end(), c.body.begin(), c.body.end());
    EXPECT_EQ(Buffer(), want);
  }
}

TEST_F(DivchainOutputTest, LabelsReadAlikeWhateverTheUsersSeparators) {
  // The labels are part of the drawing: a period and no grouping. The
  // comments stay in the user's form.
  platform::OverrideNumberSeparators(platform::NumberSeparators{u",", u"."});
  chain::ChainPath path({0, 0});
  path.AddLine({3000, 0});
  DivchainOptions o = ByDistance(1234.5, false, false);
  o.label = LabelKind::kStation;
  const chain::DivisionPlan plan(path.Length(), false, o.division);
  divchain::WriteDivchain(JG, path, plan, o);
  const std::vector<std::u16string> lines = Buffer();
  ASSERT_EQ(lines.size(), kAttributes.size() + 1 + 4 + 2);
  EXPECT_EQ(lines[8], u"ch 1234.5 0 1 0 \"1234.500");
  EXPECT_EQ(lines[10], u"ch 2469 0 1 0 \"2469.000");
  EXPECT_EQ(lines[11], u"h#全長：3.000,000mm");
}

TEST_F(DivchainOutputTest, OffsetsStationsAndLabelsAcross) {
  struct Case {
    const char* name;
    DivchainOptions options;
    std::vector<std::u16string> body;  // after the attributes
  };
  // Offset points follow their point, its tick and its label, in the order
  // given; the joint takes the segment that starts there, the end the last.
  DivchainOptions offsets = ByDistance(10, true, true);
  offsets.tick = 2;
  offsets.label = LabelKind::kNumber;
  offsets.offsets = {1, -0.5};
  // Round stations from S = 7.5 mm every 5 mm, chainage at a 10 mm pitch,
  // across the chain from the tick's left end.
  DivchainOptions chainage = ByDistance(5, false, false);
  chainage.division.remainder = chain::Remainder::kStation;
  chainage.division.startStation = 7.5;
  chainage.tick = 2;
  chainage.label = LabelKind::kChainage;
  chainage.pitch = 10;
  chainage.decimals = 4;
  chainage.labelDirection = divchain::LabelDirection::kAcross;
  // Without ticks a label across starts at the point.
  DivchainOptions across = ByDistance(10, false, false);
  across.label = LabelKind::kStation;
  across.decimals = 0;
  across.labelDirection = divchain::LabelDirection::kAcross;
  const std::vector<Case> cases = {
      {"offsets",
       offsets,
       {u"cn4", u"pt 0 0", u"0 -1 0 1", u"ch 0 0 1 0 \"1", u"pt 0 1",
        u"pt 0 -0.5", u"pt 10 0", u"11 0 9 0", u"ch 10 0 1 0 \"2", u"pt 9 0",
        u"pt 10.5 0", u"pt 10 10", u"11 10 9 10", u"ch 10 10 1 0 \"3",
        u"pt 9 10", u"pt 10.5 10", u"h#全長：20.000mm",
        u"h#点数：9　間隔：10.000mm"}},
      {"chainage across at round stations",
       chainage,
       {u"cn4", u"pt 2.5 0", u"2.5 -1 2.5 1", u"ch 2.5 1 0 1 \"No.1",
        u"pt 7.5 0", u"7.5 -1 7.5 1", u"ch 7.5 1 0 1 \"No.1+0.0050",
        u"pt 10 2.5", u"11 2.5 9 2.5", u"ch 9 2.5 -1 0 \"No.2", u"pt 10 7.5",
        u"11 7.5 9 7.5", u"ch 9 7.5 -1 0 \"No.2+0.0050", u"h#全長：20.000mm",
        u"h#点数：4　間隔：5.000mm"}},
      {"across without ticks",
       across,
       {u"cn4", u"pt 10 0", u"ch 10 0 -1 0 \"10", u"h#全長：20.000mm",
        u"h#点数：1　間隔：10.000mm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JG.StopJwwGaibu();
    JG.S_Init();
    const chain::ChainPath path = Corner();
    const chain::DivisionPlan plan(path.Length(), false, c.options.division);
    const divchain::DivchainOutputResult r =
        divchain::WriteDivchain(JG, path, plan, c.options);
    EXPECT_EQ(r.points, plan.Size() * static_cast<std::int64_t>(
                                          1 + c.options.offsets.size()));
    std::vector<std::u16string> want = kAttributes;
    want.insert(want.end(), c.body.begin(), c.body.end());
    EXPECT_EQ(Buffer(), want);
  }
}

TEST_F(DivchainOutputTest, OffsetRowsOfAClosedChain) {
  // A closed square from station 100: the end point is the start, written
  // first, on the first side; an offset row repeats its point's no, station
  // and angle.
  chain::ChainPath path({0, 0});
  path.AddLine({10, 0});
  path.AddLine({10, 10});
  path.AddLine({0, 10});
  path.AddLine({0, 0});
  DivchainOptions o = ByDistance(10, false, true);
  o.division.startStation = 100;
  o.offsets = {2};
  o.csvFile = u"points.csv";
  const chain::DivisionPlan plan(path.Length(), path.IsClosed(1e-8),
                                 o.division);
  std::string csv;
  const divchain::DivchainOutputResult r = divchain::WriteDivchain(
      JG, path, plan, o, Csv([&csv](std::string_view bytes) {
        csv += bytes;
        return true;
      }));
  const std::string want =
      "\xEF\xBB\xBF"
      "no,x,y,station,angle,offset,chain\r\n"
      "1,0,0,100,0,0,1\r\n"
      "1,0,2,100,0,2,1\r\n"
      "2,10,0,110,90,0,1\r\n"
      "2,8,0,110,90,2,1\r\n"
      "3,10,10,120,180,0,1\r\n"
      "3,10,8,120,180,2,1\r\n"
      "4,0,10,130,270,0,1\r\n"
      "4,2,10,130,270,2,1\r\n";
  EXPECT_EQ(csv, want);
  EXPECT_EQ(r.points, 8);
  EXPECT_EQ(Buffer().back(), u"h#点数：8　間隔：10.000mm");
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
  std::string csv;
  const divchain::DivchainOutputResult r = divchain::WriteDivchain(
      JG, path, plan, o, Csv([&csv](std::string_view bytes) {
        csv += bytes;
        return true;
      }));
  const std::string want =
      "\xEF\xBB\xBF"
      "no,x,y,station,angle,offset,chain\r\n"
      "1,0,0,0,270,0,1\r\n"
      "2,0,-3,3,143.130102354156,0,1\r\n"
      "3,-2.4,-1.2,6,143.130102354156,0,1\r\n"
      "4,-3,3E-15,9,0,0,1\r\n";
  EXPECT_EQ(csv, want);
  EXPECT_EQ(r.points, 4);
}

// The point list goes to its sink as it is produced, in blocks; a sink that
// refuses (a full disk) ends the output at once.
TEST_F(DivchainOutputTest, ThePointListIsHandedOnAsItIsProduced) {
  chain::ChainPath path({0, 0});
  path.AddLine({100000, 0});
  DivchainOptions o = ByDistance(1, false, false);
  o.csvFile = u"points.csv";
  const chain::DivisionPlan plan(path.Length(), false, o.division);
  std::size_t blocks = 0;
  std::size_t bytes = 0;
  const divchain::DivchainOutputResult whole =
      divchain::WriteDivchain(JG, path, plan, o, Csv([&](std::string_view b) {
                                ++blocks;
                                bytes += b.size();
                                return true;
                              }));
  EXPECT_FALSE(whole.listFailed);
  EXPECT_EQ(whole.points, plan.Size());
  EXPECT_GT(blocks, 10u) << "never held whole";
  EXPECT_GT(bytes, 100000u * 10);

  JG.StopJwwGaibu();
  const divchain::DivchainOutputResult refused = divchain::WriteDivchain(
      JG, path, plan, o, Csv([](std::string_view) { return false; }));
  EXPECT_TRUE(refused.listFailed);
  EXPECT_LT(refused.points, plan.Size());
}

// The host's file goes to its sink in pieces as the buffer fills, the
// buffer never much beyond a piece: the pieces and the rest
// are the file of the same output held whole, in either encoding, whatever
// the piece's size. A sink that refuses (a full disk) ends the output at
// once.
TEST_F(DivchainOutputTest, TheHostsFileIsHandedOnInPieces) {
  chain::ChainPath path({0, 0});
  path.AddLine({20000, 0});
  DivchainOptions o = ByDistance(1, true, true);
  o.tick = 2;
  o.label = LabelKind::kNumber;  // three lines a point
  const chain::DivisionPlan plan(path.Length(), false, o.division);
  const auto save = [](TJGdata& g, std::string& bytes) {
    return g.EncodeTempFile([&bytes](std::string_view b) {
      bytes += b;
      return true;
    });
  };
  for (const bool utf8 : {false, true}) {
    JG.MojiCode = utf8;
    JG.StopJwwGaibu();
    JG.S_Init();
    std::string whole;
    divchain::WriteDivchain(JG, path, plan, o);
    ASSERT_TRUE(save(JG, whole));
    for (const std::int32_t lines : {7, divchain::kHostFlushLines}) {
      SCOPED_TRACE(std::to_string(lines) + (utf8 ? " lines, UTF-8" : " lines"));
      JG.StopJwwGaibu();
      JG.S_Init();
      std::string pieces;
      std::int32_t largest = 0;
      const divchain::HostFileSink host{[&](std::string_view b) {
                                          largest =
                                              std::max(largest, JG.t_MemN);
                                          pieces += b;
                                          return true;
                                        },
                                        lines};
      const divchain::DivchainOutputResult r =
          divchain::WriteDivchain(JG, path, plan, o, {}, host);
      EXPECT_FALSE(r.hostFailed);
      EXPECT_EQ(r.points, plan.Size());
      EXPECT_LT(largest, 2 * lines);
      ASSERT_TRUE(save(JG, pieces));
      ASSERT_EQ(pieces.size(), whole.size());
      EXPECT_TRUE(pieces == whole);
    }
  }

  JG.StopJwwGaibu();
  const divchain::DivchainOutputResult refused = divchain::WriteDivchain(
      JG, path, plan, o, {},
      {[](std::string_view) { return false; }, divchain::kHostFlushLines});
  EXPECT_TRUE(refused.hostFailed);
  EXPECT_LT(refused.points, plan.Size());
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
  const divchain::DivchainOutputResult stopped = divchain::WriteDivchain(
      JG, path, plan, o, Csv([](std::string_view) { return true; }));
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.points, 2000);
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
