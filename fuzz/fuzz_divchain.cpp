// Fuzz target: divchain's run on arbitrary options and an arbitrary host file.
//
// Input: the command line's arguments on the first line (split at blanks and
// tabs, UTF-8), then the bytes of the host's JWC_TEMP.TXT. The arguments go
// through divchain's parser; options it accepts find the chain in the host's
// file at their join tolerance, plan the division and write the output
// commands and the point list into memory, as OK does before saving.
//
// Checked after every run:
//   - the parser: a usage error is one line; accepted options hold a positive
//     finite distance or a count from 1 to kMaxDivisionPoints, a positive
//     finite tolerance, a tick of zero or more, a finite start station, a
//     positive finite pitch, decimals from 0 to 6 and non-zero finite
//     offsets;
//   - the chain: walked segments between 1 and the picked ones, one path
//     segment for each, stopped short exactly when an open chain leaves
//     segments over; with --chains all or each, every segment walked in
//     exactly one chain, the chains ordered by the distance of their start;
//   - the plan: refused only for too many points, an unmeasurable length or
//     a start station beyond whole multiples, stations ascending within the
//     chain;
//   - the output: the attribute commands, then per point "pt x y" with finite
//     coordinates, its tick (unless too short to draw), its label and its
//     offset points, then the comments of the total length (and the number of
//     chains) and the count of every point written; the point list (when
//     asked for) has the header and one row per point written at its
//     coordinates, the number of its point on its chain, the station
//     ascending from the start station within the chain, an angle within
//     [0, 360), its offset (0 on the chain) and its chain's number;
//   - the host reads the output back as that many points, ticks and labels.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/divchain/DivchainForm.h"
#include "app/divchain/DivchainOptions.h"
#include "app/divchain/DivchainOutput.h"
#include "chain/ChainSearch.h"
#include "chain/ChainSet.h"
#include "chain/DivisionLimits.h"
#include "chain/DivisionPlan.h"
#include "fuzz/FuzzSupport.h"
#include "jwwgaibu/JwwGaibu.h"
#include "myfunc/MyFunc.h"
#include "platform/Keyboard.h"
#include "platform/Regional.h"
#include "platform/TextCodec.h"

namespace {

/// Divisions of more points than this are passed over (they return -1, which
/// keeps them out of the corpus): each point costs a few microseconds under
/// the sanitizers, and long outputs are the program tests' business.
constexpr std::int64_t kMaxPoints = 10'000;

std::vector<std::u16string> SplitArguments(std::string_view line) {
  std::vector<std::u16string> args;
  std::size_t begin = 0;
  while (begin < line.size()) {
    const std::size_t end = line.find_first_of(" \t", begin);
    const std::size_t stop = end == std::string_view::npos ? line.size() : end;
    if (stop > begin) {
      args.push_back(platform::DecodeUtf8(line.substr(begin, stop - begin)));
    }
    begin = stop + 1;
  }
  return args;
}

void CheckOptions(const divchain::DivchainOptions& o) {
  const chain::DivisionRequest& d = o.division;
  if (d.mode == chain::DivisionMode::kDistance) {
    FUZZ_CHECK(std::isfinite(d.distance) && d.distance > 0);
  } else {
    FUZZ_CHECK(d.count >= 1 && d.count <= chain::kMaxDivisionPoints);
  }
  FUZZ_CHECK(std::isfinite(o.tolerance) && o.tolerance > 0);
  FUZZ_CHECK(std::isfinite(o.tick) && o.tick >= 0);
  FUZZ_CHECK(std::isfinite(d.startStation));
  FUZZ_CHECK(std::isfinite(o.pitch) && o.pitch > 0);
  FUZZ_CHECK(!o.decimals || (*o.decimals >= 0 && *o.decimals <= 6));
  for (const double w : o.offsets) FUZZ_CHECK(std::isfinite(w) && w != 0);
}

/// A coordinate as written: a number, never "INF" or "NAN". Within 5e-15 of
/// a double's largest value the file's fifteen digits round beyond it
/// ("1.79769313486232E308", which reads back as no number): the file's form,
/// written so by divpoint too.
void CheckCoordinate(std::u16string_view text) {
  FUZZ_CHECK(text == u"0" || text == u"-0" || ValReal(text) != 0.0 ||
             text.ends_with(u"E308"));
}

/// The fields of a line split at one character.
std::vector<std::u16string_view> Fields(std::u16string_view line,
                                        char16_t separator) {
  std::vector<std::u16string_view> fields;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = line.find(separator, begin);
    fields.push_back(line.substr(begin, end - begin));
    if (end == std::u16string_view::npos) break;
    begin = end + 1;
  }
  return fields;
}

