// The SVG picture of a run: host files before and after a run, and the
// elements and coordinates the picture must hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "tools/RunPicture.h"

namespace {

namespace fs = std::filesystem;

/// Picture coordinates are written with two decimals.
constexpr double kPixelTol = 0.01;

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

}  // namespace
