// divchain's form: the dialog's logic, shared by every window (the Win32
// dialog, the Linux command line, the tests). The window implements
// TDivchainWindow, the controls of the dialog; TDivchainForm reads them,
// shows the summary of the division they describe, and on OK validates,
// divides the chain and rewrites JWC_TEMP.TXT (and the point list).
//
// The chain is found once per join tolerance. The search is a pure function
// (FindChainOf) that a window may run on a thread of its own and hand back
// with AdoptChain; every other summary is arithmetic on the chain held.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/divchain/DivchainOptions.h"
#include "app/divchain/DivchainOutput.h"
#include "app/window/WindowEdges.h"
#include "chain/ChainPath.h"
#include "chain/ChainSearch.h"
#include "chain/DivisionPlan.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/SafeReplace.h"

namespace divchain {

/// The chain of the picked segments at one join tolerance, or every chain of
/// them, found once and shared read-only (between the form and a window's
/// worker thread).
struct FoundChain {
  double tolerance = chain::kPointMatch;
  bool clockwise = false;  ///< a closed chain runs clockwise
  /// Which chains were found: kOne fills search, kAll and kEach fill set.
  chain::ChainScope chains = chain::ChainScope::kOne;
  /// The host sent indicated point 1 (the search starts from (0, 0) else).
  bool hasPoint1 = false;
  /// The tables searched: a copy of the picked lines, circles and arcs with
  /// the halves of the circles and closed arcs appended to EntArc, or, where
  /// there was nothing to cut, nullptr and picked is what was searched.
  /// search.walked and set.steps index EntLine and EntArc of Tables(); the
  /// segments not walked are the rest.
  std::unique_ptr<TJGdata> data;
  /// The host's file as read, when it was searched as it stands.
  std::shared_ptr<const TJGdata> picked;
  /// The tables searched (data, else picked; nullptr when neither).
  const TJGdata* Tables() const { return data ? data.get() : picked.get(); }
  chain::ChainSearchResult search;
  chain::PlanePoint indicatedPoint1;
  /// kAll and kEach: the chains in the order they are divided, and the
  /// length L of each, in that order, with the sum of those that are
  /// divided (chain::IsDivisible).
  chain::ChainSet set;
  std::vector<double> lengths;
  double totalLength = 0.0;
};

/// Finds the chain of picked (the host's file as read) at tolerance, on a copy
/// of its lines, circles, arcs and indicated points: picked is only read, and
/// no window is called, so any thread may run it while the form goes on.
/// Within the tolerance the nearest free end is taken; a closed chain runs
/// counter-clockwise from its start, or clockwise. With chains kAll or kEach,
/// every chain of the picked segments (chain::FindChains) and their lengths.
std::shared_ptr<const FoundChain> FindChainOf(
    const TJGdata& picked, double tolerance, bool clockwise = false,
    chain::ChainScope chains = chain::ChainScope::kOne);
/// As FindChainOf(*picked, tolerance, clockwise, chains), the same chains,
/// but where the search has nothing to cut (no circle, no closed arc) it
/// reads picked as it stands and the chain keeps it, instead of copying the
/// tables of a long chain.
std::shared_ptr<const FoundChain> FindChainOf(
    std::shared_ptr<const TJGdata> picked, double tolerance,
    bool clockwise = false, chain::ChainScope chains = chain::ChainScope::kOne);

enum class SummaryStatus {
  kReady,          ///< OK would write plan.Size() points
  kPending,        ///< the chain of this tolerance is not found yet
  kBadOption,      ///< a control holds a value OK refuses (text says which)
  kNoChain,        ///< the host's file unread, no end point, no indicated
                   ///< point 1, or indicated point 1 on no end
  kTooManyPoints,  ///< more than kMaxDivisionPoints points
};

/// What the status line and the preview show for the controls as they stand.
struct DivchainSummary {
  SummaryStatus status = SummaryStatus::kPending;
  /// The status line, e.g. "全長 228.540mm　23点　間隔 10.000mm　残り 8.540mm";
  /// with round stations the first and last division point's stations in
  /// place of the leftover ("測点 No.4～No.11"), with chainage labels after
  /// it.
  std::u16string text;
  /// The chain (nullptr while pending or when the tolerance is refused).
  std::shared_ptr<const FoundChain> chain;
  /// The options OK would use (valid for kReady and kTooManyPoints).
  DivchainOptions options;
  /// The division (for kReady and kTooManyPoints).
  std::optional<chain::DivisionPlan> plan;
  /// L of the chain; with chains kAll or kEach the sum over the chains, and
  /// plan and leftover are not given (every chain has a plan of its own).
  double length = 0.0;
  std::int64_t points = 0;  ///< points OK would write, offset points too
  double spacing = 0.0;     ///< D, or L / n
  double leftover = 0.0;    ///< by distance: L - floor(L / D) D; else 0
};

/// The summary of controls on chain (found at the controls' tolerance; nullptr
/// gives kPending). Arithmetic only: no station is computed.
DivchainSummary Summarize(const DivchainControls& controls,
                          std::shared_ptr<const FoundChain> chain,
                          const std::u16string& appPath);

/// The points the preview marks, with their directions (for the ticks): all
/// of a ready summary's points when there are at most maxPoints, else
/// maxPoints of them spread evenly over the plan, first and last included.
std::vector<chain::PathStation> PreviewPoints(const DivchainSummary& summary,
                                              std::size_t maxPoints);

/// What the last OK did.
enum class OkOutcome {
  kNone,           ///< no OK yet, or refused by a control (status says which)
  kWritten,        ///< the host's file (and the point list) written; closed
  kNoChain,        ///< no chain: the dialog stays open
  kTooManyPoints,  ///< refused: the dialog stays open
  kCsvFailed,      ///< the point list's file refused or not written
  kSaveFailed,     ///< the host's file may not or could not be written
  kStopped,        ///< abandoned by Escape: the file says "hq"; closed
  kFailed,         ///< out of memory on the way: nothing written; stays open
};

}  // namespace divchain