/// The host's current attributes as the output starts: layer group, layer,
/// colour, point colour, line type, width, and with labels the text kind.
bool IsAttributeLine(std::u16string_view line) {
  for (std::u16string_view kw : {u"lg", u"ly", u"lc", u"pn", u"lt", u"lw"}) {
    if (line.starts_with(kw)) return true;
  }
  return line.starts_with(u"cn");
}

/// A line of its coordinates alone (no keyword): a tick.
bool IsPlainLine(std::u16string_view line) {
  return !line.empty() &&
         (line[0] == u'-' || (line[0] >= u'0' && line[0] <= u'9'));
}

/// The output buffer: the coordinates of each point written ("x", "y"), the
/// offset points after theirs, checked line by line; ticks counts the ticks
/// written.
std::vector<std::u16string> CheckCommands(const TJGdata& JG,
                                          const divchain::DivchainOptions& o,
                                          std::int64_t n, std::int64_t& ticks) {
  const std::vector<std::u16string> lines(JG.t_Mem.begin(),
                                          JG.t_Mem.begin() + JG.t_MemN);
  std::size_t i = 0;
  while (i < lines.size() && IsAttributeLine(lines[i])) ++i;
  FUZZ_CHECK(i >= 2);  // at least the layer group and layer
  std::vector<std::u16string> points;
  ticks = 0;
  const bool labelled = o.label != divchain::LabelKind::kNone;
  auto point = [&]() {
    FUZZ_CHECK(i < lines.size() && lines[i].starts_with(u"pt "));
    const std::vector<std::u16string_view> xy =
        Fields(std::u16string_view(lines[i]).substr(3), u' ');
    FUZZ_CHECK(xy.size() == 2);
    for (std::u16string_view v : xy) CheckCoordinate(v);
    points.push_back(std::u16string(xy[0]) + u',' + std::u16string(xy[1]));
    ++i;
  };
  // Per point "pt x y", its tick when it is long enough to draw, its label,
  // its offset points.
  while (i < lines.size() && lines[i].starts_with(u"pt ")) {
    point();
    if (o.tick > 0 && i < lines.size() && IsPlainLine(lines[i])) {
      const std::vector<std::u16string_view> ends = Fields(lines[i], u' ');
      FUZZ_CHECK(ends.size() == 4);
      for (std::u16string_view v : ends) CheckCoordinate(v);
      ++ticks;
      ++i;
    }
    if (labelled) {
      FUZZ_CHECK(i < lines.size() && lines[i].starts_with(u"ch "));
      ++i;
    }
    for (std::size_t k = 0; k < o.offsets.size(); ++k) point();
  }
  FUZZ_CHECK(static_cast<std::int64_t>(points.size()) == n);
  // The two comments close the output: of one chain its length, the points
  // and the spacing; of a selection the chains, their length and the points.
  FUZZ_CHECK(i + 2 == lines.size());
  const std::u16string count = IntStr(static_cast<std::int32_t>(n));
  if (o.scope == chain::ChainScope::kOne) {
    FUZZ_CHECK(lines[i].starts_with(u"h#全長：") && lines[i].ends_with(u"mm"));
    FUZZ_CHECK(lines[i + 1].starts_with(u"h#点数：" + count + u"　間隔：") &&
               lines[i + 1].ends_with(u"mm"));
  } else {
    FUZZ_CHECK(lines[i].starts_with(u"h#連続線：") &&
               lines[i].find(u"本　全長：") != std::u16string::npos &&
               lines[i].ends_with(u"mm"));
    FUZZ_CHECK(lines[i + 1] == u"h#点数：" + count);
  }
  return points;
}

