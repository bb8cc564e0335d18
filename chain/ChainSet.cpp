// Every chain of a selection: the segments' ends grouped, the chains walked
// from free ends and branches and then the rings, each chain started and
// directed, the chains ordered.
#include "chain/ChainSet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <span>

#include "chain/internal/EllipseFoot.h"
#include "chain/internal/EnclosedArea.h"
#include "chain/internal/EndGroups.h"
#include "chain/internal/Trig.h"
#include "jwwgaibu/HostCodes.h"
#include "myfunc/MyFunc.h"
#include "platform/Memory.h"

namespace chain {
namespace {

using myfunc::kPi14;

/// A picked segment as the chains take it.
struct Segment {
  SegmentKind kind = kSegmentLine;
  std::int32_t index = 0;  ///< in EntLine or EntArc
  PlanePoint first;        ///< the line's (x1, y1), the arc's end at sa
  PlanePoint second;
  std::int32_t inFile = 0;  ///< position of its entity in the host's file
};

/// One step of a chain: a segment of the list, entered at its second end
/// when reversed.
struct Step {
  std::int32_t segment = 0;
  bool reversed = false;
};

PlanePoint Entry(const Segment& s, bool reversed) {
  return reversed ? s.second : s.first;
}
PlanePoint Exit(const Segment& s, bool reversed) {
  return reversed ? s.first : s.second;
}

/// The square of the distance, infinity where it is not a number (a point
/// with a coordinate that is not finite goes last).
double Distance2(PlanePoint a, PlanePoint b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  const double d = dx * dx + dy * dy;
  return std::isnan(d) ? std::numeric_limits<double>::infinity() : d;
}

/// Positions in the host's file (EntNo) of every line, circle and arc; an
/// entity the order table does not list comes after those it lists.
struct FileOrder {
  std::vector<std::int32_t> lines, circles, arcs;

