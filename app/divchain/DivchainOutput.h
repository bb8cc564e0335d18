// divchain's output: for each point of the division, in the order of its
// station, the point, its tick and its label as host commands; then the
// total-length and point-count comments; and the point list as CSV bytes.
#pragma once

#include <cstdint>
#include <string>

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
  /// The point list when options.csvFile names a file: UTF-8 with a byte-order
  /// mark, CR LF, a header "no,x,y,station,angle" and one row per point.
  std::string csv;
};

/// Appends the division to JG's output buffer (after OpenTempFile): the
/// host's current attributes as divpoint writes them (and its current text
/// kind when labels are asked for), then per point "pt x y", with a tick a
/// line of options.tick mm centred on the point at right angles to the
/// direction of travel, with a label a horizontal text at the point; last
/// the comments "全長：L mm" and "点数：n　間隔：spacing mm". The plan must be
/// one of path.Length() whose status is kOk. Escape is tested once per
/// kEscapeTestInterval points; a stop leaves the comments out.
DivchainOutputResult WriteDivchain(TJGdata& JG, const chain::ChainPath& path,
                                   const chain::DivisionPlan& plan,
                                   const DivchainOptions& options);

}  // namespace divchain
