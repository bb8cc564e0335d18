// The Linux program divchain as a script runs it: copied into a folder beside
// JWC_TEMP.TXT and started with options. Exit status, the host's file
// (unchanged unless the run succeeds), the point list, the settings file and
// the one line on standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "myfunc/MyFunc.h"
#include "program_support.h"
#include "unit1_support.h"

namespace {

using namespace unit1_test;

using RunResult = program_test::ShellRun;

/// A program folder with its own copy of divchain.
class ProgramFolder {
 public:
  ProgramFolder() { program_test::CopyProgram(folder_.path(), "divchain"); }

  std::u16string File(std::u16string_view name) const {
    return folder_.File(name);
  }
  std::u16string TempFile() const { return File(u"JWC_TEMP.TXT"); }
  std::u16string DatFile() const { return File(u"divchain.dat"); }

  RunResult Run(const std::string& args) const {
    return program_test::RunInFolder(folder_.path(), "./divchain " + args);
  }

 private:
  TempFolder folder_;
};

/// An L of 60 + 40 mm, then a line 0.5 mm beyond its end.
const std::string kHost = HostFile({"hp1 0 0", "lg0", "ly0", "lc2", "lt1",
                                    "0 0 60 0", "60 0 60 40", "60.5 40 90 40"});

TEST(DivchainProgram, WritesTheDivisionAndReportsTheChain) {
  ProgramFolder p;
  WriteBytes(p.TempFile(), kHost);
  const RunResult r =
      p.Run("--distance 30 --end-point --tick 2 --label=number --csv list.csv");
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(ReadBytes(p.TempFile()), HostFile({"lg0",
                                               "ly0",
                                               "lc2",
                                               "pn2",
                                               "lt1",
                                               "cn1",
                                               "pt 30 0",
                                               "30 -1 30 1",
                                               "ch 30 0 1 0 \"1",
                                               "pt 60 0",
                                               "61 0 59 0",
                                               "ch 60 0 1 0 \"2",
                                               "pt 60 30",
                                               "61 30 59 30",
                                               "ch 60 30 1 0 \"3",
                                               "pt 60 40",
                                               "61 40 59 40",
                                               "ch 60 40 1 0 \"4",
                                               "h#全長：100.000mm",
                                               "h#点数：4　間隔：30.000mm"}));
  EXPECT_EQ(
      ReadBytes(p.File(u"list.csv")),
      "\xEF\xBB\xBFno,x,y,station,angle,offset,chain\r\n1,30,0,30,0,0,1\r\n"
      "2,60,0,60,90,0,1\r\n3,60,30,90,90,0,1\r\n4,60,40,100,90,0,1\r\n");
  EXPECT_EQ(r.err,
            "divchain: 連続線 2/3本　全長 100.000mm　4点　連続線が途切れました "
            "(60, 40) 隙間 0.5mm\n");
  EXPECT_EQ(r.out, "");
  // The settings the dialog would keep for the same options.
  EXPECT_EQ(
      ReadBytes(p.DatFile()),
      "\xEF\xBB\xBF"
      "50\r\n50\r\ndistance\r\n30\r\nend\r\n0\r\n1\r\n2\r\n"
      "number\r\n1\r\n" +
          platform::EncodeUtf8(p.File(u"list.csv")) +
          "\r\n0.00000001\r\n0\r\n20000\r\n\r\nhorizontal\r\n\r\n0\r\none\r\n");
}

TEST(DivchainProgram, AToleranceJoinsTheGap) {
  ProgramFolder p;
  WriteBytes(p.TempFile(), kHost);
  const RunResult r = p.Run("--count 2 --tolerance 0.5");
  EXPECT_EQ(r.exitStatus, 0);
  // 60 + 40 + 29.5 mm: the half-millimetre gap is not counted, and it is
  // the largest gap joined.
  EXPECT_EQ(r.err,
            "divchain: 連続線 3/3本　全長 129.500mm　1点　最大隙間 0.5mm\n");
  EXPECT_EQ(OutputLines(ReadBytes(p.TempFile()))[5], "pt 60 4.75");
}

struct FailureCase {
  std::string name;
  std::string host;  ///< the host's file (UTF-8 lines, CR LF, code page 932)
  std::string args;
  int exitStatus;
  std::string err;
  bool datWritten;
};

TEST(DivchainProgram, FailuresLeaveTheHostsFileAsItWas) {
  // Every usage error ends with the hint to --help.
  const std::string kHint = "; try 'divchain --help'\n";
  const std::string noStart = HostFile({"hp1 5 5", "0 0 60 0"});
  const std::vector<FailureCase> cases = {
      {"no_start", noStart, "--distance 10", 1,
       "divchain: 分割開始点が検索出来ませんでした\n", true},
      {"nothing_picked", HostFile({"hp1 0 0"}), "--count 3", 1,
       "divchain: 端点が検索出来ませんでした\n", true},
      {"too_many_points", kHost, "--distance 0.000001", 1,
       "divchain: 点が多すぎます（10000000点まで）\n", true},
      {"csv_folder_missing", kHost, "--distance 10 --csv missing/list.csv", 1,
       "divchain: CSVファイルのフォルダがありません\n", true},
      {"start_station_beyond_whole_multiples", kHost,
       "--distance 1 --remainder station --start-station 1e17", 1,
       "divchain: 開始測点が間隔に比べて大きすぎます\n", true},
      {"unknown_option", kHost, "--distance 10 --colour 3", 2,
       "divchain: unrecognized option '--colour'" + kHint, false},
      {"distance_and_count", kHost, "--distance 10 --count 3", 2,
       "divchain: options '--distance' and '--count' exclude each other" +
           kHint,
       false},
      {"neither", kHost, "--tick 1", 2,
       "divchain: one of '--distance' and '--count' is required" + kHint,
       false},
      {"zero_distance", kHost, "--distance 0", 2,
       "divchain: option '--distance' needs a positive number, not '0'" + kHint,
       false},
      {"count_not_whole", kHost, "--count 2.5", 2,
       "divchain: option '--count' needs a whole number from 1 to 10000000, "
       "not '2.5'" +
           kHint,
       false},
      {"tolerance_missing", kHost, "--distance 10 --tolerance", 2,
       "divchain: option '--tolerance' needs a value" + kHint, false},
      {"remainder_with_count", kHost, "--count 3 --remainder end", 2,
       "divchain: option '--remainder' applies only with '--distance'" + kHint,
       false},
      {"argument_after_the_options' end", kHost, "--count 3 -- extra", 2,
       "divchain: unexpected argument 'extra'" + kHint, false},
      {"no_host_file", "", "--count 3", 1, "divchain: JWC_TEMP.TXTが空です\n",
       true},
      {"no_indicated_point_1", HostFile({"0 0 60 0"}), "--count 3", 1,
       "divchain: 指示点1がありません\n", true},
      {"nothing_picked_of_all", HostFile({"hp1 0 0"}), "--count 3 --chains all",
       1, "divchain: 端点が検索出来ませんでした\n", true},
      // 4,000,000 points on each of three segments: the limit counts them all.
      {"too_many_points_over_the_chains",
       HostFile({"hp1 0 0", "0 0 1 0", "0 5 1 5", "0 9 1 9"}),
       "--count 3999999 --chains each", 1,
       "divchain: 点が多すぎます（10000000点まで）\n", true},
      {"unknown_chains", kHost, "--count 3 --chains every", 2,
       "divchain: option '--chains' needs one, all or each, not 'every'" +
           kHint,
       false},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder p;
    WriteBytes(p.TempFile(), c.host);
    const RunResult r = p.Run(c.args);
    EXPECT_EQ(r.exitStatus, c.exitStatus);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(ReadBytes(p.TempFile()), c.host);
    EXPECT_EQ(platform::IsExistingFile(p.DatFile()), c.datWritten);
    EXPECT_FALSE(platform::IsExistingFile(p.File(u"missing/list.csv")));
  }
}

TEST(DivchainProgram, HelpAndVersionTouchNothing) {
  for (const std::string args :
       {"--help", "--version", "--distance 5 --help"}) {
    SCOPED_TRACE(args);
    ProgramFolder p;
    WriteBytes(p.TempFile(), kHost);
    const RunResult r = p.Run(args);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_NE(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadBytes(p.TempFile()), kHost);
    EXPECT_FALSE(platform::IsExistingFile(p.DatFile()));
  }
}

double Real(const std::string& text) {
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

/// With the default tolerance and --distance, divchain walks divpoint's
/// chains and places divpoint's points, but for a point at the very end of
/// the chain, which is no division point of divchain's.
TEST(DivchainProgram, DivpointsChainsAndPoints) {
  for (const WalkCase& c : WalkCases()) {
    SCOPED_TRACE(c.name);
    ProgramFolder p;
    WriteBytes(p.TempFile(), HostFileOf(c));
    ASSERT_EQ(p.Run("--distance " + c.distance).exitStatus, 0);
    std::vector<std::string> points = c.points;
    const double length = Real(c.total);
    if (!points.empty() &&
        static_cast<double>(points.size()) * Real(c.distance) >=
            length - 1e-6) {
      points.pop_back();
    }
    std::vector<std::string> expected = kOutputAttributes;
    expected.insert(expected.end(), points.begin(), points.end());
    expected.push_back("h#全長：" + c.total + "mm");
    expected.push_back("h#点数：" + std::to_string(points.size()) + "　間隔：" +
                       platform::EncodeUtf8(RealStrN(3, Real(c.distance))) +
                       "mm");
    ExpectSameOutput(OutputLines(ReadBytes(p.TempFile())), expected);
  }
}

/// A T of three lines meeting at (30, 0), a square ring of side 10 drawn
/// clockwise, and a line on its own.
const std::string kSelectionHost =
    HostFile({"hp1 0 0", "lg0", "ly0", "lc2", "lt1", "10 0 30 0", "30 0 50 0",
              "30 0 30 20", "100 0 100 10", "100 10 110 10", "110 10 110 0",
              "110 0 100 0", "5 40 5 60"});

TEST(DivchainProgram, EveryChainOfTheSelectionDividedOnItsOwn) {
  ProgramFolder p;
  WriteBytes(p.TempFile(), kSelectionHost);
  const RunResult r =
      p.Run("--count 2 --start-point --label number --chains all --csv l.csv");
  EXPECT_EQ(r.exitStatus, 0);
  // Ordered by the distance of the start from indicated point 1, a tie (the
  // T's two chains from the branch) by the file; numbers afresh on each; the
  // ring counter-clockwise from its joint nearest to point 1.
  EXPECT_EQ(ReadBytes(p.TempFile()), HostFile({"lg0",
                                               "ly0",
                                               "lc2",
                                               "pn2",
                                               "lt1",
                                               "cn1",
                                               "pt 10 0",
                                               "ch 10 0 1 0 \"1",
                                               "pt 20 0",
                                               "ch 20 0 1 0 \"2",
                                               "pt 30 0",
                                               "ch 30 0 1 0 \"1",
                                               "pt 40 0",
                                               "ch 40 0 1 0 \"2",
                                               "pt 30 0",
                                               "ch 30 0 1 0 \"1",
                                               "pt 30 10",
                                               "ch 30 10 1 0 \"2",
                                               "pt 5 40",
                                               "ch 5 40 1 0 \"1",
                                               "pt 5 50",
                                               "ch 5 50 1 0 \"2",
                                               "pt 100 0",
                                               "ch 100 0 1 0 \"1",
                                               "pt 110 10",
                                               "ch 110 10 1 0 \"2",
                                               "h#連続線：5本　全長：120.000mm",
                                               "h#点数：10"}));
  EXPECT_EQ(r.err, "divchain: 連続線 5本　全長 120.000mm　10点　分岐 1か所\n");
  EXPECT_EQ(ReadBytes(p.File(u"l.csv")),
            "\xEF\xBB\xBFno,x,y,station,angle,offset,chain\r\n"
            "1,10,0,0,0,0,1\r\n2,20,0,10,0,0,1\r\n"
            "1,30,0,0,0,0,2\r\n2,40,0,10,0,0,2\r\n"
            "1,30,0,0,90,0,3\r\n2,30,10,10,90,0,3\r\n"
            "1,5,40,0,90,0,4\r\n2,5,50,10,90,0,4\r\n"
            "1,100,0,0,0,0,5\r\n2,110,10,20,180,0,5\r\n");

  // Every segment on its own: the ring's four sides are four chains, each
  // from its end nearer to point 1 (a tie by the file).
  WriteBytes(p.TempFile(), kSelectionHost);
  const RunResult each = p.Run("--count 2 --chains each");
  EXPECT_EQ(each.exitStatus, 0);
  EXPECT_EQ(
      ReadBytes(p.TempFile()),
      HostFile({"lg0", "ly0", "lc2", "pn2", "lt1", "pt 20 0", "pt 40 0",
                "pt 30 10", "pt 5 50", "pt 100 5", "pt 105 0", "pt 105 10",
                "pt 110 5", "h#連続線：8本　全長：120.000mm", "h#点数：8"}));
  EXPECT_EQ(each.err, "divchain: 連続線 8本　全長 120.000mm　8点\n");

  // Without indicated point 1 the lower-left corner of the drawing stands
  // in for it: the upright line's lower end is nearer than the other's.
  WriteBytes(p.TempFile(), HostFile({"0 0 60 0", "100 50 100 0"}));
  const RunResult noPoint1 = p.Run("--count 2 --chains all");
  EXPECT_EQ(noPoint1.exitStatus, 0);
  EXPECT_EQ(OutputLines(ReadBytes(p.TempFile())),
            (std::vector<std::string>{
                "lg0", "ly0", "lc1", "pn1", "lt1", "pt 30 0", "pt 100 25",
                "h#連続線：2本　全長：110.000mm", "h#点数：2"}));

  // A chain whose segments add up beyond a double's range (two lines of
  // about 1e308 mm each) gets no point and adds nothing to the total; the
  // other chain is divided as ever.
  WriteBytes(p.TempFile(),
             HostFile({"hp1 0 0", "0 0 1e308 2", "1e308 2 6 0", "0 10 60 10"}));
  const RunResult overflow = p.Run("--count 2 --chains all");
  EXPECT_EQ(overflow.exitStatus, 0);
  EXPECT_EQ(
      OutputLines(ReadBytes(p.TempFile())),
      (std::vector<std::string>{"lg0", "ly0", "lc1", "pn1", "lt1", "pt 30 10",
                                "h#連続線：2本　全長：60.000mm", "h#点数：1"}));
}

}  // namespace
