// The engine's point of the drawing, and the box and the fit that the
// pictures of a chain (the dialog's preview, the SVG picture of a run) map
// the drawing into their pixels with.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace chain {

/// A point of the drawing, in mm.
struct PlanePoint {
  double x = 0.0;
  double y = 0.0;
};

/// A sum of many numbers that loses nothing to rounding however many there
/// are (Neumaier's compensated sum).
class CompensatedSum {
 public:
  void Add(double v) {
    const double t = sum_ + v;
    compensation_ +=
        std::fabs(sum_) >= std::fabs(v) ? (sum_ - t) + v : (v - t) + sum_;
    sum_ = t;
  }
  double Value() const { return sum_ + compensation_; }

 private:
  double sum_ = 0.0;
  double compensation_ = 0.0;
};

/// The smallest box around the points added; a point with a coordinate that
/// is not a finite number is left out.
struct PlaneBox {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

  void Add(PlanePoint p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  bool Empty() const { return !(minX <= maxX); }
};

/// A box of the drawing scaled into a room of pixels with its aspect kept,
/// y up (row 0 at the top), its centre on a given pixel.
class PlaneFit {
 public:
  /// The largest scale at which the box fits a room of roomX x roomY pixels,
  /// each extent of the box taken as at least minExtent mm. An extent of 0
  /// (a point, a straight line along an axis, an empty box) bounds no scale;
  /// where neither does, or the box is too large for a double's range, the
  /// scale is one pixel per mm. The box's centre is at pixel (0, 0) until
  /// CentreAt moves it.
  PlaneFit(const PlaneBox& box, double roomX, double roomY,
           double minExtent = 0.0);

  /// Pixels per mm.
  double Scale() const { return scale_; }
  /// The box's height in pixels at the scale (its extent taken as at least
  /// minExtent).
  double Height() const { return height_; }
  /// Puts the box's centre on pixel (column, row).
  void CentreAt(double column, double row) {
    column_ = column;
    row_ = row;
  }
  /// Pixel column and row of a drawing point.
  double Column(double x) const { return column_ + (x - centreX_) * scale_; }
  double Row(double y) const { return row_ - (y - centreY_) * scale_; }
  PlanePoint Map(PlanePoint p) const { return {Column(p.x), Row(p.y)}; }

 private:
  double centreX_ = 0.0;
  double centreY_ = 0.0;
  double scale_ = 1.0;
  double height_ = 0.0;
  double column_ = 0.0;
  double row_ = 0.0;
};

}  // namespace chain