  explicit FileOrder(const TJGdata& JG) {
    const auto unlisted = [](std::size_t n, std::int32_t base) {
      std::vector<std::int32_t> v(n);
      std::iota(v.begin(), v.end(), base);
      return v;
    };
    const auto base = static_cast<std::int32_t>(JG.EntNo.size());
    lines = unlisted(JG.EntLine.size(), base);
    circles = unlisted(JG.EntCirc.size(), base);
    arcs = unlisted(JG.EntArc.size(), base);
    const std::int32_t n = std::min<std::int32_t>(
        JG.EntN, static_cast<std::int32_t>(JG.EntNo.size()));
    for (std::int32_t pos = 0; pos < n; ++pos) {
      const TJwwEntNo& e = JG.EntNo[static_cast<std::size_t>(pos)];
      auto* table =
          e.yn == static_cast<std::int32_t>(jwwgaibu::EntKind::Line) ? &lines
          : e.yn == static_cast<std::int32_t>(jwwgaibu::EntKind::Circle)
              ? &circles
          : e.yn == static_cast<std::int32_t>(jwwgaibu::EntKind::Arc) ? &arcs
                                                                      : nullptr;
      if (table != nullptr && e.no >= 0 &&
          static_cast<std::size_t>(e.no) < table->size()) {
        (*table)[static_cast<std::size_t>(e.no)] = pos;
      }
    }
  }
};

/// The lower-left corner of the box around the picked segments as drawn;
/// (0, 0) when nothing finite was picked.
PlanePoint LowerLeft(const TJGdata& JG, std::int32_t lines,
                     std::int32_t circles, std::int32_t arcs) {
  PlaneBox box;
  for (std::int32_t i = 0; i < lines; ++i) {
    const TJwwEntLine& l = JG.EntLine[static_cast<std::size_t>(i)];
    box.Add({l.x1, l.y1});
    box.Add({l.x2, l.y2});
  }
  for (std::int32_t i = 0; i < circles; ++i) {
    const TJwwEntCircle& c = JG.EntCirc[static_cast<std::size_t>(i)];
    box.Add({c.cx - std::fabs(c.cr), c.cy - std::fabs(c.cr)});
    box.Add({c.cx + std::fabs(c.cr), c.cy + std::fabs(c.cr)});
  }
  for (std::int32_t i = 0; i < arcs; ++i) {
    AddArcToBox(box, JG.EntArc[static_cast<std::size_t>(i)]);
  }
  if (box.Empty()) return {};
  return {box.minX, box.minY};
}

/// Appends a segment walked from `from` to `to` to the path (an arc of
/// radius 0 as a line of length 0).
void AddStep(ChainPath& path, const TJGdata& JG, const WalkedSegment& w,
             PlanePoint from, PlanePoint to) {
  const auto n = static_cast<std::size_t>(w.index);
  if (w.kind == kSegmentArc && w.index >= 0 && n < JG.EntArc.size() &&
      JG.EntArc[n].cr != 0) {
    path.AddArc(JG.EntArc[n], w.reversed, to);
  } else {
    path.AddLine(from, to);
  }
}

/// The chain walked the other way: the steps in reverse order, each turned.
void Turn(std::span<Step> steps) {
  std::reverse(steps.begin(), steps.end());
  for (Step& s : steps) s.reversed = !s.reversed;
}

/// The candidate start that comes first: nearer to the origin, then at the
/// lower angle about it.
bool StartsBefore(PlanePoint a, PlanePoint b, PlanePoint origin) {
  const double da = Distance2(a, origin);
  const double db = Distance2(b, origin);
  if (da != db) return da < db;
  return PointAngleDeg(a.x - origin.x, a.y - origin.y) <
         PointAngleDeg(b.x - origin.x, b.y - origin.y);
}

/// Starts and directs a ring (steps walked once round in either direction).
void DirectRing(const TJGdata& JG,
                const platform::LargeVector<Segment>& segments,
                std::span<Step> ring, PlanePoint origin, bool clockwise) {
  const auto seg = [&](const Step& s) -> const Segment& {
    return segments[static_cast<std::size_t>(s.segment)];
  };
  // The ring as walked, for its area and its length.
  std::vector<WalkedSegment> walked;
  std::vector<internal::WalkedEnds> ends;
  walked.reserve(ring.size());
  ends.reserve(ring.size());
  ChainPath path(Entry(seg(ring[0]), ring[0].reversed));
  for (const Step& step : ring) {
    const Segment& s = seg(step);
    walked.push_back(WalkedSegment{s.kind, s.index, step.reversed});
    ends.push_back({Entry(s, step.reversed), Exit(s, step.reversed)});
    AddStep(path, JG, walked.back(), ends.back().from, ends.back().to);
  }
  const double area =
      internal::TwiceEnclosedArea(JG, walked, ends, ends.front().from);
  const std::size_t m = ring.size();
  if (internal::EnclosesArea(area, path.Length())) {
    if ((area < 0) != clockwise) Turn(ring);
    std::size_t best = 0;
    for (std::size_t i = 1; i < m; ++i) {
      if (StartsBefore(Entry(seg(ring[i]), ring[i].reversed),
                       Entry(seg(ring[best]), ring[best].reversed), origin)) {
        best = i;
      }
    }
    std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(best),
                ring.end());
    return;
  }
  // No area: at each joint the chain would leave along the entity that comes
  // first in the file (a ring of one segment: forward from its first end).
  std::size_t best = 0;
  bool bestTurned = false;
  PlanePoint bestPoint;
  for (std::size_t i = 0; i < m; ++i) {
    const Step& in = ring[(i + m - 1) % m];
    const Step& out = ring[i];
    const bool turned =
        m == 1 ? out.reversed : seg(in).inFile < seg(out).inFile;
    const PlanePoint p =
        turned ? Exit(seg(in), in.reversed) : Entry(seg(out), out.reversed);
    if (i == 0 || StartsBefore(p, bestPoint, origin)) {
      best = i;
      bestTurned = turned;
      bestPoint = p;
    }
  }
  std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(best),
              ring.end());
  if (bestTurned != clockwise) Turn(ring);
}

