// divchain's form: the dialog's logic, shared by every window (the Win32
// dialog, the Linux command line, the tests). The window implements
// TDivchainWindow, the controls of the dialog; TDivchainForm reads them,
// shows the summary of the division they describe, and on OK validates,
// divides the chain and rewrites JWC_TEMP.TXT (and the point list).
//
// The chains are found once per request (tolerance, direction, scope) and
// held in a cache that a window's worker thread shares; the search is a pure
// function (FindChainOf) that a window may run on a thread of its own. Every
// other summary is arithmetic on the chains held, one chain from indicated
// point 1 being a selection of one.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/divchain/DivchainOptions.h"
#include "app/divchain/DivchainOutput.h"
#include "app/divchain/FoundChain.h"
#include "app/window/WindowEdges.h"
#include "chain/ChainPath.h"
#include "chain/ChainSearch.h"
#include "chain/DivisionPlan.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/SafeReplace.h"

namespace divchain {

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
  /// The chains (nullptr while pending or when the tolerance is refused).
  std::shared_ptr<const FoundChain> found;
  /// The options OK would use (valid for kReady and kTooManyPoints).
  DivchainOptions options;
  /// The sum of L over the chains divided (kReady).
  double length = 0.0;
  std::int64_t points = 0;  ///< points OK would write, offset points too
  /// Of the chain from indicated point 1: D, or L / n; of a selection, D
  /// by distance, else 0.
  double spacing = 0.0;
  /// Of the chain from indicated point 1 by distance: L - floor(L / D) D;
  /// else 0.
  double leftover = 0.0;
};

/// The summary of controls on the chains found for their request (nullptr
/// gives kPending). Arithmetic only: no station is computed.
DivchainSummary Summarize(const DivchainControls& controls,
                          std::shared_ptr<const FoundChain> found,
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
  kListFailed,     ///< a point list's file refused or not written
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
      chain::ChainScope scope = chain::ChainScope::kOne) const;
  /// The chains found last, shared with a window's worker thread.
  const std::shared_ptr<divchain::ChainCache>& Chains() const {
    return chains_;
  }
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
  /// lists'), or nothing when all may be written.
  std::optional<std::pair<divchain::OkOutcome, std::u16string>> RefuseTargets(
      const std::u16string& tempFile,
      const std::vector<divchain::PointListTarget>& lists) const;
  /// After the output: the files replaced, or removed on a stop or a
  /// failure, and the outcome reported.
  void Finish(const divchain::DivchainOutputResult& out,
              const std::u16string& tempFile, platform::ReplacingFile& hostFile,
              const std::vector<divchain::PointListTarget>& lists,
              std::deque<platform::ReplacingFile>& listFiles);
  /// Nothing reaches the host: the output is dropped and the outcome and
  /// status are set.
  void Fail(divchain::OkOutcome outcome, const std::u16string& status);
  /// Replaces the host's file with the buffer, whole or not at all.
  bool SaveHostFile(const std::u16string& tempFile);
  void OpenDatFile();
  void SaveDatFile();

  TDivchainWindow& window_;
  std::u16string exeFullName_;
  std::shared_ptr<divchain::ChainCache> chains_;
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
