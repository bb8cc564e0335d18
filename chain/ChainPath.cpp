// The chain as walked: lengths, points and directions at stations.
#include "chain/ChainPath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "chain/DivisionLimits.h"
#include "chain/internal/Trig.h"
#include "myfunc/MyFunc.h"

namespace chain {
namespace {

constexpr double kPi = std::numbers::pi;

/// Elliptic arcs: the quadrature pieces are halved until a piece's rule and
/// the sum over its halves differ by at most this part of the arc's length;
/// the halves, whose error is orders of magnitude below that difference, are
/// kept. The length is then good to 1e-12 relative and better.
constexpr double kPieceAgreement = 1e-14;
/// Halvings of one starting piece at most (a flattening of 0 makes the
/// speed's kinks, which converge slowly; 2^-40 of a piece is far below any
/// length that counts).
constexpr int kMaxPieceDepth = 40;
/// The parameter's quarter turn: the axes of the ellipse lie at its
/// multiples.
constexpr double kQuarterTurn = kPi / 2;

/// The parameter of a station on an elliptic arc is solved until the arc
/// length to it is within this part of the ellipse's size (|cr| and at least
/// 1 mm) of the station's: 1e-14 x 1000 mm is 1e-11 mm.
constexpr double kParameterSolveRelative = 1e-14;
/// Newton steps (with bisection where a step leaves its bracket) at most.
constexpr int kMaxSolveSteps = 60;

/// Nodes of the Gauss-Legendre rule of the elliptic arcs.
constexpr int kGaussPoints = 20;

struct GaussRule {
  std::array<double, kGaussPoints> x{};
  std::array<double, kGaussPoints> w{};
};

/// The rule's nodes and weights on [-1, 1]: Newton's method on the Legendre
/// polynomial in extended precision from the usual first guesses.
GaussRule MakeGaussRule() {
  GaussRule rule;
  constexpr int n = kGaussPoints;
  for (int i = 0; i < n / 2; ++i) {
    long double z = trig::Cos(kPi * (i + 0.75) / (n + 0.5));
    long double dp = 1;
    for (int iter = 0; iter < 100; ++iter) {
      long double p1 = 1;
      long double p2 = 0;
      for (int j = 1; j <= n; ++j) {
        const long double p3 = p2;
        p2 = p1;
        p1 = ((2 * j - 1) * z * p2 - (j - 1) * p3) / j;
      }
      dp = n * (z * p1 - p2) / (z * z - 1);
      const long double z1 = z;
      z = z1 - p1 / dp;
      if (z == z1) break;
    }
    const long double w = 2 / ((1 - z * z) * dp * dp);
    rule.x[i] = static_cast<double>(-z);
    rule.x[n - 1 - i] = static_cast<double>(z);
    rule.w[i] = static_cast<double>(w);
    rule.w[n - 1 - i] = static_cast<double>(w);
  }
  return rule;
}

const GaussRule& Rule() {
  static const GaussRule rule = MakeGaussRule();
  return rule;
}

/// Speed of the parameter on the ellipse: |d/dtheta (cr cos, cr he sin)|,
/// the same for a negative he (the ellipse as drawn) and any tilt.
double Speed(double cr, double he, double theta) {
  const double s = trig::Sin(theta);
  const double c = he * trig::Cos(theta);
  return std::fabs(cr) * std::sqrt(s * s + c * c);
}

/// The rule on [a, b].
double GaussLength(double cr, double he, double a, double b) {
  const GaussRule& rule = Rule();
  const double half = (b - a) / 2;
  const double mid = a + half;
  double sum = 0;
  for (int i = 0; i < kGaussPoints; ++i) {
    sum += rule.w[i] * Speed(cr, he, mid + half * rule.x[i]);
  }
  return sum * half;
}

/// Adaptive quadrature of [a, b] whose rule gave whole: appends the bounds
/// after a of the accepted pieces (with the length from the arc's start) to
/// bounds.
void Refine(double cr, double he, double a, double b, double whole,
            double tolerance, int depth, double& before,
            std::vector<std::pair<double, double>>& bounds) {
  const double mid = a + (b - a) / 2;
  const double left = GaussLength(cr, he, a, mid);
  const double right = GaussLength(cr, he, mid, b);
  const double diff = std::fabs(left + right - whole);
  // A difference that is not a number (a coordinate beyond any length)
  // refines nothing further.
  if (!(diff > tolerance) || depth >= kMaxPieceDepth || mid <= a || mid >= b) {
    before += left;
    bounds.emplace_back(mid, before);
    before += right;
    bounds.emplace_back(b, before);
    return;
  }
  Refine(cr, he, a, mid, left, tolerance, depth + 1, before, bounds);
  Refine(cr, he, mid, b, right, tolerance, depth + 1, before, bounds);
}

/// The elliptic arc's length over [t0, t1]; its piece bounds after t0 go to
/// bounds.
double AdaptiveLength(double cr, double he, double t0, double t1,
                      std::vector<std::pair<double, double>>& bounds) {
  if (!(t1 > t0) || !std::isfinite(t1 - t0)) return 0;
  // The starting pieces end on the ellipse's axes, where the speed of a flat
  // ellipse turns sharply: each piece is then smooth inside.
  std::vector<double> cuts = {t0};
  for (double m = std::floor(t0 / kQuarterTurn) + 1; m * kQuarterTurn < t1;
       m += 1) {
    if (m * kQuarterTurn > t0) cuts.push_back(m * kQuarterTurn);
  }
  cuts.push_back(t1);
  std::vector<double> first(cuts.size() - 1);
  double estimate = 0;
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    first[k] = GaussLength(cr, he, cuts[k], cuts[k + 1]);
    estimate += first[k];
  }
  const double tolerance = kPieceAgreement * estimate;
  double before = 0;
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    Refine(cr, he, cuts[k], cuts[k + 1], first[k], tolerance, 0, before,
           bounds);
  }
  return before;
}

