// divchain's form: the settings file, the controls checked into options, the
// summary of the division they describe, and OK's output.
#include "app/divchain/DivchainForm.h"

#include <algorithm>
#include <charconv>
#include <deque>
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
std::u16string JoinNotes(const SearchNotes& search, bool closed) {
  std::u16string notes;
  if (search.ambiguousJoints > 0) {
    notes += texts::kGap;
    notes += texts::kAmbiguous;
    notes += IntStr(search.ambiguousJoints);
    notes += texts::kPlaces;
  }
  if (closed && search.walkedSegments < search.pickedSegments) {
    notes += texts::kGap;
    notes += texts::kOffChain;
    notes += IntStr(search.pickedSegments - search.walkedSegments);
    notes += texts::kSegments;
  }
  return notes;
}

/// "　分岐 3か所": the branches where chains of the selection end.
std::u16string BranchNote(const chain::ChainSet& set) {
  if (set.branches == 0) return {};
  return std::u16string(texts::kGap) + std::u16string(texts::kBranches) +
         IntStr(set.branches) + std::u16string(texts::kPlaces);
}

/// Points written per point on the chain: it and its offset points.
std::int64_t PointsPerPoint(const DivchainOptions& options) {
  return static_cast<std::int64_t>(1 + options.offsets.size());
}

/// Why found gives no chain to divide, or nothing when it gives one.
std::optional<std::u16string_view> NoChainText(const FoundChain& found) {
  if (found.scope != chain::ChainScope::kOne) {
    if (found.Count() > 0) return std::nullopt;
    return texts::kNoEnds;
  }
  const SearchNotes& search = found.search;
  if (search.status == chain::ChainStatus::kFound && found.hasPoint1) {
    return std::nullopt;
  }
  return search.status == chain::ChainStatus::kNoEnds ? texts::kNoEnds
         : !found.hasPoint1                           ? texts::kNoPoint1
                                                      : texts::kNoStart;
}

/// Plans every chain that is divided and counts their points into s; false,
/// with s refused, at a start station too far or too many points. first
/// receives the first chain's plan (the one chain of scope kOne).
bool PlanChains(DivchainSummary& s, std::optional<chain::DivisionPlan>& first) {
  const FoundChain& found = *s.found;
  const std::int64_t perPoint = PointsPerPoint(s.options);
  // Every point on a chain has its offset points beside it.
  const std::int64_t limit = chain::kMaxDivisionPoints / perPoint;
  std::int64_t total = 0;
  for (std::size_t k = 0; k < found.Count(); ++k) {
    if (!found.Divisible(k)) continue;
    const chain::DivisionPlan plan(found.lengths[k], found.Closed(k),
                                   s.options.division);
    if (!first) first = plan;
    if (plan.Status() == chain::PlanStatus::kBadStartStation) {
      s.status = SummaryStatus::kBadOption;
      s.text = texts::kStartStationTooFar;
      return false;
    }
    if (plan.Status() == chain::PlanStatus::kOk) total += plan.Size();
    if (plan.Status() != chain::PlanStatus::kOk || total > limit) {
      // The request is valid and L finite: too many points is all that is
      // left.
      s.status = SummaryStatus::kTooManyPoints;
      s.text = std::u16string(texts::kTooManyHead) + MaxPointsText() +
               std::u16string(texts::kTooManyTail);
      return false;
    }
  }
  s.points = total * perPoint;
  return true;
}

/// The status line of the chain from indicated point 1: "全長 228.540mm　23点
/// 間隔 10.000mm", the leftover by distance, with round stations or chainage
/// labels the first and last division point's stations, and the search's
/// notes.
std::u16string OneChainText(const DivchainSummary& s,
                            const chain::DivisionPlan& plan) {
  std::u16string text = std::u16string(texts::kLength) + Mm(s.length);
  text += texts::kGap;
  text += IntStr(static_cast<std::int32_t>(s.points));
  text += texts::kPoints;
  text += texts::kGap;
  text += texts::kSpacing;
  text += Mm(s.spacing);
  const chain::DivisionRequest& division = s.options.division;
  const bool byDistance = division.mode == chain::DivisionMode::kDistance;
  const bool roundStations =
      byDistance && division.remainder == chain::Remainder::kStation;
  if (byDistance && !roundStations &&
      division.remainder != chain::Remainder::kFit) {
    text += texts::kGap;
    text += texts::kLeftover;
    text += Mm(s.leftover);
  }
  if ((roundStations || s.options.label == LabelKind::kChainage) &&
      plan.DivisionCount() > 0) {
    // The first and last division point's stations, as chainage labels.
    auto chainage = [&](std::int64_t i) {
      return ChainageText(division.startStation + plan.Station(i),
                          s.options.pitch,
                          s.options.decimals.value_or(kChainageDecimals));
    };
    const std::int64_t first = plan.FirstDivision();
    text += texts::kGap;
    text += texts::kStations;
    text += chainage(first);
    text += texts::kStationsTo;
    text += chainage(first + plan.DivisionCount() - 1);
  }
  text += JoinNotes(s.found->search, s.found->Closed(0));
  if (s.found->search.stoppedShort) {
    text += texts::kGap;
    text += texts::kStoppedShort;
  }
  return text;
}

