// divchain's output: for each point of the division, in the order of its
// station, the point, its tick and its label as host commands; then the
// total-length and point-count comments; and the point list as CSV bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/divchain/DivchainOptions.h"
#include "chain/ChainPath.h"
#include "chain/DivisionPlan.h"
#include "jwwgaibu/JwwGaibu.h"

namespace divchain {

struct DivchainOutputResult {
  std::int64_t points = 0;  ///< points written (up to the stop)
  /// The user stopped the output (Escape; Ctrl-C in a terminal): the caller
  /// abandons the run to "hq" (JG.StopJwwGaibu()) and writes no point list.
  bool stopped = false;
  /// The point list's sink refused its bytes: the output was abandoned.
  bool csvFailed = false;
};

/// Takes the point list's bytes a block at a time as they are produced;
/// false when they could not be kept.
using CsvSink = std::function<bool(std::string_view)>;

/// Appends the division to JG's output buffer (after OpenTempFile): the
/// host's current attributes as divpoint writes them (and its current text
/// kind when labels are asked for), then per point "pt x y", with a tick a
/// line of options.tick mm centred on the point at right angles to the
/// direction of travel, with a label a text at the point (horizontal), or
/// from the tick's left end along the left normal (across), then a point at
/// each of options.offsets along the normal; stations are the start station
/// plus the distance along the chain. Last the comments "全長：L mm" and
/// "点数：n　間隔：spacing mm", n counting every point written. The plan must
/// be one of path.Length() whose status is kOk. Escape is tested once per
/// kEscapeTestInterval points; a stop leaves the comments out.
///
/// With a csv sink, the point list goes to it as it is produced: UTF-8 with
/// a byte-order mark, CR LF, a header "no,x,y,station,angle,offset" and one
/// row per point; an offset point repeats its point's no, station and angle.
DivchainOutputResult WriteDivchain(TJGdata& JG, const chain::ChainPath& path,
                                   const chain::DivisionPlan& plan,
                                   const DivchainOptions& options,
                                   const CsvSink& csv = {});

}  // namespace divchain
