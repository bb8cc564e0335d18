// Pieces that several benchmarks share: the drawing points of the writer's
// runs, the file std::to_chars writes for them, and the ideal reading pass.
#pragma once

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

struct Pt {
  double x = 0.0;
  double y = 0.0;
};

/// count drawing coordinates as a host sends them: up to a few metres, in
/// millimetres with three decimals, so that the writer's 15 digits and
/// std::to_chars's shortest form give the same bytes.
inline std::vector<Pt> DrawingPoints(std::size_t count, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> coord(-5000.0, 5000.0);
  std::vector<Pt> points(count);
  for (Pt& q : points) {
    q.x = std::round(coord(rng) * 1000.0) / 1000.0;
    q.y = std::round(coord(rng) * 1000.0) / 1000.0;
  }
  return points;
}

/// The point commands of points written the plainest way: std::to_chars
/// into one buffer.
inline std::string ToCharsFile(const std::vector<Pt>& points) {
  std::string out;
  out.reserve(points.size() * 24);
  char buf[32];
  for (const Pt& q : points) {
    out += "pt ";
    out.append(buf, std::to_chars(buf, buf + sizeof buf, q.x).ptr);
    out += ' ';
    out.append(buf, std::to_chars(buf, buf + sizeof buf, q.y).ptr);
    out += "\r\n";
  }
  return out;
}

/// The least a reader must do with a file's bytes: cut them into lines and
/// fields and convert every field with std::from_chars (a field that is no
/// number fails at its first character).
inline void IdealReadPass(const std::string& bytes) {
  double sum = 0.0;
  std::int64_t fields = 0;
  const char* q = bytes.data();
  const char* const end = q + bytes.size();
  while (q < end) {
    const char* eol = q;
    while (eol < end && *eol != '\r' && *eol != '\n') ++eol;
    while (q < eol) {
      while (q < eol && *q == ' ') ++q;
      const char* f = q;
      while (q < eol && *q != ' ') ++q;
      if (q == f) break;
      ++fields;
      double v = 0.0;
      if (std::from_chars(f, q, v).ec == std::errc()) sum += v;
    }
    q = eol;
    if (q < end && *q == '\r') ++q;
    if (q < end && *q == '\n') ++q;
  }
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(fields);
}

}  // namespace bench
