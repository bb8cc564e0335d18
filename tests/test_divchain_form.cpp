// divchain's form with a test window: the settings file read and written, the
// summary of each mode, OK refusing what it cannot take (the dialog stays
// open, the host's file untouched), OK writing and closing, and the chain
// found on another thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/divchain/DivchainForm.h"
#include "app/divchain/DivchainTexts.h"
#include "platform/Keyboard.h"
#include "unit1_support.h"

namespace {

using divchain::DivchainControls;
using divchain::OkOutcome;
using divchain::SummaryStatus;
using unit1_test::HostFile;
using unit1_test::ReadBytes;
using unit1_test::TempFolder;
using unit1_test::U16;
using unit1_test::WriteBytes;

const std::string kMark = "\xEF\xBB\xBF";

/// The dialog's controls, recorded.
class TestWindow : public TDivchainWindow {
 public:
  DivchainControls controls;
  std::vector<std::u16string> statuses;  ///< every status text set, in order
  std::int32_t left = 0;
  std::int32_t top = 0;
  int closedCount = 0;

  DivchainControls Controls() const override { return controls; }
  void SetControls(const DivchainControls& c) override { controls = c; }
  void SetStatusText(const std::u16string& text) override {
    statuses.push_back(text);
  }
  std::int32_t Left() const override { return left; }
  std::int32_t Top() const override { return top; }
  void SetLeft(std::int32_t v) override { left = v; }
  void SetTop(std::int32_t v) override { top = v; }
  void Closed() override { ++closedCount; }
};

/// An L of 100 + 128.54 mm from indicated point 1 at the origin, and the
/// square of side 50 closed on itself.
const std::string kLHost = HostFile(
    {"hp1 0 0", "lg0", "ly0", "lc2", "lt1", "0 0 100 0", "100 0 100 128.54"});
const std::string kSquareHost =
    HostFile({"hp1 0 0", "0 0 50 0", "50 0 50 50", "50 50 0 50", "0 50 0 0"});
/// A line, then half a millimetre away another: the chain stops short.
const std::string kGapHost =
    HostFile({"hp1 0 0", "0 0 100 0", "100.5 0 200 0"});
const std::string kNoStartHost = HostFile({"hp1 5 5", "0 0 100 0"});
const std::string kNothingHost = HostFile({"hp1 0 0"});

class DivchainFormTest : public ::testing::Test {
 protected:
  std::u16string Exe() const { return folder.File(u"divchain"); }
  std::u16string TempFile() const { return folder.File(u"JWC_TEMP.TXT"); }
  std::u16string DatFile() const { return folder.File(u"divchain.dat"); }
  std::u16string AppPath() const { return folder.File(u""); }

