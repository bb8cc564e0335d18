// Drawings placed in plane survey coordinates, tens or hundreds of
// kilometres from the origin in millimetres: both programs divide every
// bundled example and a few chains of arcs moved there as they divide them
// at the origin. Every point, tick and label lands where it lands at the
// origin moved by the same offset, within the rounding of the file's fifteen
// digits; counts, lengths and every other line are the same.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "chain/EndpointTable.h"
#include "program_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

/// An offset of the whole drawing, in mm.
struct Offset {
  double x = 0;
  double y = 0;
};

/// Offsets up to 3e8 mm (300 km) in both axes and signs, and a small one at
/// which elliptic arcs computed in absolute coordinates already drifted.
const std::vector<Offset> kOffsets = {
    {3e5, 2e5}, {1.2e8, -4e7}, {-2.5e8, 1.5e8}, {3e8, -3e8}, {-3e8, 3e8}};

std::string Number(double v) {
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

bool ParseNumber(std::string_view s, double& v) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc{} && end == s.data() + s.size();
}

std::vector<std::string_view> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = s.find(sep);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + sep.size());
  }
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  for (std::string_view w : Split(line, " ")) {
    if (!w.empty()) words.push_back(w);
  }
  return words;
}

/// The numbers of words[from, from + count); false where one is none.
bool Numbers(const std::vector<std::string_view>& words, std::size_t from,
             std::size_t count, std::vector<double>& out) {
  if (words.size() < from + count) return false;
  out.assign(count, 0.0);
  for (std::size_t k = 0; k < count; ++k) {
    if (!ParseNumber(words[from + k], out[k])) return false;
  }
  return true;
}

/// Which numbers of a line of the host's file are coordinates: a line of
/// four numbers (a line's two ends), "ci" (centre first), "pt" and the
/// indicated points "hpN" (one point). The index of the first number and
/// how many points follow; 0 points for every other line.
struct Coordinates {
  std::size_t first = 0;
  std::size_t points = 0;
};

Coordinates CoordinatesOf(const std::vector<std::string_view>& words) {
  std::vector<double> v;
  if (words.size() == 4 && Numbers(words, 0, 4, v)) return {0, 2};
  if (words.empty()) return {};
  if (words[0] == "ci" && Numbers(words, 1, 2, v)) return {1, 1};
  if ((words[0] == "pt" || words[0].starts_with("hp")) && words.size() == 3 &&
      Numbers(words, 1, 2, v)) {
    return {1, 1};
  }
  return {};
}

/// The host's file with every coordinate moved by offset (the other lines
/// as they are).
std::string Moved(std::string_view file, Offset offset) {
  std::string out;
  bool first = true;
  for (std::string_view line : Split(file, "\r\n")) {
    if (!first) out.append("\r\n");
    first = false;
    const std::vector<std::string_view> words = Words(line);
    const Coordinates c = CoordinatesOf(words);
    if (c.points == 0) {
      out.append(line);
      continue;
    }
    std::string moved;
    for (std::size_t k = 0; k < words.size(); ++k) {
      if (k > 0) moved.push_back(' ');
      double v = 0;
      if (k >= c.first && k < c.first + 2 * c.points &&
          ParseNumber(words[k], v)) {
        moved.append(
            Number(v + ((k - c.first) % 2 == 0 ? offset.x : offset.y)));
      } else {
        moved.append(words[k]);
      }
    }
    out.append(moved);
  }
  return out;
}

/// One unit in the fifteenth significant digit of v, as the file writes it.
double FileDigit(double v) {
  const double a = std::fabs(v);
  if (a < 1) return 1e-14;
  return std::pow(10.0, std::floor(std::log10(a)) - 14);
}

/// How far a moved coordinate may lie from the one at the origin moved: the
/// file's rounding of each (half a unit of its fifteenth digit) and a few
/// units in the last place of the moved value, which the moved drawing's
/// own coordinates carry.
double MovedTolerance(double atOrigin, double moved) {
  const double ulp = std::ldexp(1.0, std::ilogb(std::fabs(moved) + 1) - 52);
  return (FileDigit(atOrigin) + FileDigit(moved)) / 2 + 4 * ulp;
}

/// Label directions (unit vectors) of a moved run agree within this: a line
/// of the moved file a few centimetres long is turned by the rounding of its
/// ends (6e-8 mm at 3e8 mm) over its length.
constexpr double kDirectionTolerance = 1e-7;