/// The status line of every chain of a selection, each divided on its own:
/// "連続線 12本　全長 1234.567mm　340点", the spacing by distance (every
/// chain's D) and the branches.
std::u16string SelectionText(const DivchainSummary& s) {
  std::u16string text = std::u16string(texts::kChain) +
                        IntStr(static_cast<std::int32_t>(s.found->Count()));
  text += texts::kSegments;
  text += LengthAndPoints(s.length, s.points);
  if (s.spacing > 0) {
    text += texts::kGap;
    text += texts::kSpacing;
    text += Mm(s.spacing);
  }
  text += BranchNote(s.found->set);
  return text;
}

}  // namespace

DivchainSummary Summarize(const DivchainControls& controls,
                          std::shared_ptr<const FoundChain> found,
                          const std::u16string& appPath) {
  DivchainSummary s;
  s.found = std::move(found);
  ControlsCheck check = CheckControls(controls, appPath);
  if (!check.options) {
    s.status = SummaryStatus::kBadOption;
    s.text = std::move(check.refusal);
    return s;
  }
  s.options = std::move(*check.options);
  if (!s.found) {
    s.status = SummaryStatus::kPending;
    s.text = texts::kSearching;
    return s;
  }
  if (const auto noChain = NoChainText(*s.found)) {
    s.status = SummaryStatus::kNoChain;
    s.text = *noChain;
    return s;
  }
  std::optional<chain::DivisionPlan> plan;
  if (!PlanChains(s, plan)) return s;
  s.status = SummaryStatus::kReady;
  s.length = s.found->totalLength;
  if (s.found->scope == chain::ChainScope::kOne) {
    s.spacing = plan->Spacing();
    s.leftover = plan->Leftover();
    s.text = OneChainText(s, *plan);
    return s;
  }
  const chain::DivisionRequest& division = s.options.division;
  const bool byDistance = division.mode == chain::DivisionMode::kDistance &&
                          division.remainder != chain::Remainder::kFit;
  s.spacing = byDistance ? division.distance : 0.0;
  s.text = SelectionText(s);
  return s;
}

