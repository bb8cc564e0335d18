// The SVG picture of a run: host files before and after a run, and the
// elements and coordinates the picture must hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "tools/RunPicture.h"
#include "tools/RunSvgArguments.h"

namespace {

namespace fs = std::filesystem;

/// Picture coordinates are written with two decimals.
constexpr double kPixelTol = 0.01;
/// A direction read back from an arrow of 22 pixels drawn with two decimals.
constexpr double kArrowDirectionTol = 2e-3;

/// A folder of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            (std::string("divpoint_svg_tool_") + info->name() + "_" +
             std::to_string(std::random_device{}()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

/// Writes the lines in the host's code page with CR LF.
fs::path WriteHostFile(const fs::path& path, const std::u16string& lines) {
  std::u16string text;
  for (const char16_t c : lines) {
    if (c == u'\n') text += u'\r';
    text += c;
  }
  EXPECT_TRUE(
      platform::WriteWholeFile(path.u16string(), platform::EncodeAnsi(text)));
  return path;
}

double Number(const std::string& s) {
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

struct Mark {
  bool found = false;
  double x = 0.0;
  double y = 0.0;
};

/// The centre of the mark whose tooltip is title.
Mark FindMark(const std::string& svg, const std::string& title) {
  const std::regex re(
      "<circle cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\" r=\"[0-9.]+\">"
      "<title>" +
      title + "</title>");
  std::smatch m;
  if (!std::regex_search(svg, m, re)) return {};
  return {true, Number(m[1]), Number(m[2])};
}

/// The contents of the group of the class, empty when there is none.
std::string Group(const std::string& svg, const std::string& cls) {
  const std::string open = "<g class=\"" + cls + "\"";
  const auto at = svg.find(open);
  if (at == std::string::npos) return {};
  return svg.substr(at, svg.find("</g>", at) - at);
}

std::size_t CountOf(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (auto at = s.find(what); at != std::string::npos;
       at = s.find(what, at + what.size())) {
    ++n;
  }
  return n;
}

struct RunCase {
  const char* name;
  std::u16string before;
  std::u16string after;  ///< empty: the file left as the host wrote it
  std::vector<std::string> picked;   ///< element starts in the picked group
  std::vector<std::string> marks;    ///< point tooltips, model coordinates
  std::vector<std::string> present;  ///< further texts the picture holds
  std::vector<std::string> absent;   ///< texts it must not hold
};

const std::u16string kLShape =
    u"hp1 0 0\n"
    u"lg0\nly0\nlc2\nlt1\n"
    u"100 0 100 50\n"
    u"0 0 100 0\n";

std::vector<RunCase> RunCases() {
  return {
      {"LinesPointsAndTotal",
       kLShape,
       u"lg0\nly0\nlc2\npn2\nlt1\n"
       u"pt 50 0\npt 100 0\npt 100 40\n"
       u"h#全長：150.000mm\n",
       {"<line", "<line"},
       {"50, 0", "100, 0", "100, 40", "指示点1 0, 0"},
       {"全長：150.000mm", "分割点（3点）", "選択した線・円弧・円（2本）"},
       {"class=\"ticks\"", "class=\"labels\"", "class=\"walked\""}},
      {"ArcsCircleTicksAndLabels",
       u"hp1 10 0\n"
       u"lg0\nly0\nlc2\nlt1\n"
       u"ci 0 0 10 0 90 1 0\n"       // quarter circle, counter-clockwise
       u"ci 0 20 10 0 90 -0.5 30\n"  // elliptic, flattening below zero
       u"ci 40 0 5\n",               // whole circle
       u"pt 7.07106781186548 7.07106781186548\n"
       u"-1 0 1 0\n"            // a tick
       u"ch 7.1 7.1 0 1 <&>\n"  // a label upright, to be escaped
       u"h#全長：15.708mm\n"
       u"h#点数：1　間隔：7.854mm\n",
       {"<path d=\"M", "<path d=\"M", "<circle"},
       {"7.07106781186548, 7.07106781186548", "指示点1 10, 0"},
       {"class=\"ticks\"", ">&lt;&amp;&gt;</text>", "rotate(-90 ",
        "点数：1　間隔：7.854mm", "目盛り（1本）", "ラベル（1個）"},
       {"<&>"}},
      {"LeftAsTheHostWroteIt",
       kLShape,
       u"",
       {"<line", "<line"},
       {"指示点1 0, 0"},
       {"書き戻しなし", "分割点（0点）"},
       {"class=\"ticks\""}},
  };
}

TEST(SvgTool, DrawsEachRun) {
  for (const RunCase& c : RunCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path before = WriteHostFile(dir.Path() / "before.txt", c.before);
    const fs::path after = WriteHostFile(dir.Path() / "after.txt",
                                         c.after.empty() ? c.before : c.after);
    std::string svg;
    ASSERT_TRUE(
        runpicture::DrawRunFiles(before.u16string(), after.u16string(), svg));
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg;
    EXPECT_TRUE(svg.ends_with("</svg>\n"));

    const std::string picked = Group(svg, "picked");
    for (const auto& element : c.picked) {
      EXPECT_EQ(CountOf(picked, element),
                static_cast<std::size_t>(
                    std::count(c.picked.begin(), c.picked.end(), element)))
          << element << "\n"
          << picked;
    }
    for (const auto& title : c.marks) {
      EXPECT_TRUE(FindMark(svg, title).found) << title << "\n" << svg;
    }
    for (const auto& text : c.present) {
      EXPECT_NE(svg.find(text), std::string::npos) << text << "\n" << svg;
    }
    for (const auto& text : c.absent) {
      EXPECT_EQ(svg.find(text), std::string::npos) << text << "\n" << svg;
    }
  }
}

// The drawing keeps its aspect, has y up and fills the picture's width,
// near the origin as far from it.
TEST(SvgTool, ScalesToFitWithAspectKeptAndYUp) {
  // Three points: o, a 100 mm to its right, b 50 mm above a.
  struct Offset {
    const char* name;
    std::u16string o, a, b;
  };
  for (const Offset& c : {Offset{"AtTheOrigin", u"0 0", u"100 0", u"100 50"},
                          Offset{"FarFromIt", u"100000 -20000",
                                 u"100100 -20000", u"100100 -19950"}}) {
    SCOPED_TRACE(c.name);
    const std::u16string& o = c.o;
    const std::u16string& a = c.a;
    const std::u16string& b = c.b;
    const std::u16string before =
        u"hp1 " + o + u"\n" + o + u" " + a + u"\n" + a + u" " + b + u"\n";
    const std::u16string after =
        u"pt " + o + u"\npt " + a + u"\npt " + b + u"\n";
    TempDir dir;
    const fs::path beforeFile =
        WriteHostFile(dir.Path() / "before.txt", before);
    const fs::path afterFile = WriteHostFile(dir.Path() / "after.txt", after);
    std::string svg;
    ASSERT_TRUE(runpicture::DrawRunFiles(beforeFile.u16string(),
                                         afterFile.u16string(), svg));
    auto title = [](const std::u16string& xy) {
      std::string t = platform::EncodeUtf8(xy);
      t.replace(t.find(' '), 1, ", ");
      return t;
    };
    const Mark po = FindMark(svg, title(o));
    const Mark pa = FindMark(svg, title(a));
    const Mark pb = FindMark(svg, title(b));
    ASSERT_TRUE(po.found && pa.found && pb.found) << svg;

    EXPECT_NEAR(pa.y, po.y, kPixelTol);  // same model y, same picture y
    EXPECT_NEAR(pb.x, pa.x, kPixelTol);
    EXPECT_LT(pb.y, pa.y);  // y up: the larger y is higher in the picture
    const double scaleX = (pa.x - po.x) / 100;
    const double scaleY = (pa.y - pb.y) / 50;
    EXPECT_GT(scaleX, 5.0);  // the 100 mm fill most of the picture's width
    EXPECT_NEAR(scaleX, scaleY, 2 * kPixelTol / 50);

    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        svg, m, std::regex("width=\"([0-9.]+)\" height=\"([0-9.]+)\"")));
    for (const Mark& p : {po, pa, pb}) {
      EXPECT_GT(p.x, 0);
      EXPECT_LT(p.x, Number(m[1]));
      EXPECT_GT(p.y, 0);
      EXPECT_LT(p.y, Number(m[2]));
    }
  }
}

// Counter-clockwise in the model stays counter-clockwise on the picture: the
// SVG arc's sweep flag is 0 for a positive flattening and 1 for a negative
// one, and the arc ends where the model's arc ends.
TEST(SvgTool, ArcsTurnTheModelsWay) {
  struct ArcCase {
    const char* name;
    std::u16string line;
    char sweepFlag;
  };
  const std::vector<ArcCase> cases = {
      {"Circular", u"ci 0 0 10 0 90 1 0\n", '0'},
      {"NegativeFlattening", u"ci 0 0 10 0 90 -1 0\n", '1'},
  };
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path before =
        WriteHostFile(dir.Path() / "before.txt", u"hp1 10 0\n" + c.line);
    const fs::path after = WriteHostFile(dir.Path() / "after.txt",
                                         u"pt 10 0\npt 0 10\npt 0 -10\n");
    std::string svg;
    ASSERT_TRUE(
        runpicture::DrawRunFiles(before.u16string(), after.u16string(), svg));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        svg, m,
        std::regex(
            "<path d=\"M([-0-9.]+) ([-0-9.]+) A[0-9.]+ [0-9.]+ -?[0-9.]+ "
            "0 ([01]) ([-0-9.]+) ([-0-9.]+)\"")))
        << svg;
    EXPECT_EQ(m[3].str()[0], c.sweepFlag);
    const Mark start = FindMark(svg, "10, 0");
    const Mark end = FindMark(svg, c.sweepFlag == '0' ? "0, 10" : "0, -10");
    EXPECT_NEAR(Number(m[1]), start.x, kPixelTol);
    EXPECT_NEAR(Number(m[2]), start.y, kPixelTol);
    EXPECT_NEAR(Number(m[4]), end.x, kPixelTol);
    EXPECT_NEAR(Number(m[5]), end.y, kPixelTol);
  }
}

