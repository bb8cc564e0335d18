// The chains of a whole selection beside the one chain from indicated point
// 1, on a million segments: one chain (FindChain, and FindChains taking it
// as the selection's only chain), ten thousand chains of a hundred segments,
// and a million separate lines each a chain of its own. Segments of 2 mm
// listed in shuffled order, every other one entered at its second end.
//
// Then divchain's whole OK up to the output buffer (the search as the form
// runs it with every chain's length, the plans, the points) on the same
// selections, each divided into about three million points by count, beside
// one chain of a million segments divided into as many.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "app/divchain/DivchainForm.h"
#include "app/divchain/DivchainOutput.h"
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

/// divchain's OK by count on a selection of chains of `length` segments (the
/// whole pick one chain when length is the segment count), parts each:
/// FindChainOf as the form runs it, then the output of every chain.
void BM_DivideTheSelection(benchmark::State& state, std::int32_t length,
                           chain::ChainScope scope, std::int32_t parts) {
  const auto segments = static_cast<std::int32_t>(state.range(0));
  auto jg = std::make_shared<TJGdata>();
  Pick(*jg, segments, length == 0 ? segments : length);
  divchain::DivchainOptions options;
  options.division.mode = chain::DivisionMode::kCount;
  options.division.count = parts;
  options.scope = scope;
  std::int64_t points = 0;
  for (auto _ : state) {
    state.PauseTiming();
    jg->StopJwwGaibu();
    state.ResumeTiming();
    const auto found = divchain::FindChainOf(
        std::shared_ptr<const TJGdata>(jg), {chain::kPointMatch, false, scope});
    const divchain::DivchainOutputResult out =
        divchain::WriteDivchain(*jg, *found, options);
    points = out.points;
    benchmark::DoNotOptimize(points);
  }
  Counters(state, segments);
  state.counters["points"] = static_cast<double>(points);
}

/// The dialog's summary of a selection, as the window computes it on every
/// change of a control: a plan per chain, arithmetic only.
void BM_SummaryOfTheSelection(benchmark::State& state, std::int32_t length,
                              chain::ChainScope scope) {
  const auto segments = static_cast<std::int32_t>(state.range(0));
  auto jg = std::make_shared<TJGdata>();
  Pick(*jg, segments, length);
  const auto found = divchain::FindChainOf(std::shared_ptr<const TJGdata>(jg),
                                           {chain::kPointMatch, false, scope});
  divchain::DivchainControls controls;
  controls.mode = chain::DivisionMode::kCount;
  controls.value = std::u16string(1, u'4');  // four parts
  controls.scope = scope;
  for (auto _ : state) {
    const divchain::DivchainSummary summary =
        divchain::Summarize(controls, found, u"");
    if (summary.status != divchain::SummaryStatus::kReady) {
      state.SkipWithError("no summary");
    }
    benchmark::DoNotOptimize(summary.points);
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
// About three million points each.
BENCHMARK_CAPTURE(BM_DivideTheSelection, one_chain, 0, chain::ChainScope::kOne,
                  3000001)
    ->Apply(Sizes);
BENCHMARK_CAPTURE(BM_DivideTheSelection, all_10000_chains_of_100, 100,
                  chain::ChainScope::kAll, 301)
    ->Apply(Sizes);
BENCHMARK_CAPTURE(BM_DivideTheSelection, each_separate_lines, 1,
                  chain::ChainScope::kEach, 4)
    ->Apply(Sizes);
BENCHMARK_CAPTURE(BM_SummaryOfTheSelection, each_separate_lines, 1,
                  chain::ChainScope::kEach)
    ->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
