// divchain's form: the settings file, the controls checked into options, the
// summary of the division they describe, and OK's output.
#include "app/divchain/DivchainForm.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "app/divchain/DivchainOutput.h"
#include "app/divchain/DivchainTexts.h"
#include "app/divchain/LabelText.h"
#include "app/window/SettingsFile.h"
#include "chain/DivisionLimits.h"
#include "jwwgaibu/HostCodes.h"
#include "myfunc/MyFunc.h"
#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "platform/Process.h"
#include "platform/SafeReplace.h"

namespace divchain {
namespace {

namespace texts = divchain_texts;

/// The settings file and the point list's default file, beside the program.
constexpr std::u16string_view kDatName = u"divchain.dat";
constexpr std::u16string_view kDefaultCsvName = u"divchain.csv";

std::u16string Mm(double v) {
  std::u16string t = RealStrN(3, v);
  t += texts::kMm;
  return t;
}

/// "　全長 228.540mm　23点": the length and the points of a summary or a
/// report line.
std::u16string LengthAndPoints(double length, std::int64_t points) {
  std::u16string text(texts::kGap);
  text += texts::kLength;
  text += Mm(length);
  text += texts::kGap;
  text += IntStr(static_cast<std::int32_t>(points));
  text += texts::kPoints;
  return text;
}

/// Decimals of a coordinate or a gap in a message: a micrometre's
/// thousandth, far below any drawing's need, and no rounding noise.
constexpr int kMessageDecimals = 6;
/// A gap below this is written in E notation with three digits (2.04E-6):
/// kMessageDecimals would show it as 0 or one digit.
constexpr double kSmallGap = 1e-4;

std::u16string Ascii(const char* first, const char* last) {
  return std::u16string(first, last);
}

/// v with at most kMessageDecimals decimals, no trailing zeros ("12.5").
std::u16string MessageNumber(double v) {
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v,
                               std::chars_format::fixed, kMessageDecimals);
  if (r.ec != std::errc()) return RealStr(v);
  const char* last = r.ptr;
  while (last[-1] == '0') --last;
  if (last[-1] == '.') --last;
  std::u16string text = Ascii(buffer, last);
  return text == u"-0" ? u"0" : text;
}

/// A gap in mm as a message writes it: 0.0004, 2.04E-6.
std::u16string GapText(double v) {
  if (!(v > 0) || v >= kSmallGap) return MessageNumber(v);
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v,
                               std::chars_format::scientific, 2);
  if (r.ec != std::errc()) return RealStr(v);
  // "2.40e-06" as "2.4E-6".
  const std::string text(buffer, r.ptr);
  const std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  int exponent = 0;
  std::from_chars(text.data() + e + 1, text.data() + text.size(), exponent);
  char digits[16];
  const auto x = std::to_chars(digits, digits + sizeof digits, exponent);
  std::u16string out =
      Ascii(mantissa.data(), mantissa.data() + mantissa.size());
  out += u'E';
  out += Ascii(digits, x.ptr);
  return out;
}

/// The parts of a summary or a report line on how the chain was joined:
/// "　結合があいまい 3か所" and "　連続線外 2本" (a closed chain with picked
/// segments off it).
std::u16string JoinNotes(const chain::ChainSearchResult& search) {
  std::u16string notes;
  if (search.ambiguousJoints > 0) {
    notes += texts::kGap;
    notes += texts::kAmbiguous;
    notes += IntStr(search.ambiguousJoints);
    notes += texts::kPlaces;
  }
  if (search.closed && search.walkedSegments < search.pickedSegments) {
    notes += texts::kGap;
    notes += texts::kOffChain;
    notes += IntStr(search.pickedSegments - search.walkedSegments);
    notes += texts::kSegments;
  }
  return notes;
}

chain::ChainTurn TurnOf(bool clockwise) {
  return clockwise ? chain::ChainTurn::kClockwise
                   : chain::ChainTurn::kCounterClockwise;
}

}  // namespace

