// The stations of a division, counted arithmetically and computed on request.
#include "chain/DivisionPlan.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chain/DivisionLimits.h"

namespace chain {
namespace {

/// A division whose quotient L / D (or count) exceeds this is refused without
/// further arithmetic: the count of its points differs from the quotient by
/// two at most (a whole number of distances, the centred leftover, the start
/// and end points).
constexpr double kRefuseAbove = static_cast<double>(kMaxDivisionPoints) + 4;

/// Round stations: |S / D| below this, so that every multiple k D near S has
/// its own whole k in a double (2^53).
constexpr double kWholeNumbersExact = 9007199254740992.0;

/// floor and round of L / D, where a length within epsilon of a whole number
/// k of distances (|L - k D| <= epsilon) counts as exactly k distances.
struct Quotient {
  double floor = 0.0;
  double round = 0.0;
  bool whole = false;
};

Quotient DivideLength(double length, double d, double epsilon) {
  const double q = length / d;
  const double k = std::round(q);  // halves away from zero: 2.5 parts are 3
  if (std::fabs(length - k * d) <= epsilon) return {k, k, true};
  return {std::floor(q), k, false};
}

}  // namespace

DivisionPlan::DivisionPlan(double length, bool closed,
                           const DivisionRequest& request)
    : length_(length) {
  if (!std::isfinite(length) || length < 0) {
    status_ = PlanStatus::kNotMeasurable;
    return;
  }
  // A closed chain's end is its start: one point, first.
  withStart_ = request.startPoint || (closed && request.endPoint);
  withEnd_ = request.endPoint && !closed;
  const double epsilon = StationEpsilon(length);
  // A division point lies strictly between 0 and L - epsilon.
  const double limit = length - epsilon;

  const std::optional<Setup> setup =
      request.mode == DivisionMode::kCount
          ? SetUpCount(request)
          : SetUpDistance(request, epsilon, limit);
  if (!setup) return;  // the status says why
  if (!setup->noDivisionPoints) {
    CountBelow(limit,
               std::clamp<std::int64_t>(
                   static_cast<std::int64_t>(std::max(setup->estimate, 0.0)), 0,
                   setup->maxCount),
               setup->maxCount);
  }

  const std::int64_t points =
      count_ + (withStart_ ? 1 : 0) + (withEnd_ ? 1 : 0);
  if (points > kMaxDivisionPoints) {
    status_ = PlanStatus::kTooManyPoints;
    count_ = 0;
    withStart_ = false;
    withEnd_ = false;
  }
}

std::optional<DivisionPlan::Setup> DivisionPlan::SetUpCount(
    const DivisionRequest& request) {
  if (request.count < 1) {
    status_ = PlanStatus::kBadRequest;
    return std::nullopt;
  }
  return SetUpEqualParts(request.count);
}

DivisionPlan::Setup DivisionPlan::SetUpEqualParts(std::int64_t parts) {
  kind_ = PlanKind::kEqualParts;
  parts_ = parts;
  spacing_ = length_ / static_cast<double>(parts_);
  first_ = 1;
  return {static_cast<double>(parts_ - 1), parts_ - 1};
}

std::optional<DivisionPlan::Setup> DivisionPlan::SetUpDistance(
    const DivisionRequest& request, double epsilon, double limit) {
  const double d = request.distance;
  if (!(d > 0) || !std::isfinite(d)) {
    status_ = PlanStatus::kBadRequest;
    return std::nullopt;
  }
  if (!(length_ / d <= kRefuseAbove)) {
    status_ = PlanStatus::kTooManyPoints;
    return std::nullopt;
  }
  const Quotient q = DivideLength(length_, d, epsilon);
  if (request.remainder == Remainder::kFit) {
    return SetUpEqualParts(
        std::max<std::int64_t>(1, static_cast<std::int64_t>(q.round)));
  }
  // The leftover of floor(L / D) distances; none for a whole number.
  const double leftover = q.whole ? 0.0 : std::max(0.0, length_ - q.floor * d);
  spacing_ = d;
  step_ = d;
  if (request.remainder == Remainder::kStation) {
    const std::optional<Setup> setup =
        SetUpRoundStations(request.startStation, epsilon, limit);
    if (setup) leftover_ = leftover;
    return setup;
  }
  kind_ = PlanKind::kDistance;
  leftover_ = leftover;
  Setup setup{q.floor, static_cast<std::int64_t>(kRefuseAbove)};
  if (request.remainder == Remainder::kStart) offset_ = leftover;
  if (request.remainder == Remainder::kCentre) {
    offset_ = leftover / 2;
    setup.estimate = q.floor + 1;
  }
  // The first division point is the offset itself when it lies beyond the
  // start, else one step on.
  first_ = offset_ > 0 ? 0 : 1;
  return setup;
}

std::optional<DivisionPlan::Setup> DivisionPlan::SetUpRoundStations(
    double shift, double epsilon, double limit) {
  const double d = step_;
  if (!std::isfinite(shift) || !(std::fabs(shift / d) < kWholeNumbersExact)) {
    status_ = PlanStatus::kBadStartStation;
    return std::nullopt;
  }
  kind_ = PlanKind::kRoundStations;
  shift_ = shift;
  if (!(limit > epsilon)) {
    // No station lies strictly inside a chain this short.
    return Setup{0.0, 0, true};
  }
  // The first multiple beyond the start: k D - S > epsilon. D is at least
  // L / kRefuseAbove here, so epsilon / D is small and the quotient a whole
  // number in range; the stations themselves settle its rounding in a step
  // or two.
  first_ = static_cast<std::int64_t>(std::floor((shift + epsilon) / d)) + 1;
  while (DivisionStation(first_ - 1) > epsilon) --first_;
  while (!(DivisionStation(first_) > epsilon)) ++first_;
  return Setup{
      std::floor((shift + length_) / d) - static_cast<double>(first_) + 1,
      static_cast<std::int64_t>(kRefuseAbove)};
}

double DivisionPlan::DivisionStation(std::int64_t j) const {
  switch (kind_) {
    case PlanKind::kEqualParts:
      return static_cast<double>(j) * length_ / static_cast<double>(parts_);
    case PlanKind::kRoundStations:
      // Each point from its own multiple: k D - S, never by adding up steps.
      return static_cast<double>(j) * step_ - shift_;
    case PlanKind::kListed:
      return listed_[static_cast<std::size_t>(j)];
    case PlanKind::kDistance:
      break;
  }
  return offset_ + static_cast<double>(j) * step_;
}

void DivisionPlan::CountBelow(double limit, std::int64_t estimate,
                              std::int64_t maxCount) {
  // Stations ascend in j: move the estimate down past stations at or beyond
  // the limit, then up over those below it. Each loop runs a step or two.
  std::int64_t c = estimate;
  while (c > 0 && !(DivisionStation(first_ + c - 1) < limit)) --c;
  while (c < maxCount && DivisionStation(first_ + c) < limit) ++c;
  count_ = c;
}

std::int64_t DivisionPlan::Size() const {
  if (status_ != PlanStatus::kOk) return 0;
  return count_ + (withStart_ ? 1 : 0) + (withEnd_ ? 1 : 0);
}

double DivisionPlan::Station(std::int64_t i) const {
  if (withStart_) {
    if (i == 0) return 0.0;
    --i;
  }
  if (i < count_) return DivisionStation(first_ + i);
  return length_;
}

std::vector<double> DivisionPlan::Stations() const {
  std::vector<double> stations;
  const std::int64_t n = Size();
  stations.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) stations.push_back(Station(i));
  return stations;
}

}  // namespace chain
