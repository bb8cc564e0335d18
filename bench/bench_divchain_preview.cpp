// How fast divchain's dialog answers on a chain of a million segments: the
// chain search that the worker thread runs once per tolerance, the summary
// that the status line shows on every keystroke once the chain is held, and
// the preview's parts (the drawing of the chain, the points it marks, the
// picture drawn). A repaint of the window copies the picture and is not
// measured here.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>

#include "app/divchain/DivchainForm.h"
#include "app/divchain/DivchainPreview.h"

namespace {

constexpr std::int32_t kSegments = 1'000'000;
// The preview control's client area in the dialog.
constexpr std::int32_t kPictureWidth = 330;
constexpr std::int32_t kPictureHeight = 278;

/// A host's file of kSegments lines in one chain, a spiral of some 300 m
/// wound 40 times, indicated point 1 at its start.
const TJGdata& Spiral() {
  static const std::unique_ptr<TJGdata> JG = [] {
    auto data = std::make_unique<TJGdata>();
    double x0 = 0, y0 = 0;
    for (std::int32_t i = 1; i <= kSegments; ++i) {
      const double t = 40 * 2 * std::numbers::pi * i / kSegments;
      const double r = 100 + 5000.0 * i / kSegments;
      const double x = std::round(r * std::cos(t) * 1000) / 1000;
      const double y = std::round(r * std::sin(t) * 1000) / 1000;
      if (i == 1) {
        x0 = x;
        y0 = y;
      } else {
        data->A_Line(x0, y0, x, y);
        x0 = x;
        y0 = y;
      }
    }
    data->IPoints[1].flg = true;
    data->IPoints[1].x = data->EntLine[0].x1;
    data->IPoints[1].y = data->EntLine[0].y1;
    return data;
  }();
  return *JG;
}

const std::shared_ptr<const divchain::FoundChain>& Found() {
  static const std::shared_ptr<const divchain::FoundChain> found =
      divchain::FindChainOf(Spiral(), {chain::kPointMatch});
  return found;
}

divchain::DivchainControls Controls() {
  divchain::DivchainControls c;
  c.mode = chain::DivisionMode::kDistance;
  c.value = u"2.5";
  c.tick = u"1";
  c.label = divchain::LabelKind::kNumber;
  return c;
}

void BM_FindChain(benchmark::State& state) {
  const TJGdata& JG = Spiral();
  for (auto _ : state) {
    benchmark::DoNotOptimize(divchain::FindChainOf(JG, {chain::kPointMatch}));
  }
}
BENCHMARK(BM_FindChain)->Unit(benchmark::kMillisecond);

void BM_Summary(benchmark::State& state) {
  const auto& found = Found();
  const divchain::DivchainControls c = Controls();
  for (auto _ : state) {
    benchmark::DoNotOptimize(divchain::Summarize(c, found, u"C:\\"));
  }
}
BENCHMARK(BM_Summary)->Unit(benchmark::kMicrosecond);

void BM_PreviewGeometry(benchmark::State& state) {
  const auto& found = Found();
  for (auto _ : state) {
    divchain::PreviewModel model;
    divchain::AddChainGeometry(model, *found);
    benchmark::DoNotOptimize(model.chain.vertices.data());
  }
}
BENCHMARK(BM_PreviewGeometry)->Unit(benchmark::kMillisecond);

void BM_PreviewPoints(benchmark::State& state) {
  const divchain::DivchainSummary summary =
      divchain::Summarize(Controls(), Found(), u"C:\\");
  for (auto _ : state) {
    benchmark::DoNotOptimize(divchain::MakePreviewDivision(
        divchain::PreviewPoints(summary, divchain::kMaxPreviewMarks), 1.0));
  }
}
BENCHMARK(BM_PreviewPoints)->Unit(benchmark::kMillisecond);

void BM_PreviewPicture(benchmark::State& state) {
  divchain::PreviewModel model;
  divchain::AddChainGeometry(model, *Found());
  const divchain::DivchainSummary summary =
      divchain::Summarize(Controls(), Found(), u"C:\\");
  const divchain::PreviewDivision division = divchain::MakePreviewDivision(
      divchain::PreviewPoints(summary, divchain::kMaxPreviewMarks), 1.0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(divchain::RenderPreview(
        model, division, kPictureWidth, kPictureHeight));
  }
}
BENCHMARK(BM_PreviewPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