namespace {

/// The search of found's request on its tables (which it may cut circles
/// into): the chain from indicated point 1, or every chain with its length.
void Search(FoundChain& found, TJGdata& tables) {
  const chain::ChainTurn turn = TurnOf(found.clockwise);
  if (found.chains == chain::ChainScope::kOne) {
    found.search = chain::FindChain(tables, found.tolerance,
                                    chain::EndChoice::kNearest, turn);
    return;
  }
  found.set = chain::FindChains(tables, found.tolerance, found.chains, turn);
  found.lengths.reserve(found.set.chains.size());
  chain::ChainPath path(chain::PlanePoint{});
  chain::CompensatedSum total;
  for (const chain::SetChain& c : found.set.chains) {
    chain::PathOf(tables, found.set, c, path);
    found.lengths.push_back(path.Length());
    if (chain::IsDivisible(c, path.Length())) total.Add(path.Length());
  }
  found.totalLength = total.Value();
}

std::shared_ptr<FoundChain> NewFound(const TJGdata& picked, double tolerance,
                                     bool clockwise, chain::ChainScope chains) {
  auto found = std::make_shared<FoundChain>();
  found->tolerance = tolerance;
  found->clockwise = clockwise;
  found->chains = chains;
  found->hasPoint1 = picked.IPoints.size() > 1 && picked.IPoints[1].flg;
  found->indicatedPoint1 = chain::IndicatedPoint1(picked);
  return found;
}

/// The search would cut something of JG in two (a circle, or an arc whose
/// ends are one point) and append the halves to its arc table.
bool SearchCuts(const TJGdata& JG) {
  if (std::min<std::size_t>(static_cast<std::size_t>(std::max(JG.EntCircN, 0)),
                            JG.EntCirc.size()) > 0) {
    return true;
  }
  const std::size_t arcs = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(JG.EntArcN, 0)), JG.EntArc.size());
  for (std::size_t i = 0; i < arcs; ++i) {
    if (chain::IsClosedArc(JG.EntArc[i])) return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<const FoundChain> FindChainOf(const TJGdata& picked,
                                              double tolerance, bool clockwise,
                                              chain::ChainScope chains) {
  std::shared_ptr<FoundChain> found =
      NewFound(picked, tolerance, clockwise, chains);
  found->data = std::make_unique<TJGdata>();
  TJGdata& work = *found->data;
  // Only what the search reads: the search cuts circles and closed arcs into
  // the copy's arc table, never into the host's file as read.
  work.EntLine = picked.EntLine;
  work.EntLineN = picked.EntLineN;
  work.EntCirc = picked.EntCirc;
  work.EntCircN = picked.EntCircN;
  work.EntArc = picked.EntArc;
  work.EntArcN = picked.EntArcN;
  work.IPoints = picked.IPoints;
  Search(*found, work);
  return found;
}

std::shared_ptr<const FoundChain> FindChainOf(
    std::shared_ptr<const TJGdata> picked, double tolerance, bool clockwise,
    chain::ChainScope chains) {
  if (!picked || SearchCuts(*picked)) {
    return picked ? FindChainOf(*picked, tolerance, clockwise, chains)
                  : nullptr;
  }
  std::shared_ptr<FoundChain> found =
      NewFound(*picked, tolerance, clockwise, chains);
  // The search writes to its tables only to append the halves it cuts, and
  // there are none: picked is only read, as other threads may read it too.
  Search(*found, const_cast<TJGdata&>(*picked));  // NOLINT
  found->picked = std::move(picked);
  return found;
}

namespace {

/// "　分岐 3か所": the branches where chains of the selection end.
std::u16string BranchNote(const chain::ChainSet& set) {
  if (set.branches == 0) return {};
  return std::u16string(texts::kGap) + std::u16string(texts::kBranches) +
         IntStr(set.branches) + std::u16string(texts::kPlaces);
}

/// The summary of every chain of a selection, each divided on its own:
/// "連続線 12本　全長 1234.567mm　340点", the spacing by distance (every
/// chain's D) and the branches.
void SummarizeSet(DivchainSummary& s) {
  const FoundChain& found = *s.chain;
  const std::vector<chain::SetChain>& chains = found.set.chains;
  if (chains.empty()) {
    s.status = SummaryStatus::kNoChain;
    s.text = texts::kNoEnds;
    return;
  }
  const auto perPoint = static_cast<std::int64_t>(1 + s.options.offsets.size());
  const std::int64_t limit = chain::kMaxDivisionPoints / perPoint;
  std::int64_t total = 0;
  for (std::size_t k = 0; k < chains.size(); ++k) {
    if (!chain::IsDivisible(chains[k], found.lengths[k])) continue;
    const chain::DivisionPlan plan(found.lengths[k], chains[k].closed,
                                   s.options.division);
    if (plan.Status() == chain::PlanStatus::kBadStartStation) {
      s.status = SummaryStatus::kBadOption;
      s.text = texts::kStartStationTooFar;
      return;
    }
    if (plan.Status() == chain::PlanStatus::kOk) total += plan.Size();
    if (plan.Status() != chain::PlanStatus::kOk || total > limit) {
      s.status = SummaryStatus::kTooManyPoints;
      s.text = std::u16string(texts::kTooManyHead) + MaxPointsText() +
               std::u16string(texts::kTooManyTail);
      return;
    }
  }
  s.status = SummaryStatus::kReady;
  s.length = found.totalLength;
  s.points = total * perPoint;
  const bool byDistance =
      s.options.division.mode == chain::DivisionMode::kDistance &&
      s.options.division.remainder != chain::Remainder::kFit;
  s.spacing = byDistance ? s.options.division.distance : 0.0;
  s.text = std::u16string(texts::kChain) +
           IntStr(static_cast<std::int32_t>(chains.size()));
  s.text += texts::kSegments;
  s.text += LengthAndPoints(s.length, s.points);
  if (byDistance) {
    s.text += texts::kGap;
    s.text += texts::kSpacing;
    s.text += Mm(s.spacing);
  }
  s.text += BranchNote(found.set);
}

}  // namespace

DivchainSummary Summarize(const DivchainControls& controls,
                          std::shared_ptr<const FoundChain> found,
                          const std::u16string& appPath) {
  DivchainSummary s;
  s.chain = std::move(found);
  ControlsCheck check = CheckControls(controls, appPath);
  if (!check.options) {
    s.status = SummaryStatus::kBadOption;
    s.text = std::move(check.refusal);
    return s;
  }
  s.options = std::move(*check.options);
  if (!s.chain) {
    s.status = SummaryStatus::kPending;
    s.text = texts::kSearching;
    return s;
  }
  if (s.chain->chains != chain::ChainScope::kOne) {
    SummarizeSet(s);
    return s;
  }
  const chain::ChainSearchResult& search = s.chain->search;
  if (search.status != chain::ChainStatus::kFound || !s.chain->hasPoint1) {
    s.status = SummaryStatus::kNoChain;
    s.text = search.status == chain::ChainStatus::kNoEnds ? texts::kNoEnds
             : !s.chain->hasPoint1                        ? texts::kNoPoint1
                                                          : texts::kNoStart;
    return s;
  }
  s.length = search.path.Length();
  s.plan.emplace(s.length, search.closed, s.options.division);
  if (s.plan->Status() == chain::PlanStatus::kBadStartStation) {
    s.status = SummaryStatus::kBadOption;
    s.text = texts::kStartStationTooFar;
    return s;
  }
  // Every point on the chain has its offset points beside it.
  const auto perPoint = static_cast<std::int64_t>(1 + s.options.offsets.size());
  if (s.plan->Status() != chain::PlanStatus::kOk ||
      s.plan->Size() > chain::kMaxDivisionPoints / perPoint) {
    // The request is valid and L finite: too many points is all that is left.
    s.status = SummaryStatus::kTooManyPoints;
    s.text = std::u16string(texts::kTooManyHead) + MaxPointsText() +
             std::u16string(texts::kTooManyTail);
    return s;
  }
  s.status = SummaryStatus::kReady;
  s.points = s.plan->Size() * perPoint;
  s.spacing = s.plan->Spacing();
  s.leftover = s.plan->Leftover();
  s.text = std::u16string(texts::kLength) + Mm(s.length);
  s.text += texts::kGap;
  s.text += IntStr(static_cast<std::int32_t>(s.points));
  s.text += texts::kPoints;
  s.text += texts::kGap;
  s.text += texts::kSpacing;
  s.text += Mm(s.spacing);
  const bool byDistance =
      s.options.division.mode == chain::DivisionMode::kDistance;
  const bool roundStations =
      byDistance && s.options.division.remainder == chain::Remainder::kStation;
  if (byDistance && !roundStations &&
      s.options.division.remainder != chain::Remainder::kFit) {
    s.text += texts::kGap;
    s.text += texts::kLeftover;
    s.text += Mm(s.leftover);
  }
  if ((roundStations || s.options.label == LabelKind::kChainage) &&
      s.plan->DivisionCount() > 0) {
    // The first and last division point's stations, as chainage labels.
    auto chainage = [&s](std::int64_t i) {
      return ChainageText(s.options.division.startStation + s.plan->Station(i),
                          s.options.pitch,
                          s.options.decimals.value_or(kChainageDecimals));
    };
    const std::int64_t first = s.plan->FirstDivision();
    s.text += texts::kGap;
    s.text += texts::kStations;
    s.text += chainage(first);
    s.text += texts::kStationsTo;
    s.text += chainage(first + s.plan->DivisionCount() - 1);
  }
  s.text += JoinNotes(search);
  if (search.stoppedShort) {
    s.text += texts::kGap;
    s.text += texts::kStoppedShort;
  }
  return s;
}

namespace {

/// PreviewPoints of every chain of a selection: the points of the chains one
/// after another, spread evenly over all of them; only the chains that give
/// a point are built.
std::vector<chain::PathStation> SelectionPreviewPoints(
    const DivchainSummary& summary, std::size_t maxPoints) {
  std::vector<chain::PathStation> points;
  const FoundChain& found = *summary.chain;
  if (found.Tables() == nullptr) return points;
  const auto perPoint =
      static_cast<std::int64_t>(1 + summary.options.offsets.size());
  const std::int64_t n = summary.points / perPoint;  // points on the chains
  const std::int64_t m = std::min(n, static_cast<std::int64_t>(maxPoints));
  // The k-th point shown is point Pick(k) of them all.
  const auto pick = [n, m](std::int64_t k) {
    return m == n ? k : m == 1 ? 0 : k * (n - 1) / (m - 1);
  };
  points.reserve(static_cast<std::size_t>(m));
  chain::ChainPath path(chain::PlanePoint{});
  std::int64_t first = 0;  // of the chain's points among them all
  std::int64_t k = 0;
  for (std::size_t c = 0; c < found.set.chains.size() && k < m; ++c) {
    const chain::SetChain& sc = found.set.chains[c];
    if (!chain::IsDivisible(sc, found.lengths[c])) continue;
    const chain::DivisionPlan plan(found.lengths[c], sc.closed,
                                   summary.options.division);
    const std::int64_t size = plan.Size();
    if (pick(k) < first + size) {
      chain::PathOf(*found.Tables(), found.set, sc, path);
      chain::StationCursor cursor;
      for (; k < m && pick(k) < first + size; ++k) {
        points.push_back(path.StationAt(plan.Station(pick(k) - first), cursor));
      }
    }
    first += size;
  }
  return points;
}

}  // namespace

std::vector<chain::PathStation> PreviewPoints(const DivchainSummary& summary,
                                              std::size_t maxPoints) {
  std::vector<chain::PathStation> points;
  if (summary.status != SummaryStatus::kReady || !summary.chain ||
      maxPoints == 0 ||
      (!summary.plan && summary.chain->chains == chain::ChainScope::kOne)) {
    return points;
  }
  if (summary.chain->chains != chain::ChainScope::kOne) {
    return SelectionPreviewPoints(summary, maxPoints);
  }
  const chain::DivisionPlan& plan = *summary.plan;
  const chain::ChainPath& path = summary.chain->search.path;
  const std::int64_t n = plan.Size();
  chain::StationCursor cursor;
  if (n <= static_cast<std::int64_t>(maxPoints)) {
    points.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
      points.push_back(path.StationAt(plan.Station(i), cursor));
    }
    return points;
  }
  // Evenly spread, the first and the last included (maxPoints >= 2 here,
  // n > maxPoints >= 1).
  const auto m = static_cast<std::int64_t>(maxPoints);
  points.reserve(maxPoints);
  for (std::int64_t k = 0; k < m; ++k) {
    const std::int64_t i = m == 1 ? 0 : k * (n - 1) / (m - 1);
    points.push_back(path.StationAt(plan.Station(i), cursor));
  }
  return points;
}

}  // namespace divchain