  TempFolder folder;
  TestWindow window;
};

TEST_F(DivchainFormTest, DefaultsWithoutASettingsFile) {
  WriteBytes(TempFile(), kLHost);
  TDivchainForm form(window, Exe());
  form.FormShow();
  EXPECT_EQ(form.DatFile, DatFile());
  EXPECT_EQ(window.left, 50);
  EXPECT_EQ(window.top, 50);
  const DivchainControls& c = window.controls;
  EXPECT_EQ(c.mode, chain::DivisionMode::kDistance);
  EXPECT_EQ(c.value, u"10");
  EXPECT_EQ(c.remainder, chain::Remainder::kEnd);
  EXPECT_FALSE(c.startPoint || c.endPoint || c.csv);
  EXPECT_EQ(c.tick, u"");
  EXPECT_EQ(c.label, divchain::LabelKind::kNone);
  EXPECT_EQ(c.csvFile, folder.File(u"divchain.csv"));
  EXPECT_EQ(c.tolerance, u"0.00000001");
}

TEST_F(DivchainFormTest, EveryOptionIsKeptInTheSettingsFile) {
  WriteBytes(TempFile(), kLHost);
  const std::string expected = kMark +
                               "120\r\n-40\r\ncount\r\n7\r\ncentre\r\n1\r\n"
                               "0\r\n2.5\r\nstation\r\n1\r\npoints.csv\r\n"
                               "0.001\r\n-65000\r\n100000\r\n1\r\nacross\r\n"
                               "5000, -5000\r\n1\r\nall\r\n";
  {
    TDivchainForm form(window, Exe());
    form.FormShow();
    window.left = 120;
    window.top = -40;
    window.controls = DivchainControls{chain::DivisionMode::kCount,
                                       u"7",
                                       chain::Remainder::kCentre,
                                       true,
                                       false,
                                       u"2.5",
                                       divchain::LabelKind::kStation,
                                       true,
                                       u"points.csv",
                                       u"0.001",
                                       u"-65000",
                                       u"100000",
                                       u"1",
                                       divchain::LabelDirection::kAcross,
                                       u"5000, -5000",
                                       true,
                                       chain::ChainScope::kAll};
    form.Button2Click();
    EXPECT_EQ(window.closedCount, 1);
  }
  EXPECT_EQ(ReadBytes(DatFile()), expected);
  // Read back into a fresh dialog, and written back the same.
  TestWindow second;
  TDivchainForm form(second, Exe());
  form.FormShow();
  EXPECT_EQ(second.left, 120);
  EXPECT_EQ(second.top, -40);
  EXPECT_EQ(second.controls.mode, chain::DivisionMode::kCount);
  EXPECT_EQ(second.controls.value, u"7");
  EXPECT_EQ(second.controls.remainder, chain::Remainder::kCentre);
  EXPECT_TRUE(second.controls.startPoint);
  EXPECT_FALSE(second.controls.endPoint);
  EXPECT_EQ(second.controls.tick, u"2.5");
  EXPECT_EQ(second.controls.label, divchain::LabelKind::kStation);
  EXPECT_TRUE(second.controls.csv);
  EXPECT_EQ(second.controls.csvFile, u"points.csv");
  EXPECT_EQ(second.controls.tolerance, u"0.001");
  EXPECT_TRUE(second.controls.clockwise);
  form.Button2Click();
  EXPECT_EQ(ReadBytes(DatFile()), expected);
  // Cancel leaves the host's file as it was.
  EXPECT_EQ(ReadBytes(TempFile()), kLHost);
}

struct SummaryCase {
  std::string name;
  const std::string* host;
  std::function<void(DivchainControls&)> set;
  SummaryStatus status;
  std::string text;
};

TEST_F(DivchainFormTest, SummaryOfEachMode) {
  using chain::Remainder;
  const std::vector<SummaryCase> cases = {
      // 228.54 = 22 x 10 + 8.54.
      {"distance_end", &kLHost, [](DivchainControls&) {}, SummaryStatus::kReady,
       "全長 228.540mm　22点　間隔 10.000mm　残り 8.540mm"},
      {"distance_start", &kLHost,
       [](DivchainControls& c) { c.remainder = Remainder::kStart; },
       SummaryStatus::kReady,
       "全長 228.540mm　22点　間隔 10.000mm　残り 8.540mm"},
      // 4.27, 14.27, ... 224.27: one point more.
      {"distance_centre", &kLHost,
       [](DivchainControls& c) { c.remainder = Remainder::kCentre; },
       SummaryStatus::kReady,
       "全長 228.540mm　23点　間隔 10.000mm　残り 8.540mm"},
      // round(22.854) = 23 parts of 9.93652 mm, no leftover.
      {"distance_fit", &kLHost,
       [](DivchainControls& c) { c.remainder = Remainder::kFit; },
       SummaryStatus::kReady, "全長 228.540mm　22点　間隔 9.937mm"},
      {"distance_with_start_and_end", &kLHost,
       [](DivchainControls& c) { c.startPoint = c.endPoint = true; },
       SummaryStatus::kReady,
       "全長 228.540mm　24点　間隔 10.000mm　残り 8.540mm"},
      {"count", &kLHost,
       [](DivchainControls& c) {
         c.mode = chain::DivisionMode::kCount;
         c.value = u"4";
       },
       SummaryStatus::kReady, "全長 228.540mm　3点　間隔 57.135mm"},
      // A whole number of distances leaves nothing and no point at the end.
      {"closed_whole_multiple", &kSquareHost,
       [](DivchainControls& c) { c.value = u"50"; }, SummaryStatus::kReady,
       "全長 200.000mm　3点　間隔 50.000mm　残り 0.000mm"},
      // On a closed chain the end point is the start point, written once.
      {"closed_count_with_end_point", &kSquareHost,
       [](DivchainControls& c) {
         c.mode = chain::DivisionMode::kCount;
         c.value = u"4";
         c.endPoint = true;
       },
       SummaryStatus::kReady, "全長 200.000mm　4点　間隔 50.000mm"},
      {"too_many_points", &kLHost,
       [](DivchainControls& c) { c.value = u"0.00001"; },
       SummaryStatus::kTooManyPoints, "点が多すぎます（10000000点まで）"},
      {"stopped_short", &kGapHost, [](DivchainControls&) {},
       SummaryStatus::kReady,
       "全長 100.000mm　9点　間隔 10.000mm　残り "
       "0.000mm　連続線が途切れました"},
      {"no_start", &kNoStartHost, [](DivchainControls&) {},
       SummaryStatus::kNoChain, "分割開始点が検索出来ませんでした"},
      {"nothing_picked", &kNothingHost, [](DivchainControls&) {},
       SummaryStatus::kNoChain, "端点が検索出来ませんでした"},
      // Round stations from 65005: 65010 .. 65230, shown as chainage.
      {"round_stations", &kLHost,
       [](DivchainControls& c) {
         c.remainder = Remainder::kStation;
         c.startStation = u"65005";
       },
       SummaryStatus::kReady,
       "全長 228.540mm　23点　間隔 10.000mm　測点 No.3+5.01～No.3+5.23"},
      // Offset points count with their points; chainage labels show the
      // first and last division point's stations beside the leftover.
      {"chainage_and_offsets", &kLHost,
       [](DivchainControls& c) {
         c.startPoint = true;
         c.label = divchain::LabelKind::kChainage;
         c.pitch = u"100";
         c.decimals = u"3";
         c.offsets = u"5, -5";
       },
       SummaryStatus::kReady,
       "全長 228.540mm　69点　間隔 10.000mm　残り 8.540mm　"
       "測点 No.0+0.010～No.2+0.020"},
      {"too_many_points_with_offsets", &kLHost,
       [](DivchainControls& c) {
         c.value = u"0.0001";
         c.offsets = u"1,2,3,4";
       },
       SummaryStatus::kTooManyPoints, "点が多すぎます（10000000点まで）"},
      {"start_station_beyond_whole_multiples", &kLHost,
       [](DivchainControls& c) {
         c.remainder = Remainder::kStation;
         c.startStation = u"1e300";
       },
       SummaryStatus::kBadOption, "開始測点が間隔に比べて大きすぎます"},
      {"bad_value_before_the_chain", &kLHost,
       [](DivchainControls& c) { c.value = u"-3"; }, SummaryStatus::kBadOption,
       "分割距離には正の数を入力してください"},
  };
  for (const SummaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DeleteFileAt(DatFile());  // each case from the defaults
    WriteBytes(TempFile(), *c.host);
    TestWindow w;
    TDivchainForm form(w, Exe());
    form.FormShow();
    c.set(w.controls);
    const divchain::DivchainSummary s = form.UpdateSummary();
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.text, U16(c.text));
    ASSERT_FALSE(w.statuses.empty());
    EXPECT_EQ(w.statuses.back(), U16(c.text));
    form.Button2Click();
  }
}