std::vector<chain::PathStation> PreviewPoints(const DivchainSummary& summary,
                                              std::size_t maxPoints) {
  std::vector<chain::PathStation> points;
  if (summary.status != SummaryStatus::kReady || !summary.found ||
      maxPoints == 0) {
    return points;
  }
  const FoundChain& found = *summary.found;
  const std::int64_t n =  // points on the chains
      summary.points / PointsPerPoint(summary.options);
  const std::int64_t m = std::min(n, static_cast<std::int64_t>(maxPoints));
  // The k-th point shown is point pick(k) of them all: every one, or m
  // spread evenly over them, the first and the last included.
  const auto pick = [n, m](std::int64_t k) {
    return m == n ? k : m == 1 ? 0 : k * (n - 1) / (m - 1);
  };
  points.reserve(static_cast<std::size_t>(m));
  // Only the chains that give a point shown are built.
  chain::ChainPath scratch(chain::PlanePoint{});
  std::int64_t first = 0;  // of the chain's points among them all
  std::int64_t k = 0;
  for (std::size_t c = 0; c < found.Count() && k < m; ++c) {
    if (!found.Divisible(c)) continue;
    const chain::DivisionPlan plan(found.lengths[c], found.Closed(c),
                                   summary.options.division);
    const std::int64_t size = plan.Size();
    if (pick(k) < first + size) {
      const chain::ChainPath& path = found.PathOf(c, scratch);
      chain::StationCursor cursor;
      for (; k < m && pick(k) < first + size; ++k) {
        points.push_back(path.StationAt(plan.Station(pick(k) - first), cursor));
      }
    }
    first += size;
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
    : window_(window),
      exeFullName_(std::move(exeFullName)),
      chains_(std::make_shared<divchain::ChainCache>()) {}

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
  chains_->Clear();
  JG.reset();
  shown_ = true;
}

std::shared_ptr<const divchain::FoundChain> TDivchainForm::HeldChain(
    double tolerance, bool clockwise, chain::ChainScope scope) const {
  return chains_->Held({tolerance, clockwise, scope});
}

void TDivchainForm::AdoptChain(
    std::shared_ptr<const divchain::FoundChain> found) {
  chains_->Adopt(std::move(found));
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
    const divchain::ChainRequest request{*tolerance, controls.clockwise,
                                         controls.scope};
    found = findChain && JG ? chains_->Find(Picked(), request)
                            : chains_->Held(request);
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
  const divchain::FoundChain& found = *s.found;
  const divchain::SearchNotes& search = found.search;
  const bool one = found.scope == chain::ChainScope::kOne;
  // Every chain of a selection: "連続線 12本　全長 1234.567mm　340点" and
  // the branches.
  std::u16string line(texts::kChain);
  if (one) {
    line += IntStr(search.walkedSegments);
    line += u'/';
    line += IntStr(search.pickedSegments);
  } else {
    line += IntStr(static_cast<std::int32_t>(found.Count()));
  }
  line += texts::kSegments;
  line += LengthAndPoints(s.length, s.points);
  if (!one) return line + divchain::BranchNote(found.set);
  line += JoinNotes(search, found.Closed(0));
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

/// What a target's refusal says for each state that is refused.
struct RefusalTexts {
  std::u16string_view noFolder;
  std::u16string_view notRegular;
  std::u16string_view notWritable;
  std::u16string_view folderLocked;
  std::u16string_view nameChanged;
};
/// The host's file's, whole texts.
constexpr RefusalTexts kHostRefusals{
    texts::kSaveFailed, texts::kSaveFailed, texts::kSaveNotWritable,
    texts::kSaveFolderLocked, texts::kSaveFailed};
/// A point list's, after its file's name.
constexpr RefusalTexts kListRefusals{
    texts::kListNoFolder, texts::kListNotFile, texts::kListNotWritable,
    texts::kListFolderLocked, texts::kListNameChanged};

/// The refusal of a target by its state, or nothing for a writable one.
std::optional<std::u16string_view> RefusalOf(platform::TargetState state,
                                             const RefusalTexts& refusals) {
  switch (state) {
    case platform::TargetState::kWritable:
      return std::nullopt;
    case platform::TargetState::kNoFolder:
      return refusals.noFolder;
    case platform::TargetState::kNotRegular:
      return refusals.notRegular;
    case platform::TargetState::kNotWritable:
      return refusals.notWritable;
    case platform::TargetState::kFolderLocked:
      return refusals.folderLocked;
    case platform::TargetState::kNameChanged:
      return refusals.nameChanged;
  }
  return std::nullopt;
}

/// "CSVファイルに書き込めませんでした": list k could not be written.
std::u16string ListFailed(const std::vector<divchain::PointListTarget>& lists,
                          std::size_t k) {
  return divchain::ListText(*lists[k].format, texts::kListFailed);
}

/// Opens the temporary file of every list beside its target, with the
/// output that writes to it; the list that could not be opened, if any.
std::optional<std::size_t> OpenLists(
    const std::vector<divchain::PointListTarget>& lists,
    std::deque<platform::ReplacingFile>& files,
    divchain::ListOutputs& outputs) {
  for (std::size_t k = 0; k < lists.size(); ++k) {
    platform::ReplacingFile& file = files.emplace_back(lists[k].file);
    if (!file.Open()) return k;
    outputs.push_back({lists[k].format, [&file](std::string_view bytes) {
                         return file.Write(bytes);
                       }});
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
  const std::vector<divchain::PointListTarget> lists =
      divchain::ListTargets(s.options);
  // Files that may not be written are refused before anything is written.
  if (const auto refusal = RefuseTargets(tempFile, lists)) {
    Fail(refusal->first, refusal->second);
    return;
  }
  // Each point list goes to a temporary file beside its target as it is
  // produced, and over the target only once the host's file is written;
  // any failure removes those temporary files and nothing else.
  std::deque<platform::ReplacingFile> listFiles;
  divchain::ListOutputs listOutputs;
  if (const auto failed = OpenLists(lists, listFiles, listOutputs)) {
    Fail(OkOutcome::kListFailed, ListFailed(lists, *failed));
    return;
  }
  // So does the host's file, in pieces as the output buffer fills, so that
  // the buffer never holds the whole output; it replaces the host's file only
  // once complete, and a stop, a failure or running out of memory removes it.
  platform::ReplacingFile hostFile(tempFile);
  if (!hostFile.Open()) {
    Fail(OkOutcome::kSaveFailed, std::u16string(texts::kSaveFailed));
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
    const divchain::HostFileSink host{
        [&hostFile](std::string_view bytes) { return hostFile.Write(bytes); },
        hostFlushLines_};
    out = divchain::WriteDivchain(*JG, *s.found, s.options, listOutputs, host);
  }
  Finish(out, tempFile, hostFile, lists, listFiles);
}

void TDivchainForm::Finish(const divchain::DivchainOutputResult& out,
                           const std::u16string& tempFile,
                           platform::ReplacingFile& hostFile,
                           const std::vector<divchain::PointListTarget>& lists,
                           std::deque<platform::ReplacingFile>& listFiles) {
  if (out.stopped) {
    // An abandoned output hands the host nothing: the file says "hq" only,
    // and no point list is written.
    hostFile.Discard();
    for (platform::ReplacingFile& file : listFiles) file.Discard();
    JG->StopJwwGaibu();
    SaveHostFile(tempFile);
    outcome_ = OkOutcome::kStopped;
    window_.SetStatusText(std::u16string(texts::kStopped));
    Close();
    return;
  }
  if (out.listFailed) {
    Fail(OkOutcome::kListFailed, ListFailed(lists, out.failedList));
    return;
  }
  if (out.hostFailed || !EncodeHostFile(*JG, hostFile)) {
    Fail(OkOutcome::kSaveFailed, std::u16string(texts::kSaveFailed));
    return;
  }
  // Both files complete on the disk before either is replaced; the host's
  // file last, and only over the file that was read. The one list format
  // there is goes with it (ReplaceTogether takes one list).
  hostFile.ExpectTarget(hostStamp_);
  platform::ReplacingFile* list = listFiles.empty() ? nullptr : &listFiles[0];
  switch (platform::ReplaceTogether(list, hostFile)) {
    case platform::ReplaceOutcome::kReplaced:
      outcome_ = OkOutcome::kWritten;
      Close();
      return;
    case platform::ReplaceOutcome::kFirstFailed:
      Fail(OkOutcome::kListFailed, ListFailed(lists, 0));
      return;
    case platform::ReplaceOutcome::kFailed:
      Fail(OkOutcome::kSaveFailed, std::u16string(texts::kSaveFailed));
      return;
    case platform::ReplaceOutcome::kTargetChanged:
      Fail(OkOutcome::kSaveFailed, std::u16string(texts::kHostFileChanged));
      return;
    case platform::ReplaceOutcome::kFirstOnly:
      Fail(OkOutcome::kSaveFailed, std::u16string(texts::kCsvOnlyWritten));
      return;
  }
}

void TDivchainForm::Fail(OkOutcome outcome, const std::u16string& status) {
  JG->StopJwwGaibu();
  JG->S_Init();
  outcome_ = outcome;
  window_.SetStatusText(status);
}

std::optional<std::pair<OkOutcome, std::u16string>>
TDivchainForm::RefuseTargets(
    const std::u16string& tempFile,
    const std::vector<divchain::PointListTarget>& lists) const {
  if (const auto refusal =
          RefusalOf(platform::CheckTarget(tempFile), kHostRefusals)) {
    return std::pair{OkOutcome::kSaveFailed, std::u16string(*refusal)};
  }
  for (const divchain::PointListTarget& list : lists) {
    // Never the files the run reads or keeps: the program, the host's file,
    // the settings file, by identity (a link or another name included).
    for (const std::u16string* reserved :
         {&exeFullName_, &tempFile, &DatFile}) {
      if (platform::IsSameFile(list.file, *reserved)) {
        return std::pair{
            OkOutcome::kListFailed,
            divchain::ListText(*list.format, texts::kListReserved)};
      }
    }
    if (const auto refusal =
            RefusalOf(platform::CheckTarget(list.file), kListRefusals)) {
      return std::pair{OkOutcome::kListFailed,
                       divchain::ListText(*list.format, *refusal)};
    }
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
  chains_->Clear();
}

void TDivchainForm::Close() {
  if (closed_) return;
  closed_ = true;
  FormClose();
  window_.Closed();
}