/// Direction in degrees, 0 to below 360, of a vector.
double AngleOf(double dx, double dy) {
  double a = trig::Atan2(dy, dx) * (180 / kPi);
  if (a < 0) a += 360;
  // -1e-14 degrees and the like round to 360 itself: that is direction 0.
  if (a >= 360) a = 0;
  return a + 0.0;  // never -0
}

/// A station with the unit direction (dx, dy), or direction 0 when the
/// vector has none.
PathStation MakeStation(double x, double y, double dx, double dy) {
  PathStation p;
  p.x = x;
  p.y = y;
  const double n = std::hypot(dx, dy);
  if (n > 0 && std::isfinite(n)) {
    p.dx = dx / n;
    p.dy = dy / n;
  }
  p.angle = AngleOf(p.dx, p.dy);
  return p;
}

}  // namespace

PlanePoint OffsetPoint(const PathStation& p, double w) {
  // The left normal of the unit direction (dx, dy) is (-dy, dx).
  return {p.x - w * p.dy, p.y + w * p.dx};
}

PlanePoint ArcFarEnd(const TJwwEntArc& arc, bool reversed) {
  const double t = (reversed ? arc.sa : arc.ea) * kPi / 180;
  const double ka = arc.ka * kPi / 180;
  const double lx = arc.cr * trig::Cos(t);
  const double ly = arc.cr * arc.he * trig::Sin(t);
  const double c = trig::Cos(ka);
  const double s = trig::Sin(ka);
  return {arc.cx + lx * c - ly * s, arc.cy + lx * s + ly * c};
}

ChainPath::ChainPath(PlanePoint start) : start_(start), end_(start) {}

void ChainPath::Reserve(std::size_t segments, std::size_t lines) {
  starts_.reserve(segments);
  segments_.reserve(segments);
  lines_.reserve(lines);
}

void ChainPath::Restart(PlanePoint start) {
  start_ = start;
  end_ = start;
  appended_ = 0;
  total_ = CompensatedSum();
  starts_.clear();
  segments_.clear();
  lines_.clear();
  arcs_.clear();
  pieces_.clear();
}

