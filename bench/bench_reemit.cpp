// Bulk re-emission of a large drawing: S_EntAllp over a million stored
// entities of which a hundred thousand curves, and the curve pass against its
// straightforward form (one scan of the order table per curve number and a
// forward scan per curve line), which grows with the square of the size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "jwwgaibu/JwwGaibu.h"

struct TJGdataTestAccess {
  static bool LineP(TJGdata& jg, std::int32_t i, std::int32_t next,
                    std::int32_t& openCrv) {
    return jg.S_EntLineP(i, next, openCrv, 16, 16, -1, -1, -1);
  }
  static void Write(TJGdata& jg, const TJwwEntNo& e) {
    jg.S_EntWrite(e, 16, 16, -1, -1, -1, -1, -1, 0);
  }
};

namespace {

/// Lines per curve in the generated drawing.
constexpr int kLinesPerCurve = 3;

/// A drawing of `entities` entities: `curves` curves of three lines each,
/// numbered as the host's file numbers them, and between them plain lines,
/// circles, points and texts in a few layers and colours.
void FillDrawing(TJGdata& jg, int entities, int curves) {
  const int others = entities - curves * kLinesPerCurve;
  int othersDone = 0;
  const auto other = [&](int k) {
    const TJwwEntAttr at{0, k % 3, k % 5, 1 + k % 4, 1 + k % 2, 0, 0};
    const double x = k;
    switch (k % 4) {
      case 0:
        jg.A_Line(at, x, 0, x + 1, 1);
        break;
      case 1:
        jg.A_Circle(at, x, 0, 2.5);
        break;
      case 2:
        jg.A_Ten(at, x, 3);
        break;
      default:
        jg.A_Text(at, 0, x, 0, 1, 0, u"text");
    }
  };
  for (std::int32_t crv = 1; crv <= curves; ++crv) {
    const TJwwEntAttr at{0, crv % 3, crv % 5, 2, 1, 0, 0};
    for (int l = 0; l < kLinesPerCurve; ++l) {
      jg.A_Line(at, l, crv, l + 1, crv);
      jg.EntLine[static_cast<std::size_t>(jg.EntLineN - 1)].CrvNo = crv;
    }
    const auto upto =
        static_cast<int>(static_cast<std::int64_t>(others) * crv / curves);
    while (othersDone < upto) other(othersDone++);
  }
  while (othersDone < others) other(othersDone++);
}

/// The curve pass written the plain way, for comparison.
void QuadraticEntAllp(TJGdata& jg) {
  std::int32_t last = 0;
  const auto lineCrv = [&](std::int32_t pos) {
    const TJwwEntNo& e = jg.EntNo[static_cast<std::size_t>(pos)];
    return e.yn == 1 ? jg.EntLine[static_cast<std::size_t>(e.no)].CrvNo : 0;
  };
  for (std::int32_t i = 0; i < jg.EntN; ++i) {
    const TJwwEntNo e = jg.EntNo[static_cast<std::size_t>(i)];
    if (e.yn != 1) {
      TJGdataTestAccess::Write(jg, e);
    } else if (lineCrv(i) > 0) {
      last = std::max(last, lineCrv(i));
    } else {
      std::int32_t open = 0;
      TJGdataTestAccess::LineP(jg, e.no, -1, open);
    }
  }
  for (std::int32_t j = 1; j <= last; ++j) {
    std::int32_t open = 0;
    for (std::int32_t i = 0; i < jg.EntN; ++i) {
      if (lineCrv(i) != j) continue;
      std::int32_t next = -1;
      for (std::int32_t k = i + 1; k < jg.EntN; ++k) {
        if (lineCrv(k) == j) {
          next = k;
          break;
        }
      }
      TJGdataTestAccess::LineP(jg, jg.EntNo[static_cast<std::size_t>(i)].no,
                               next, open);
    }
  }
  jg.S_LGrp(jg.CurLGrp);
  jg.S_Lay(jg.CurLay);
}

enum class Walk { All, Allp, QuadraticAllp };

template <Walk walk>
void BM_Reemit(benchmark::State& state) {
  TJGdata jg;
  FillDrawing(jg, static_cast<int>(state.range(0)),
              static_cast<int>(state.range(1)));
  jg.WidF = true;
  for (auto _ : state) {
    state.PauseTiming();
    jg.StopJwwGaibu();
    jg.S_Init();
    state.ResumeTiming();
    switch (walk) {
      case Walk::All:
        jg.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0);
        break;
      case Walk::Allp:
        jg.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
        break;
      case Walk::QuadraticAllp:
        QuadraticEntAllp(jg);
        break;
    }
    benchmark::DoNotOptimize(jg.t_MemN);
  }
  state.SetItemsProcessed(state.iterations() * jg.EntN);
  state.counters["lines"] = static_cast<double>(jg.t_MemN);
}

// One million entities, a hundred thousand curves.
BENCHMARK(BM_Reemit<Walk::Allp>)
    ->Args({1'000'000, 100'000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reemit<Walk::All>)
    ->Args({1'000'000, 100'000})
    ->Unit(benchmark::kMillisecond);

// A tenth and a hundredth of that, against the straightforward curve pass.
BENCHMARK(BM_Reemit<Walk::Allp>)
    ->Args({10'000, 1'000})
    ->Args({100'000, 10'000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reemit<Walk::QuadraticAllp>)
    ->Args({10'000, 1'000})
    ->Args({100'000, 10'000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