/// Starts an open chain at its end nearer to the origin.
void DirectOpen(const platform::LargeVector<Segment>& segments,
                std::span<Step> chain, PlanePoint origin) {
  const Step& head = chain.front();
  const Step& tail = chain.back();
  const Segment& h = segments[static_cast<std::size_t>(head.segment)];
  const Segment& t = segments[static_cast<std::size_t>(tail.segment)];
  const double dh = Distance2(Entry(h, head.reversed), origin);
  const double dt = Distance2(Exit(t, tail.reversed), origin);
  bool turn = dt < dh;
  if (dt == dh) {
    // Equal: the end on the entity first in the file; both on one entity:
    // its first end.
    turn = head.segment == tail.segment ? head.reversed : t.inFile < h.inFile;
  }
  if (turn) Turn(chain);
}

/// Cuts a whole circle or closed elliptic arc at its point nearest to the
/// origin into two halves appended to JG.EntArc and to segments, and returns
/// the steps that walk it counter-clockwise (clockwise when asked); nothing
/// where the library takes no arc of its radius (zero, negative, or below
/// its entities' tolerance).
std::optional<std::array<Step, 2>> CutWholeEllipse(
    TJGdata& JG, platform::LargeVector<Segment>& segments, const TJwwEntArc& e,
    std::int32_t inFile, PlanePoint origin, bool clockwise) {
  const double u = internal::NearestParameter(e, origin);
  double v = u + 180;
  if (v >= 360) v -= 360;
  const std::int32_t firstHalf = JG.EntArcN;
  JG.A_Arc(e.att, e.cx, e.cy, e.cr, u, v, e.he, e.ka);
  if (JG.EntArcN != firstHalf + 1) return std::nullopt;
  JG.A_Arc(e.att, e.cx, e.cy, e.cr, v, u, e.he, e.ka);
  const auto first = static_cast<std::int32_t>(segments.size());
  for (std::int32_t k = 0; k < 2; ++k) {
    const TJwwEntArc& h = JG.EntArc[static_cast<std::size_t>(firstHalf + k)];
    segments.push_back(Segment{kSegmentArc, firstHalf + k, ArcEnd(h, h.sa),
                               ArcEnd(h, h.ea), inFile});
  }
  // Forward in parameter is counter-clockwise as drawn unless the
  // flattening mirrors the ellipse.
  if ((e.he < 0) != clockwise)
    return std::array{Step{first + 1, true}, Step{first, true}};
  return std::array{Step{first, false}, Step{first + 1, false}};
}

}  // namespace

void AddArcToBox(PlaneBox& box, const TJwwEntArc& a) {
  box.Add(ArcEnd(a, a.sa));
  box.Add(ArcEnd(a, a.ea));
  const double sweep = DrawnSweep(a);
  double s = 0.0;
  double c = 0.0;
  trig::SinCos(WithinTurn(a.ka) * kPi14 / 180, s, c);
  const double b = a.cr * a.he;
  // Where x and where y of the ellipse turn, and the opposite points.
  const double turns[] = {PointAngleDeg(a.cr * c, -b * s),
                          PointAngleDeg(a.cr * s, b * c)};
  for (const double t0 : turns) {
    for (const double t : {t0, t0 + 180}) {
      if (NormDeg(t - a.sa) <= sweep) box.Add(ArcEnd(a, t));
    }
  }
}

