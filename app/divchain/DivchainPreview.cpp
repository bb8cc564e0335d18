// The preview picture (see DivchainPreview.h): arcs as polylines, the fit of
// the drawing's box into the picture, and a small rasteriser of lines, squares,
// rings and crosses into 32-bit pixels.
#include "app/divchain/DivchainPreview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/divchain/StationMarks.h"
#include "chain/ChainSet.h"
#include "chain/EndpointTable.h"

namespace divchain {

namespace {

using chain::PlanePoint;

// Chords of an arc in the preview: one per this many degrees of parameter, so
// that a circle filling the picture (a radius of some 200 pixels) strays less
// than a third of a pixel from its chords.
constexpr double kArcChordDegrees = 360.0 / 64;
// Half the side of a point's square mark, in pixels: a 3 x 3 square.
constexpr int kPointMarkHalf = 1;
// Marks closer than this many pixels on average (a square and a pixel of
// space) would bury the chain beneath them: they are drawn a pixel each.
constexpr double kSquareMarkSpacing = 4.0;
constexpr int kStartRingRadius = 5;
// A chain's start in a selection: a 5 x 5 square and an arrow this many
// pixels long, its barbs this long and turned back by this angle (radians,
// 150 degrees) from the arrow's direction.
constexpr int kChainStartHalf = 2;
constexpr double kChainArrow = 14.0;
constexpr double kChainArrowBarb = 5.0;
constexpr double kArrowBarbTurn = 2.6179938779914944;
constexpr int kStopCrossHalf = 5;

/// The pixels of one picture, with bounds-checked drawing.
class Canvas {
 public:
  explicit Canvas(PreviewImage& image) : image_(image) {}

  void Set(int column, int row, std::uint32_t colour) {
    if (column < 0 || row < 0 || column >= image_.width ||
        row >= image_.height) {
      return;
    }
    image_.pixels[static_cast<std::size_t>(row) *
                      static_cast<std::size_t>(image_.width) +
                  static_cast<std::size_t>(column)] = colour;
  }

  /// The line from (c0, r0) to (c1, r1), both ends included (Bresenham).
  void Line(int c0, int r0, int c1, int r1, std::uint32_t colour) {
    const int dc = std::abs(c1 - c0);
    const int dr = -std::abs(r1 - r0);
    const int sc = c0 < c1 ? 1 : -1;
    const int sr = r0 < r1 ? 1 : -1;
    int error = dc + dr;
    for (;;) {
      Set(c0, r0, colour);
      if (c0 == c1 && r0 == r1) return;
      const int twice = 2 * error;
      if (twice >= dr) {
        error += dr;
        c0 += sc;
      }
      if (twice <= dc) {
        error += dc;
        r0 += sr;
      }
    }
  }

  void Square(int column, int row, int half, std::uint32_t colour) {
    for (int r = row - half; r <= row + half; ++r) {
      for (int c = column - half; c <= column + half; ++c) Set(c, r, colour);
    }
  }

  /// A ring of the given radius (midpoint circle).
  void Ring(int column, int row, int radius, std::uint32_t colour) {
    int x = radius;
    int y = 0;
    int error = 1 - radius;
    while (x >= y) {
      for (const auto& [a, b] : {std::pair{x, y}, std::pair{y, x}}) {
        Set(column + a, row + b, colour);
        Set(column - a, row + b, colour);
        Set(column + a, row - b, colour);
        Set(column - a, row - b, colour);
      }
      ++y;
      if (error < 0) {
        error += 2 * y + 1;
      } else {
        --x;
        error += 2 * (y - x) + 1;
      }
    }
  }

