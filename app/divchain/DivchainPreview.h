// The preview picture of divchain's dialog: the picked lines and arcs (those
// not on the chain faint), the chain as walked, the division points as small
// marks with their ticks, indicated point 1 and the place where the chain
// stops short, drawn into a picture of pixels that the window copies to the
// screen.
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

/// The drawing the preview shows, in drawing coordinates (mm, y up): what
/// the chain search found, the same for every division of that chain.
struct PreviewModel {
  PreviewPolylines chain;   ///< the chain as walked
  PreviewPolylines others;  ///< picked lines and arcs not on the chain
  std::optional<chain::PlanePoint> start;  ///< indicated point 1
  std::optional<chain::PlanePoint> stop;   ///< where the chain stops short
};

/// The division drawn over it: its points (at most kMaxPreviewMarks of them)
/// and their ticks.
struct PreviewDivision {
  std::vector<chain::PlanePoint> points;
  std::vector<PreviewTick> ticks;
};

/// The chain of found as polylines: the chain as walked from its start, the
/// picked lines and arcs it did not take (a circle or closed arc by the halves
/// that the search cut it into), indicated point 1, and where the chain
/// stopped short when it did. The division is not touched.
void AddChainGeometry(PreviewModel& model, const FoundChain& found);

/// The division's points (as PreviewPoints gives them) with, when tick is
/// positive, their ticks: lines of length tick centred on the points at
/// right angles to the direction of travel.
PreviewDivision MakePreviewDivision(std::span<const chain::PathStation> points,
                                    double tick);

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

/// Pixels left free around the drawing, so that the marks at its edge show
/// whole.
inline constexpr std::int32_t kPreviewMargin = 8;

/// The box of the model's drawing, fitted into width x height pixels with
/// kPreviewMargin left free. The division lies on the chain; only a tick
/// reaching out of the box may be cut at the picture's edge.
chain::PlaneFit FitPreview(const PreviewModel& model, std::int32_t width,
                           std::int32_t height);

/// Draws the model and the division into a picture of width x height pixels
/// (none when either is not positive): the other segments faint, then the
/// chain, the ticks, the points as 3 x 3 squares, indicated point 1 as a
/// ring and the stop as a cross.
PreviewImage RenderPreview(const PreviewModel& model,
                           const PreviewDivision& division, std::int32_t width,
                           std::int32_t height);

}  // namespace divchain
