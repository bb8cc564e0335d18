// The dialog's stored place brought back onto the screen: plain arithmetic
// on rectangles, so that every window (and the tests) use the same rule.
#include "app/window/WindowEdges.h"

#include <algorithm>

namespace {

/// Edges in 64 bits: a stored place may lie anywhere an integer reaches, and
/// left + width must not overflow.
struct Box {
  std::int64_t left, top, right, bottom;
};

Box BoxOf(const ScreenRect& r) { return {r.left, r.top, r.right, r.bottom}; }

/// Length of the overlap of [a0, a1) and [b0, b1); 0 where they miss.
std::int64_t Overlap(std::int64_t a0, std::int64_t a1, std::int64_t b0,
                     std::int64_t b1) {
  return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

/// Distance from [a0, a1) to [b0, b1) along one axis; 0 where they overlap.
std::int64_t Gap(std::int64_t a0, std::int64_t a1, std::int64_t b0,
                 std::int64_t b1) {
  return std::max<std::int64_t>({0, b0 - a1, a0 - b1});
}

/// The start of [v, v + size) moved the shortest way into [lo, hi); lo
/// where it does not fit.
std::int64_t Inside(std::int64_t v, std::int64_t size, std::int64_t lo,
                    std::int64_t hi) {
  return std::max(lo, std::min(v, hi - size));
}

}  // namespace

ScreenPoint VisiblePlace(std::int32_t left, std::int32_t top,
                         std::int32_t width, std::int32_t height,
                         std::int32_t titleHeight,
                         const std::vector<ScreenRect>& workAreas) {
  const Box window{left, top, std::int64_t{left} + std::max(width, 0),
                   std::int64_t{top} + std::max(height, 0)};
  const Box title{window.left, window.top, window.right,
                  window.top + std::max(titleHeight, 0)};
  const std::int64_t gripAcross =
      std::min<std::int64_t>(kMinTitleGrip, title.right - title.left);
  const std::int64_t gripDown =
      std::min<std::int64_t>(kMinTitleGrip, title.bottom - title.top);

  bool found = false;
  Box nearest{};
  std::int64_t nearestDistance = 0;  // squared
  for (const ScreenRect& r : workAreas) {
    const Box a = BoxOf(r);
    if (a.right <= a.left || a.bottom <= a.top) continue;  // no area
    const std::int64_t across =
        Overlap(title.left, title.right, a.left, a.right);
    const std::int64_t down = Overlap(title.top, title.bottom, a.top, a.bottom);
    if (across > 0 && down > 0 && across >= gripAcross && down >= gripDown)
      return {left, top};
    const std::int64_t dx = Gap(window.left, window.right, a.left, a.right);
    const std::int64_t dy = Gap(window.top, window.bottom, a.top, a.bottom);
    // Gaps below 2^33 pixels: their squares stay far inside 64 bits.
    const std::int64_t distance = dx * dx + dy * dy;
    if (!found || distance < nearestDistance) {
      found = true;
      nearest = a;
      nearestDistance = distance;
    }
  }
  if (!found) return {left, top};
  return {
      static_cast<std::int32_t>(Inside(window.left, window.right - window.left,
                                       nearest.left, nearest.right)),
      static_cast<std::int32_t>(Inside(window.top, window.bottom - window.top,
                                       nearest.top, nearest.bottom))};
}