/// The point list: the mark, the header, one row per point in order at the
/// point's coordinates as written with the number of its point on its chain,
/// the station ascending from the start station within the chain's length,
/// an angle within [0, 360), the point's offset and its chain's number (from
/// 1, ascending; lengths[c - 1] is chain c's length).
void CheckPointList(const std::string& csv,
                    const std::vector<std::u16string>& points,
                    const std::vector<double>& lengths,
                    const divchain::DivchainOptions& o) {
  constexpr std::string_view kHead =
      "\xEF\xBB\xBFno,x,y,station,angle,offset,chain\r\n";
  const std::size_t perPoint = 1 + o.offsets.size();
  const double start = o.division.startStation;
  FUZZ_CHECK(csv.starts_with(kHead));
  const std::u16string text =
      platform::DecodeUtf8(std::string_view(csv).substr(kHead.size()));
  std::size_t begin = 0;
  std::size_t row = 0;
  std::size_t inChain = 0;  // rows of the chain before this one
  std::int32_t chainNumber = 0;
  double last = 0.0;
  while (begin < text.size()) {
    const std::size_t end = text.find(u"\r\n", begin);
    FUZZ_CHECK(end != std::u16string::npos);
    const std::vector<std::u16string_view> f =
        Fields(std::u16string_view(text).substr(begin, end - begin), u',');
    FUZZ_CHECK(f.size() == 7);
    FUZZ_CHECK(row < points.size());
    const std::int32_t c = ValInt(f[6]);
    FUZZ_CHECK(f[6] == IntStr(c) && c >= std::max(chainNumber, 1) &&
               static_cast<std::size_t>(c) <= lengths.size());
    if (c != chainNumber) {
      chainNumber = c;
      inChain = 0;
    }
    const double length = lengths[static_cast<std::size_t>(c - 1)];
    // Written to 15 significant digits: the last may round past S + L.
    const double slack = (std::fabs(start) + length) * 1e-14;
    FUZZ_CHECK(f[0] ==
               IntStr(static_cast<std::int32_t>(inChain / perPoint + 1)));
    FUZZ_CHECK(std::u16string(f[1]) + u',' + std::u16string(f[2]) ==
               points[row]);
    // A station within 5e-15 of a double's largest value is written in
    // the fifteen digits that round beyond it (see CheckCoordinate): it
    // stands for the largest value.
    const bool beyondRange = f[3].ends_with(u"E308") && ValReal(f[3]) == 0.0;
    const double station =
        beyondRange ? std::numeric_limits<double>::max() : ValReal(f[3]);
    FUZZ_CHECK(station >= (inChain == 0 ? start - slack : last) &&
               station <= start + length + slack);
    last = station;
    const double angle = ValReal(f[4]);
    FUZZ_CHECK(angle >= 0 && angle < 360);
    const std::size_t k = inChain % perPoint;
    FUZZ_CHECK(f[5] == (k == 0 ? u"0" : RealStr(o.offsets[k - 1])));
    ++row;
    ++inChain;
    begin = end + 2;
  }
  FUZZ_CHECK(row == points.size());
}

