// The chains of a whole selection beside the one chain from indicated point
// 1, on a million segments: one chain (FindChain, and FindChains taking it
// as the selection's only chain), ten thousand chains of a hundred segments,
// and a million separate lines each a chain of its own. Segments of 2 mm
// listed in shuffled order, every other one entered at its second end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "chain/ChainSearch.h"
#include "chain/ChainSet.h"

namespace {

/// Chains of `length` segments along the x axis, one row of 2.5 mm per chain
/// (a length of 1: separate lines with gaps of 0.5 mm between them).
void Pick(TJGdata& jg, std::int32_t segments, std::int32_t length) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(segments));
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 rng(12345);
  std::shuffle(order.begin(), order.end(), rng);
  TJwwEntAttr att;
  for (const std::int32_t k : order) {
    const double row = 2.5 * (k / length);
    const double x0 = length == 1 ? 2.5 * k : 2.0 * (k % length);
    const double y = length == 1 ? 0.0 : row;
    if (k % 2 == 0) {
      jg.A_Line(att, x0, y, x0 + 2.0, y);
    } else {
      jg.A_Line(att, x0 + 2.0, y, x0, y);
    }
  }
  jg.IPoints[1] = {true, 0, 0, 0};
}

void Counters(benchmark::State& state, std::int32_t segments) {
  state.counters["per_segment"] =
      benchmark::Counter(static_cast<double>(segments),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
}

void BM_OneChainFromPoint1(benchmark::State& state) {
  const auto segments = static_cast<std::int32_t>(state.range(0));
  TJGdata jg;
  Pick(jg, segments, segments);
  for (auto _ : state) {
    const chain::ChainSearchResult found =
        chain::FindChain(jg, chain::kPointMatch);
    if (found.walkedSegments != segments) state.SkipWithError("chain cut");
    benchmark::DoNotOptimize(found.path.Length());
  }
  Counters(state, segments);
}

void BM_ChainsOfTheSelection(benchmark::State& state, std::int32_t length,
                             chain::ChainScope scope) {
  const auto segments = static_cast<std::int32_t>(state.range(0));
  TJGdata jg;
  Pick(jg, segments, length);
  const std::size_t expected =
      scope == chain::ChainScope::kEach
          ? static_cast<std::size_t>(segments)
          : static_cast<std::size_t>(segments / length);
  for (auto _ : state) {
    const chain::ChainSet set =
        chain::FindChains(jg, chain::kPointMatch, scope);
    if (set.chains.size() != expected) state.SkipWithError("wrong chains");
    benchmark::DoNotOptimize(set.chains.data());
  }
  Counters(state, segments);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OneChainFromPoint1)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ChainsOfTheSelection, all_one_chain, 1000000,
                  chain::ChainScope::kAll)
    ->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ChainsOfTheSelection, all_10000_chains_of_100, 100,
                  chain::ChainScope::kAll)
    ->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ChainsOfTheSelection, each_separate_lines, 1,
                  chain::ChainScope::kEach)
    ->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
