// The writer against the plainest way to write the same file: one million
// point commands appended with S_Ten and saved, beside std::to_chars into one
// buffer written once. Both write the same bytes (checked before timing).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kPoints = 1'000'000;

using bench::Pt;

const std::vector<Pt>& Points() {
  static const std::vector<Pt> points = bench::DrawingPoints(kPoints, 20240601);
  return points;
}

std::u16string OutputPath(const char* name) {
  const std::string p = (std::filesystem::temp_directory_path() /
                         (std::string("divpoint_bench_") + name + "_" +
                          std::to_string(::getpid()) + ".txt"))
                            .string();
  return std::u16string(p.begin(), p.end());
}

void WriteWithSTen(const std::vector<Pt>& points, const std::u16string& path) {
  TJGdata g;
  g.S_Init();
  for (const Pt& p : points) g.S_Ten(p.x, p.y);
  g.SaveTempFile(path);
}

void BM_WriterSTenAndSave(benchmark::State& state) {
  const auto& points = Points();
  const auto path = OutputPath("writer");
  {
    // Same bytes as the baseline, or the comparison means nothing.
    WriteWithSTen(points, path);
    std::string written;
    platform::ReadWholeFile(path, written);
    if (written != bench::ToCharsFile(points)) {
      state.SkipWithError("the writer's file differs from the baseline's");
      return;
    }
  }
  for (auto _ : state) WriteWithSTen(points, path);
  platform::DeleteFileAt(path);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_WriterSaveOnly(benchmark::State& state) {
  const auto& points = Points();
  const auto path = OutputPath("save");
  TJGdata g;
  g.S_Init();
  for (const Pt& p : points) g.S_Ten(p.x, p.y);
  for (auto _ : state) g.SaveTempFile(path);
  platform::DeleteFileAt(path);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_ToCharsBaseline(benchmark::State& state) {
  const auto& points = Points();
  const auto path = OutputPath("baseline");
  for (auto _ : state)
    platform::WriteWholeFile(path, bench::ToCharsFile(points));
  platform::DeleteFileAt(path);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_WriterSTenAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterSaveOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToCharsBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