namespace {

/// The picked segments as FindChains takes them: lines, then the arcs that
/// are not closed; circles and closed arcs aside, each a chain of its own
/// (their halves are appended to the arc table).
struct PickedSegments {
  platform::LargeVector<Segment> segments;
  platform::LargeVector<std::uint8_t> zero;  ///< of zero length: a chain alone
  std::vector<TJwwEntArc> wholes;
  std::vector<std::int32_t> wholesInFile;
};

PickedSegments CollectSegments(const TJGdata& JG, const FileOrder& order,
                               std::int32_t lineCount, std::int32_t circleCount,
                               std::int32_t arcCount) {
  PickedSegments picked;
  platform::LargeVector<Segment>& segments = picked.segments;
  platform::LargeVector<std::uint8_t>& zero = picked.zero;
  std::vector<TJwwEntArc>& wholes = picked.wholes;
  std::vector<std::int32_t>& wholesInFile = picked.wholesInFile;
  segments.reserve(static_cast<std::size_t>(lineCount + arcCount));
  for (std::int32_t i = 0; i < lineCount; ++i) {
    const TJwwEntLine& l = JG.EntLine[static_cast<std::size_t>(i)];
    segments.push_back(Segment{kSegmentLine,
                               i,
                               {l.x1, l.y1},
                               {l.x2, l.y2},
                               order.lines[static_cast<std::size_t>(i)]});
    zero.push_back(l.x1 == l.x2 && l.y1 == l.y2);
  }
  for (std::int32_t i = 0; i < circleCount; ++i) {
    const TJwwEntCircle& c = JG.EntCirc[static_cast<std::size_t>(i)];
    TJwwEntArc whole;
    whole.att = c.att;
    whole.cx = c.cx;
    whole.cy = c.cy;
    whole.cr = c.cr;
    whole.sa = 0;
    whole.ea = 360;
    whole.he = 1;
    wholes.push_back(whole);
    wholesInFile.push_back(order.circles[static_cast<std::size_t>(i)]);
  }
  for (std::int32_t i = 0; i < arcCount; ++i) {
    const TJwwEntArc& a = JG.EntArc[static_cast<std::size_t>(i)];
    const std::int32_t inFile = order.arcs[static_cast<std::size_t>(i)];
    if (IsClosedArc(a)) {
      wholes.push_back(a);
      wholesInFile.push_back(inFile);
      continue;
    }
    segments.push_back(
        Segment{kSegmentArc, i, ArcEnd(a, a.sa), ArcEnd(a, a.ea), inFile});
    zero.push_back(a.cr == 0);
  }
  return picked;
}

/// A chain as a run of one table of steps.
struct Run {
  std::int32_t first = 0;
  std::int32_t count = 0;
  bool closed = false;
  PlanePoint start;  ///< of a chain without steps
  /// Position in the file of an entity that has no step (a circle of
  /// radius 0); the steps' own positions are looked at besides.
  std::int32_t inFile = std::numeric_limits<std::int32_t>::max();
};

struct Runs {
  platform::LargeVector<Step> steps;
  platform::LargeVector<Run> runs;
  /// The steps from first on as a chain.
  void Add(std::size_t first, bool closed) {
    runs.push_back(Run{static_cast<std::int32_t>(first),
                       static_cast<std::int32_t>(steps.size() - first), closed,
                       PlanePoint{}});
  }
};

/// kAll: the segments joined at their ends into runs, cut at free ends and
/// branches; the branches counted.
std::int32_t JoinRuns(Runs& r, const PickedSegments& picked, double tolerance) {
  const platform::LargeVector<Segment>& segments = picked.segments;
  const platform::LargeVector<std::uint8_t>& zero = picked.zero;
  const auto segmentCount = static_cast<std::int32_t>(segments.size());
  platform::LargeVector<Step>& steps = r.steps;
  std::int32_t branches = 0;
  // Two ends per segment of nonzero length: 2k its first, 2k + 1 its
  // second; a segment of zero length stays out of every group.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  platform::LargeVector<PlanePoint> ends(2 * segments.size());
  for (std::size_t k = 0; k < segments.size(); ++k) {
    ends[2 * k] = zero[k] ? PlanePoint{nan, nan} : segments[k].first;
    ends[2 * k + 1] = zero[k] ? PlanePoint{nan, nan} : segments[k].second;
  }
  const platform::LargeVector<std::int32_t> group =
      internal::GroupEnds(ends, tolerance);
  // Each group's size and, for a joint, the partner of each of its ends.
  platform::LargeVector<std::int32_t> size(ends.size(), 0);
  platform::LargeVector<std::int32_t> firstOf(ends.size(), -1);
  platform::LargeVector<std::int32_t> partner(ends.size(), -1);
  for (std::size_t e = 0; e < ends.size(); ++e) {
    const auto g = static_cast<std::size_t>(group[e]);
    ++size[g];
    if (firstOf[g] < 0) {
      firstOf[g] = static_cast<std::int32_t>(e);
    } else if (size[g] == 2) {
      partner[e] = firstOf[g];
      partner[static_cast<std::size_t>(firstOf[g])] =
          static_cast<std::int32_t>(e);
    }
  }
  for (std::size_t e = 0; e < ends.size(); ++e) {
    const auto g = static_cast<std::size_t>(group[e]);
    if (size[g] != 2) partner[e] = -1;
    if (firstOf[g] == static_cast<std::int32_t>(e) && size[g] >= 3) {
      ++branches;
    }
  }

  platform::LargeVector<std::uint8_t> walked(segments.size(), 0);
  // Walks from end `entry` while the far end is a joint, stopping where the
  // chain comes back to a walked segment (a ring closes).
  const auto walk = [&](std::int32_t entry, bool closed) {
    const std::size_t first = steps.size();
    for (;;) {
      const std::int32_t k = entry / 2;
      walked[static_cast<std::size_t>(k)] = 1;
      steps.push_back(Step{k, (entry & 1) != 0});
      const std::int32_t next = partner[static_cast<std::size_t>(entry ^ 1)];
      if (next < 0 || walked[static_cast<std::size_t>(next / 2)]) break;
      entry = next;
    }
    r.Add(first, closed);
  };
  for (std::int32_t k = 0; k < segmentCount; ++k) {
    if (zero[static_cast<std::size_t>(k)]) {
      walked[static_cast<std::size_t>(k)] = 1;
      steps.push_back(Step{k, false});
      r.Add(steps.size() - 1, false);
    }
  }
  // Open chains from every end that is not a joint, in the order of the
  // ends; then the rings left, each from its first segment.
  for (std::size_t e = 0; e < ends.size(); ++e) {
    if (partner[e] >= 0 || walked[e / 2]) continue;
    walk(static_cast<std::int32_t>(e), false);
  }
  for (std::int32_t k = 0; k < segmentCount; ++k) {
    if (!walked[static_cast<std::size_t>(k)]) walk(2 * k, true);
  }
  return branches;
}

/// Each run started and directed; then every circle and closed arc a closed
/// chain of its own, cut into two halves at its start (appended to the
/// segments and to JG's arc table).
void DirectRuns(TJGdata& JG, PickedSegments& picked, Runs& r, PlanePoint origin,
                bool clockwise) {
  for (const Run& run : r.runs) {
    const std::span<Step> steps(r.steps.data() + run.first,
                                static_cast<std::size_t>(run.count));
    if (run.closed) {
      DirectRing(JG, picked.segments, steps, origin, clockwise);
    } else {
      DirectOpen(picked.segments, steps, origin);
    }
  }
  for (std::size_t i = 0; i < picked.wholes.size(); ++i) {
    const std::size_t first = r.steps.size();
    const std::optional<std::array<Step, 2>> halves =
        CutWholeEllipse(JG, picked.segments, picked.wholes[i],
                        picked.wholesInFile[i], origin, clockwise);
    if (!halves) {
      // A circle the library takes no arc of (a radius of 0, or below its
      // entities' tolerance, or negative): a chain of length 0 at its
      // centre, without a segment to walk.
      r.Add(first, false);
      r.runs.back().start = {picked.wholes[i].cx, picked.wholes[i].cy};
      r.runs.back().inFile = picked.wholesInFile[i];
      continue;
    }
    for (const Step& s : *halves) r.steps.push_back(s);
    r.Add(first, true);
  }
}

/// The chains of the runs in order: by the distance of the start from the
/// origin, then by the file; their steps written into set after one another.
void OrderChains(ChainSet& set, const PickedSegments& picked, const Runs& r,
                 PlanePoint origin) {
  const platform::LargeVector<Segment>& segments = picked.segments;
  const platform::LargeVector<Step>& steps = r.steps;
  std::vector<SetChain> chains;
  chains.reserve(r.runs.size());
  for (const Run& run : r.runs) {
    SetChain c;
    c.firstStep = run.first;
    c.stepCount = run.count;
    c.closed = run.closed;
    c.firstInFile = run.inFile;
    for (std::int32_t i = run.first; i < run.first + run.count; ++i) {
      const Segment& s = segments[static_cast<std::size_t>(
          steps[static_cast<std::size_t>(i)].segment)];
      c.firstInFile = std::min(c.firstInFile, s.inFile);
    }
    if (run.count == 0) {
      c.start = run.start;
    } else {
      const Step& head = steps[static_cast<std::size_t>(run.first)];
      c.start = Entry(segments[static_cast<std::size_t>(head.segment)],
                      head.reversed);
    }
    chains.push_back(c);
  }
  std::stable_sort(chains.begin(), chains.end(),
                   [&](const SetChain& a, const SetChain& b) {
                     const double da = Distance2(a.start, origin);
                     const double db = Distance2(b.start, origin);
                     if (da != db) return da < db;
                     return a.firstInFile < b.firstInFile;
                   });
  set.steps.reserve(steps.size());
  for (SetChain& c : chains) {
    const auto first = static_cast<std::int32_t>(set.steps.size());
    for (std::int32_t i = c.firstStep; i < c.firstStep + c.stepCount; ++i) {
      const Step& step = steps[static_cast<std::size_t>(i)];
      const Segment& s = segments[static_cast<std::size_t>(step.segment)];
      set.steps.push_back(WalkedSegment{s.kind, s.index, step.reversed});
    }
    c.firstStep = first;
  }
  set.chains = std::move(chains);
}

}  // namespace