void ChainPath::Append(SegmentKind kind, std::int32_t part, double length) {
  ++appended_;
  // A segment of immeasurable length (coordinates of huge magnitude) counts
  // as one of zero length, as in divpoint's walk; a segment of zero length
  // holds no station and is not kept.
  if (!(length > 0) || !std::isfinite(length)) return;
  starts_.push_back(Length());
  segments_.push_back(Segment{kind, part, length});
  total_.Add(length);
}

void ChainPath::AddLine(PlanePoint to) { AddLine(end_, to); }

void ChainPath::AddLine(PlanePoint from, PlanePoint to) {
  const double length = PointDist(from.x, from.y, to.x, to.y);
  lines_.push_back(LinePart{from, to});
  Append(SegmentKind::kLine, static_cast<std::int32_t>(lines_.size() - 1),
         length);
  end_ = to;
}

void ChainPath::AddArc(const TJwwEntArc& arc, bool reversed) {
  AddArc(arc, reversed, ArcFarEnd(arc, reversed));
}

void ChainPath::AddArc(const TJwwEntArc& arc, bool reversed,
                       PlanePoint walkedEnd) {
  const double length = AddArcPart(arc, reversed);
  Append(SegmentKind::kArc, static_cast<std::int32_t>(arcs_.size() - 1),
         length);
  end_ = walkedEnd;
}

double ChainPath::AddArcPart(const TJwwEntArc& arc, bool reversed) {
  // The sweep as drawn, whatever turns the angles hold; an angle that is not
  // a number gives no sweep.
  double sw = ArcSweep(arc.sa, arc.ea);
  if (!std::isfinite(sw)) sw = 0;

  ArcPart a;
  a.cx = arc.cx;
  a.cy = arc.cy;
  a.cr = arc.cr;
  a.he = arc.he;
  a.cosKa = trig::Cos(arc.ka * kPi / 180);
  a.sinKa = trig::Sin(arc.ka * kPi / 180);
  a.sa = WithinTurn(arc.sa) * kPi / 180;
  a.sweep = sw * kPi / 180;
  a.circular = IsCircular(arc.he);
  a.reversed = reversed;

  double length = 0;
  if (a.circular) {
    // r x sweep, in the operand order of divpoint's arc length.
    length = std::fabs(arc.cr) * sw * kPi / 180;
  } else {
    std::vector<std::pair<double, double>> bounds;
    length = AdaptiveLength(a.cr, a.he, a.sa, a.sa + a.sweep, bounds);
    a.firstPiece = static_cast<std::int32_t>(pieces_.size());
    a.pieceCount = static_cast<std::int32_t>(bounds.size());
    pieces_.push_back(PieceBound{a.sa, 0.0});
    for (const auto& [theta, before] : bounds) {
      pieces_.push_back(PieceBound{theta, before});
    }
  }
  arcs_.push_back(a);
  return length;
}

bool ChainPath::IsClosed(double tolerance) const {
  return appended_ > 0 && std::fabs(end_.x - start_.x) <= tolerance &&
         std::fabs(end_.y - start_.y) <= tolerance;
}

std::size_t ChainPath::Locate(double s) const {
  // The last segment that starts at or before s: a station before a joint,
  // however close, lies on the segment that holds it, at its own place.
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), s);
  return it == starts_.begin()
             ? 0
             : static_cast<std::size_t>(it - starts_.begin()) - 1;
}

