// The area a closed chain encloses.
#include "chain/internal/EnclosedArea.h"

#include <cmath>
#include <numbers>

#include "chain/EndpointTable.h"
#include "myfunc/MyFunc.h"

namespace chain::internal {
namespace {

/// A closed chain whose enclosed area is at most this part of L^2 encloses
/// none.
constexpr double kNoEnclosedArea = 1e-12;

}  // namespace

namespace {

/// TwiceEnclosedArea, the ends of segment k by endsOf(k).
template <class EndsOf>
double TwiceArea(const TJGdata& JG, std::span<const WalkedSegment> walked,
                 EndsOf&& endsOf, PlanePoint origin) {
  // Coordinates are taken relative to origin. The result is signed: positive for a
  // counterclockwise loop when y points up.
  double sum = 0;
  auto chord = [&](PlanePoint a, PlanePoint b) {
    sum += (a.x - origin.x) * (b.y - origin.y) -
           (b.x - origin.x) * (a.y - origin.y);
  };
  PlanePoint at = origin;
  for (std::size_t k = 0; k < walked.size(); ++k) {
    const WalkedEnds e = endsOf(k);
    // Bridges the gap that the match tolerance can leave at a joint; the first pass starts at
    // origin and adds nothing.
    chord(at, e.from);
    if (walked[k].kind == kSegmentArc) {
      const TJwwEntArc& a =
          JG.EntArc[static_cast<std::size_t>(walked[k].index)];
      double sweep = ArcSweep(a.sa, a.ea) * std::numbers::pi / 180;
      // A sweep that is not finite would spoil the whole sum.
      if (!std::isfinite(sweep)) sweep = 0;
      // The caller's ends are already swapped for a reversed arc, so only the sweep still needs
      // its sign turned.
      if (walked[k].reversed) sweep = -sweep;
      // Integral of x dy - y dx along the arc. A half circle of radius 10 centred on origin gives
      // 100 pi, twice its area of 50 pi.
      sum += (a.cx - origin.x) * (e.to.y - e.from.y) -
             (a.cy - origin.y) * (e.to.x - e.from.x) +
             a.cr * a.cr * a.he * sweep;
    } else {
      chord(e.from, e.to);
    }
    at = e.to;
  }
  chord(at, origin);
  return sum;
}

}  // namespace

// ends must hold one entry per walked segment, in walking order.
double TwiceEnclosedArea(const TJGdata& JG,
                         std::span<const WalkedSegment> walked,
                         std::span<const WalkedEnds> ends, PlanePoint origin) {
  return TwiceArea(
      JG, walked, [&](std::size_t k) { return ends[k]; }, origin);
}

WalkedEnds EndsOf(const TJGdata& JG, const WalkedSegment& w) {
  PlanePoint a;
  PlanePoint b;
  const auto n = static_cast<std::size_t>(w.index);
  // Every kind other than kSegmentArc is read from the line table.
  if (w.kind == kSegmentArc) {
    const TJwwEntArc& arc = JG.EntArc[n];
    a = ArcEnd(arc, arc.sa);
    b = ArcEnd(arc, arc.ea);
  } else {
    const TJwwEntLine& l = JG.EntLine[n];
    a = {l.x1, l.y1};
    b = {l.x2, l.y2};
  }
  return w.reversed ? WalkedEnds{b, a} : WalkedEnds{a, b};
}

double TwiceEnclosedArea(const TJGdata& JG,
                         std::span<const WalkedSegment> walked,
                         PlanePoint origin) {
  return TwiceArea(
      JG, walked, [&](std::size_t k) { return EndsOf(JG, walked[k]); }, origin);
}

// Either direction counts. With length 100, twiceArea must exceed 2e-8; NaN gives false.
bool EnclosesArea(double twiceArea, double length) {
  return std::fabs(twiceArea) > 2 * kNoEnclosedArea * length * length;
}

}  // namespace chain::internal
