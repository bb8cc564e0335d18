// Test support for the division command: a temporary program folder, a
// window that records what the dialog shows, interchange files as the host
// writes them, and the rewritten file compared line by line (point
// coordinates within a tolerance, every other line exactly).
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/divpoint/Unit1.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "test_support.h"

namespace unit1_test {

/// Point coordinates of the output agree within this many millimetres
/// (relative to the coordinate's size above 1 mm).
inline constexpr double kPointTolerance = 1e-9;

// The program's own folder is a temporary folder of the test's own.
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

/// The dialog's controls, recorded.
class FakeWindow : public TForm1Window {
 public:
  std::u16string edit;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::vector<std::u16string> statuses;  ///< every status text set, in order
  int closedCount = 0;

  std::u16string Edit1Text() const override { return edit; }
  void SetEdit1Text(const std::u16string& text) override { edit = text; }
  void SetLabel3Caption(const std::u16string& text) override {
    statuses.push_back(text);
  }
  std::int32_t Left() const override { return left; }
  std::int32_t Top() const override { return top; }
  void SetLeft(std::int32_t v) override { left = v; }
  void SetTop(std::int32_t v) override { top = v; }
  void Closed() override { ++closedCount; }
};

inline std::u16string U16(std::string_view utf8) {
  return platform::DecodeUtf8(utf8);
}

/// An interchange file as the host writes it: code page 932, no mark, CR LF
/// after every line. Lines are given in UTF-8.
inline std::string HostFile(const std::vector<std::string>& lines) {
  std::u16string text;
  for (const std::string& line : lines) {
    text += U16(line);
    text += u"\r\n";
  }
  return platform::EncodeAnsi(text);
}

/// The lines of a file as written back (decoded by its mark, CR LF cut off),
/// in UTF-8.
inline std::vector<std::string> OutputLines(std::string_view bytes) {
  platform::TextEncoding encoding{};
  const std::string text =
      platform::EncodeUtf8(platform::DecodeText(bytes, encoding));
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = text.find("\r\n", begin);
    if (end == std::string::npos) {
      if (begin < text.size()) lines.push_back(text.substr(begin));
      return lines;
    }
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 2;
  }
}

/// The shortest text that reads back as exactly v.
inline std::string Num(double v) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + 64, v).ptr);
}

/// A point line "pt x y" as the expected output holds it.
inline std::string Pt(double x, double y) {
  return "pt " + Num(x) + " " + Num(y);
}

/// The two numbers of a point line; false when the line is not one.
inline bool ParsePt(std::string_view line, double& x, double& y) {
  if (line.substr(0, 3) != "pt ") return false;
  line.remove_prefix(3);
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return false;
  const auto rx = std::from_chars(line.data(), line.data() + blank, x);
  const auto ry =
      std::from_chars(line.data() + blank + 1, line.data() + line.size(), y);
  return rx.ec == std::errc{} && rx.ptr == line.data() + blank &&
         ry.ec == std::errc{} && ry.ptr == line.data() + line.size();
}

/// Point lines agree within kPointTolerance, every other line exactly.
inline void ExpectSameOutput(const std::vector<std::string>& actual,
                             const std::vector<std::string>& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
  for (std::size_t i = 0; i < actual.size(); ++i) {
    double ax = 0, ay = 0, ex = 0, ey = 0;
    if (ParsePt(expected[i], ex, ey)) {
      ASSERT_TRUE(ParsePt(actual[i], ax, ay))
          << "line " << i << ": " << actual[i];
      EXPECT_NEAR(ax, ex, kPointTolerance * std::max(1.0, std::fabs(ex)))
          << "line " << i << ": " << actual[i];
      EXPECT_NEAR(ay, ey, kPointTolerance * std::max(1.0, std::fabs(ey)))
          << "line " << i << ": " << actual[i];
    } else {
      EXPECT_EQ(actual[i], expected[i]) << "line " << i;
    }
  }
}

// ---------------------------------------------------------------------------
// Chains walked by the division command, shared by the in-process tests and
// the tests of the program.
// ---------------------------------------------------------------------------