/// The written file of a moved run against the file of the run at the
/// origin: points, tick lines and label places moved by offset within the
/// file's rounding (MovedTolerance), label directions within
/// kDirectionTolerance,
/// every other line and word equal.
void ExpectMovedOutput(std::string_view atOrigin, std::string_view moved,
                       Offset offset) {
  const std::vector<std::string_view> a = Split(atOrigin, "\r\n");
  const std::vector<std::string_view> b = Split(moved, "\r\n");
  ASSERT_EQ(a.size(), b.size()) << moved;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::vector<std::string_view> wa = Words(a[i]);
    const std::vector<std::string_view> wb = Words(b[i]);
    Coordinates c = CoordinatesOf(wa);
    const bool label = !wa.empty() && wa[0] == "ch";
    if (label) c = {1, 1};
    if (c.points == 0 || wa.size() != wb.size()) {
      EXPECT_EQ(a[i], b[i]) << "line " << i;
      continue;
    }
    std::vector<double> va;
    std::vector<double> vb;
    const std::size_t count = 2 * c.points + (label ? 2 : 0);
    ASSERT_TRUE(Numbers(wa, c.first, count, va)) << a[i];
    ASSERT_TRUE(Numbers(wb, c.first, count, vb)) << b[i];
    for (std::size_t k = 0; k < 2 * c.points; ++k) {
      const double shift = k % 2 == 0 ? offset.x : offset.y;
      EXPECT_NEAR(vb[k] - shift, va[k], MovedTolerance(va[k], vb[k]))
          << "line " << i << ": " << a[i] << " | " << b[i];
    }
    for (std::size_t k = 2 * c.points; k < count; ++k) {
      EXPECT_NEAR(vb[k], va[k], kDirectionTolerance)
          << "line " << i << ": " << b[i];
    }
    for (std::size_t k = c.first + count; k < wa.size(); ++k) {
      EXPECT_EQ(wa[k], wb[k]) << "line " << i;
    }
  }
}

/// A run of one program over one host's file.
struct ProgramCase {
  const char* program;
  std::vector<std::string> args;  ///< divchain's options
  std::string input;              ///< divpoint's distance
};

const std::vector<ProgramCase> kRuns = {
    {"divpoint", {}, "10\n"},
    {"divpoint", {}, "0.7\n"},
    {"divchain",
     {"--distance", "7", "--tick", "2", "--label", "chainage",
      "--label-direction", "across", "--offset", "3,-3", "--tolerance",
      "0.001"},
     ""},
    {"divchain",
     {"--chains", "all", "--count", "5", "--start-point", "--end-point",
      "--tick", "1", "--label", "station"},
     ""},
};

struct Outcome {
  program_test::ProgramRun run;
  std::string file;
};

Outcome RunOn(const ProgramCase& r, const std::string& host) {
  program_test::ProgramFolder folder(r.program);
  test_support::WriteBytes(folder.TempFile(), host);
  program_test::ProgramFolder::RunOptions options;
  options.input = r.input;
  options.args = r.args;
  Outcome o;
  o.run = folder.Run(options);
  o.file = test_support::ReadBytes(folder.TempFile());
  return o;
}

/// Every run of kRuns over host, at the origin and moved by each offset.
void ExpectSameEverywhere(const std::string& host) {
  for (const ProgramCase& r : kRuns) {
    SCOPED_TRACE(std::string(r.program) + " " + r.input +
                 (r.args.empty() ? "" : r.args[0] + " " + r.args[1]));
    const Outcome origin = RunOn(r, host);
    ASSERT_TRUE(origin.run.exited) << program_test::Describe(origin.run);
    for (const Offset& offset : kOffsets) {
      SCOPED_TRACE("moved by " + Number(offset.x) + ", " + Number(offset.y));
      const Outcome moved = RunOn(r, Moved(host, offset));
      ASSERT_TRUE(moved.run.exited) << program_test::Describe(moved.run);
      EXPECT_EQ(moved.run.exitStatus, origin.run.exitStatus);
      EXPECT_EQ(moved.run.out, origin.run.out);
      EXPECT_EQ(moved.run.err, origin.run.err);
      // A run that wrote nothing leaves the host's file as it was.
      if (origin.run.exitStatus == 0) {
        ExpectMovedOutput(origin.file, moved.file, offset);
      } else {
        EXPECT_EQ(moved.file, Moved(host, offset));
      }
    }
  }
}