/// The controls of divchain's dialog that TDivchainForm reads and sets.
class TDivchainWindow : public DialogWindow {
 public:
  virtual divchain::DivchainControls Controls() const = 0;
  virtual void SetControls(const divchain::DivchainControls& controls) = 0;
  /// Sets the status line and repaints it at once: the long steps of OK
  /// process no window messages.
  virtual void SetStatusText(const std::u16string& text) = 0;
};

class TDivchainForm {
 public:
  /// exeFullName: the executable's full name, from which AppPath and DatFile
  /// are taken.
  TDivchainForm(TDivchainWindow& window, std::u16string exeFullName);
  ~TDivchainForm();
  TDivchainForm(const TDivchainForm&) = delete;
  TDivchainForm& operator=(const TDivchainForm&) = delete;

  std::u16string AppPath;  ///< folder of the executable, with delimiter
  std::u16string DatFile;  ///< the settings file: executable name + ".dat"
  /// The host's file as read at FormShow: the picked segments and the output
  /// buffer. Shared so that a chain search on another thread keeps it alive;
  /// such a search reads only its tables, OK writes only its buffer.
  std::shared_ptr<TJGdata> JG;

  // Event handlers.
  /// Reads divchain.dat into the controls (defaults where it says nothing)
  /// and JWC_TEMP.TXT beside the executable.
  void FormShow();
  /// FormShow without reading JWC_TEMP.TXT, so that a window shows at once:
  /// the host's file is read by ReadPicked (on any thread) and handed over
  /// with AdoptPicked; until then the summary is pending and OK reads it
  /// itself.
  void FormShowFirst();
  /// The host's file as ReadPicked read it.
  struct PickedFile {
    /// Its tables; empty when the file is missing, empty, no file or
    /// unreadable.
    std::shared_ptr<TJGdata> data;
    /// What is wrong with the file (empty when it was read).
    std::u16string_view problem;
    /// The file as it was when read: OK writes only over that file.
    platform::FileStamp stamp;
  };
  /// The host's file beside the executable, read; touches no form, so any
  /// thread may run it.
  static PickedFile ReadPicked(const std::u16string& appPath);
  /// Takes the host's file read by ReadPicked; one already held is kept.
  void AdoptPicked(PickedFile picked);
  /// OK, also Enter: validates every control (a refusal is a status text and
  /// the dialog stays open), divides, writes the point list and the host's
  /// file, closes.
  void Button1Click();
  void Button2Click();  ///< Cancel, also Escape: the host's file untouched
  /// Runs when the dialog closes in any way: writes divchain.dat (position
  /// and every option).
  void FormClose();
  /// Closes the dialog: FormClose once, then the window is told.
  void Close();

  /// The host's file for FindChainOf on another thread (nullptr before
  /// FormShow and after FormClose).
  std::shared_ptr<const TJGdata> Picked() const { return JG; }
  /// The chain held for this tolerance, direction and scope, or nullptr.
  std::shared_ptr<const divchain::FoundChain> HeldChain(
      double tolerance, bool clockwise = false,
      chain::ChainScope chains = chain::ChainScope::kOne) const;
  /// Keeps a chain found by FindChainOf (replacing the one held).
  void AdoptChain(std::shared_ptr<const divchain::FoundChain> found);
  /// The summary of the controls as they stand (std::bad_alloc when a huge
  /// chain's search runs out of memory). With findChain, a chain not
  /// held for their tolerance is found here, on the caller's thread; without,
  /// the summary is kPending until AdoptChain brings it.
  divchain::DivchainSummary Summary(bool findChain = true);
  /// Summary(findChain) shown on the status line; returned for the preview.
  divchain::DivchainSummary UpdateSummary(bool findChain = true);

  /// What the last OK did.
  divchain::OkOutcome LastOutcome() const { return outcome_; }
  /// One line on the last OK's chain and output: segments, length, points,
  /// the joints the tolerance made ambiguous and the largest gap it joined,
  /// and, when an open chain stopped short, where and the gap there, or the
  /// picked segments off a closed chain.
  const std::u16string& Report() const { return report_; }
  /// Output lines gathered before they go to the host's file
  /// (divchain::HostFileSink; tests set others).
  void SetHostFlushLines(std::int32_t lines) { hostFlushLines_ = lines; }

 private:
  /// Button1Click's work; it may run out of memory on a huge chain.
  void Ok();
  /// The refusal of the files OK would write (the host's file and the point
  /// list's), or nothing when both may be written.
  std::optional<std::pair<divchain::OkOutcome, std::u16string_view>>
  RefuseTargets(const std::u16string& tempFile,
                const std::u16string& csvFile) const;
  /// Replaces the host's file with the buffer, whole or not at all.
  bool SaveHostFile(const std::u16string& tempFile);
  void OpenDatFile();
  void SaveDatFile();

  TDivchainWindow& window_;
  std::u16string exeFullName_;
  std::shared_ptr<const divchain::FoundChain> held_;
  divchain::OkOutcome outcome_ = divchain::OkOutcome::kNone;
  std::u16string report_;
  /// What is wrong with the host's file as FormShow found it (empty when it
  /// was read).
  std::u16string_view hostFileProblem_;
  /// The host's file as it was read (PickedFile::stamp).
  platform::FileStamp hostStamp_;
  std::int32_t hostFlushLines_ = divchain::kHostFlushLines;
  bool shown_ = false;  ///< FormShowFirst has run
  bool closed_ = false;
};
