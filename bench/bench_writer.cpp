// The writer against the plainest way to write the same file: one million
// point commands appended with S_Ten and saved, beside std::to_chars into one
// buffer written once. Both write the same bytes (checked before timing).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kPoints = 1'000'000;

struct Point {
  double x, y;
};

/// Drawing coordinates as a host sends them: up to a few metres, in
/// millimetres with three decimals.
const std::vector<Point>& Points() {
  static const std::vector<Point> points = [] {
    std::mt19937_64 rng(20240601);
    std::uniform_real_distribution<double> coord(-5000.0, 5000.0);
    std::vector<Point> p(kPoints);
    for (auto& q : p) {
      q.x = std::round(coord(rng) * 1000.0) / 1000.0;
      q.y = std::round(coord(rng) * 1000.0) / 1000.0;
    }
    return p;
  }();
  return points;
}

std::u16string OutputPath(const char* name) {
  const std::string p = (std::filesystem::temp_directory_path() /
                         (std::string("divpoint_bench_") + name + "_" +
                          std::to_string(::getpid()) + ".txt"))
                            .string();
  return std::u16string(p.begin(), p.end());
}

std::string Baseline(const std::vector<Point>& points) {
  std::string out;
  out.reserve(points.size() * 24);
  char buf[64];
  for (const Point& p : points) {
    out += "pt ";
    out.append(buf, std::to_chars(buf, buf + sizeof buf, p.x).ptr);
    out += ' ';
    out.append(buf, std::to_chars(buf, buf + sizeof buf, p.y).ptr);
    out += "\r\n";
  }
  return out;
}

void WriteWithSTen(const std::vector<Point>& points,
                   const std::u16string& path) {
  TJGdata g;
  g.S_Init();
  for (const Point& p : points) g.S_Ten(p.x, p.y);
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
    if (written != Baseline(points)) {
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
  for (const Point& p : points) g.S_Ten(p.x, p.y);
  for (auto _ : state) g.SaveTempFile(path);
  platform::DeleteFileAt(path);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_ToCharsBaseline(benchmark::State& state) {
  const auto& points = Points();
  const auto path = OutputPath("baseline");
  for (auto _ : state) platform::WriteWholeFile(path, Baseline(points));
  platform::DeleteFileAt(path);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_WriterSTenAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterSaveOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToCharsBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