/// Every chain of a selection as FindChains cut it: each walked segment in
/// exactly one chain, the chains in the order of their start's distance from
/// the origin, no length negative. Points on the chains are counted into
/// n (-1 when a plan is refused).
void CheckSelection(const divchain::FoundChain& found,
                    const divchain::DivchainOptions& options, std::int64_t& n) {
  const chain::ChainSet& set = found.set;
  FUZZ_CHECK(found.lengths.size() == set.chains.size());
  std::vector<std::pair<int, std::int32_t>> seen;
  std::size_t steps = 0;
  double lastDistance = 0.0;
  n = 0;
  for (std::size_t k = 0; k < set.chains.size(); ++k) {
    const chain::SetChain& c = set.chains[k];
    FUZZ_CHECK(c.firstStep == static_cast<std::int32_t>(steps));
    FUZZ_CHECK(c.stepCount >= 0);
    steps += static_cast<std::size_t>(c.stepCount);
    FUZZ_CHECK(steps <= set.steps.size());
    for (std::int32_t i = c.firstStep; i < c.firstStep + c.stepCount; ++i) {
      const chain::WalkedSegment& w = set.steps[static_cast<std::size_t>(i)];
      seen.emplace_back(w.kind, w.index);
    }
    // The squared distance as the order takes it (NaN as the farthest).
    const double dx = c.start.x - set.origin.x;
    const double dy = c.start.y - set.origin.y;
    double distance = dx * dx + dy * dy;
    if (std::isnan(distance))
      distance = std::numeric_limits<double>::infinity();
    FUZZ_CHECK(k == 0 || distance >= lastDistance);
    lastDistance = distance;
    const double length = found.lengths[k];
    FUZZ_CHECK(!(length < 0));
    if (n < 0 || !chain::IsDivisible(c, length)) continue;
    const chain::DivisionPlan plan(length, c.closed, options.division);
    n = plan.Status() == chain::PlanStatus::kOk ? n + plan.Size() : -1;
  }
  FUZZ_CHECK(steps == set.steps.size());
  std::sort(seen.begin(), seen.end());
  FUZZ_CHECK(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::OverrideNumberSeparators(platform::NumberSeparators{u".", u","});
  platform::OverrideEscPressed([] { return false; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lf = input.find('\n');
  if (lf == std::string_view::npos) return 0;
  const std::vector<std::u16string> args = SplitArguments(input.substr(0, lf));
  const std::string_view host = input.substr(lf + 1);

  const divchain::ParseResult parsed = divchain::ParseDivchainArgs(args);
  switch (parsed.outcome) {
    case divchain::ParseOutcome::kUsageError:
      FUZZ_CHECK(!parsed.error.empty());
      FUZZ_CHECK(parsed.error.find(u'\n') == std::u16string::npos);
      return 0;
    case divchain::ParseOutcome::kHelp:
      FUZZ_CHECK(divchain::DivchainUsage().ends_with(u"\n"));
      return 0;
    case divchain::ParseOutcome::kVersion:
      FUZZ_CHECK(!divchain::DivchainVersion().empty());
      return 0;
    case divchain::ParseOutcome::kRun:
      break;
  }
  const divchain::DivchainOptions& options = parsed.options;
  CheckOptions(options);

  const std::u16string tempFile = fuzz::ScratchPath("JWC_TEMP.TXT");
  fuzz::WriteBytes(tempFile, host);
  TJGdata JG;
  JG.OpenTempFile(tempFile);
  JG.S_Init();

  const std::shared_ptr<const divchain::FoundChain> found =
      divchain::FindChainOf(
          JG, {options.tolerance, options.clockwise, options.scope});
  const bool selection = options.scope != chain::ChainScope::kOne;
  std::int64_t n = 0;
  std::vector<double> lengths;
  if (selection) {
    CheckSelection(*found, options, n);
    if (n < 0) return 0;
    lengths = found->lengths;
  } else {
    const divchain::SearchNotes& search = found->search;
    if (search.status != chain::ChainStatus::kFound) return 0;
    FUZZ_CHECK(found->Count() == 1);
    FUZZ_CHECK(search.walkedSegments >= 1);
    FUZZ_CHECK(search.walkedSegments <= search.pickedSegments);
    FUZZ_CHECK(found->searchedPath.SegmentCount() == search.walkedSegments);
    // A closed chain is complete whatever is left over.
    const bool closed = found->Closed(0);
    FUZZ_CHECK(search.stoppedShort ==
               (!closed && search.walkedSegments < search.pickedSegments));
    FUZZ_CHECK(!(search.gap < 0));

    const double length = found->searchedPath.Length();
    const chain::DivisionPlan plan(length, closed, options.division);
    if (plan.Status() != chain::PlanStatus::kOk) {
      FUZZ_CHECK(plan.Status() == chain::PlanStatus::kTooManyPoints ||
                 plan.Status() == chain::PlanStatus::kNotMeasurable ||
                 plan.Status() == chain::PlanStatus::kBadStartStation);
      return 0;
    }
    n = plan.Size();
    if (n > kMaxPoints) return -1;
    double last = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
      const double s = plan.Station(i);
      FUZZ_CHECK(s >= last && s <= length);
      last = s;
    }
    lengths = {length};
  }
  if (n > kMaxPoints) return -1;
  // Every point on the chain with its offset points.
  const auto written =
      n * static_cast<std::int64_t>(1 + options.offsets.size());
  if (written > kMaxPoints) return -1;

  // As OK: the buffer from the host's first attributes on.
  JG.StopJwwGaibu();
  JG.S_Init();
  std::string csv;
  divchain::ListOutputs sink;
  if (!options.csvFile.empty()) {
    sink.push_back({&divchain::kCsvList, [&csv](std::string_view bytes) {
                      csv += bytes;
                      return true;
                    }});
  }
  const divchain::DivchainOutputResult out =
      divchain::WriteDivchain(JG, *found, options, sink);
  FUZZ_CHECK(!out.stopped);
  FUZZ_CHECK(out.points == written);
  std::int64_t ticks = 0;
  const std::vector<std::u16string> points =
      CheckCommands(JG, options, written, ticks);
  FUZZ_CHECK(!out.listFailed);
  if (options.csvFile.empty()) {
    FUZZ_CHECK(csv.empty());
  } else {
    CheckPointList(csv, points, lengths, options);
  }

  // The host reads the output back: points, ticks and labels, nothing lost.
  FUZZ_CHECK(JG.SaveTempFile(tempFile));
  TJGdata back;
  back.OpenTempFile(tempFile);
  FUZZ_CHECK(back.EntPntN == written);
  FUZZ_CHECK(back.EntLineN == ticks);
  FUZZ_CHECK(back.EntTextN ==
             (options.label == divchain::LabelKind::kNone ? 0 : n));
  return 0;
}
