// The division walk: follows the chain of the endpoint table from its start
// entry and sends a point command every d millimetres of path. Internal to
// the program; TForm1 runs it when the dialog closes after OK, the tests and
// the benchmark call it directly.
#pragma once

#include <cstdint>
#include <vector>

#include "app/Unit1.h"
#include "jwwgaibu/JwwGaibu.h"

namespace unit1 {

/// The walk tests the stop request (Escape; Ctrl-C in a terminal) once per
/// this many division points and once per this many segments.
inline constexpr std::int32_t kEscapeTestInterval = 1000;

struct DivisionWalkResult {
  double total = 0.0;    ///< length of every segment walked, in mm
  bool stopped = false;  ///< the user stopped the walk before the chain's end
};

/// Walks the chain from entry ip of the endpoint table (pnt, pn), carrying
/// the path length across joints, and appends one S_Ten to JG per division
/// point, d millimetres of path apart, none at the start. Both ends of every
/// segment walked are marked used. Arcs are read from JG's arc table.
///
/// A segment whose length is not a finite number counts as a segment of zero
/// length. A d that is not above 0, or an ip outside the table, walks
/// nothing.
DivisionWalkResult DivisionWalk(TJGdata& JG, std::vector<TPntField>& pnt,
                                std::int32_t pn, std::int32_t ip, double d);

}  // namespace unit1