TEST(SvgTool, CommentLinesFollowTheReadersLineBreaks) {
  using namespace std::string_literals;
  // CR LF, a lone CR, a lone LF; the text ends at its first NUL.
  const std::u16string text =
      u"h#one\r\npt 1 2\rh#two\nh#\r\nh#three\0h#after the end"s;
  const std::vector<std::u16string> expected = {u"one", u"two", u"", u"three"};
  EXPECT_EQ(runpicture::CommentLines(text), expected);
}

TEST(SvgTool, AFileThatCannotBeReadDrawsNothing) {
  TempDir dir;
  const fs::path before = WriteHostFile(dir.Path() / "before.txt", kLShape);
  std::string svg = "stale";
  EXPECT_FALSE(runpicture::DrawRunFiles(
      before.u16string(), (dir.Path() / "missing.txt").u16string(), svg));
  EXPECT_TRUE(svg.empty());
  EXPECT_FALSE(runpicture::DrawRunFiles(
      (dir.Path() / "missing.txt").u16string(), before.u16string(), svg));
}

// Texts of the files reach the picture as valid XML whatever they hold.
TEST(SvgTool, EscapesTextsAndReplacesControls) {
  TJGdata before;
  TJGdata after;
  const std::vector<std::u16string> comments = {
      u"a&b \"q\" <x>", std::u16string(u"bell\x07") + u'\xD800'};
  const std::string svg = runpicture::DrawRun(before, after, comments, {});
  EXPECT_NE(svg.find("a&amp;b &quot;q&quot; &lt;x&gt;"), std::string::npos);
  EXPECT_NE(svg.find("bell\xEF\xBF\xBD\xEF\xBF\xBD"), std::string::npos);
  EXPECT_EQ(svg.find('\x07'), std::string::npos);
}

