// Bad input through the program, as the host hands it over: files that other
// tools wrote, broken encodings, absurd lines and numbers, degenerate
// geometry, distances that would place more points than anyone can use.
// Every case ends as the system's rules say: a status text with the host's
// file untouched, an ignored line with the rest of the file divided, a
// complete output, or (for a walk without end in sight) the Escape key
// stopping it with "hq" handed back. Never a crash, a sanitizer report or a
// hang: each run has a time limit.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "myfunc/MyFunc.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "program_support.h"

namespace {

using program_test::ProgramFolder;
using program_test::ProgramRun;
using test_support::ReadBytes;
using test_support::WriteBytes;

constexpr std::string_view kNoEnds = "端点が検索出来ませんでした";
constexpr std::string_view kTooManyPoints = "分割点が多すぎます";

/// The attribute commands of a host file that sets nothing: layer group 0,
/// layer 0, colour 1 for lines and points, line type 1, no width.
const std::vector<std::string> kDefaultAttributes = {"lg0", "ly0", "lc1", "pn1",
                                                     "lt1"};

std::vector<std::string> With(std::vector<std::string> lines,
                              std::initializer_list<std::string> more) {
  lines.insert(lines.end(), more);
  return lines;
}

/// The line (0, 0)-(100, 0) from point 1 at (0, 0), distance 30.
const std::vector<std::string> kLineDivided = With(
    kDefaultAttributes, {"pt 30 0", "pt 60 0", "pt 90 0", "h#全長：100.000mm"});
/// A chain walked whose length is zero or passed over as immeasurable.
const std::vector<std::string> kNothingWalked =
    With(kDefaultAttributes, {"h#全長：0.000mm"});

enum class Ends {
  StatusText,  ///< OK failed with the status text; the file is untouched
  Ignored,     ///< OK did nothing (distance refused); the file is untouched
  Output,      ///< the file is exactly the expected output
  Complete,    ///< the file is a complete output: points, the comment last
  Stopped,     ///< Escape during the walk: the file says "hq" alone
};

struct BadInputCase {
  const char* name;
  std::string host;      ///< bytes of JWC_TEMP.TXT
  std::string distance;  ///< typed into the dialog
  Ends ends;
  std::vector<std::string> expected;  ///< Output: the lines; StatusText: one
};

std::string Utf16Le(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

const std::string kLine = "hp1 0 0\r\n0 0 100 0\r\n";

std::vector<BadInputCase> Cases() {
  return {
      // Encodings.
      {"empty_file", "", "30", Ends::StatusText, {std::string(kNoEnds)}},
      {"utf8_mark_only",
       "\xEF\xBB\xBF",
       "30",
       Ends::StatusText,
       {std::string(kNoEnds)}},
      {"utf16_mark_only",
       "\xFF\xFE",
       "30",
       Ends::StatusText,
       {std::string(kNoEnds)}},
      // The odd last byte becomes a replacement character on a line of its
      // own, which matches no command.
      {"utf16_odd_number_of_bytes",
       "\xFF\xFE" + Utf16Le(u"hp1 0 0\r\n0 0 100 0\r\n") + "A", "30",
       Ends::Output, kLineDivided},
      // Lead bytes with no trail byte (before CR, before a blank, at the end),
      // a lead byte before a byte that cannot follow it: each is replaced and
      // the line after it is read as it stands.
      {"cp932_broken_lead_bytes",
       "hp1 0 0\r\nch 0 0 1 0 \"\x82\r\n\x81 \x9F\r\n\x82\xA0\xFF\x80\r\n0 0 "
       "100 0\r\n\x82",
       "30", Ends::Output, kLineDivided},
      {"nul_ends_the_text",
       "hp1 0 0\r\n0 0 100 0\r\n" + std::string(1, '\0') + "0 0 0 50\r\n", "30",
       Ends::Output, kLineDivided},
      // Absurd lines: ignored, the rest of the file is read.
      {"line_of_100000_fields",
       "hp1 0 0\r\n" + Repeat("1 ", 100000) + "\r\n0 0 100 0\r\n", "30",
       Ends::Output, kLineDivided},
      {"hrgb_line_of_10000_values",
       "hrgb" + Repeat(" 255", 10000) + "\r\n" + kLine, "30", Ends::Output,
       kLineDivided},
      {"line_of_1000000_characters",
       "ch 0 0 1 0 \"" + Repeat("x", 1000000) + "\r\n" + kLine, "30",
       Ends::Output, kLineDivided},
      // Numbers beyond a double read as 0; lengths beyond a double are passed
      // over; the walk still reports what it walked.
      {"number_1e400_reads_as_0", "hp1 0 0\r\n0 0 1e400 0\r\n", "30",
       Ends::Output, kNothingWalked},
      {"distance_1e400_is_no_distance", kLine, "1e400", Ends::Ignored, {}},
      {"distance_below_the_least", kLine, "0.000000009", Ends::Ignored, {}},
      {"line_from_minus_1e308_to_1e308", "hp1 -1e308 0\r\n-1e308 0 1e308 0\r\n",
       "1e306", Ends::Output, kNothingWalked},
      {"line_near_the_largest_double",
       "hp1 -1.7e308 -1.7e308\r\n-1.7e308 -1.7e308 1.7e308 1.7e308\r\n", "10",
       Ends::Output, kNothingWalked},
      {"circle_near_the_largest_double", "hp1 1.7e308 0\r\nci 0 0 1.7e308\r\n",
       "10", Ends::Output, kNothingWalked},
      {"arc_near_the_largest_double",
       "hp1 1.7e308 0\r\nci 0 0 1.7e308 0 90 1 0\r\n", "10", Ends::Output,
       kNothingWalked},
      {"elliptic_arc_near_the_largest_double",
       "hp1 1e308 0\r\nci 0 0 1e308 0 90 0.5 0\r\n",
       "10",
       Ends::Complete,
       {}},
      {"far_from_the_origin",
       "hp1 1e300 0\r\n1e300 0 1e300 1e285\r\n",
       "1e284",
       Ends::Complete,
       {}},
      {"line_too_long_for_its_distance",
       "hp1 0 0\r\n0 0 1e300 0\r\n",
       "10",
       Ends::Complete,
       {}},
      // Degenerate geometry.
      {"zero_length_chain", "hp1 5 5\r\n5 5 5 5\r\n", "1", Ends::Output,
       kNothingWalked},
      {"arc_with_he_0",
       "hp1 10 0\r\nci 0 0 10 0 90 0 0\r\n",
       "1",
       Ends::Complete,
       {}},
      {"arc_with_negative_he",
       "hp1 10 0\r\nci 0 0 10 0 90 -1 0\r\n",
       "1",
       Ends::Complete,
       {}},
      {"elliptic_arc_with_enormous_ratio",
       "hp1 10 0\r\nci 0 0 10 0 90 1e200 0\r\n",
       "10",
       Ends::Complete,
       {}},
      // Angles beyond a turn (found by fuzzing the division): the arc sweeps
      // as drawn, whole turns taken off. A negative radius may still make
      // an arc measure less than nothing; the walk ends with its comment.
      {"arc_end_angle_a_turn_below_start",
       "hp1 10 0\r\nci 0 0 10 454 u 1 0\r\n",
       "1",
       Ends::Complete,
       {}},
      {"arc_sweep_beyond_a_turn",
       "hp1 10 0\r\nci 0 0 10 0 454 1 0\r\n",
       "1",
       Ends::Complete,
       {}},
      // An end angle of 1.9e127 degrees: once sampled over a sweep far
      // beyond a turn, it measured kilometres on an ellipse of 383 mm (found
      // by fuzzing the division, as a slow input); whole turns taken off, it
      // sweeps 96 degrees as drawn.
      {"elliptic_arc_of_absurd_sweep",
       "hp1 0 0\r\n0 0 10 0\r\nci 0 0 10 0 "
       "1888888888888888888888888888888000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000003298"
       "93405 9.4 0\r\n",
       "1000",
       Ends::Complete,
       {}},
      {"arc_with_negative_radius",
       "hp1 -10 0\r\nci 0 0 -10 0 90 1 0\r\n",
       "1",
       Ends::Complete,
       {}},
      {"closed_arc_of_radius_0",
       "hp1 0 0\r\nci 0 0 0 30 30 1 0\r\n",
       "1",
       Ends::StatusText,
       {std::string(kNoEnds)}},
      // More than ten million points: OK refuses the distance.
      {"more_than_ten_million_points",
       "hp1 0 0\r\n0 0 20000000 0\r\n",
       "1",
       Ends::StatusText,
       {std::string(kTooManyPoints)}},
      {"points_without_end",
       "hp1 0 0\r\n0 0 1e15 0\r\n",
       "1",
       Ends::StatusText,
       {std::string(kTooManyPoints)}},
      // Ten million points exactly are allowed; Escape stops the long walk,
      // the host gets "hq" and nothing of the half-written output.
      {"ten_million_points_stopped",
       "hp1 0 0\r\n0 0 10000000 0\r\n",
       "1",
       Ends::Stopped,
       {}},
  };
}

/// The lines of the rewritten file in UTF-8, decoded by its mark, each of
/// which must end in CR LF.
std::vector<std::string> OutputLines(const std::string& bytes) {
  platform::TextEncoding encoding{};
  const std::string text =
      platform::EncodeUtf8(platform::DecodeText(bytes, encoding));
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find("\r\n", begin);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line without CR LF";
      lines.push_back(text.substr(begin));
      break;
    }
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 2;
  }
  return lines;
}