ChainSet FindChains(TJGdata& JG, double tolerance, ChainScope scope,
                    ChainTurn turn) {
  const bool clockwise = turn == ChainTurn::kClockwise;
  if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = kPointMatch;
  ChainSet set;
  const FileOrder order(JG);
  const std::int32_t lineCount = std::min<std::int32_t>(
      JG.EntLineN, static_cast<std::int32_t>(JG.EntLine.size()));
  const std::int32_t circleCount = std::min<std::int32_t>(
      JG.EntCircN, static_cast<std::int32_t>(JG.EntCirc.size()));
  const std::int32_t arcCount = std::min<std::int32_t>(
      JG.EntArcN, static_cast<std::int32_t>(JG.EntArc.size()));

  set.originIsPoint1 = JG.IPoints.size() > 1 && JG.IPoints[1].flg;
  set.origin = set.originIsPoint1
                   ? IndicatedPoint1(JG)
                   : LowerLeft(JG, lineCount, circleCount, arcCount);
  const PlanePoint origin = set.origin;

  PickedSegments picked =
      CollectSegments(JG, order, lineCount, circleCount, arcCount);
  Runs runs;
  runs.steps.reserve(picked.segments.size() + 2 * picked.wholes.size());
  if (scope == ChainScope::kEach) {
    for (std::size_t k = 0; k < picked.segments.size(); ++k) {
      runs.steps.push_back(Step{static_cast<std::int32_t>(k), false});
      runs.Add(runs.steps.size() - 1, false);
    }
  } else {
    set.branches = JoinRuns(runs, picked, tolerance);
  }
  DirectRuns(JG, picked, runs, origin, clockwise);
  OrderChains(set, picked, runs, origin);
  return set;
}

ChainPath PathOf(const TJGdata& JG, const ChainSet& set, const SetChain& c) {
  ChainPath path(c.start);
  PathOf(JG, set, c, path);
  return path;
}

void PathOf(const TJGdata& JG, const ChainSet& set, const SetChain& c,
            ChainPath& path) {
  path.Restart(c.start);
  for (std::int32_t i = c.firstStep; i < c.firstStep + c.stepCount; ++i) {
    const WalkedSegment& w = set.steps[static_cast<std::size_t>(i)];
    const auto n = static_cast<std::size_t>(w.index);
    PlanePoint a = c.start;
    PlanePoint b = c.start;
    if (w.kind == kSegmentLine && w.index >= 0 && n < JG.EntLine.size()) {
      const TJwwEntLine& l = JG.EntLine[n];
      a = {l.x1, l.y1};
      b = {l.x2, l.y2};
    } else if (w.kind == kSegmentArc && w.index >= 0 && n < JG.EntArc.size()) {
      const TJwwEntArc& arc = JG.EntArc[n];
      a = ArcEnd(arc, arc.sa);
      b = ArcEnd(arc, arc.ea);
    }
    AddStep(path, JG, w, w.reversed ? b : a, w.reversed ? a : b);
  }
}

}  // namespace chain