std::size_t ChainPath::LocateFrom(double s, std::size_t hint) const {
  const std::size_t n = starts_.size();
  if (hint >= n) return Locate(s);
  const double key = s;
  if (starts_[hint] > key) return Locate(s);
  // Gallop forward from the hint to bracket the first start beyond key,
  // then search the bracket: the same segment as Locate finds.
  std::size_t lo = hint;  // starts_[lo] <= key
  std::size_t step = 1;
  std::size_t hi = hint + 1;
  while (hi < n && starts_[hi] <= key) {
    lo = hi;
    step *= 2;
    hi = lo + step;
  }
  hi = std::min(hi, n);
  const auto it =
      std::upper_bound(starts_.begin() + static_cast<std::ptrdiff_t>(lo) + 1,
                       starts_.begin() + static_cast<std::ptrdiff_t>(hi), key);
  return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

PathStation ChainPath::StationAt(double s) const {
  if (segments_.empty()) return MakeStation(start_.x, start_.y, 0, 0);
  return Evaluate(Locate(s), s);
}

PathStation ChainPath::StationAt(double s, StationCursor& cursor) const {
  if (segments_.empty()) return MakeStation(start_.x, start_.y, 0, 0);
  cursor.segment = LocateFrom(s, cursor.segment);
  return Evaluate(cursor.segment, s);
}

PlanePoint ChainPath::PointAt(double s) const {
  const PathStation p = StationAt(s);
  return {p.x, p.y};
}

PlanePoint ChainPath::OffsetAt(double s, double w) const {
  return OffsetPoint(StationAt(s), w);
}

double ChainPath::DirectionAt(double s) const { return StationAt(s).angle; }

PathStation ChainPath::Evaluate(std::size_t segment, double s) const {
  const Segment& seg = segments_[segment];
  // Distance along the segment from where the walk enters it.
  double u = s - starts_[segment];
  if (!(u > 0)) u = 0;
  if (u > seg.length) u = seg.length;

  if (seg.kind == SegmentKind::kArc)
    return OnArc(arcs_[seg.part], u, seg.length);

  const LinePart& l = lines_[seg.part];
  const double dx = l.to.x - l.from.x;
  const double dy = l.to.y - l.from.y;
  if (u >= seg.length) return MakeStation(l.to.x, l.to.y, dx, dy);
  const double t = u / seg.length;
  return MakeStation(l.from.x + dx * t, l.from.y + dy * t, dx, dy);
}

PathStation ChainPath::OnArc(const ArcPart& a, double u, double length) const {
  // Arc length from the start parameter sa, whichever way the arc is walked.
  const double f = a.reversed ? length - u : u;
  double theta = 0;
  if (a.circular) {
    theta = a.sa + f / std::fabs(a.cr);
  } else {
    theta = EllipseParameter(a, f);
  }
  const double c = trig::Cos(theta);
  const double s = trig::Sin(theta);
  const double lx = a.cr * c;
  const double ly = a.cr * a.he * s;
  // The derivative by the parameter, turned like the arc.
  double tx = -a.cr * s;
  double ty = a.cr * a.he * c;
  if (a.reversed) {
    tx = -tx;
    ty = -ty;
  }
  return MakeStation(a.cx + lx * a.cosKa - ly * a.sinKa,
                     a.cy + lx * a.sinKa + ly * a.cosKa,
                     tx * a.cosKa - ty * a.sinKa, tx * a.sinKa + ty * a.cosKa);
}

double ChainPath::EllipseParameter(const ArcPart& a, double f) const {
  const auto first = pieces_.begin() + a.firstPiece;
  const auto last = first + a.pieceCount + 1;  // one past the last bound
  // The piece [k, k + 1] with length(k) <= f < length(k + 1).
  auto it = std::upper_bound(first, last, f, [](double v, const PieceBound& b) {
    return v < b.length;
  });
  if (it == first) return first->theta;
  if (it == last) return (last - 1)->theta;
  const PieceBound& lower = *(it - 1);
  const PieceBound& upper = *it;

  const double target = f - lower.length;
  const double tolerance =
      kParameterSolveRelative * std::max(1.0, std::fabs(a.cr));
  double lo = lower.theta;
  double hi = upper.theta;
  // Newton on the arc length from the piece's start, from the linear guess;
  // a step out of the bracket bisects instead.
  double theta = lo + (hi - lo) * (target / (upper.length - lower.length));
  if (!(theta > lo && theta < hi)) theta = lo + (hi - lo) / 2;
  for (int step = 0; step < kMaxSolveSteps; ++step) {
    const double g = GaussLength(a.cr, a.he, lower.theta, theta) - target;
    if (std::fabs(g) <= tolerance) break;
    if (g > 0) {
      hi = theta;
    } else {
      lo = theta;
    }
    const double speed = Speed(a.cr, a.he, theta);
    double next = speed > 0 ? theta - g / speed : lo + (hi - lo) / 2;
    if (!(next > lo && next < hi)) next = lo + (hi - lo) / 2;
    if (next == theta) break;
    theta = next;
  }
  return theta;
}

}  // namespace chain