using divchain::DivchainControls;
using divchain::DivchainSummary;
using divchain::OkOutcome;
using divchain::SummaryStatus;
namespace texts = divchain_texts;

TDivchainForm::TDivchainForm(TDivchainWindow& window,
                             std::u16string exeFullName)
    : window_(window), exeFullName_(std::move(exeFullName)) {}

TDivchainForm::~TDivchainForm() = default;

void TDivchainForm::OpenDatFile() {
  DivchainControls c;
  c.csvFile = AppPath + std::u16string(divchain::kDefaultCsvName);
  const DialogSettings settings = ReadDialogSettings(DatFile);
  window_.SetLeft(settings.left);
  window_.SetTop(settings.top);
  divchain::ReadSettingsLines(settings.lines, c);
  window_.SetControls(c);
}

void TDivchainForm::SaveDatFile() {
  ReplaceDialogSettings(DatFile, window_.Left(), window_.Top(),
                        divchain::SettingsLines(window_.Controls()));
}

void TDivchainForm::FormShow() {
  FormShowFirst();
  AdoptPicked(ReadPicked(AppPath));
}

TDivchainForm::PickedFile TDivchainForm::ReadPicked(
    const std::u16string& appPath) {
  PickedFile picked;
  picked.data = std::make_shared<TJGdata>();
  // A file that is missing, empty, no file or unreadable leaves the tables
  // empty; the summary and OK then say what is wrong with it.
  const std::u16string tempFile =
      appPath + std::u16string(jwwgaibu::kTempFileName);
  // Taken before the read: a change while it reads shows as a change too.
  picked.stamp = platform::StampOf(tempFile);
  const bool read = picked.data->OpenTempFile(tempFile);
  switch (platform::KindOfFile(tempFile)) {
    case platform::FileKind::kMissing:
      picked.problem = texts::kHostFileMissing;
      break;
    case platform::FileKind::kFolder:
    case platform::FileKind::kOther:
      picked.problem = texts::kHostFileNotFile;
      break;
    case platform::FileKind::kEmpty:
      picked.problem = texts::kHostFileEmpty;
      break;
    case platform::FileKind::kRegular:
      picked.problem =
          read ? std::u16string_view() : texts::kHostFileUnreadable;
      break;
  }
  picked.data->S_Init();
  return picked;
}

