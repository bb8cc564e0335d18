// The chains of a request: the search from indicated point 1 as a selection
// of one chain, or every chain of the selection, and the cache that holds the
// last ones found.
#include "app/divchain/FoundChain.h"

#include <algorithm>
#include <utility>

#include "myfunc/MyFunc.h"

namespace divchain {
namespace {

chain::ChainTurn TurnOf(bool clockwise) {
  return clockwise ? chain::ChainTurn::kClockwise
                   : chain::ChainTurn::kCounterClockwise;
}

/// The chain from indicated point 1 as a selection of one chain: its walked
/// segments are the selection's steps, its path is kept, and the rest of
/// what the search found stays as its notes.
void AdoptSearch(FoundChain& found, chain::ChainSearchResult&& result) {
  found.search = SearchNotes{result.status,         result.pickedSegments,
                             result.walkedSegments, result.ambiguousJoints,
                             result.largestGap,     result.stoppedShort,
                             result.stopPoint,      result.gap};
  found.set.origin = found.indicatedPoint1;
  found.set.originIsPoint1 = found.hasPoint1;
  if (result.status != chain::ChainStatus::kFound) return;
  chain::SetChain one;
  one.stepCount = result.walkedSegments;
  one.closed = result.closed;
  one.start = result.path.Start();
  found.set.chains.push_back(one);
  found.set.steps = std::move(result.walked);
  found.totalLength = result.path.Length();
  found.lengths.push_back(found.totalLength);
  found.searchedPath = std::move(result.path);
}

/// The search of found's request on its tables (which it may cut circles
/// into): the chain from indicated point 1, or every chain with its length.
void Search(FoundChain& found, TJGdata& tables) {
  const chain::ChainTurn turn = TurnOf(found.clockwise);
  if (found.scope == chain::ChainScope::kOne) {
    AdoptSearch(found, chain::FindChain(tables, found.tolerance,
                                        chain::EndChoice::kNearest, turn));
    return;
  }
  found.set = chain::FindChains(tables, found.tolerance, found.scope, turn);
  found.lengths.reserve(found.set.chains.size());
  chain::ChainPath path(chain::PlanePoint{});
  chain::CompensatedSum total;
  for (const chain::SetChain& c : found.set.chains) {
    chain::PathOf(tables, found.set, c, path);
    found.lengths.push_back(path.Length());
    if (chain::IsDivisible(c, path.Length())) total.Add(path.Length());
  }
  found.totalLength = total.Value();
}

std::shared_ptr<FoundChain> NewFound(const TJGdata& picked,
                                     const ChainRequest& request) {
  auto found = std::make_shared<FoundChain>();
  found->tolerance = request.tolerance;
  found->clockwise = request.clockwise;
  found->scope = request.scope;
  found->hasPoint1 = picked.IPoints.size() > 1 && picked.IPoints[1].flg;
  found->indicatedPoint1 = chain::IndicatedPoint1(picked);
  return found;
}

/// The search would cut something of JG in two (a circle, or an arc whose
/// ends are one point) and append the halves to its arc table.
bool SearchCuts(const TJGdata& JG) {
  if (std::min<std::size_t>(static_cast<std::size_t>(std::max(JG.EntCircN, 0)),
                            JG.EntCirc.size()) > 0) {
    return true;
  }
  const std::size_t arcs = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(JG.EntArcN, 0)), JG.EntArc.size());
  for (std::size_t i = 0; i < arcs; ++i) {
    if (chain::IsClosedArc(JG.EntArc[i])) return true;
  }
  return false;
}

}  // namespace

bool FoundChain::Divisible(std::size_t k) const {
  // The chain from indicated point 1 is always divided: a length beyond a
  // double's range is refused as too many points.
  return scope == chain::ChainScope::kOne ||
         chain::IsDivisible(set.chains[k], lengths[k]);
}

const chain::ChainPath& FoundChain::PathOf(std::size_t k,
                                           chain::ChainPath& scratch) const {
  if (scope == chain::ChainScope::kOne) return searchedPath;
  chain::PathOf(*Tables(), set, set.chains[k], scratch);
  return scratch;
}

std::shared_ptr<const FoundChain> FindChainOf(const TJGdata& picked,
                                              const ChainRequest& request) {
  std::shared_ptr<FoundChain> found = NewFound(picked, request);
  found->data = std::make_unique<TJGdata>();
  TJGdata& work = *found->data;
  // Only what the search reads: the search cuts circles and closed arcs into
  // the copy's arc table, never into the host's file as read.
  work.EntLine = picked.EntLine;
  work.EntLineN = picked.EntLineN;
  work.EntCirc = picked.EntCirc;
  work.EntCircN = picked.EntCircN;
  work.EntArc = picked.EntArc;
  work.EntArcN = picked.EntArcN;
  work.IPoints = picked.IPoints;
  Search(*found, work);
  return found;
}

std::shared_ptr<const FoundChain> FindChainOf(
    std::shared_ptr<const TJGdata> picked, const ChainRequest& request) {
  if (!picked || SearchCuts(*picked)) {
    return picked ? FindChainOf(*picked, request) : nullptr;
  }
  std::shared_ptr<FoundChain> found = NewFound(*picked, request);
  // The search writes to its tables only to append the halves it cuts, and
  // there are none: picked is only read, as other threads may read it too.
  Search(*found, const_cast<TJGdata&>(*picked));  // NOLINT
  found->picked = std::move(picked);
  return found;
}

std::shared_ptr<const FoundChain> ChainCache::Held(
    const ChainRequest& request) const {
  std::lock_guard lock(mutex_);
  if (held_ && held_->Request() == request) return held_;
  return nullptr;
}

void ChainCache::Adopt(std::shared_ptr<const FoundChain> found) {
  if (!found) return;
  std::lock_guard lock(mutex_);
  held_ = std::move(found);
}

std::shared_ptr<const FoundChain> ChainCache::Find(
    std::shared_ptr<const TJGdata> picked, const ChainRequest& request) {
  if (auto held = Held(request)) return held;
  // The search runs unlocked: another thread asking meanwhile is answered
  // with what was held before.
  std::shared_ptr<const FoundChain> found =
      FindChainOf(std::move(picked), request);
  Adopt(found);
  return found;
}

void ChainCache::Clear() {
  std::lock_guard lock(mutex_);
  held_.reset();
}

}  // namespace divchain
