// divchain beside divpoint on the same long chains: the whole of OK's work
// up to the output buffer (endpoint table, start, walk and points for
// divpoint; the chain search, the plan and the points for divchain), with
// --distance and the leftover at the end, about one point per segment; and
// a centre line's output, two offset points and a chainage label at every
// point, beside the same division without them.
//
// The chains are those of bench_walk: along the x axis, a segment per 2 mm,
// listed in shuffled order, every other one entered at its second end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "app/divchain/DivchainOutput.h"
#include "chain/ChainSearch.h"
#include "chain/DivisionWalk.h"
#include "chain/EndpointTable.h"

namespace {

enum class Chain { Lines, TenthElliptic };

/// About one division point per segment.
constexpr double kDistance = 1.5;

void Pick(TJGdata& jg, Chain kind, std::int32_t segments) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(segments));
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 rng(12345);
  std::shuffle(order.begin(), order.end(), rng);
  TJwwEntAttr att;
  for (const std::int32_t k : order) {
    const double x0 = 2.0 * k;
    const double x1 = x0 + 2.0;
    if (kind == Chain::TenthElliptic && k % 10 == 9) {
      // Lower halves run from x0 to x1, upper halves from x1 back to x0.
      jg.A_Arc(att, x0 + 1.0, 0, 1.0, k % 2 == 0 ? 180 : 0,
               k % 2 == 0 ? 360 : 180, 0.5, 0);
    } else if (k % 2 == 0) {
      jg.A_Line(att, x0, 0, x1, 0);
    } else {
      jg.A_Line(att, x1, 0, x0, 0);
    }
  }
  jg.IPoints[1].x = 0;
  jg.IPoints[1].y = 0;
}

void Counters(benchmark::State& state, std::int32_t segments,
              const TJGdata& jg) {
  state.counters["per_segment"] =
      benchmark::Counter(static_cast<double>(segments),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
  state.counters["lines_out"] = static_cast<double>(jg.t_MemN);
}

/// divpoint's OK: the endpoint table, the start entry, the walk.
void BM_Divpoint(benchmark::State& state, Chain kind) {
  const auto segments = static_cast<std::int32_t>(state.range(0));
  TJGdata jg;
  Pick(jg, kind, segments);
  std::vector<TPntField> pnt;
  std::int32_t pn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    jg.StopJwwGaibu();
    state.ResumeTiming();
    chain::MakeEndpointTable(jg, pnt, pn);
    const std::int32_t ip = chain::FindFirstMatch(pnt, pn, 0, 0);
    const chain::DivisionWalkResult r =
        chain::DivisionWalk(jg, pnt, pn, ip, kDistance);
    benchmark::DoNotOptimize(r.total);
  }
  Counters(state, segments, jg);
}

/// divchain's OK on JG, timed: the chain search, the plan, the points.
/// Returns the points of the last run.
std::int64_t TimeDivchain(benchmark::State& state, TJGdata& jg,
                          std::int32_t segments,
                          const divchain::DivchainOptions& options) {
  std::int64_t points = 0;
  for (auto _ : state) {
    state.PauseTiming();
    jg.StopJwwGaibu();
    state.ResumeTiming();
    const chain::ChainSearchResult found =
        chain::FindChain(jg, chain::kPointMatch);
    const chain::DivisionPlan plan(found.path.Length(), found.closed,
                                   options.division);
    const divchain::DivchainOutputResult out =
        divchain::WriteDivchain(jg, found.path, plan, options);
    points = out.points;
    benchmark::DoNotOptimize(points);
    if (found.walkedSegments != segments) {
      state.SkipWithError("the chain search did not reach every segment");
    }
  }
  return points;
}

/// divchain's OK: the chain search, the plan, the points.
void BM_Divchain(benchmark::State& state, Chain kind) {
  const auto segments = static_cast<std::int32_t>(state.range(0));
  TJGdata jg;
  Pick(jg, kind, segments);
  divchain::DivchainOptions options;
  options.division.distance = kDistance;
  TimeDivchain(state, jg, segments, options);
  Counters(state, segments, jg);
}

/// divchain's OK on a centre line: as BM_Divchain, a point every 2 mm (one
/// per segment), with two offset points and a chainage label across the
/// chain at every point, or without them (the anchor of the ratio).
void BM_DivchainCentreLine(benchmark::State& state, bool stakes) {
  const auto segments = static_cast<std::int32_t>(state.range(0));
  TJGdata jg;
  Pick(jg, Chain::Lines, segments);
  divchain::DivchainOptions options;
  options.division.distance = 2.0;
  if (stakes) {
    options.offsets = {5.0, -5.0};
    options.label = divchain::LabelKind::kChainage;
    options.labelDirection = divchain::LabelDirection::kAcross;
  }
  const std::int64_t points = TimeDivchain(state, jg, segments, options);
  Counters(state, segments, jg);
  state.counters["points"] = static_cast<double>(points);
}

void ChainSizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

/// divpoint measures an elliptic arc by 3600 chords: a million segments
/// would take a minute a run.
void EllipticSizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_Divpoint, lines, Chain::Lines)->Apply(ChainSizes);
BENCHMARK_CAPTURE(BM_Divchain, lines, Chain::Lines)->Apply(ChainSizes);
BENCHMARK_CAPTURE(BM_DivchainCentreLine, plain, false)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_DivchainCentreLine, offsets_and_chainage, true)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Divpoint, every_tenth_elliptic, Chain::TenthElliptic)
    ->Apply(EllipticSizes);
BENCHMARK_CAPTURE(BM_Divchain, every_tenth_elliptic, Chain::TenthElliptic)
    ->Apply(EllipticSizes);

}  // namespace

BENCHMARK_MAIN();