/// Attribute commands first, then point commands with finite coordinates,
/// the total-length comment last.
void ExpectCompleteOutput(const std::vector<std::string>& lines) {
  ASSERT_FALSE(lines.empty());
  std::size_t i = 0;
  while (i < lines.size() &&
         (lines[i].starts_with("lg") || lines[i].starts_with("ly") ||
          lines[i].starts_with("lc") || lines[i].starts_with("pn") ||
          lines[i].starts_with("lt") || lines[i].starts_with("lw"))) {
    ++i;
  }
  EXPECT_GE(i, 2u);
  for (; i + 1 < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    ASSERT_TRUE(lines[i].starts_with("pt "));
    const std::u16string rest = platform::DecodeUtf8(lines[i].substr(3));
    const std::size_t blank = rest.find(u' ');
    ASSERT_NE(blank, std::u16string::npos);
    for (const std::u16string& v :
         {rest.substr(0, blank), rest.substr(blank + 1)}) {
      EXPECT_TRUE(v == u"0" || ValReal(v) != 0.0) << "not a finite coordinate";
    }
  }
  EXPECT_TRUE(lines.back().starts_with("h#全長：") &&
              lines.back().ends_with("mm"))
      << lines.back();
}

TEST(BadInput, EveryCaseEndsAsTheRulesSay) {
  for (const BadInputCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ProgramFolder p;
    WriteBytes(p.TempFile(), c.host);
    const ProgramRun r = p.Run(c.distance + "\n", c.ends == Ends::Stopped);
    ASSERT_TRUE(r.exited && r.exitStatus == 0) << program_test::Describe(r);
    EXPECT_EQ(r.err, "");

    const std::string after = ReadBytes(p.TempFile());
    switch (c.ends) {
      case Ends::StatusText:
        EXPECT_NE(r.out.find(c.expected.at(0)), std::string::npos) << r.out;
        EXPECT_EQ(after, c.host);
        break;
      case Ends::Ignored:
        // No search ran: the dialog showed no status line at all.
        EXPECT_EQ(r.out.find("検索"), std::string::npos) << r.out;
        EXPECT_EQ(after, c.host);
        break;
      case Ends::Output:
        EXPECT_EQ(OutputLines(after), c.expected);
        break;
      case Ends::Complete:
        ExpectCompleteOutput(OutputLines(after));
        break;
      case Ends::Stopped:
        EXPECT_EQ(after, "hq\r\n");
        break;
    }
  }
}

}  // namespace