void TDivchainForm::AdoptPicked(PickedFile picked) {
  if (JG) return;
  JG = std::move(picked.data);
  hostFileProblem_ = picked.problem;
  hostStamp_ = picked.stamp;
}

void TDivchainForm::FormShowFirst() {
  const std::size_t delimiter = exeFullName_.rfind(platform::PathDelimiter());
  AppPath = delimiter == std::u16string::npos
                ? std::u16string()
                : exeFullName_.substr(0, delimiter + 1);
  DatFile = AppPath + std::u16string(divchain::kDatName);
  OpenDatFile();
  window_.SetStatusText(u"");
  outcome_ = OkOutcome::kNone;
  report_.clear();
  held_.reset();
  JG.reset();
  shown_ = true;
}

std::shared_ptr<const divchain::FoundChain> TDivchainForm::HeldChain(
    double tolerance, bool clockwise, chain::ChainScope chains) const {
  if (held_ && held_->tolerance == tolerance && held_->clockwise == clockwise &&
      held_->chains == chains) {
    return held_;
  }
  return nullptr;
}

void TDivchainForm::AdoptChain(
    std::shared_ptr<const divchain::FoundChain> found) {
  if (found) held_ = std::move(found);
}

DivchainSummary TDivchainForm::Summary(bool findChain) {
  const DivchainControls controls = window_.Controls();
  if (!hostFileProblem_.empty()) {
    DivchainSummary s;
    s.status = SummaryStatus::kNoChain;
    s.text = hostFileProblem_;
    return s;
  }
  const std::optional<double> tolerance = divchain::JoinToleranceOf(controls);
  std::shared_ptr<const divchain::FoundChain> found;
  if (tolerance) {
    found = HeldChain(*tolerance, controls.clockwise, controls.chains);
    if (!found && findChain && JG) {
      found = divchain::FindChainOf(Picked(), *tolerance, controls.clockwise,
                                    controls.chains);
      held_ = found;
    }
  }
  return divchain::Summarize(controls, std::move(found), AppPath);
}