// The chain walked, once the chain search hands it over, is drawn over the
// picked entities and named in the legend.
TEST(SvgTool, DrawsTheWalkedChain) {
  TJGdata before;
  TJGdata after;
  TJwwEntLine line;
  line.x2 = 100;
  TJwwEntArc half;  // the upper half of a circle cut at indicated point 1
  half.cx = 110;
  half.cr = 10;
  half.sa = 180;
  half.ea = 0;
  half.he = 1;
  const std::vector<runpicture::ChainSegment> walked = {line, half};
  const std::string svg = runpicture::DrawRun(before, after, {}, walked);
  const std::string group = Group(svg, "walked");
  EXPECT_EQ(CountOf(group, "<line"), 1u) << svg;
  EXPECT_EQ(CountOf(group, "<path"), 1u) << svg;
  EXPECT_NE(svg.find("分割した連続線"), std::string::npos);
  EXPECT_EQ(Group(runpicture::DrawRun(before, after, {}, {}), "walked"), "");
}

// --chains: every chain of the selection highlighted, each start marked on
// the chain's first point with an arrow along its direction of travel, in the
// order divchain divides them. The selection: a ring listed out of order and
// partly reversed, a line on its own and a circle; indicated point 1 at the
// origin.
TEST(SvgTool, MarksEveryChainsStartAndDirection) {
  const std::u16string before =
      u"hp1 0 0\n"
      u"lg0\nly0\nlc2\nlt1\n"
      u"50 40 10 40\n"
      u"10 10 50 10\n"
      u"50 10 50 40\n"
      u"10 40 10 10\n"
      u"60 0 100 0\n"
      u"ci 120 90 12\n";
  struct Start {
    std::string at;  ///< drawing coordinates as the tooltip writes them
    double dx, dy;
  };
  struct ScopeCase {
    const char* name;
    chain::ChainScope scope;
    chain::ChainTurn turn;
    std::vector<Start> starts;
  };
  const std::vector<ScopeCase> cases = {
      // The ring from its joint nearest the origin, the circle from its
      // point nearest it (3-4-5 from the centre), both counter-clockwise.
      {"AllCounterClockwise",
       chain::ChainScope::kAll,
       chain::ChainTurn::kCounterClockwise,
       {{"10, 10", 1, 0}, {"60, 0", 1, 0}, {"110.4, 82.8", 0.6, -0.8}}},
      {"AllClockwise",
       chain::ChainScope::kAll,
       chain::ChainTurn::kClockwise,
       {{"10, 10", 0, 1}, {"60, 0", 1, 0}, {"110.4, 82.8", -0.6, 0.8}}},
      // Every line from its end nearer the origin; the two lines from
      // (10, 10) in the order of the host's file.
      {"Each",
       chain::ChainScope::kEach,
       chain::ChainTurn::kCounterClockwise,
       {{"10, 10", 1, 0},
        {"10, 10", 0, 1},
        {"10, 40", 1, 0},
        {"50, 10", 0, 1},
        {"60, 0", 1, 0},
        {"110.4, 82.8", 0.6, -0.8}}},
  };
  for (const ScopeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path beforeFile =
        WriteHostFile(dir.Path() / "before.txt", before);
    // A point written back at every start gives its place on the picture.
    std::u16string after;
    for (const Start& s : c.starts) {
      std::u16string at = platform::DecodeUtf8(s.at);
      at.erase(at.find(u','), 1);
      after += u"pt " + at + u"\n";
    }
    const fs::path afterFile = WriteHostFile(dir.Path() / "after.txt", after);
    TJGdata picked;
    ASSERT_TRUE(picked.OpenTempFile(beforeFile.u16string()));
    const runpicture::SelectionChains chains =
        runpicture::ChainsOf(picked, chain::kPointMatch, c.scope, c.turn);
    std::string svg;
    ASSERT_TRUE(runpicture::DrawRunFiles(beforeFile.u16string(),
                                         afterFile.u16string(), svg,
                                         chains.segments, chains.starts));

    // Every segment highlighted: five lines, the circle as two halves.
    const std::string walked = Group(svg, "walked");
    EXPECT_EQ(CountOf(walked, "<line"), 5u) << walked;
    EXPECT_EQ(CountOf(walked, "<path"), 2u) << walked;
    EXPECT_NE(svg.find("連続線の始点と向き（" +
                       std::to_string(c.starts.size()) + "本）"),
              std::string::npos);

    // The marks are groups within the group: everything from it on.
    const std::string marks = svg.substr(svg.find("<g class=\"chain-starts\""));
    const std::regex re(
        "<g><title>連続線([0-9]+)の始点 ([^<]*)</title>\n"
        "<rect x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" width=\"([0-9.]+)\" "
        "height=\"([0-9.]+)\"/>\n"
        "<line x1=\"([-0-9.]+)\" y1=\"([-0-9.]+)\" x2=\"([-0-9.]+)\" "
        "y2=\"([-0-9.]+)\"/>\n");
    std::size_t k = 0;
    for (std::sregex_iterator m(marks.begin(), marks.end(), re), end; m != end;
         ++m, ++k) {
      ASSERT_LT(k, c.starts.size()) << marks;
      const Start& expected = c.starts[k];
      SCOPED_TRACE(expected.at);
      const auto& g = *m;
      EXPECT_EQ(g[1].str(), std::to_string(k + 1));
      // The tooltip's drawing coordinates, to the last digits of a point
      // computed on the circle.
      const std::string at = g[2].str();
      const std::size_t comma = at.find(", ");
      ASSERT_NE(comma, std::string::npos) << at;
      const std::size_t expectedComma = expected.at.find(", ");
      EXPECT_NEAR(Number(at.substr(0, comma)),
                  Number(expected.at.substr(0, expectedComma)), 1e-9);
      EXPECT_NEAR(Number(at.substr(comma + 2)),
                  Number(expected.at.substr(expectedComma + 2)), 1e-9);
      // The square is centred on the chain's first point, the arrow leaves
      // it along the direction of travel (the picture's y runs down).
      const Mark point = FindMark(svg, expected.at);
      ASSERT_TRUE(point.found);
      EXPECT_NEAR(Number(g[3]) + Number(g[5]) / 2, point.x, kPixelTol);
      EXPECT_NEAR(Number(g[4]) + Number(g[6]) / 2, point.y, kPixelTol);
      EXPECT_NEAR(Number(g[7]), point.x, kPixelTol);
      EXPECT_NEAR(Number(g[8]), point.y, kPixelTol);
      const double ax = Number(g[9]) - Number(g[7]);
      const double ay = Number(g[8]) - Number(g[10]);
      const double length = std::hypot(ax, ay);
      ASSERT_GT(length, 0);
      EXPECT_NEAR(ax / length, expected.dx, kArrowDirectionTol);
      EXPECT_NEAR(ay / length, expected.dy, kArrowDirectionTol);
    }
    EXPECT_EQ(k, c.starts.size()) << marks;
  }
}

