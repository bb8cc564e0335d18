// The division walk over long chains: the time per segment must stay flat
// from a thousand to a million segments, the next segment being found by the
// endpoint index rather than a scan of the table.
//
// Each chain runs along the x axis, a segment per 2 mm, its segments listed
// in shuffled order and every other one entered at its second end, so that
// the walk jumps about the table as it would over a real pick. The same
// chain of lines listed in order shows what of the growth per segment is the
// memory of a large table read out of order.
//
// The point limit's check runs at OK before every walk: "checked" walks
// time the check and the walk together (the walk then takes the arcs'
// lengths that the check measured), "limit_check" the check alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "chain/DivisionWalk.h"
#include "chain/EndpointTable.h"

namespace {

enum class Chain {
  Lines,
  LinesInOrder,  // listed in chain order: the walk reads the table in turn
  CircularArcs,
  TenthElliptic
};

/// About one division point per segment.
constexpr double kDistance = 1.5;

struct Prepared {
  TJGdata jg;
  std::vector<TPntField> pnt;
  std::int32_t pn = 0;
  std::int32_t ip = -1;
};

void Prepare(Prepared& p, Chain kind, std::int32_t segments) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(segments));
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 rng(12345);
  if (kind != Chain::LinesInOrder)
    std::shuffle(order.begin(), order.end(), rng);
  TJwwEntAttr att;
  for (const std::int32_t k : order) {
    const double x0 = 2.0 * k;
    const double x1 = x0 + 2.0;
    const bool arc = kind == Chain::CircularArcs ||
                     (kind == Chain::TenthElliptic && k % 10 == 9);
    if (!arc) {
      // Every other line drawn backwards: entered at its second end.
      if (k % 2 == 0) {
        p.jg.A_Line(att, x0, 0, x1, 0);
      } else {
        p.jg.A_Line(att, x1, 0, x0, 0);
      }
    } else {
      const double he = kind == Chain::CircularArcs ? 1.0 : 0.5;
      // Lower halves run from x0 to x1, upper halves from x1 back to x0.
      if (k % 2 == 0) {
        p.jg.A_Arc(att, x0 + 1.0, 0, 1.0, 180, 360, he, 0);
      } else {
        p.jg.A_Arc(att, x0 + 1.0, 0, 1.0, 0, 180, he, 0);
      }
    }
  }
  p.jg.IPoints[1].x = 0;
  p.jg.IPoints[1].y = 0;
  chain::MakeEndpointTable(p.jg, p.pnt, p.pn);
  p.ip = chain::FindFirstMatch(p.pnt, p.pn, 0, 0);
}

/// How much of OK's work a benchmark times.
enum class Timed {
  Walk,         // the walk alone, measuring the arcs as it goes
  CheckedWalk,  // the point limit's check, then the walk
  Check,        // the point limit's check alone
};

void BM_Walk(benchmark::State& state, Chain kind, Timed timed) {
  const auto segments = static_cast<std::int32_t>(state.range(0));
  Prepared p;
  Prepare(p, kind, segments);
  const std::vector<TPntField> fresh = p.pnt;
  for (auto _ : state) {
    state.PauseTiming();
    p.pnt = fresh;
    p.jg.StopJwwGaibu();
    state.ResumeTiming();
    if (timed == Timed::Walk) {
      const chain::DivisionWalkResult r =
          chain::DivisionWalk(p.jg, p.pnt, p.pn, p.ip, kDistance);
      benchmark::DoNotOptimize(r.total);
      continue;
    }
    chain::ArcLengths arcs;
    if (chain::ExceedsPointLimit(p.jg, p.pnt, p.pn, p.ip, kDistance, arcs)) {
      state.SkipWithError("the chain was refused");
      break;
    }
    if (timed == Timed::CheckedWalk) {
      const chain::DivisionWalkResult r =
          chain::DivisionWalk(p.jg, p.pnt, p.pn, p.ip, kDistance, &arcs);
      benchmark::DoNotOptimize(r.total);
    }
  }
  if (timed != Timed::Check &&
      std::any_of(p.pnt.begin(), p.pnt.end(),
                  [](const TPntField& e) { return e.fl; })) {
    state.SkipWithError("the walk did not reach every segment");
  }
  state.counters["per_segment"] =
      benchmark::Counter(static_cast<double>(segments),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
  state.counters["points"] = static_cast<double>(p.jg.t_MemN);
}

/// A thousand to a million segments, in steps of ten.
void ChainSizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_Walk, lines, Chain::Lines, Timed::Walk)->Apply(ChainSizes);
BENCHMARK_CAPTURE(BM_Walk, lines_checked, Chain::Lines, Timed::CheckedWalk)
    ->Apply(ChainSizes);
BENCHMARK_CAPTURE(BM_Walk, lines_limit_check, Chain::Lines, Timed::Check)
    ->Apply(ChainSizes);
BENCHMARK_CAPTURE(BM_Walk, lines_in_order, Chain::LinesInOrder, Timed::Walk)
    ->Apply(ChainSizes);
BENCHMARK_CAPTURE(BM_Walk, circular_arcs, Chain::CircularArcs, Timed::Walk)
    ->Apply(ChainSizes);
BENCHMARK_CAPTURE(BM_Walk, circular_arcs_checked, Chain::CircularArcs,
                  Timed::CheckedWalk)
    ->Apply(ChainSizes);
BENCHMARK_CAPTURE(BM_Walk, circular_arcs_limit_check, Chain::CircularArcs,
                  Timed::Check)
    ->Apply(ChainSizes);
BENCHMARK_CAPTURE(BM_Walk, every_tenth_elliptic, Chain::TenthElliptic,
                  Timed::Walk)
    ->Apply(ChainSizes);
BENCHMARK_CAPTURE(BM_Walk, every_tenth_elliptic_checked, Chain::TenthElliptic,
                  Timed::CheckedWalk)
    ->Apply(ChainSizes);
BENCHMARK_CAPTURE(BM_Walk, every_tenth_elliptic_limit_check,
                  Chain::TenthElliptic, Timed::Check)
    ->Apply(ChainSizes);

}  // namespace

BENCHMARK_MAIN();