/// The attribute lines the host writes before the picked entities, and the
/// attribute commands the walk writes for them.
inline const std::vector<std::string> kHostSettings = {"lg0", "ly0", "lc2",
                                                       "lt1"};
inline const std::vector<std::string> kOutputAttributes = {"lg0", "ly0", "lc2",
                                                           "pn2", "lt1"};

struct WalkCase {
  std::string name;
  std::vector<std::string> host;  ///< the file's lines after the settings
  std::string distance;
  std::vector<std::string> points;  ///< expected "pt" lines
  std::string total;                ///< expected text after 全長：
};

inline std::vector<WalkCase> WalkCases() {
  std::vector<WalkCase> cases;
  cases.push_back({"line_from_first_end",
                   {"hp1 0 0", "0 0 100 0"},
                   "30",
                   {Pt(30, 0), Pt(60, 0), Pt(90, 0)},
                   "100.000"});
  cases.push_back({"line_from_second_end",
                   {"hp1 100 0", "0 0 100 0"},
                   "30",
                   {Pt(70, 0), Pt(40, 0), Pt(10, 0)},
                   "100.000"});
  cases.push_back({"l_chain_carries_across_the_joint",
                   {"hp1 0 0", "0 0 50 0", "50 0 50 50"},
                   "30",
                   {Pt(30, 0), Pt(50, 10), Pt(50, 40)},
                   "100.000"});
  cases.push_back(
      {"square_ends_at_its_start",
       {"hp1 0 0", "0 0 10 0", "10 0 10 10", "10 10 0 10", "0 10 0 0"},
       "10",
       {Pt(10, 0), Pt(10, 10), Pt(0, 10), Pt(0, 0)},
       "40.000"});
  {
    WalkCase c{"circle_counter_clockwise_from_point_1",
               {"hp1 10 0", "ci 0 0 10"},
               "10",
               {},
               "62.832"};
    for (int k = 1; k <= 6; ++k) {
      c.points.push_back(Pt(10 * std::cos(k), 10 * std::sin(k)));
    }
    cases.push_back(c);
  }
  {
    // Entered at its end point, the arc is walked clockwise.
    WalkCase c{"arc_from_its_end_runs_clockwise",
               {"hp1 0 10", "ci 0 0 10 0 90 1 0"},
               "5",
               {},
               "15.708"};
    const double quarter = std::acos(-1.0) / 2;
    for (int k = 1; k <= 3; ++k) {
      c.points.push_back(Pt(10 * std::cos(quarter - 0.5 * k),
                            10 * std::sin(quarter - 0.5 * k)));
    }
    cases.push_back(c);
  }
  // At (10, 0) the free ends are entry 3 (second line, second end) and entry
  // 4 (third line, first end): the lowest index wins; the third line gets no
  // point.
  cases.push_back({"three_lines_at_one_point",
                   {"hp1 0 0", "0 0 10 0", "10 10 10 0", "10 0 20 0"},
                   "4",
                   {Pt(4, 0), Pt(8, 0), Pt(10, 2), Pt(10, 6), Pt(10, 10)},
                   "20.000"});
  cases.push_back({"distance_longer_than_the_chain",
                   {"hp1 0 0", "0 0 100 0"},
                   "1000",
                   {},
                   "100.000"});
  return cases;
}

/// The whole rewritten file of a walk case, line by line.
inline std::vector<std::string> ExpectedOutput(const WalkCase& c) {
  std::vector<std::string> lines = kOutputAttributes;
  lines.insert(lines.end(), c.points.begin(), c.points.end());
  lines.push_back("h#全長：" + c.total + "mm");
  return lines;
}

/// The host's file of a walk case.
inline std::string HostFileOf(const WalkCase& c) {
  std::vector<std::string> lines;
  // The indicated point first, as the host writes it, then the settings.
  lines.push_back(c.host[0]);
  lines.insert(lines.end(), kHostSettings.begin(), kHostSettings.end());
  lines.insert(lines.end(), c.host.begin() + 1, c.host.end());
  return HostFile(lines);
}

}  // namespace unit1_test
