// The fit of a box of the drawing into a picture's pixels.
#include "chain/PlaneGeometry.h"

namespace chain {

PlaneFit::PlaneFit(const PlaneBox& box, double roomX, double roomY,
                   double minExtent) {
  double ex = 0.0;
  double ey = 0.0;
  if (!box.Empty()) {
    // Halves first: the centre and extent of coordinates near the largest
    // double stay finite.
    centreX_ = box.minX / 2 + box.maxX / 2;
    centreY_ = box.minY / 2 + box.maxY / 2;
    ex = 2 * (box.maxX / 2 - box.minX / 2);
    ey = 2 * (box.maxY / 2 - box.minY / 2);
  }
  if (!(ex > minExtent)) ex = minExtent;
  if (!(ey > minExtent)) ey = minExtent;
  double scale = std::numeric_limits<double>::infinity();
  if (ex > 0) scale = roomX / ex;
  if (ey > 0) scale = std::min(scale, roomY / ey);
  scale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0;
  height_ = ey * scale_;
}

}  // namespace chain
