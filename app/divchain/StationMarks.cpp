// What stands at a point of the division (see StationMarks.h).
#include "app/divchain/StationMarks.h"

#include "app/divchain/LabelText.h"
#include "myfunc/MyFunc.h"

namespace divchain {

std::u16string LabelOf(const DivchainOptions& options, std::int64_t number,
                       double s) {
  switch (options.label) {
    case LabelKind::kNone:
      break;
    case LabelKind::kNumber:
      return IntStr(static_cast<std::int32_t>(number));
    case LabelKind::kStation:
      return StationText(s, options.decimals.value_or(kStationDecimals));
    case LabelKind::kChainage:
      return ChainageText(s, options.pitch,
                          options.decimals.value_or(kChainageDecimals));
  }
  return {};
}

void PlaceStation(const chain::PathStation& p, const DivchainOptions& options,
                  std::int64_t number, double s, StationMarks& marks,
                  bool withText) {
  marks.point = {p.x, p.y};
  // Half the tick along the left normal of the direction of travel; its
  // left end is where a label across the chain starts.
  const double halfTick = options.tick / 2;
  const double nx = -p.dy * halfTick;
  const double ny = p.dx * halfTick;
  const chain::PlanePoint left{p.x + nx, p.y + ny};
  marks.tick.reset();
  if (options.tick > 0) marks.tick = StationTick{{p.x - nx, p.y - ny}, left};
  marks.label.reset();
  if (options.label != LabelKind::kNone) {
    StationLabel& label = marks.label.emplace();
    if (options.labelDirection == LabelDirection::kAcross) {
      label.at = left;
      label.dx = -p.dy + 0.0;  // + 0.0: never "-0"
      label.dy = p.dx + 0.0;
    } else {
      label.at = marks.point;
    }
    if (withText) label.text = LabelOf(options, number, s);
  }
  marks.offsets.clear();
  for (const double w : options.offsets) {
    marks.offsets.push_back(chain::OffsetPoint(p, w));
  }
}

}  // namespace divchain
