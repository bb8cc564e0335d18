// The preview picture of divchain's dialog: the picked lines and arcs (those
// not on the chain faint), the chain as walked, the division points as small
// marks with their ticks, their offset points and where their labels start
// (a short stroke in the label's direction), indicated point 1 and the place
// where the chain stops short, drawn into a picture of pixels that the window
// copies to the screen.
//
// The picture shows the whole drawing scaled to fit (aspect kept, y up). A
// long chain is thinned to what the pixels can show: consecutive vertices
// that fall on the same pixel are drawn once, and at most kMaxPreviewMarks
// points are marked, so that the cost of a picture follows its pixels rather
// than the chain's length. Nothing here knows the window system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/divchain/DivchainForm.h"
#include "chain/ChainPath.h"
#include "chain/PlaneGeometry.h"
#include "jwwgaibu/JwwGaibu.h"

namespace divchain {

struct PreviewTick {
  chain::PlanePoint from;
  chain::PlanePoint to;
};

/// Polylines in one list of vertices: polyline i runs from vertex starts[i]
/// to the vertex before starts[i + 1] (the last one to the list's end).
struct PreviewPolylines {
  std::vector<chain::PlanePoint> vertices;
  std::vector<std::size_t> starts;

  /// Starts a new polyline at p.
  void Begin(chain::PlanePoint p);
  /// Continues the current polyline to p.
  void To(chain::PlanePoint p) { vertices.push_back(p); }
  /// Continues the current polyline along the arc (as the host stores it:
  /// centre, radius cr, flatness he, tilt ka and the parameters sa..ea in
  /// degrees, counter-clockwise; a closed arc the whole turn) to its far end:
  /// its end, or its start when walked reversed. The polyline is assumed to
  /// stand at the near end. The arc's points are where the endpoint table
  /// puts its ends (chain::ArcEnd).
  void ToAlongArc(const TJwwEntArc& arc, bool reversed);
  /// A polyline of its own: the line, the arc, the whole circle.
  void AddLine(const TJwwEntLine& line);
  void AddArc(const TJwwEntArc& arc);
  void AddCircle(const TJwwEntCircle& circle);
};

/// Where a chain of a selection starts, and its direction of travel there (a
/// unit vector; 0, 0 for a chain of length 0).
struct PreviewStart {
  chain::PlanePoint at;
  double dx = 0.0;
  double dy = 0.0;
};

/// The drawing the preview shows, in drawing coordinates (mm, y up): what
/// the chain search found, the same for every division of that chain.
struct PreviewModel {
  PreviewPolylines chain;   ///< the chain as walked (every chain, each one)
  PreviewPolylines others;  ///< picked lines and arcs not on the chain
  std::optional<chain::PlanePoint> start;  ///< indicated point 1
  std::optional<chain::PlanePoint> stop;   ///< where the chain stops short
  /// Every chain of a selection: where each starts and which way it runs (at
  /// most kMaxPreviewStarts, spread evenly over the chains in their order).
  std::vector<PreviewStart> starts;
};

/// Chain starts marked at most: more arrows than that would cover the
/// picture.
inline constexpr std::size_t kMaxPreviewStarts = 1000;

/// Where a label starts, and its direction (a unit vector).
struct PreviewLabel {
  chain::PlanePoint at;
  double dx = 1.0;
  double dy = 0.0;
};

/// The division drawn over it: its points (at most kMaxPreviewMarks of them),
/// their ticks, their offset points (at most kMaxPreviewMarks, spread over
/// the points) and their labels.
struct PreviewDivision {
  std::vector<chain::PlanePoint> points;
  std::vector<PreviewTick> ticks;
  std::vector<chain::PlanePoint> offsetPoints;
  std::vector<PreviewLabel> labels;
  /// How far from the chain the offset points lie at most (mm): the picture
  /// takes in that much around the drawing.
  double reach = 0.0;
};

/// The chain of found as polylines: the chain as walked from its start, the
/// picked lines and arcs it did not take (a circle or closed arc by the halves
/// that the search cut it into), indicated point 1, and where the chain
/// stopped short when it did; of every chain of a selection, each chain as
/// walked and where it starts, with its direction. The division is not
/// touched.
void AddChainGeometry(PreviewModel& model, const FoundChain& found);

/// The division's points (as PreviewPoints gives them) with, when tick is
/// positive, their ticks: lines of length tick centred on the points at
/// right angles to the direction of travel.
PreviewDivision MakePreviewDivision(std::span<const chain::PathStation> points,
                                    double tick);
/// The same with what the options add: the ticks of options.tick, the
/// offset points of options.offsets on the normal at each point, and, with a
/// label, where it starts and which way it reads (as the output writes it).
PreviewDivision MakePreviewDivision(std::span<const chain::PathStation> points,
                                    const DivchainOptions& options);

/// Points marked at most (PreviewPoints spreads them over the division): more
/// points than the picture has pixels along a chain show nothing more, and a
/// division may have ten million.
inline constexpr std::size_t kMaxPreviewMarks = 100000;

/// The fit of a box of the drawing into a picture of width x height pixels
/// with margin pixels left free on every side: aspect kept, y up, the box's
/// centre on the picture's centre. A box without extent (one point) is
/// centred at a scale of one pixel per mm.
chain::PlaneFit FitBox(const chain::PlaneBox& box, std::int32_t width,
                       std::int32_t height, std::int32_t margin);

/// A picture: width x height pixels, the top row first, each 0x00RRGGBB
/// (the byte order of a 32-bit top-down device-independent bitmap).
struct PreviewImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(std::int32_t column, std::int32_t row) const {
    return pixels[static_cast<std::size_t>(row) *
                      static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(column)];
  }
};

// The preview's colours.
inline constexpr std::uint32_t kPreviewBackground = 0xFFFFFF;
inline constexpr std::uint32_t kPreviewOther = 0xC8C8C8;  // faint grey
inline constexpr std::uint32_t kPreviewChain = 0x203080;
inline constexpr std::uint32_t kPreviewTick = 0x3070C0;
inline constexpr std::uint32_t kPreviewPoint = 0xD02020;
inline constexpr std::uint32_t kPreviewStart = 0x008000;
inline constexpr std::uint32_t kPreviewStop = 0xE06000;
inline constexpr std::uint32_t kPreviewOffset = 0x9030C0;
inline constexpr std::uint32_t kPreviewLabel = 0x808000;

/// A label's stroke, in pixels from where it starts.
inline constexpr int kPreviewLabelStroke = 10;

/// Pixels left free around the drawing, so that the marks at its edge show
/// whole.
inline constexpr std::int32_t kPreviewMargin = 8;

/// The box of the model's drawing grown by reach mm on every side, fitted
/// into width x height pixels with kPreviewMargin left free. The division
/// lies on the chain, its offset points within reach of it; only a tick or
/// a label's stroke reaching out of the box may be cut at the picture's edge.
chain::PlaneFit FitPreview(const PreviewModel& model, std::int32_t width,
                           std::int32_t height, double reach = 0.0);

/// Draws the model and the division into a picture of width x height pixels
/// (none when either is not positive), fitted with the division's reach: the
/// other segments faint, then the chain, the ticks, the labels' strokes, the
/// offset points and the points as 3 x 3 squares, indicated point 1 as a ring,
/// the stop as a cross, and the chains' starts as 5 x 5 squares with an arrow
/// in their direction.
PreviewImage RenderPreview(const PreviewModel& model,
                           const PreviewDivision& division, std::int32_t width,
                           std::int32_t height);

}  // namespace divchain