DivchainSummary TDivchainForm::UpdateSummary(bool findChain) {
  DivchainSummary s = Summary(findChain);
  window_.SetStatusText(s.text);
  return s;
}

namespace {

using divchain::GapText;
using divchain::JoinNotes;
using divchain::LengthAndPoints;
using divchain::MessageNumber;

/// The report of an OK: "連続線 12/14本　全長 228.540mm　23点", the notes on
/// the joints (JoinNotes) and the largest gap joined ("　最大隙間 0.0004mm",
/// when above divpoint's own point match), and, when an open chain stopped
/// short, "　連続線が途切れました (x, y) 隙間 g mm".
std::u16string ReportLine(const DivchainSummary& s) {
  if (s.chain->chains != chain::ChainScope::kOne) {
    // Every chain of a selection: "連続線 12本　全長 1234.567mm　340点" and
    // the branches.
    std::u16string line(texts::kChain);
    line += IntStr(static_cast<std::int32_t>(s.chain->set.chains.size()));
    line += texts::kSegments;
    line += LengthAndPoints(s.length, s.points);
    line += divchain::BranchNote(s.chain->set);
    return line;
  }
  const chain::ChainSearchResult& search = s.chain->search;
  std::u16string line(texts::kChain);
  line += IntStr(search.walkedSegments);
  line += u'/';
  line += IntStr(search.pickedSegments);
  line += texts::kSegments;
  line += LengthAndPoints(s.length, s.points);
  line += JoinNotes(search);
  if (search.largestGap > chain::kPointMatch) {
    line += texts::kGap;
    line += texts::kLargestGap;
    line += GapText(search.largestGap);
    line += texts::kMm;
  }
  if (search.stoppedShort) {
    line += texts::kGap;
    line += texts::kStoppedShort;
    line += u" (" + MessageNumber(search.stopPoint.x) + u", " +
            MessageNumber(search.stopPoint.y) + u") ";
    line += texts::kStopGap;
    line += GapText(search.gap);
    line += texts::kMm;
  }
  return line;
}

/// Adds the rest of the output (JG's buffer) to the host file's replacement.
bool EncodeHostFile(TJGdata& JG, platform::ReplacingFile& file) {
  return JG.EncodeTempFile(
      [&file](std::string_view bytes) { return file.Write(bytes); });
}

/// The refusal of a target by its state, or nothing for a writable one.
std::optional<std::u16string_view> RefusalOf(platform::TargetState state,
                                             bool csv) {
  switch (state) {
    case platform::TargetState::kWritable:
      return std::nullopt;
    case platform::TargetState::kNoFolder:
      return csv ? texts::kCsvNoFolder : texts::kSaveFailed;
    case platform::TargetState::kNotRegular:
      return csv ? texts::kCsvNotFile : texts::kSaveFailed;
    case platform::TargetState::kNotWritable:
      return csv ? texts::kCsvNotWritable : texts::kSaveNotWritable;
    case platform::TargetState::kFolderLocked:
      return csv ? texts::kCsvFolderLocked : texts::kSaveFolderLocked;
    case platform::TargetState::kNameChanged:
      return csv ? texts::kCsvNameChanged : texts::kSaveFailed;
  }
  return std::nullopt;
}

}  // namespace

