// Sin, Cos, SinCos and Atan2 of MyFunc beside the C library's functions over
// the same arguments: angles within a turn (most of the geometry's), angles
// of thousands of turns, and vectors of drawing coordinates. Then the
// elliptic arc's length, the geometry's heaviest user of them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "myfunc/Elementary.h"
#include "myfunc/MyFunc.h"

namespace {

/// Arguments per batch: a few pages, so that they stay in cache.
constexpr std::size_t kBatch = 4096;

double Unit(std::mt19937_64& g) {
  return static_cast<double>(g() >> 11) * 0x1p-53;
}

std::vector<double> Angles(double turns) {
  std::mt19937_64 g(42);
  std::vector<double> v(kBatch);
  const double span = turns * 6.283185307179586;
  for (double& x : v) x = (2 * Unit(g) - 1) * span;
  return v;
}

struct Vec {
  double y, x;
};

std::vector<Vec> Vectors() {
  std::mt19937_64 g(43);
  std::vector<Vec> v(kBatch);
  for (Vec& p : v) p = {(2 * Unit(g) - 1) * 1e4, (2 * Unit(g) - 1) * 1e4};
  return v;
}

template <double (*F)(double)>
void Unary(benchmark::State& state, double turns) {
  const std::vector<double> args = Angles(turns);
  for (auto _ : state) {
    for (const double x : args) benchmark::DoNotOptimize(F(x));
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(args.size()));
}

double StdSin(double x) { return std::sin(x); }
double StdCos(double x) { return std::cos(x); }

void BM_SinCos(benchmark::State& state, double turns) {
  const std::vector<double> args = Angles(turns);
  for (auto _ : state) {
    for (const double x : args) {
      double s = 0;
      double c = 0;
      myfunc::SinCos(x, s, c);
      benchmark::DoNotOptimize(s);
      benchmark::DoNotOptimize(c);
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(args.size()));
}

void BM_StdSinAndCos(benchmark::State& state, double turns) {
  const std::vector<double> args = Angles(turns);
  for (auto _ : state) {
    for (const double x : args) {
      benchmark::DoNotOptimize(std::sin(x));
      benchmark::DoNotOptimize(std::cos(x));
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(args.size()));
}

template <double (*F)(double, double)>
void Binary(benchmark::State& state) {
  const std::vector<Vec> args = Vectors();
  for (auto _ : state) {
    for (const Vec& p : args) benchmark::DoNotOptimize(F(p.y, p.x));
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(args.size()));
}

double StdAtan2(double y, double x) { return std::atan2(y, x); }

void BM_Sin(benchmark::State& state, double turns) {
  Unary<myfunc::Sin>(state, turns);
}
void BM_StdSin(benchmark::State& state, double turns) {
  Unary<StdSin>(state, turns);
}
void BM_Cos(benchmark::State& state, double turns) {
  Unary<myfunc::Cos>(state, turns);
}
void BM_StdCos(benchmark::State& state, double turns) {
  Unary<StdCos>(state, turns);
}
void BM_Atan2(benchmark::State& state) { Binary<myfunc::Atan2>(state); }
void BM_StdAtan2(benchmark::State& state) { Binary<StdAtan2>(state); }

BENCHMARK_CAPTURE(BM_Sin, turn, 1.0);
BENCHMARK_CAPTURE(BM_StdSin, turn, 1.0);
BENCHMARK_CAPTURE(BM_Cos, turn, 1.0);
BENCHMARK_CAPTURE(BM_StdCos, turn, 1.0);
BENCHMARK_CAPTURE(BM_SinCos, turn, 1.0);
BENCHMARK_CAPTURE(BM_StdSinAndCos, turn, 1.0);
BENCHMARK_CAPTURE(BM_Sin, 5000_turns, 5000.0);
BENCHMARK_CAPTURE(BM_StdSin, 5000_turns, 5000.0);
BENCHMARK_CAPTURE(BM_Cos, 5000_turns, 5000.0);
BENCHMARK_CAPTURE(BM_StdCos, 5000_turns, 5000.0);
BENCHMARK(BM_Atan2);
BENCHMARK(BM_StdAtan2);

/// The length of a tilted elliptic arc: 3600 pieces, each with the sine and
/// cosine of a sample, and the circle through three samples with three
/// Atan2 and one more sine and cosine.
void BM_ArcLengthTilted(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ArcLength(1000, 0.3, 45, 315, 123.4));
  }
}
BENCHMARK(BM_ArcLengthTilted);

}  // namespace

BENCHMARK_MAIN();
