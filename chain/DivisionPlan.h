// The stations of a division: where along a chain of length L the points
// go, by distance (with the leftover at the end, at the start, halved at both
// ends, spread by fitting equal parts, or at the round stations: the whole
// multiples of D counted from the chain's start station) or by a count of
// equal parts, with the chain's start and end points when asked for.
//
// A plan is of one kind per shape of its division points (PlanKind), each
// set up by a small function of its own. The stations of the arithmetic
// kinds are not stored: the plan describes them and computes each on
// request, so that a division of millions of points costs no memory, and its
// size is known (and refused above kMaxDivisionPoints) before any station is
// computed. A kind of stations given one by one (kListed) holds them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace chain {

enum class DivisionMode { kDistance, kCount };

/// Where the leftover of a division by distance goes.
enum class Remainder {
  kEnd,     ///< D, 2D, ...: the leftover at the end
  kStart,   ///< the leftover first, then every D
  kCentre,  ///< half the leftover at each end
  kFit,     ///< round(L / D) equal parts instead
  /// The whole multiples k D of the station S + s (S the chain's start
  /// station) inside the chain: points at s = k D - S; with S = 0 the same
  /// points as kEnd.
  kStation,
};

struct DivisionRequest {
  DivisionMode mode = DivisionMode::kDistance;
  double distance = 0.0;   ///< D in mm, for kDistance
  std::int32_t count = 0;  ///< N equal parts, for kCount
  Remainder remainder = Remainder::kEnd;
  bool startPoint = false;  ///< a point at station 0
  bool endPoint = false;    ///< a point at station L
  /// S: the station of the chain's start (mm), for Remainder::kStation.
  double startStation = 0.0;
};

enum class PlanStatus {
  kOk,
  kTooManyPoints,  ///< more than kMaxDivisionPoints points
  kNotMeasurable,  ///< L is negative or not a finite number
  kBadRequest,     ///< D not a positive finite number, or N below 1
  /// For Remainder::kStation: S not a finite number, or S / D beyond the
  /// whole numbers a double holds (2^53), where no multiple of D is exact.
  kBadStartStation,
};

/// The shape of a plan's division points proper (the start and end points
/// aside).
enum class PlanKind {
  kEqualParts,     ///< (k L) / n: by count, or by distance fitted
  kDistance,       ///< offset + j D: the leftover at the end, start or centre
  kRoundStations,  ///< j D - S: the whole multiples of D past S
  kListed,         ///< stations held one by one, ascending
};

class DivisionPlan {
 public:
  /// The plan of a chain of length L, closed or open. A closed chain's end
  /// point is its start point: asked for either, it is written once, first.
  DivisionPlan(double length, bool closed, const DivisionRequest& request);

  PlanStatus Status() const { return status_; }
  /// The spacing to report: D, or L / n for fit and count.
  double Spacing() const { return spacing_; }
  /// By distance with the leftover at the end, at the start or centred:
  /// L - floor(L / D) D (0 for a whole number of distances); for fit and
  /// count, 0.
  double Leftover() const { return leftover_; }
  /// Points in the plan (0 unless the status is kOk).
  std::int64_t Size() const;
  /// Station of point i (0 <= i < Size()), ascending in i.
  double Station(std::int64_t i) const;
  /// Every station, in order.
  std::vector<double> Stations() const;
  /// The division points proper (the start and end points aside) are the
  /// points FirstDivision() .. FirstDivision() + DivisionCount() - 1.
  std::int64_t FirstDivision() const { return withStart_ ? 1 : 0; }
  std::int64_t DivisionCount() const { return count_; }
  PlanKind Kind() const { return kind_; }

 private:
  /// What a kind's setup leaves for counting its division points: an
  /// estimate of their count and its upper bound, or none at all.
  struct Setup {
    double estimate = 0.0;
    std::int64_t maxCount = 0;
    bool noDivisionPoints = false;
  };
  // The setup of each kind; none (status_ set) when the request is refused.
  std::optional<Setup> SetUpCount(const DivisionRequest& request);
  Setup SetUpEqualParts(std::int64_t parts);
  std::optional<Setup> SetUpDistance(const DivisionRequest& request,
                                     double epsilon, double limit);
  /// After SetUpDistance has set step_ to D.
  std::optional<Setup> SetUpRoundStations(double shift, double epsilon,
                                          double limit);

  /// The division points proper (0 < s < L - epsilon) are
  /// offset_ + j x step_ for j = first_ .. first_ + count_ - 1 (by distance;
  /// j x step_ - shift_ at the round stations), (k x L) / parts_ for
  /// k = first_ .. (equal parts), or listed_[j] (listed).
  double DivisionStation(std::int64_t j) const;
  /// count_ from its estimate: the j from first_ on whose station lies below
  /// limit, by the stations themselves at the boundary.
  void CountBelow(double limit, std::int64_t estimate, std::int64_t maxCount);

  PlanStatus status_ = PlanStatus::kOk;
  double length_ = 0.0;
  double spacing_ = 0.0;
  double leftover_ = 0.0;
  bool withStart_ = false;
  bool withEnd_ = false;
  PlanKind kind_ = PlanKind::kDistance;
  double offset_ = 0.0;
  double step_ = 0.0;
  double shift_ = 0.0;  ///< S, at the round stations
  std::int64_t parts_ = 0;
  std::vector<double> listed_;  ///< the stations of kListed
  std::int64_t first_ = 1;
  std::int64_t count_ = 0;
};

}  // namespace chain