 private:
  PreviewImage& image_;
};

/// A drawing coordinate in pixels, held within the range of int so that a
/// far-off point (outside the picture) still draws as a clipped line.
int ToPixel(double v) {
  constexpr double kLimit = 1 << 24;
  if (!(v > -kLimit)) return -static_cast<int>(kLimit);
  if (!(v < kLimit)) return static_cast<int>(kLimit);
  return static_cast<int>(std::lround(v));
}

struct Pixel {
  int column = 0;
  int row = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

/// A point that is not a finite number has no place in the picture.
bool Finite(PlanePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Pixel PixelOf(const chain::PlaneFit& fit, PlanePoint p) {
  return {ToPixel(fit.Column(p.x)), ToPixel(fit.Row(p.y))};
}

/// Each polyline through its vertices; a vertex on the pixel of the one drawn
/// before it is skipped, so that a polyline of a million short segments costs
/// the pixels it covers.
void DrawPolylines(Canvas& canvas, const chain::PlaneFit& fit,
                   const PreviewPolylines& polylines, std::uint32_t colour) {
  const std::size_t n = polylines.vertices.size();
  for (std::size_t i = 0; i < polylines.starts.size(); ++i) {
    const std::size_t first = polylines.starts[i];
    const std::size_t last =
        i + 1 < polylines.starts.size() ? polylines.starts[i + 1] : n;
    bool drawing = false;  // a vertex that is not a number breaks the line
    Pixel at;
    for (std::size_t k = first; k < last; ++k) {
      const PlanePoint& p = polylines.vertices[k];
      if (!Finite(p)) {
        drawing = false;
        continue;
      }
      const Pixel next = PixelOf(fit, p);
      if (!drawing) {
        canvas.Set(next.column, next.row, colour);
      } else if (next == at) {
        continue;
      } else {
        canvas.Line(at.column, at.row, next.column, next.row, colour);
      }
      at = next;
      drawing = true;
    }
  }
}

/// The mean distance in pixels from one mark to the next; infinite for
/// fewer than two.
double MeanMarkSpacing(const chain::PlaneFit& fit,
                       const std::vector<PlanePoint>& points) {
  double travelled = 0.0;
  std::size_t steps = 0;
  const PlanePoint* previous = nullptr;
  for (const PlanePoint& p : points) {
    if (!Finite(p)) continue;
    if (previous != nullptr) {
      travelled += std::hypot(p.x - previous->x, p.y - previous->y);
      ++steps;
    }
    previous = &p;
  }
  if (steps == 0) return std::numeric_limits<double>::infinity();
  return travelled / static_cast<double>(steps) * fit.Scale();
}

/// Each point as a square of the given half side, a mark on the pixel of the
/// one before it drawn once.
void DrawMarks(Canvas& canvas, const chain::PlaneFit& fit,
               const std::vector<PlanePoint>& points, int half,
               std::uint32_t colour) {
  Pixel last{-1, -1};
  for (const PlanePoint& p : points) {
    if (!Finite(p)) continue;
    const Pixel at = PixelOf(fit, p);
    if (at == last) continue;  // the same mark again
    canvas.Square(at.column, at.row, half, colour);
    last = at;
  }
}

}  // namespace

void PreviewPolylines::Begin(PlanePoint p) {
  starts.push_back(vertices.size());
  vertices.push_back(p);
}

void PreviewPolylines::ToAlongArc(const TJwwEntArc& arc, bool reversed) {
  const double sweep = chain::DrawnSweep(arc);
  const int chords =
      std::max(1, static_cast<int>(std::ceil(sweep / kArcChordDegrees)));
  for (int k = 1; k <= chords; ++k) {
    const double f = sweep * k / chords;
    To(chain::ArcEnd(arc, reversed ? arc.sa + sweep - f : arc.sa + f));
  }
}

void PreviewPolylines::AddLine(const TJwwEntLine& line) {
  Begin({line.x1, line.y1});
  To({line.x2, line.y2});
}

void PreviewPolylines::AddArc(const TJwwEntArc& arc) {
  Begin(chain::ArcEnd(arc, arc.sa));
  ToAlongArc(arc, false);
}

void PreviewPolylines::AddCircle(const TJwwEntCircle& circle) {
  TJwwEntArc arc;
  arc.cx = circle.cx;
  arc.cy = circle.cy;
  arc.cr = circle.cr;
  arc.he = 1.0;
  arc.sa = 0.0;
  arc.ea = 360.0;
  AddArc(arc);
}

namespace {

/// Appends the walked segments to the current polyline, marking each walked.
void AddWalked(PreviewPolylines& polylines, const TJGdata& JG,
               std::span<const chain::WalkedSegment> walked,
               std::vector<bool>& lineWalked, std::vector<bool>& arcWalked) {
  const auto lines = static_cast<std::int32_t>(lineWalked.size());
  const auto arcs = static_cast<std::int32_t>(arcWalked.size());
  for (const chain::WalkedSegment& w : walked) {
    if (w.index < 0) continue;
    if (w.kind == chain::kSegmentLine && w.index < lines) {
      lineWalked[static_cast<std::size_t>(w.index)] = true;
      const TJwwEntLine& l = JG.EntLine[static_cast<std::size_t>(w.index)];
      polylines.To(w.reversed ? PlanePoint{l.x1, l.y1}
                              : PlanePoint{l.x2, l.y2});
    } else if (w.kind == chain::kSegmentArc && w.index < arcs) {
      arcWalked[static_cast<std::size_t>(w.index)] = true;
      polylines.ToAlongArc(JG.EntArc[static_cast<std::size_t>(w.index)],
                           w.reversed);
    }
  }
}

/// The starts of the chains of a selection with their directions, at most
/// kMaxPreviewStarts spread evenly over them.
void AddStarts(PreviewModel& model, const FoundChain& found) {
  const std::vector<chain::SetChain>& chains = found.set.chains;
  const std::size_t n = chains.size();
  const std::size_t m = std::min(n, kMaxPreviewStarts);
  model.starts.reserve(m);
  chain::ChainPath path(PlanePoint{});
  for (std::size_t k = 0; k < m; ++k) {
    const std::size_t i = m == n ? k : k * (n - 1) / (m - 1);
    chain::PathOf(*found.Tables(), found.set, chains[i], path);
    PreviewStart start{chains[i].start};
    if (path.Length() > 0) {
      const chain::PathStation p = path.StationAt(0.0);
      start.dx = p.dx;
      start.dy = p.dy;
    }
    model.starts.push_back(start);
  }
}

}  // namespace

void AddChainGeometry(PreviewModel& model, const FoundChain& found) {
  const bool selection = found.scope != chain::ChainScope::kOne;
  if (!selection || found.hasPoint1) model.start = found.indicatedPoint1;
  if (found.Tables() == nullptr) return;
  const TJGdata& JG = *found.Tables();
  const std::int32_t lines = std::clamp<std::int32_t>(
      JG.EntLineN, 0, static_cast<std::int32_t>(JG.EntLine.size()));
  const std::int32_t arcs = std::clamp<std::int32_t>(
      JG.EntArcN, 0, static_cast<std::int32_t>(JG.EntArc.size()));
  std::vector<bool> lineWalked(static_cast<std::size_t>(lines));
  std::vector<bool> arcWalked(static_cast<std::size_t>(arcs));

  const std::span<const chain::WalkedSegment> steps(found.set.steps);
  for (const chain::SetChain& c : found.set.chains) {
    model.chain.Begin(c.start);
    AddWalked(model.chain, JG,
              steps.subspan(static_cast<std::size_t>(c.firstStep),
                            static_cast<std::size_t>(c.stepCount)),
              lineWalked, arcWalked);
  }
  if (selection) AddStarts(model, found);
  if (found.search.stoppedShort) model.stop = found.search.stopPoint;

  for (std::int32_t i = 0; i < lines; ++i) {
    if (!lineWalked[static_cast<std::size_t>(i)]) {
      model.others.AddLine(JG.EntLine[static_cast<std::size_t>(i)]);
    }
  }
  for (std::int32_t i = 0; i < arcs; ++i) {
    if (arcWalked[static_cast<std::size_t>(i)]) continue;
    const TJwwEntArc& a = JG.EntArc[static_cast<std::size_t>(i)];
    // An arc whose ends meet makes no pair in the endpoint table: a closed
    // arc is drawn by the halves the search cut it into.
    if (chain::ArcEndsMeet(a)) continue;
    model.others.AddArc(a);
  }
}

PreviewDivision MakePreviewDivision(std::span<const chain::PathStation> points,
                                    double tick) {
  DivchainOptions options;
  options.tick = std::isfinite(tick) ? tick : 0.0;
  return MakePreviewDivision(points, options);
}

PreviewDivision MakePreviewDivision(std::span<const chain::PathStation> points,
                                    const DivchainOptions& options) {
  PreviewDivision division;
  division.points.reserve(points.size());
  if (options.tick > 0) division.ticks.reserve(points.size());
  if (options.label != LabelKind::kNone) division.labels.reserve(points.size());
  const std::size_t perPoint = options.offsets.size();
  for (const double w : options.offsets) {
    division.reach = std::max(division.reach, std::fabs(w));
  }
  // Every point's offsets while they fit the marks, else those of evenly
  // spread points.
  const std::size_t shown = std::max<std::size_t>(
      1, kMaxPreviewMarks / std::max<std::size_t>(1, perPoint));
  const std::size_t step = (points.size() + shown - 1) / shown;
  if (perPoint > 0) {
    division.offsetPoints.reserve((points.size() / step + 1) * perPoint);
  }
  // What stands at each point as the output places it; the preview shows no
  // label's text, and no number or station is needed for it.
  StationMarks marks;
  for (std::size_t i = 0; i < points.size(); ++i) {
    PlaceStation(points[i], options, 0, 0.0, marks, false);
    division.points.push_back(marks.point);
    if (marks.tick)
      division.ticks.push_back({marks.tick->from, marks.tick->to});
    if (marks.label) {
      division.labels.push_back(
          {marks.label->at, marks.label->dx, marks.label->dy});
    }
    if (i % step == 0) {
      division.offsetPoints.insert(division.offsetPoints.end(),
                                   marks.offsets.begin(), marks.offsets.end());
    }
  }
  return division;
}

chain::PlaneFit FitBox(const chain::PlaneBox& box, std::int32_t width,
                       std::int32_t height, std::int32_t margin) {
  chain::PlaneFit fit(box, std::max(1, width - 2 * margin - 1),
                      std::max(1, height - 2 * margin - 1));
  fit.CentreAt((width - 1) / 2.0, (height - 1) / 2.0);  // pixel centres
  return fit;
}

chain::PlaneFit FitPreview(const PreviewModel& model, std::int32_t width,
                           std::int32_t height, double reach) {
  chain::PlaneBox box;
  for (const PlanePoint& p : model.chain.vertices) box.Add(p);
  for (const PlanePoint& p : model.others.vertices) box.Add(p);
  if (model.start) box.Add(*model.start);
  if (model.stop) box.Add(*model.stop);
  if (!box.Empty() && reach > 0 && std::isfinite(reach)) {
    box.Add({box.minX - reach, box.minY - reach});
    box.Add({box.maxX + reach, box.maxY + reach});
  }
  return FitBox(box, width, height, kPreviewMargin);
}

PreviewImage RenderPreview(const PreviewModel& model,
                           const PreviewDivision& division, std::int32_t width,
                           std::int32_t height) {
  PreviewImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  image.pixels.assign(
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
      kPreviewBackground);
  const chain::PlaneFit fit = FitPreview(model, width, height, division.reach);
  Canvas canvas(image);

  DrawPolylines(canvas, fit, model.others, kPreviewOther);
  DrawPolylines(canvas, fit, model.chain, kPreviewChain);
  for (const PreviewTick& t : division.ticks) {
    if (!Finite(t.from) || !Finite(t.to)) continue;
    const Pixel a = PixelOf(fit, t.from);
    const Pixel b = PixelOf(fit, t.to);
    canvas.Line(a.column, a.row, b.column, b.row, kPreviewTick);
  }
  for (const PreviewLabel& l : division.labels) {
    if (!Finite(l.at)) continue;
    const Pixel a = PixelOf(fit, l.at);
    // The picture's rows run down: y up is a row up.
    canvas.Line(a.column, a.row, a.column + ToPixel(l.dx * kPreviewLabelStroke),
                a.row - ToPixel(l.dy * kPreviewLabelStroke), kPreviewLabel);
  }
  const int half = MeanMarkSpacing(fit, division.points) < kSquareMarkSpacing
                       ? 0
                       : kPointMarkHalf;
  DrawMarks(canvas, fit, division.offsetPoints, half, kPreviewOffset);
  DrawMarks(canvas, fit, division.points, half, kPreviewPoint);
  if (model.start && Finite(*model.start)) {
    const Pixel at = PixelOf(fit, *model.start);
    canvas.Ring(at.column, at.row, kStartRingRadius, kPreviewStart);
    canvas.Ring(at.column, at.row, kStartRingRadius - 1, kPreviewStart);
  }
  for (const PreviewStart& start : model.starts) {
    if (!Finite(start.at)) continue;
    const Pixel at = PixelOf(fit, start.at);
    canvas.Square(at.column, at.row, kChainStartHalf, kPreviewStart);
    if (start.dx == 0 && start.dy == 0) continue;
    // The arrow along the direction of travel (rows run down: y up is a
    // row up), its head two barbs turned back from its tip.
    const double c = start.dx;
    const double r = -start.dy;
    const int tipC = at.column + ToPixel(c * kChainArrow);
    const int tipR = at.row + ToPixel(r * kChainArrow);
    canvas.Line(at.column, at.row, tipC, tipR, kPreviewStart);
    for (const double turn : {kArrowBarbTurn, -kArrowBarbTurn}) {
      const double bc = c * std::cos(turn) - r * std::sin(turn);
      const double br = c * std::sin(turn) + r * std::cos(turn);
      canvas.Line(tipC, tipR, tipC + ToPixel(bc * kChainArrowBarb),
                  tipR + ToPixel(br * kChainArrowBarb), kPreviewStart);
    }
  }
  if (model.stop && Finite(*model.stop)) {
    const Pixel at = PixelOf(fit, *model.stop);
    for (int w = 0; w <= 1; ++w) {  // two pixels thick
      canvas.Line(at.column - kStopCrossHalf + w, at.row - kStopCrossHalf,
                  at.column + kStopCrossHalf + w, at.row + kStopCrossHalf,
                  kPreviewStop);
      canvas.Line(at.column - kStopCrossHalf + w, at.row + kStopCrossHalf,
                  at.column + kStopCrossHalf + w, at.row - kStopCrossHalf,
                  kPreviewStop);
    }
  }
  return image;
}

}  // namespace divchain