void TDivchainForm::Button1Click() {
  if (!shown_ || closed_) return;
  // OK before the host's file has arrived from another thread reads it here.
  if (!JG) AdoptPicked(ReadPicked(AppPath));
  try {
    Ok();
  } catch (const std::exception&) {
    // Memory for a huge chain or its output: nothing reaches the host, and
    // the user may try fewer points.
    JG->StopJwwGaibu();
    JG->S_Init();
    outcome_ = OkOutcome::kFailed;
    window_.SetStatusText(std::u16string(texts::kFailed));
  }
}

void TDivchainForm::Ok() {
  outcome_ = OkOutcome::kNone;
  const DivchainSummary s = Summary(true);
  if (s.status != SummaryStatus::kReady) {
    // A refusal: the status line says why and the dialog stays open.
    if (s.status == SummaryStatus::kNoChain) outcome_ = OkOutcome::kNoChain;
    if (s.status == SummaryStatus::kTooManyPoints) {
      outcome_ = OkOutcome::kTooManyPoints;
    }
    window_.SetStatusText(s.text);
    return;
  }
  report_ = ReportLine(s);

  const std::u16string tempFile =
      AppPath + std::u16string(jwwgaibu::kTempFileName);
  const std::u16string& csvFile = s.options.csvFile;
  auto fail = [&](OkOutcome outcome, std::u16string_view status) {
    JG->StopJwwGaibu();
    JG->S_Init();
    outcome_ = outcome;
    window_.SetStatusText(std::u16string(status));
  };
  // Files that may not be written are refused before anything is written.
  if (const auto refusal = RefuseTargets(tempFile, csvFile)) {
    fail(refusal->first, refusal->second);
    return;
  }
  // The point list goes to a temporary file beside its target as it is
  // produced, and over the target only together with the host's file; any
  // failure removes that temporary file and nothing else.
  platform::ReplacingFile csv(csvFile);
  if (!csvFile.empty() && !csv.Open()) {
    fail(OkOutcome::kCsvFailed, texts::kCsvFailed);
    return;
  }
  // So does the host's file, in pieces as the output buffer fills, so that
  // the buffer never holds the whole output; it replaces the host's file only
  // once complete, and a stop, a failure or running out of memory removes it.
  platform::ReplacingFile hostFile(tempFile);
  if (!hostFile.Open()) {
    fail(OkOutcome::kSaveFailed, texts::kSaveFailed);
    return;
  }
  // The buffer starts empty and from the host's first attributes, also after
  // an OK that failed to write.
  JG->StopJwwGaibu();
  JG->S_Init();
  window_.SetStatusText(std::u16string(texts::kDividing));
  divchain::DivchainOutputResult out;
  {
    // Ctrl-C in a terminal stands for Escape while the output runs.
    platform::EscapeWatch escapeWatch;
    divchain::CsvSink sink;
    if (!csvFile.empty()) {
      sink = [&csv](std::string_view bytes) { return csv.Write(bytes); };
    }
    const divchain::HostFileSink host{
        [&hostFile](std::string_view bytes) { return hostFile.Write(bytes); },
        hostFlushLines_};
    if (s.chain->chains == chain::ChainScope::kOne) {
      out = divchain::WriteDivchain(*JG, s.chain->search.path, *s.plan,
                                    s.options, sink, host);
    } else {
      out = divchain::WriteDivchainSet(*JG, *s.chain->Tables(), s.chain->set,
                                       s.options, sink, host);
    }
  }
  if (out.stopped) {
    // An abandoned output hands the host nothing: the file says "hq" only,
    // and no point list is written.
    hostFile.Discard();
    csv.Discard();
    JG->StopJwwGaibu();
    SaveHostFile(tempFile);
    outcome_ = OkOutcome::kStopped;
    window_.SetStatusText(std::u16string(texts::kStopped));
    Close();
    return;
  }
  if (out.csvFailed) {
    fail(OkOutcome::kCsvFailed, texts::kCsvFailed);
    return;
  }
  if (out.hostFailed || !EncodeHostFile(*JG, hostFile)) {
    fail(OkOutcome::kSaveFailed, texts::kSaveFailed);
    return;
  }
  // Both files complete on the disk before either is replaced; the host's
  // file last, and only over the file that was read.
  hostFile.ExpectTarget(hostStamp_);
  switch (
      platform::ReplaceTogether(csvFile.empty() ? nullptr : &csv, hostFile)) {
    case platform::ReplaceOutcome::kReplaced:
      outcome_ = OkOutcome::kWritten;
      Close();
      return;
    case platform::ReplaceOutcome::kFirstFailed:
      fail(OkOutcome::kCsvFailed, texts::kCsvFailed);
      return;
    case platform::ReplaceOutcome::kFailed:
      fail(OkOutcome::kSaveFailed, texts::kSaveFailed);
      return;
    case platform::ReplaceOutcome::kTargetChanged:
      fail(OkOutcome::kSaveFailed, texts::kHostFileChanged);
      return;
    case platform::ReplaceOutcome::kFirstOnly:
      fail(OkOutcome::kSaveFailed, texts::kCsvOnlyWritten);
      return;
  }
}