struct RefusalCase {
  std::string name;
  std::function<void(DivchainControls&)> set;
  std::string status;
};

TEST_F(DivchainFormTest, OkRefusesBadValuesAndStaysOpen) {
  const std::vector<RefusalCase> cases = {
      {"distance_not_a_number", [](DivchainControls& c) { c.value = u"ten"; },
       "分割距離には正の数を入力してください"},
      {"distance_zero", [](DivchainControls& c) { c.value = u"0"; },
       "分割距離には正の数を入力してください"},
      {"count_not_whole",
       [](DivchainControls& c) {
         c.mode = chain::DivisionMode::kCount;
         c.value = u"2.5";
       },
       "分割数には1から10000000までの整数を入力してください"},
      {"count_beyond_the_limit",
       [](DivchainControls& c) {
         c.mode = chain::DivisionMode::kCount;
         c.value = u"10000001";
       },
       "分割数には1から10000000までの整数を入力してください"},
      {"tick_negative", [](DivchainControls& c) { c.tick = u"-1"; },
       "目盛りの長さには正の数を入力するか空欄にしてください"},
      {"tolerance_empty", [](DivchainControls& c) { c.tolerance = u""; },
       "許容差には正の数を入力してください"},
      {"tolerance_infinite", [](DivchainControls& c) { c.tolerance = u"inf"; },
       "許容差には正の数を入力してください"},
      {"csv_without_a_name",
       [](DivchainControls& c) {
         c.csv = true;
         c.csvFile = u"  ";
       },
       "CSVファイル名を入力してください"},
      {"too_many_points", [](DivchainControls& c) { c.value = u"1e-6"; },
       "点が多すぎます（10000000点まで）"},
      {"offset_zero", [](DivchainControls& c) { c.offsets = u"5000, 0"; },
       "オフセットには0以外の数をカンマで区切って入力してください"},
      {"pitch_negative", [](DivchainControls& c) { c.pitch = u"-20000"; },
       "ピッチには正の数を入力してください"},
      {"decimals_beyond_six", [](DivchainControls& c) { c.decimals = u"7"; },
       "桁数には0から6までの整数を入力するか空欄にしてください"},
      {"start_station_not_a_number",
       [](DivchainControls& c) { c.startStation = u"No.3"; },
       "開始測点には数を入力してください"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DeleteFileAt(DatFile());  // each case from the defaults
    WriteBytes(TempFile(), kLHost);
    TestWindow w;
    TDivchainForm form(w, Exe());
    form.FormShow();
    c.set(w.controls);
    form.Button1Click();
    EXPECT_EQ(w.closedCount, 0);
    ASSERT_FALSE(w.statuses.empty());
    EXPECT_EQ(w.statuses.back(), U16(c.status));
    EXPECT_EQ(ReadBytes(TempFile()), kLHost);
    // Put right, the same dialog's OK writes and closes.
    w.controls = DivchainControls{};
    form.Button1Click();
    EXPECT_EQ(w.closedCount, 1);
    EXPECT_EQ(form.LastOutcome(), OkOutcome::kWritten);
    EXPECT_NE(ReadBytes(TempFile()), kLHost);
  }
}

TEST_F(DivchainFormTest, OkWritesThePointsAndThePointListAndCloses) {
  WriteBytes(TempFile(), kLHost);
  TDivchainForm form(window, Exe());
  form.FormShow();
  window.controls.mode = chain::DivisionMode::kCount;
  window.controls.value = u"2";
  window.controls.startPoint = true;
  window.controls.csv = true;
  window.controls.csvFile = u"list.csv";  // beside the program
  form.Button1Click();
  EXPECT_EQ(window.closedCount, 1);
  EXPECT_EQ(form.LastOutcome(), OkOutcome::kWritten);
  EXPECT_EQ(form.Report(), U16("連続線 2/2本　全長 228.540mm　2点"));
  EXPECT_EQ(
      ReadBytes(TempFile()),
      HostFile({"lg0", "ly0", "lc2", "pn2", "lt1", "pt 0 0", "pt 100 14.27",
                "h#全長：228.540mm", "h#点数：2　間隔：114.270mm"}));
  EXPECT_EQ(ReadBytes(folder.File(u"list.csv")),
            kMark +
                "no,x,y,station,angle,offset,chain\r\n1,0,0,0,0,0,1\r\n"
                "2,100,14.27,114.27,90,0,1\r\n");
  EXPECT_TRUE(platform::IsExistingFile(DatFile()));
}

TEST_F(DivchainFormTest, NoChainKeepsTheDialogOpen) {
  WriteBytes(TempFile(), kNoStartHost);
  TDivchainForm form(window, Exe());
  form.FormShow();
  form.Button1Click();
  EXPECT_EQ(window.closedCount, 0);
  EXPECT_EQ(form.LastOutcome(), OkOutcome::kNoChain);
  EXPECT_EQ(window.statuses.back(), divchain_texts::kNoStart);
  form.Button2Click();
  EXPECT_EQ(ReadBytes(TempFile()), kNoStartHost);
}

TEST_F(DivchainFormTest, APointListThatCannotBeWrittenLeavesEverythingAsItWas) {
  WriteBytes(TempFile(), kLHost);
  TDivchainForm form(window, Exe());
  form.FormShow();
  window.controls.csv = true;
  window.controls.csvFile = u"no-such-folder/list.csv";
  form.Button1Click();
  EXPECT_EQ(window.closedCount, 0);
  EXPECT_EQ(form.LastOutcome(), OkOutcome::kListFailed);
  EXPECT_EQ(window.statuses.back(), u"CSVファイルのフォルダがありません");
  EXPECT_EQ(ReadBytes(TempFile()), kLHost);
  // A second OK after putting it right writes the division once, not twice.
  window.controls.csv = false;
  form.Button1Click();
  EXPECT_EQ(form.LastOutcome(), OkOutcome::kWritten);
  const std::string written = ReadBytes(TempFile());
  EXPECT_EQ(written.find("pt 10 0"), written.rfind("pt 10 0"));
  EXPECT_EQ(written.substr(0, 4), "lg0\r");
}

TEST_F(DivchainFormTest, TheChainIsFoundOnAnotherThreadOncePerTolerance) {
  WriteBytes(TempFile(), kLHost);
  TDivchainForm form(window, Exe());
  form.FormShow();
  EXPECT_EQ(form.UpdateSummary(false).status, SummaryStatus::kPending);
  EXPECT_EQ(window.statuses.back(), divchain_texts::kSearching);

  std::shared_ptr<const divchain::FoundChain> found;
  std::thread worker([picked = form.Picked(), &found] {
    found = divchain::FindChainOf(picked, {1e-8});
  });
  worker.join();
  form.AdoptChain(found);
  EXPECT_EQ(form.HeldChain(1e-8), found);
  const divchain::DivchainSummary s = form.UpdateSummary(false);
  EXPECT_EQ(s.status, SummaryStatus::kReady);
  EXPECT_EQ(s.found, found);
  // The walked chain and what is left for the preview.
  EXPECT_EQ(found->search.walkedSegments, 2);
  EXPECT_EQ(found->Tables()->EntLineN, 2);

  // Another tolerance wants another search.
  window.controls.tolerance = u"0.5";
  EXPECT_EQ(form.Summary(false).status, SummaryStatus::kPending);
  EXPECT_EQ(form.Summary(true).status, SummaryStatus::kReady);
  EXPECT_NE(form.HeldChain(0.5), nullptr);
  form.Button2Click();
}

// The window shows before the host's file is read: the summary waits for
// it, the file read on another thread is taken once, and an OK before it
// arrives reads the file itself and writes what FormShow's OK writes.
TEST_F(DivchainFormTest, TheHostFileMayArriveAfterTheWindowShows) {
  WriteBytes(TempFile(), kLHost);
  {
    TDivchainForm form(window, Exe());
    form.FormShowFirst();
    EXPECT_EQ(form.Picked(), nullptr);
    EXPECT_EQ(form.UpdateSummary(true).status, SummaryStatus::kPending);
    EXPECT_EQ(window.statuses.back(), divchain_texts::kSearching);
    TDivchainForm::PickedFile picked;
    std::thread reader(
        [&] { picked = TDivchainForm::ReadPicked(form.AppPath); });
    reader.join();
    EXPECT_TRUE(picked.problem.empty());
    form.AdoptPicked(picked);
    form.AdoptPicked(TDivchainForm::ReadPicked(form.AppPath));  // kept: first
    EXPECT_EQ(form.Picked(), picked.data);
    EXPECT_EQ(form.UpdateSummary(true).status, SummaryStatus::kReady);
    form.Button2Click();
  }
  EXPECT_EQ(ReadBytes(TempFile()), kLHost);

  TDivchainForm early(window, Exe());
  early.FormShowFirst();
  window.controls.mode = chain::DivisionMode::kCount;
  window.controls.value = u"2";
  window.controls.startPoint = true;
  early.Button1Click();
  EXPECT_EQ(early.LastOutcome(), OkOutcome::kWritten);
  EXPECT_EQ(
      ReadBytes(TempFile()),
      HostFile({"lg0", "ly0", "lc2", "pn2", "lt1", "pt 0 0", "pt 100 14.27",
                "h#全長：228.540mm", "h#点数：2　間隔：114.270mm"}));
}

// An OK before the window was shown reads nothing and writes nothing.
TEST_F(DivchainFormTest, OkBeforeTheWindowShowsDoesNothing) {
  WriteBytes(TempFile(), kLHost);
  TDivchainForm form(window, Exe());
  form.Button1Click();
  EXPECT_EQ(form.LastOutcome(), OkOutcome::kNone);
  EXPECT_EQ(form.Picked(), nullptr);
  EXPECT_EQ(ReadBytes(TempFile()), kLHost);
}

// The search on the host's tables as read finds the chain that the search
// on a copy finds, leaves the tables as they were, and copies them only where
// it must cut a circle or a closed arc in two.
TEST(DivchainFindChainOf, TheTablesAsReadGiveTheChainOfACopy) {
  struct Case {
    const char* name;
    std::function<void(TJGdata&)> add;
    bool copied;
  };
  const Case cases[] = {
      {"lines",
       [](TJGdata& jg) {
         jg.A_Line(10, 0, 10, 5);
         jg.A_Line(0, 0, 10, 0);
         jg.A_Line(3, 3, 4, 4);  // off the chain
       },
       false},
      {"lines and an open arc",
       [](TJGdata& jg) {
         jg.A_Line(0, 0, 10, 0);
         jg.A_Arc(10, 5, 5, 270, 90, 1, 0);
       },
       false},
      {"a circle", [](TJGdata& jg) { jg.A_Circle(5, 0, 5); }, true},
      {"a closed arc", [](TJGdata& jg) { jg.A_Arc(5, 0, 5, 180, 180, 1, 0); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto picked = std::make_shared<TJGdata>();
    c.add(*picked);
    picked->IPoints[1].flg = true;
    const std::int32_t lines = picked->EntLineN;
    const std::int32_t arcs = picked->EntArcN;
    const auto copy = divchain::FindChainOf(*picked, {1e-8});
    const auto asRead =
        divchain::FindChainOf(std::shared_ptr<const TJGdata>(picked), {1e-8});
    EXPECT_EQ(picked->EntLineN, lines);
    EXPECT_EQ(picked->EntArcN, arcs);
    EXPECT_EQ(asRead->data != nullptr, c.copied);
    EXPECT_EQ(asRead->Tables() == picked.get(), !c.copied);
    const divchain::SearchNotes& a = copy->search;
    const divchain::SearchNotes& b = asRead->search;
    EXPECT_EQ(b.status, chain::ChainStatus::kFound);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.walkedSegments, b.walkedSegments);
    EXPECT_EQ(a.pickedSegments, b.pickedSegments);
    EXPECT_EQ(copy->totalLength, asRead->totalLength);
    ASSERT_EQ(copy->Count(), 1u);
    ASSERT_EQ(asRead->Count(), 1u);
    EXPECT_EQ(copy->Closed(0), asRead->Closed(0));
    const std::vector<chain::WalkedSegment>& sa = copy->set.steps;
    const std::vector<chain::WalkedSegment>& sb = asRead->set.steps;
    ASSERT_EQ(sa.size(), sb.size());
    for (std::size_t i = 0; i < sa.size(); ++i) {
      EXPECT_EQ(sa[i].kind, sb[i].kind);
      EXPECT_EQ(sa[i].index, sb[i].index);
      EXPECT_EQ(sa[i].reversed, sb[i].reversed);
    }
    EXPECT_EQ(asRead->Tables()->EntArcN, copy->Tables()->EntArcN);
  }
}

TEST_F(DivchainFormTest, PreviewPointsAreSpreadOverTheDivision) {
  WriteBytes(TempFile(), kLHost);
  TDivchainForm form(window, Exe());
  form.FormShow();
  const divchain::DivchainSummary s = form.Summary();
  ASSERT_EQ(s.points, 22);
  const std::vector<chain::PathStation> all = divchain::PreviewPoints(s, 100);
  ASSERT_EQ(all.size(), 22u);
  EXPECT_DOUBLE_EQ(all[10].x, 100);  // station 110: 10 mm up the second line
  EXPECT_DOUBLE_EQ(all[10].y, 10);
  EXPECT_DOUBLE_EQ(all[10].angle, 90);
  const std::vector<chain::PathStation> few = divchain::PreviewPoints(s, 3);
  ASSERT_EQ(few.size(), 3u);
  EXPECT_DOUBLE_EQ(few[0].x, 10);   // the first point
  EXPECT_DOUBLE_EQ(few[2].y, 120);  // the last: station 220
  form.Button2Click();
}

/// A T of three lines of 20 mm meeting at (30, 0), a square ring of side 10
/// and a line of 20 mm on its own.
const std::string kSelectionHost =
    HostFile({"hp1 0 0", "10 0 30 0", "30 0 50 0", "30 0 30 20", "100 0 100 10",
              "100 10 110 10", "110 10 110 0", "110 0 100 0", "5 40 5 60"});

TEST_F(DivchainFormTest, EveryChainOfASelectionSummedUpAndPreviewed) {
  WriteBytes(TempFile(), kSelectionHost);
  TDivchainForm form(window, Exe());
  form.FormShow();
  window.controls.value = u"5";
  window.controls.scope = chain::ChainScope::kAll;
  // 3 points on each 20 mm chain, 7 on the ring (its end is its start).
  const divchain::DivchainSummary s = form.UpdateSummary();
  ASSERT_EQ(s.status, SummaryStatus::kReady);
  EXPECT_EQ(s.text,
            U16("連続線 5本　全長 120.000mm　19点　間隔 5.000mm　分岐 1か所"));
  EXPECT_EQ(s.points, 19);
  // Four of the 19 spread over the chains in their order: points 0, 6, 12
  // and 18, the first of the first chain, of the third, of the ring, and the
  // ring's last.
  const std::vector<chain::PathStation> few = divchain::PreviewPoints(s, 4);
  ASSERT_EQ(few.size(), 4u);
  const double want[][2] = {{15, 0}, {30, 5}, {105, 0}, {100, 5}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(few[i].x, want[i][0]) << i;
    EXPECT_DOUBLE_EQ(few[i].y, want[i][1]) << i;
  }
  EXPECT_EQ(divchain::PreviewPoints(s, 100).size(), 19u);
  // By count every chain has its own spacing: none is shown. Each segment
  // on its own is a search of its own, held beside nothing else.
  window.controls.mode = chain::DivisionMode::kCount;
  window.controls.value = u"4";
  window.controls.scope = chain::ChainScope::kEach;
  EXPECT_EQ(form.UpdateSummary().text, U16("連続線 8本　全長 120.000mm　24点"));
  EXPECT_EQ(form.HeldChain(1e-8, false, chain::ChainScope::kAll), nullptr);
  EXPECT_NE(form.HeldChain(1e-8, false, chain::ChainScope::kEach), nullptr);
  form.Button1Click();
  EXPECT_EQ(form.LastOutcome(), OkOutcome::kWritten);
  EXPECT_EQ(form.Report(), U16("連続線 8本　全長 120.000mm　24点"));
}

TEST_F(DivchainFormTest, EscapeAbandonsTheOutputToHq) {
  WriteBytes(TempFile(), kLHost);
  TDivchainForm form(window, Exe());
  form.FormShow();
  window.controls.value = u"0.1";  // 2285 points: Escape is tested twice
  window.controls.csv = true;
  platform::OverrideEscPressed([] { return true; });
  form.Button1Click();
  platform::OverrideEscPressed(nullptr);
  EXPECT_EQ(window.closedCount, 1);
  EXPECT_EQ(form.LastOutcome(), OkOutcome::kStopped);
  EXPECT_EQ(ReadBytes(TempFile()), "hq\r\n");
  EXPECT_FALSE(platform::IsExistingFile(folder.File(u"divchain.csv")));
}

/// The names in the test's folder.
std::vector<std::string> FolderNames(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// 68 562 output lines reach the host's file in pieces of 16 384 (and of 1000):
// the same host's file and point list as the output written at once, in
// either encoding of the host's file.
TEST_F(DivchainFormTest, ALongOutputWrittenInPiecesIsTheSameFile) {
  for (const std::string& host : {kLHost, kMark + kLHost}) {
    SCOPED_TRACE(host.size() == kLHost.size() ? "code page" : "UTF-8");
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::int32_t lines :
         {divchain::kHostFlushLines, 1000, std::int32_t{1} << 30}) {
      WriteBytes(TempFile(), host);
      TestWindow w;
      TDivchainForm form(w, Exe());
      form.FormShow();
      form.SetHostFlushLines(lines);
      w.controls.value = u"0.01";  // 22 854 points
      w.controls.endPoint = true;
      w.controls.tick = u"1";
      w.controls.label = divchain::LabelKind::kStation;
      w.controls.csv = true;
      form.Button1Click();
      ASSERT_EQ(form.LastOutcome(), OkOutcome::kWritten);
      files.emplace_back(ReadBytes(TempFile()),
                         ReadBytes(folder.File(u"divchain.csv")));
    }
    for (std::size_t k = 1; k < files.size(); ++k) {
      EXPECT_TRUE(files[k].first == files[0].first) << "pieces of " << k;
      EXPECT_TRUE(files[k].second == files[0].second) << "pieces of " << k;
    }
    // Beyond what the replacement gathers before it writes to the disk.
    EXPECT_GT(files[0].first.size(), std::size_t{1} << 20);
  }
}

// Escape after pieces went to the host's file: the file says "hq" only, and
// neither the part written nor a point list is left in the folder.
TEST_F(DivchainFormTest, EscapeAfterPiecesWereWrittenLeavesHqOnly) {
  WriteBytes(TempFile(), kLHost);
  const std::vector<std::string> before = FolderNames(folder);
  TDivchainForm form(window, Exe());
  form.FormShow();
  window.controls.value = u"0.01";
  window.controls.tick = u"1";
  window.controls.label = divchain::LabelKind::kNumber;  // three lines a point
  window.controls.csv = true;
  int tests = 0;
  // At the 20th test, 20 000 points: 60 000 lines, three pieces, more than a
  // megabyte written.
  platform::OverrideEscPressed([&tests] { return ++tests == 20; });
  form.Button1Click();
  platform::OverrideEscPressed(nullptr);
  EXPECT_EQ(form.LastOutcome(), OkOutcome::kStopped);
  EXPECT_EQ(ReadBytes(TempFile()), "hq\r\n");
  std::vector<std::string> after = FolderNames(folder);
  std::erase(after, "divchain.dat");  // the settings, written at closing
  EXPECT_EQ(after, before);
}

}  // namespace