// runsvg's command line: the options anywhere among the three files, as
// "--name VALUE" or "--name=VALUE"; a usage error names the option at fault.
TEST(SvgTool, ReadsItsCommandLine) {
  struct ArgsCase {
    const char* name;
    std::vector<std::u16string> args;
    /// The start of the usage error's line; empty: read (or, with no files
    /// expected, refused with no line).
    std::string error;
    std::vector<std::u16string> files = {};
    std::optional<chain::ChainScope> chains = {};
    double tolerance = chain::kPointMatch;
    bool clockwise = false;
  };
  using chain::ChainScope;
  const std::vector<ArgsCase> cases = {
      {"FilesOnly", {u"b", u"a", u"o"}, "", {u"b", u"a", u"o"}, {}},
      {"OptionsAmongTheFiles",
       {u"b", u"--chains", u"all", u"a", u"--tolerance=0.5", u"--clockwise",
        u"o"},
       "",
       {u"b", u"a", u"o"},
       ChainScope::kAll,
       0.5,
       true},
      {"ValueAfterEquals",
       {u"--chains=each", u"b", u"a", u"o"},
       "",
       {u"b", u"a", u"o"},
       ChainScope::kEach},
      {"DoubleDashEndsTheOptions",
       {u"--chains", u"all", u"--", u"--clockwise", u"a", u"o"},
       "",
       {u"--clockwise", u"a", u"o"},
       ChainScope::kAll},
      {"TwoFiles", {u"--chains", u"all", u"b", u"a"}, "", {}, {}},
      {"UnknownScope", {u"--chains", u"one", u"b", u"a", u"o"}, "--chains"},
      {"ScopeMissing", {u"b", u"a", u"o", u"--chains"}, "--chains"},
      {"ZeroTolerance",
       {u"--chains", u"all", u"--tolerance", u"0", u"b", u"a", u"o"},
       "--tolerance"},
      {"NegativeTolerance",
       {u"--chains", u"all", u"--tolerance=-1", u"b", u"a", u"o"},
       "--tolerance"},
      {"ToleranceNotANumber",
       {u"--chains", u"all", u"--tolerance", u"1mm", u"b", u"a", u"o"},
       "--tolerance"},
      {"ToleranceBeyondDoubles",
       {u"--chains", u"all", u"--tolerance", u"1e999", u"b", u"a", u"o"},
       "--tolerance"},
      {"ToleranceWithoutChains",
       {u"--tolerance", u"1", u"b", u"a", u"o"},
       "--tolerance"},
      {"ClockwiseWithoutChains",
       {u"--clockwise", u"b", u"a", u"o"},
       "--clockwise"},
      {"ClockwiseWithAValue",
       {u"--chains", u"all", u"--clockwise=yes", u"b", u"a", u"o"},
       "--clockwise"},
      {"UnknownOption", {u"--colour", u"b", u"a", u"o"}, "unknown option"},
  };
  for (const ArgsCase& c : cases) {
    SCOPED_TRACE(c.name);
    runpicture::RunSvgArguments read;
    std::string error;
    const bool ok = runpicture::ReadRunSvgArguments(c.args, read, error);
    EXPECT_EQ(ok, c.error.empty() && !c.files.empty());
    EXPECT_TRUE(error.starts_with(c.error)) << error;
    EXPECT_EQ(error.empty(), c.error.empty()) << error;
    if (!ok) continue;
    EXPECT_EQ(std::vector<std::u16string>({read.before, read.after, read.out}),
              c.files);
    EXPECT_EQ(read.chains, c.chains);
    EXPECT_EQ(read.tolerance, c.tolerance);
    EXPECT_EQ(read.clockwise, c.clockwise);
  }
}

}  // namespace
