// The point limit: OK refuses a distance that would place more than
// chain::kMaxDivisionPoints points on the chain, with the dialog left open
// and the host's file untouched. The check counts exactly as the walk
// places: it is compared with the walk itself on chains of every kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/divpoint/DialogTexts.h"
#include "app/divpoint/Unit1.h"
#include "chain/DivisionLimits.h"
#include "chain/DivisionWalk.h"
#include "chain/EndpointTable.h"
#include "myfunc/MyFunc.h"
#include "platform/Regional.h"
#include "unit1_support.h"

namespace {

using namespace unit1_test;

/// The endpoint table of a host file, as OK builds it.
struct TabledChain {
  TJGdata jg;
  std::vector<TPntField> pnt;
  std::int32_t pn = 0;
  std::int32_t ip = -1;
};

/// host: the indicated point first, then the picked lines, circles and arcs.
std::unique_ptr<TabledChain> Table(const std::vector<std::string>& host) {
  TempFolder folder;
  std::vector<std::string> lines = {host[0]};
  lines.insert(lines.end(), kHostSettings.begin(), kHostSettings.end());
  lines.insert(lines.end(), host.begin() + 1, host.end());
  WriteBytes(folder.File(u"JWC_TEMP.TXT"), HostFile(lines));
  auto c = std::make_unique<TabledChain>();
  EXPECT_TRUE(c->jg.OpenTempFile(folder.File(u"JWC_TEMP.TXT")));
  chain::MakeEndpointTable(c->jg, c->pnt, c->pn);
  const chain::PlanePoint start = chain::IndicatedPoint1(c->jg);
  c->ip = chain::FindFirstMatch(c->pnt, c->pn, start.x, start.y);
  EXPECT_GE(c->ip, 0);
  return c;
}

std::vector<bool> FreeFlags(const std::vector<TPntField>& pnt) {
  std::vector<bool> flags;
  for (const TPntField& e : pnt) flags.push_back(e.fl);
  return flags;
}

/// 2^-10 mm: the walk's steps along a line from 0 are exact in binary.
constexpr double kBinaryStep = 0.0009765625;

TEST(PointLimit, TenMillionPointsPassOneMoreIsRefused) {
  const struct {
    const char* name;
    const char* end;  ///< x of the line's second end
    bool refused;
  } cases[] = {
      // 10,000,000 x 2^-10 mm: the last point lands on the line's end.
      {"exactly_the_limit", "9765.625", false},
      {"one_point_more", "9765.6259765625", true},
      {"just_short_of_one_more", "9765.62597656", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Table({"hp1 0 0", std::string("0 0 ") + c.end + " 0"});
    chain::ArcLengths arcs;
    EXPECT_EQ(chain::ExceedsPointLimit(t->jg, t->pnt, t->pn, t->ip, kBinaryStep,
                                       arcs),
              c.refused);
    EXPECT_EQ(FreeFlags(t->pnt), std::vector<bool>(2, true));
  }
}

TEST(PointLimit, CountsExactlyAsTheWalkPlaces) {
  std::vector<WalkCase> cases = WalkCases();
  cases.push_back({"elliptic_arc_then_a_line",
                   {"hp1 10 0", "ci 0 0 10 0 180 0.5 0", "-10 0 -10 -20"},
                   "3",
                   {},
                   ""});
  // Its end (0, 4) turned by 30 degrees about the centre.
  cases.push_back({"tilted_elliptic_arc_from_its_end",
                   {"hp1 -2 3.46410161513775", "ci 0 0 8 0 90 0.5 30"},
                   "1",
                   {},
                   ""});
  // The long line lies off the chain: the table's length alone allows far
  // more points than the chain takes.
  cases.push_back({"long_line_off_the_chain",
                   {"hp1 0 0", "0 0 10 0", "10 0 10 10", "50 50 100000 50"},
                   "1",
                   {},
                   ""});
  cases.push_back({"lines_meeting_within_the_tolerance",
                   {"hp1 0 0", "0 0 10 0", "10.000000005 0 10 10.5"},
                   "0.5",
                   {},
                   ""});
  for (const WalkCase& c : cases) {
    for (const std::string& distance :
         {c.distance, std::string("0.7"), std::string("0.013")}) {
      SCOPED_TRACE(c.name + " d=" + distance);
      const double d = ValReal(U16(distance));
      auto walked = Table(c.host);
      chain::DivisionWalk(walked->jg, walked->pnt, walked->pn, walked->ip, d);
      const std::int64_t points = walked->jg.t_MemN;

      auto t = Table(c.host);
      const std::vector<bool> before = FreeFlags(t->pnt);
      chain::ArcLengths arcs;
      auto exceeds = [&](std::int64_t limit) {
        return chain::ExceedsPointLimit(t->jg, t->pnt, t->pn, t->ip, d, arcs,
                                        limit);
      };
      EXPECT_FALSE(exceeds(points));
      if (points > 0) {
        EXPECT_TRUE(exceeds(points - 1));
      }
      EXPECT_FALSE(exceeds(points + 1));
      EXPECT_FALSE(exceeds(chain::kMaxDivisionPoints));
      EXPECT_EQ(FreeFlags(t->pnt), before);
    }
  }
}

TEST(PointLimit, MeasuredArcsWalkAsArcsMeasuredOnTheWay) {
  // A tilted elliptic arc, a line and a circular arc, end to end.
  const std::vector<std::string> host = {
      "hp1 8.66025403784439 5", "ci 0 0 10 0 180 0.5 30",
      "-8.66025403784439 -5 -20 -5", "ci -20 -15 10 90 180 1 0"};
  auto plain = Table(host);
  const chain::DivisionWalkResult a =
      chain::DivisionWalk(plain->jg, plain->pnt, plain->pn, plain->ip, 0.7);
  auto measured = Table(host);
  chain::ArcLengths arcs;
  EXPECT_FALSE(chain::ExceedsPointLimit(measured->jg, measured->pnt,
                                        measured->pn, measured->ip, 0.7, arcs));
  EXPECT_EQ(arcs.size(), 2u);
  const chain::DivisionWalkResult b = chain::DivisionWalk(
      measured->jg, measured->pnt, measured->pn, measured->ip, 0.7, &arcs);
  EXPECT_EQ(a.total, b.total);  // the same bits
  EXPECT_EQ(plain->jg.t_Mem, measured->jg.t_Mem);
  EXPECT_GT(b.total, 50);  // the whole chain
  EXPECT_GT(measured->jg.t_MemN, 70);
}

TEST(PointLimit, NothingToWalkIsNeverRefused) {
  auto t = Table({"hp1 0 0", "0 0 1e15 0"});
  chain::ArcLengths arcs;
  for (const double d : {0.0, -1.0}) {
    EXPECT_FALSE(
        chain::ExceedsPointLimit(t->jg, t->pnt, t->pn, t->ip, d, arcs));
  }
  for (const std::int32_t ip : {-1, 2}) {
    EXPECT_FALSE(chain::ExceedsPointLimit(t->jg, t->pnt, t->pn, ip, 1, arcs));
  }
  EXPECT_TRUE(chain::ExceedsPointLimit(t->jg, t->pnt, t->pn, t->ip, 1, arcs));
}

class PointLimitDialog : public ::testing::Test {
 protected:
  // The total length is written with the user's separators: fixed here.
  void SetUp() override {
    platform::OverrideNumberSeparators(platform::NumberSeparators{u".", u","});
  }
  void TearDown() override { platform::OverrideNumberSeparators(std::nullopt); }

  std::u16string Exe() const { return folder_.File(u"divpoint"); }
  std::u16string TempFile() const { return folder_.File(u"JWC_TEMP.TXT"); }

  TempFolder folder_;
  FakeWindow window_;
};

TEST_F(PointLimitDialog, TooManyPointsKeepTheDialogOpen) {
  WriteBytes(TempFile(), HostFile({"hp1 0 0", "lg0", "ly0", "lc2", "lt1",
                                   "0 0 9765.6259765625 0"}));
  const std::string host = ReadBytes(TempFile());
  TForm1 form(window_, Exe());
  form.FormShow();
  window_.edit = u"0.0009765625";
  form.Button1Click();
  const std::vector<std::u16string> expected = {
      u"", u"端点を検索中です", u"分割開始点を検索中です",
      std::u16string(dialog_texts::kTooManyPoints)};
  EXPECT_EQ(window_.statuses, expected);
  EXPECT_EQ(window_.closedCount, 0);
  EXPECT_FALSE(form.OKflag);
  EXPECT_EQ(ReadBytes(TempFile()), host);

  // A larger distance then divides the same chain.
  window_.edit = u"1000";
  form.Button1Click();
  EXPECT_EQ(window_.closedCount, 1);
  std::vector<std::string> expectedOutput = kOutputAttributes;
  for (int k = 1; k <= 9; ++k) expectedOutput.push_back(Pt(1000 * k, 0));
  expectedOutput.push_back("h#全長：9,765.626mm");
  ExpectSameOutput(OutputLines(ReadBytes(TempFile())), expectedOutput);
}

TEST_F(PointLimitDialog, CancelAfterTheRefusalLeavesTheHostFile) {
  WriteBytes(TempFile(), HostFile({"hp1 0 0", "0 0 1e15 0"}));
  const std::string host = ReadBytes(TempFile());
  TForm1 form(window_, Exe());
  form.FormShow();
  window_.edit = u"1";
  form.Button1Click();
  EXPECT_EQ(window_.statuses.back(), dialog_texts::kTooManyPoints);
  form.Button2Click();
  EXPECT_EQ(window_.closedCount, 1);
  EXPECT_EQ(ReadBytes(TempFile()), host);
}

TEST_F(PointLimitDialog, AnOkAfterARefusalCutsEachCircleOnce) {
  // A circle of radius 10 from point 1 at (10, 0): OK cuts it into two halves
  // at point 1. A refused OK has cut it already; the next OK must walk the
  // circle once, not the halves of both cuts.
  WriteBytes(TempFile(),
             HostFile({"hp1 10 0", "lg0", "ly0", "lc2", "lt1", "ci 0 0 10"}));
  TForm1 form(window_, Exe());
  form.FormShow();
  window_.edit = u"0.000001";
  form.Button1Click();
  ASSERT_EQ(window_.statuses.back(), dialog_texts::kTooManyPoints);
  window_.edit = u"100";
  form.Button1Click();
  ASSERT_EQ(window_.closedCount, 1);
  const std::vector<std::string> lines = OutputLines(ReadBytes(TempFile()));
  EXPECT_EQ(lines.back(), "h#全長：62.832mm");
}

}  // namespace
