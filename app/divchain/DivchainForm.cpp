// divchain's form: the settings file, the controls checked into options, the
// summary of the division they describe, and OK's output.
#include "app/divchain/DivchainForm.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "app/divchain/DivchainOutput.h"
#include "app/divchain/DivchainTexts.h"
#include "app/window/SettingsFile.h"
#include "chain/DivisionLimits.h"
#include "jwwgaibu/HostCodes.h"
#include "myfunc/MyFunc.h"
#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "platform/Process.h"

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

}  // namespace

std::shared_ptr<const FoundChain> FindChainOf(const TJGdata& picked,
                                              double tolerance) {
  auto found = std::make_shared<FoundChain>();
  found->tolerance = tolerance;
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
  found->indicatedPoint1 = chain::IndicatedPoint1(work);
  found->search = chain::FindChain(work, tolerance);
  return found;
}

namespace {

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

std::shared_ptr<const FoundChain> FindChainOf(
    std::shared_ptr<const TJGdata> picked, double tolerance) {
  if (!picked || SearchCuts(*picked)) {
    return picked ? FindChainOf(*picked, tolerance) : nullptr;
  }
  auto found = std::make_shared<FoundChain>();
  found->tolerance = tolerance;
  found->indicatedPoint1 = chain::IndicatedPoint1(*picked);
  // The search writes to its tables only to append the halves it cuts, and
  // there are none: picked is only read, as other threads may read it too.
  found->search =
      chain::FindChain(const_cast<TJGdata&>(*picked), tolerance);  // NOLINT
  found->picked = std::move(picked);
  return found;
}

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
  const chain::ChainSearchResult& search = s.chain->search;
  if (search.status != chain::ChainStatus::kFound) {
    s.status = SummaryStatus::kNoChain;
    s.text = search.status == chain::ChainStatus::kNoEnds ? texts::kNoEnds
                                                          : texts::kNoStart;
    return s;
  }
  s.length = search.path.Length();
  s.plan.emplace(s.length, search.closed, s.options.division);
  if (s.plan->Status() != chain::PlanStatus::kOk) {
    // The request is valid and L finite: too many points is all that is left.
    s.status = SummaryStatus::kTooManyPoints;
    s.text = std::u16string(texts::kTooManyHead) + MaxPointsText() +
             std::u16string(texts::kTooManyTail);
    return s;
  }
  s.status = SummaryStatus::kReady;
  s.points = s.plan->Size();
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
      s.options.division.mode == chain::DivisionMode::kDistance &&
      s.options.division.remainder != chain::Remainder::kFit;
  if (byDistance) {
    s.text += texts::kGap;
    s.text += texts::kLeftover;
    s.text += Mm(s.leftover);
  }
  if (search.stoppedShort) {
    s.text += texts::kGap;
    s.text += texts::kStoppedShort;
  }
  return s;
}

std::vector<chain::PathStation> PreviewPoints(const DivchainSummary& summary,
                                              std::size_t maxPoints) {
  std::vector<chain::PathStation> points;
  if (summary.status != SummaryStatus::kReady || !summary.plan ||
      !summary.chain || maxPoints == 0) {
    return points;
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
  WriteDialogSettings(DatFile, window_.Left(), window_.Top(),
                      divchain::SettingsLines(window_.Controls()));
}

void TDivchainForm::FormShow() {
  FormShowFirst();
  AdoptPicked(ReadPicked(AppPath));
}

std::shared_ptr<TJGdata> TDivchainForm::ReadPicked(
    const std::u16string& appPath) {
  auto picked = std::make_shared<TJGdata>();
  // A missing or unreadable file leaves the tables empty; the summary and OK
  // then report that no end point was found.
  picked->OpenTempFile(appPath + std::u16string(jwwgaibu::kTempFileName));
  picked->S_Init();
  return picked;
}

void TDivchainForm::AdoptPicked(std::shared_ptr<TJGdata> picked) {
  if (!JG) JG = std::move(picked);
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
    double tolerance) const {
  if (held_ && held_->tolerance == tolerance) return held_;
  return nullptr;
}

void TDivchainForm::AdoptChain(
    std::shared_ptr<const divchain::FoundChain> found) {
  if (found) held_ = std::move(found);
}

DivchainSummary TDivchainForm::Summary(bool findChain) {
  const DivchainControls controls = window_.Controls();
  const std::optional<double> tolerance = divchain::JoinToleranceOf(controls);
  std::shared_ptr<const divchain::FoundChain> found;
  if (tolerance) {
    found = HeldChain(*tolerance);
    if (!found && findChain && JG) {
      found = divchain::FindChainOf(Picked(), *tolerance);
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

/// The report of an OK: "連続線 12/14本　全長 228.540mm　23点" and, when the
/// chain stopped short, "　連続線が途切れました (x, y) 隙間 g mm".
std::u16string ReportLine(const DivchainSummary& s) {
  const chain::ChainSearchResult& search = s.chain->search;
  std::u16string line(texts::kChain);
  line += IntStr(search.walkedSegments);
  line += u'/';
  line += IntStr(search.pickedSegments);
  line += texts::kSegments;
  line += texts::kGap;
  line += texts::kLength;
  line += RealStrN(3, s.length);
  line += texts::kMm;
  line += texts::kGap;
  line += IntStr(static_cast<std::int32_t>(s.points));
  line += texts::kPoints;
  if (search.stoppedShort) {
    line += texts::kGap;
    line += texts::kStoppedShort;
    line += u" (" + RealStr(search.stopPoint.x) + u", " +
            RealStr(search.stopPoint.y) + u") ";
    line += texts::kStopGap;
    line += RealStr(search.gap);
    line += texts::kMm;
  }
  return line;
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
  // The buffer starts empty and from the host's first attributes, also after
  // an OK that failed to write.
  JG->StopJwwGaibu();
  JG->S_Init();
  window_.SetStatusText(std::u16string(texts::kDividing));
  divchain::DivchainOutputResult out;
  {
    // Ctrl-C in a terminal stands for Escape while the output runs.
    platform::EscapeWatch escapeWatch;
    out =
        divchain::WriteDivchain(*JG, s.chain->search.path, *s.plan, s.options);
  }
  if (out.stopped) {
    // An abandoned output hands the host nothing: the file says "hq" only,
    // and no point list is written.
    JG->StopJwwGaibu();
    JG->SaveTempFile(tempFile);
    outcome_ = OkOutcome::kStopped;
    window_.SetStatusText(std::u16string(texts::kStopped));
    Close();
    return;
  }
  auto undo = [&](OkOutcome outcome, std::u16string_view status) {
    JG->StopJwwGaibu();
    JG->S_Init();
    outcome_ = outcome;
    window_.SetStatusText(std::u16string(status));
  };
  // The point list first: when it cannot be written the host's file stays as
  // it is; when the host's file then cannot be written the list goes again.
  if (!csvFile.empty() && !platform::WriteWholeFile(csvFile, out.csv)) {
    if (platform::IsExistingFile(csvFile)) platform::DeleteFileAt(csvFile);
    undo(OkOutcome::kCsvFailed, texts::kCsvFailed);
    return;
  }
  if (!JG->SaveTempFile(tempFile)) {
    if (!csvFile.empty()) platform::DeleteFileAt(csvFile);
    undo(OkOutcome::kSaveFailed, texts::kSaveFailed);
    return;
  }
  outcome_ = OkOutcome::kWritten;
  Close();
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