TEST(SurveyCoordinates, BundledExamplesDivideAsAtTheOrigin) {
  const fs::path examples =
      fs::path(DIVPOINT_FIXTURES).parent_path().parent_path() / "examples";
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(examples)) {
    const fs::path file = entry.path() / "JWC_TEMP.TXT";
    if (!fs::is_regular_file(file)) continue;
    SCOPED_TRACE(entry.path().filename().string());
    ExpectSameEverywhere(test_support::ReadBytes(file));
    ++seen;
  }
  EXPECT_GE(seen, 9);
}

/// A piece of a chain of arcs: a circular or elliptic arc as the host writes
/// it (relative to the drawing's offset), entered at its start or its end.
struct ArcPiece {
  TJwwEntArc arc;
  bool enteredAtEnd;
};

TJwwEntArc Arc(double cx, double cy, double r, double sa, double ea, double he,
               double ka) {
  TJwwEntArc a;
  a.cx = cx;
  a.cy = cy;
  a.cr = r;
  a.sa = sa;
  a.ea = ea;
  a.he = he;
  a.ka = ka;
  return a;
}

/// The host's file of a chain from `start` through the arcs, each joined to
/// the next by a line between their ends, then a line to `end`; indicated
/// point 1 at `start`. Everything moved by offset, the arcs' ends where the
/// programs put them, so that the joints meet at every offset as they do at
/// the origin.
std::string ArcChain(const std::vector<ArcPiece>& pieces,
                     chain::PlanePoint start, chain::PlanePoint end,
                     Offset offset) {
  std::vector<std::string> lines = {
      "hp1 " + Number(start.x + offset.x) + " " + Number(start.y + offset.y),
      "lg0", "ly0", "lc2", "lt1"};
  auto point = [](chain::PlanePoint p) {
    return Number(p.x) + " " + Number(p.y);
  };
  chain::PlanePoint from{start.x + offset.x, start.y + offset.y};
  for (const ArcPiece& piece : pieces) {
    TJwwEntArc a = piece.arc;
    a.cx += offset.x;
    a.cy += offset.y;
    const chain::PlanePoint s = chain::ArcEnd(a, a.sa);
    const chain::PlanePoint e = chain::ArcEnd(a, a.ea);
    lines.push_back(point(from) + " " + point(piece.enteredAtEnd ? e : s));
    lines.push_back("ci " + Number(a.cx) + " " + Number(a.cy) + " " +
                    Number(a.cr) + " " + Number(a.sa) + " " + Number(a.ea) +
                    " " + Number(a.he) + " " + Number(a.ka));
    from = piece.enteredAtEnd ? s : e;
  }
  lines.push_back(point(from) + " " +
                  point({end.x + offset.x, end.y + offset.y}));
  std::string file;
  for (const std::string& line : lines) file.append(line).append("\r\n");
  return file;
}

TEST(SurveyCoordinates, ArcChainsDivideAsAtTheOrigin) {
  // Circular and elliptic arcs (flattening below and above 1, tilted, the
  // sweep across 0 degrees), walked counter-clockwise and clockwise.
  const std::vector<ArcPiece> pieces = {
      {Arc(150, 80, 120, 200, 320, 1, 0), false},
      {Arc(400, 100, 90, 30, 250, 0.35, 27.5), true},
      {Arc(650, 50, 40, 100, 20, 2.4, 299), false},
      {Arc(900, 0, 60, 90, 180, 1, 0), true},
      {Arc(1100, -40, 75, 300, 170, 0.6, 143.25), true},
  };
  // The programs read the moved file; the lines of the file at the origin
  // are those of the moved one, unmoved.
  for (const ProgramCase& r : kRuns) {
    SCOPED_TRACE(std::string(r.program) + " " + r.input);
    const Outcome origin =
        RunOn(r, ArcChain(pieces, {0, 0}, {1300, -100}, Offset{}));
    ASSERT_EQ(origin.run.exitStatus, 0) << program_test::Describe(origin.run);
    for (const Offset& offset : kOffsets) {
      SCOPED_TRACE("moved by " + Number(offset.x) + ", " + Number(offset.y));
      const Outcome moved =
          RunOn(r, ArcChain(pieces, {0, 0}, {1300, -100}, offset));
      EXPECT_EQ(moved.run.exitStatus, 0) << program_test::Describe(moved.run);
      EXPECT_EQ(moved.run.out, origin.run.out);
      EXPECT_EQ(moved.run.err, origin.run.err);
      ExpectMovedOutput(origin.file, moved.file, offset);
    }
  }
}

}  // namespace
