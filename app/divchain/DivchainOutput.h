// divchain's output: for each chain, for each point of its division in the
// order of its station, the point, its tick and its label as host commands;
// then the total-length and point-count comments; and the point list as CSV
// bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/divchain/DivchainOptions.h"
#include "app/divchain/FoundChain.h"
#include "app/divchain/PointList.h"
#include "app/divchain/StationMarks.h"
#include "chain/ChainPath.h"
#include "chain/ChainSet.h"
#include "chain/DivisionPlan.h"
#include "chain/DivisionWalk.h"
#include "jwwgaibu/JwwGaibu.h"

namespace divchain {

struct DivchainOutputResult {
  std::int64_t points = 0;  ///< points written (up to the stop)
  /// The user stopped the output (Escape; Ctrl-C in a terminal): the caller
  /// abandons the run to "hq" (JG.StopJwwGaibu()) and writes no point list.
  bool stopped = false;
  /// A point list's sink refused its bytes (list failedList of those
  /// given): the output was abandoned.
  bool listFailed = false;
  std::size_t failedList = 0;
  /// The host file's sink refused its bytes: the output was abandoned.
  bool hostFailed = false;
};

/// Output lines gathered before they go to the host's file: about 0.4 to
/// 1.2 MB of it (a point's line to a label's), so that the buffer stays
/// a few blocks of memory at any length of output, while each piece is
/// large enough that handing it over costs nothing beside producing it.
inline constexpr std::int32_t kHostFlushLines = std::int32_t{1} << 14;

/// The host's file as the output is produced: each time the output buffer
/// holds `lines` lines they are encoded into sink and dropped
/// (TJGdata::FlushTempFile); the caller encodes the rest once the output
/// is complete. Without a sink the buffer holds the whole output.
struct HostFileSink {
  TJGdata::ByteSink sink;
  std::int32_t lines = kHostFlushLines;
};

/// Writes divisions into JG's output buffer (after OpenTempFile), one chain
/// after another: first the host's current attributes as divpoint writes
/// them (and its current text kind when labels are asked for), then per point
/// "pt x y", with a tick a line of options.tick mm centred on the point at
/// right angles to the direction of travel, with a label a text at the point
/// (horizontal), or from the tick's left end along the left normal (across),
/// then a point at each of options.offsets along the normal; stations are
/// the start station plus the distance along the chain, and numbers and
/// stations start afresh on every chain. Escape is tested once per
/// kEscapeTestInterval points.
///
/// With a host sink, the output buffer goes to the host's file in pieces
/// (HostFileSink).
///
/// Every point list given goes to its sink as it is produced, in its format
/// (PointList.h), one row per point written.
class DivchainWriter {
 public:
  DivchainWriter(TJGdata& JG, const DivchainOptions& options,
                 const ListOutputs& lists, const HostFileSink& host = {});
  /// Appends the points of the plan on path as chain number chainNumber. The
  /// plan must be one of path.Length() whose status is kOk. False when the
  /// output ended: stopped by the user or refused by a sink (Result() says
  /// which); nothing more may be written then.
  bool WriteChain(const chain::ChainPath& path, const chain::DivisionPlan& plan,
                  std::int32_t chainNumber);
  /// Hands the point lists' last rows to their sinks; false when one
  /// refused them.
  bool Finish();
  const DivchainOutputResult& Result() const { return result_; }

 private:
  TJGdata& JG_;
  const DivchainOptions& options_;
  /// The row of every list appended to its rows.
  void AppendRows(const ListRow& row);
  /// Every list's rows of at least atLeast bytes handed to its sink; false
  /// when one refused them.
  bool HandOverRows(std::size_t atLeast);

  const ListOutputs& lists_;
  HostFileSink host_;
  /// Rows of each point list not yet handed over.
  std::vector<std::string> rows_;
  StationMarks marks_;  ///< what stands at the point being written
  chain::EscapeTest escapeTest_;
  DivchainOutputResult result_;
};

/// Every chain of found divided on its own, in the selection's order (the
/// chain from indicated point 1 as chain 1), then the totals: of the chain
/// from indicated point 1 the comments "全長：L mm" and "点数：n　間隔：
/// spacing mm", of a selection "連続線：K本　全長：L mm" (L the sum of the
/// chains divided) and "点数：n"; n counts every point written. Every
/// chain's plan must be of status kOk (as the summary checked). A stop
/// leaves the comments out.
DivchainOutputResult WriteDivchain(TJGdata& JG, const FoundChain& found,
                                   const DivchainOptions& options,
                                   const ListOutputs& lists = {},
                                   const HostFileSink& host = {});

/// The same for a selection of one chain given by its path and plan.
DivchainOutputResult WriteDivchain(TJGdata& JG, const chain::ChainPath& path,
                                   const chain::DivisionPlan& plan,
                                   const DivchainOptions& options,
                                   const ListOutputs& lists = {},
                                   const HostFileSink& host = {});

}  // namespace divchain