std::optional<std::pair<OkOutcome, std::u16string_view>>
TDivchainForm::RefuseTargets(const std::u16string& tempFile,
                             const std::u16string& csvFile) const {
  if (const auto refusal = RefusalOf(platform::CheckTarget(tempFile), false)) {
    return std::pair{OkOutcome::kSaveFailed, *refusal};
  }
  if (csvFile.empty()) return std::nullopt;
  // Never the files the run reads or keeps: the program, the host's file,
  // the settings file, by identity (a link or another name included).
  for (const std::u16string* reserved : {&exeFullName_, &tempFile, &DatFile}) {
    if (platform::IsSameFile(csvFile, *reserved)) {
      return std::pair{OkOutcome::kCsvFailed, texts::kCsvReserved};
    }
  }
  if (const auto refusal = RefusalOf(platform::CheckTarget(csvFile), true)) {
    return std::pair{OkOutcome::kCsvFailed, *refusal};
  }
  return std::nullopt;
}

bool TDivchainForm::SaveHostFile(const std::u16string& tempFile) {
  platform::ReplacingFile file(tempFile);
  file.ExpectTarget(hostStamp_);
  return file.Open() && EncodeHostFile(*JG, file) &&
         file.Commit() == platform::ReplaceOutcome::kReplaced;
}

void TDivchainForm::Button2Click() { Close(); }

void TDivchainForm::FormClose() {
  SaveDatFile();
  JG.reset();
  held_.reset();
}

void TDivchainForm::Close() {
  if (closed_) return;
  closed_ = true;
  FormClose();
  window_.Closed();
}
