// What stands at a point of the division: the output writes it and the
// preview draws it from one placement, so that the two agree over chains of
// lines, circular and elliptic arcs and every kind of tick, label and offset.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/divchain/DivchainOutput.h"
#include "app/divchain/DivchainPreview.h"
#include "app/divchain/StationMarks.h"
#include "platform/Regional.h"

namespace {

using chain::PlanePoint;
using divchain::DivchainOptions;
using divchain::LabelDirection;
using divchain::LabelKind;

/// The output writes 15 significant digits: a coordinate of some 100 mm
/// agrees with the preview's double to this many mm.
constexpr double kWritten = 1e-9;

/// The numbers of an output line after its keyword ("pt", "ch") or of a
/// line command (four numbers), up to a text's quote.
std::vector<double> NumbersOf(std::u16string_view line) {
  // The keyword needs no special handling: a token that does not start with a number fails to
  // parse and is skipped. `ch 30 0 1 0 "1` gives 30, 0, 1, 0, and the label's own 1 is left out
  // because reading stops at the quote.
  std::string ascii;
  for (const char16_t c : line) {
    if (c == u'"') break;
    // Each UTF-16 unit outside ASCII becomes one '?', which cannot parse as a number, so Japanese
    // text adds no value.
    ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  std::vector<double> numbers;
  const char* p = ascii.data();
  const char* end = p + ascii.size();
  while (p < end) {
    while (p < end && *p == ' ') ++p;
    double v = 0;
    // from_chars ignores the locale, so the decimal point is read the same way everywhere. On
    // failure the token is dropped, and the loop below still moves past it.
    const auto r = std::from_chars(p, end, v);
    if (r.ec == std::errc()) numbers.push_back(v);
    while (p < end && *p != ' ') ++p;
  }
  return numbers;
}

// Compares the pair at `first` and `first + 1` with p. The size check guards the indexing, but a
// failed ASSERT leaves only this helper; the calling test carries on.
void ExpectAt(const std::vector<double>& numbers, std::size_t first,
              PlanePoint p) {
  ASSERT_GE(numbers.size(), first + 2);
  EXPECT_NEAR(numbers[first], p.x, kWritten);
  EXPECT_NEAR(numbers[first + 1], p.y, kWritten);
}

struct ChainCase {
  const char* name;
  // Builds a new path on each call, so every option case starts from an unused one.
  std::function<chain::ChainPath()> make;
};

struct OptionCase {
  const char* name;
  double tick;
  LabelKind label;
  LabelDirection direction;
  std::vector<double> offsets;
};

// Runs each chain with each set of options through both routes: the preview gets stations computed
// here, the output works from the path and the plan. The output's lines are then read in order,
// with one running index per kind of mark, so order counts as well as position.
TEST(DivchainStationMarks, TheOutputWritesWhatThePreviewDraws) {
  platform::OverrideNumberSeparators(platform::NumberSeparators{u".", u","});
  TJwwEntArc circular;
  // Centre 40 less radius 30 puts the start, at 180 degrees, on (10, 0), where the line of the
  // second chain ends.
  circular.cx = 40;
  circular.cy = 0;
  circular.cr = 30;
  circular.sa = 180;
  circular.ea = 300;
  circular.he = 1;
  TJwwEntArc elliptic = circular;
  elliptic.he = 0.4;
  elliptic.ka = 30;
  const std::vector<ChainCase> chains = {
      {"corner of lines",
       [] {
         chain::ChainPath path({0, 0});
         path.AddLine({10, 0});
         path.AddLine({10, 10});
         return path;
       }},
      {"line, circular arc",
       [&] {
         chain::ChainPath path({-5, 0});
         path.AddLine({10, 0});
         path.AddArc(circular, false);
         return path;
       }},
      {"elliptic arc walked reversed",
       [&] {
         // A reversed walk begins at the end a forward walk would reach, so the path has to start
         // there for the arc to join on.
         chain::ChainPath path(chain::ArcFarEnd(elliptic, false));
         path.AddArc(elliptic, true);
         return path;
       }},
  };
  const std::vector<OptionCase> options = {
      {"points only", 0, LabelKind::kNone, LabelDirection::kHorizontal, {}},
      {"ticks", 2, LabelKind::kNone, LabelDirection::kHorizontal, {}},
      {"numbers across a tick",
       3,
       LabelKind::kNumber,
       LabelDirection::kAcross,
       {}},
      {"stations across, no tick",
       0,
       LabelKind::kStation,
       LabelDirection::kAcross,
       {}},
      {"chainage horizontal, offsets",
       1,
       LabelKind::kChainage,
       LabelDirection::kHorizontal,
       {5, -2.5}},
  };
  for (const ChainCase& c : chains) {
    for (const OptionCase& oc : options) {
      SCOPED_TRACE(std::string(c.name) + ", " + oc.name);
      DivchainOptions o;
      o.division = {chain::DivisionMode::kCount, 0, 7};
      o.tick = oc.tick;
      o.label = oc.label;
      o.labelDirection = oc.direction;
      o.offsets = oc.offsets;
      const chain::ChainPath path = c.make();
      const chain::DivisionPlan plan(path.Length(), false, o.division);
      ASSERT_EQ(plan.Status(), chain::PlanStatus::kOk);
      std::vector<chain::PathStation> stations;
      for (std::int64_t i = 0; i < plan.Size(); ++i) {
        stations.push_back(path.StationAt(plan.Station(i)));
      }
      const divchain::PreviewDivision drawn =
          divchain::MakePreviewDivision(stations, o);

      TJGdata JG;
      divchain::WriteDivchain(JG, path, plan, o);
      std::size_t point = 0;
      std::size_t tick = 0;
      std::size_t label = 0;
      std::size_t offset = 0;
      for (std::int32_t k = 0; k < JG.t_MemN; ++k) {
        const std::u16string& line = JG.t_Mem[static_cast<std::size_t>(k)];
        const std::vector<double> numbers = NumbersOf(line);
        if (line.starts_with(u"pt ")) {
          // A point on the chain, then its offset points.
          if (offset < point * oc.offsets.size()) {
            // With two offsets, the first "pt" line finds 0 < 0 false and is the chain point. Then
            // point is 1, and the next two lines (0 < 2, 1 < 2) are its offset points; at 2 < 2
            // the next chain point is due. Without offsets the product stays 0 and every "pt" line
            // is a chain point.
            ASSERT_LT(offset, drawn.offsetPoints.size());
            ExpectAt(numbers, 0, drawn.offsetPoints[offset++]);
          } else {
            ASSERT_LT(point, drawn.points.size());
            ExpectAt(numbers, 0, drawn.points[point++]);
          }
        } else if (line.starts_with(u"ch ")) {
          ASSERT_LT(label, drawn.labels.size());
          const divchain::PreviewLabel& l = drawn.labels[label++];
          ExpectAt(numbers, 0, l.at);
          // The second pair is the direction of the text, not a second position.
          ExpectAt(numbers, 2, {l.dx, l.dy});
        } else if (numbers.size() == 4 && !line.starts_with(u"h#")) {
          // A tick has no keyword, so it is known by its four bare numbers. Attribute lines such
          // as "lg0" yield none, and "h#" lines are shut out by their prefix.
          ASSERT_LT(tick, drawn.ticks.size());
          ExpectAt(numbers, 0, drawn.ticks[tick].from);
          // The index moves on only here, after both ends have been compared with the same tick.
          ExpectAt(numbers, 2, drawn.ticks[tick++].to);
        }
      }
      // The checks inside the loop catch marks the output has beyond the preview's; these totals
      // catch marks the preview draws but the output leaves out.
      EXPECT_EQ(point, drawn.points.size());
      EXPECT_EQ(point, static_cast<std::size_t>(plan.Size()));
      EXPECT_EQ(tick, drawn.ticks.size());
      EXPECT_EQ(label, drawn.labels.size());
      EXPECT_EQ(offset, drawn.offsetPoints.size());
    }
  }
  platform::OverrideNumberSeparators(std::nullopt);
}

// One `marks` object is reused for all the calls, so each call must replace what the one before it
// left.
TEST(DivchainStationMarks, LabelTextIsThePointsNumberOrStation) {
  DivchainOptions o;
  o.label = LabelKind::kNumber;
  divchain::StationMarks marks;
  const chain::PathStation p{3, 4, 0, 1, 90};
  divchain::PlaceStation(p, o, 12, 250.0, marks);
  ASSERT_TRUE(marks.label);
  EXPECT_EQ(marks.label->text, u"12");
  o.label = LabelKind::kStation;
  divchain::PlaceStation(p, o, 12, 250.0, marks);
  EXPECT_EQ(marks.label->text, u"250.000");
  // The preview asks for no text.
  divchain::PlaceStation(p, o, 12, 250.0, marks, false);
  // The label itself is still present, as its place is needed for drawing; only the text is empty.
  EXPECT_TRUE(marks.label->text.empty());
  o.label = LabelKind::kNone;
  divchain::PlaceStation(p, o, 12, 250.0, marks);
  // The previous call left a label in `marks`, so this holds only if PlaceStation clears it.
  EXPECT_FALSE(marks.label);
}

}  // namespace
