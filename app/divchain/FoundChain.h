// The chains divchain divides, found once per request (join tolerance,
// direction of closed chains, scope) and shared read-only by the form, its
// summary, preview and output, and a window's worker thread.
//
// A run divides a selection of chains: with scope kOne the selection holds
// the one chain from indicated point 1 (and what its search noted: the gap
// where it stopped short, the ambiguous joints, the largest gap joined);
// with kAll or kEach every chain of the picked segments. Every consumer
// walks the chains alike (Count, Divisible, PathOf).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "chain/ChainPath.h"
#include "chain/ChainSearch.h"
#include "chain/ChainSet.h"
#include "chain/EndpointTable.h"
#include "jwwgaibu/JwwGaibu.h"

namespace divchain {

/// What a search is asked: the join tolerance, whether closed chains run
/// clockwise, and which chains.
struct ChainRequest {
  double tolerance = chain::kPointMatch;
  bool clockwise = false;
  chain::ChainScope scope = chain::ChainScope::kOne;
  friend bool operator==(const ChainRequest&, const ChainRequest&) = default;
};

/// What the search from indicated point 1 noted beside its chain (scope
/// kOne; see chain::ChainSearchResult).
struct SearchNotes {
  chain::ChainStatus status = chain::ChainStatus::kNoEnds;
  std::int32_t pickedSegments = 0;
  std::int32_t walkedSegments = 0;
  std::int32_t ambiguousJoints = 0;
  double largestGap = 0.0;
  bool stoppedShort = false;
  chain::PlanePoint stopPoint;
  double gap = 0.0;
};

/// The chains of one request, found once.
struct FoundChain {
  double tolerance = chain::kPointMatch;
  bool clockwise = false;  ///< closed chains run clockwise
  chain::ChainScope scope = chain::ChainScope::kOne;
  /// The host sent indicated point 1 (the search starts from (0, 0) else).
  bool hasPoint1 = false;
  chain::PlanePoint indicatedPoint1;
  /// The tables searched: a copy of the picked lines, circles and arcs with
  /// the halves of the circles and closed arcs appended to EntArc, or, where
  /// there was nothing to cut, nullptr and picked is what was searched.
  /// set.steps index EntLine and EntArc of Tables(); the segments not walked
  /// are the rest.
  std::unique_ptr<TJGdata> data;
  /// The host's file as read, when it was searched as it stands.
  std::shared_ptr<const TJGdata> picked;
  /// The tables searched (data, else picked; nullptr when neither).
  const TJGdata* Tables() const { return data ? data.get() : picked.get(); }

  /// The chains in the order they are divided (kOne: the chain from
  /// indicated point 1 once found, even without indicated point 1), and the
  /// length L of each, in that order, with the sum of those that are
  /// divided.
  chain::ChainSet set;
  std::vector<double> lengths;
  double totalLength = 0.0;
  /// kOne: what the search noted.
  SearchNotes search;
  /// kOne: the chain's path as its search built it (kept, so that a long
  /// chain is built once).
  chain::ChainPath searchedPath{chain::PlanePoint{}};

  ChainRequest Request() const { return {tolerance, clockwise, scope}; }
  std::size_t Count() const { return set.chains.size(); }
  /// Chain k gets points: every chain from indicated point 1, a chain of a
  /// selection when chain::IsDivisible.
  bool Divisible(std::size_t k) const;
  bool Closed(std::size_t k) const { return set.chains[k].closed; }
  /// The path of chain k: the one the search kept, or built into scratch
  /// (restarted), so that a run over many chains holds one at a time.
  const chain::ChainPath& PathOf(std::size_t k,
                                 chain::ChainPath& scratch) const;
};

/// Finds the chains of picked (the host's file as read) for request, on a
/// copy of its lines, circles, arcs and indicated points: picked is only
/// read, and no window is called, so any thread may run it. kOne: within
/// the tolerance the nearest free end is taken; a closed chain runs
/// counter-clockwise from its start, or clockwise. kAll and kEach: every
/// chain of the picked segments (chain::FindChains) and their lengths.
std::shared_ptr<const FoundChain> FindChainOf(const TJGdata& picked,
                                              const ChainRequest& request);
/// As FindChainOf(*picked, request), the same chains, but where the search
/// has nothing to cut (no circle, no closed arc) it reads picked as it
/// stands and the chains keep it, instead of copying the tables of a long
/// chain. nullptr for no picked.
std::shared_ptr<const FoundChain> FindChainOf(
    std::shared_ptr<const TJGdata> picked, const ChainRequest& request);

/// The chains found last, shared by the form and a window's worker thread
/// (every member may be called from any thread).
class ChainCache {
 public:
  /// The chains held for request, or nullptr.
  std::shared_ptr<const FoundChain> Held(const ChainRequest& request) const;
  /// Keeps found (replacing the chains held); nullptr keeps what is held.
  void Adopt(std::shared_ptr<const FoundChain> found);
  /// The chains held for request, else found in picked here (on the
  /// caller's thread) and kept.
  std::shared_ptr<const FoundChain> Find(std::shared_ptr<const TJGdata> picked,
                                         const ChainRequest& request);
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const FoundChain> held_;
};

}  // namespace divchain
