// The generated chains of the benchmarks: random-walk chains written as the
// host writes picked entities (one entity per line of the interchange file,
// the entities in shuffled order, about half of them with their ends the
// other way round), of lines, of circular arcs, and of lines with every tenth
// segment an elliptic arc. One seeded generator, so that bench_compare, the
// whole-run table of scripts/bench and the single-pass divider all see the
// same files.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "chain/EndpointTable.h"
#include "jwwgaibu/JwwGaibu.h"

namespace bench {

inline constexpr std::uint64_t kChainSeed = 20261215;

inline constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

/// Segments are 0.5 to 1.5 mm long (mean 1 mm): distances of 1 and 10 mm
/// place about one point per segment and one per ten segments.
inline constexpr double kStepMin = 0.5;
inline constexpr double kStepMax = 1.5;

/// LinesInOrder: the line chain listed in walking order (ends still turned
/// half the time), to show what the shuffled order of a real pick costs.
enum class ChainKind { Lines, LinesInOrder, Arcs, TenthElliptic };

inline const char* KindName(ChainKind k) {
  switch (k) {
    case ChainKind::Lines:
      return "lines";
    case ChainKind::LinesInOrder:
      return "lines_in_order";
    case ChainKind::Arcs:
      return "arcs";
    case ChainKind::TenthElliptic:
      return "tenth_elliptic";
  }
  return "?";
}

/// One picked segment as the host writes it.
struct Segment {
  bool arc = false;
  // A line from (x1, y1) to (x2, y2); an arc: centre, radius, angles, ratio
  // and tilt in x1, y1, r, sa, ea, he, ka.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double r = 0, sa = 0, ea = 0, he = 1, ka = 0;
};

inline void AppendNumber(std::string& out, double v) {
  char buf[32];
  // The shortest text that reads back as the same double (up to 17 digits):
  // the ends of neighbouring segments stay equal through the file.
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

/// An arc's end as the endpoint table computes it: the generator must put
/// every arc's ends exactly where the table will find them.
inline Pt ArcEndAsTable(double cx, double cy, double r, double he, double ka,
                        double theta) {
  TJwwEntArc a;
  a.cx = cx;
  a.cy = cy;
  a.cr = r;
  a.he = he;
  a.ka = ka;
  const chain::PlanePoint p = chain::ArcEnd(a, theta);
  return {p.x, p.y};
}

inline double Norm360(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360.0;
  return a;
}

struct Chain {
  std::string file;          ///< the interchange file, host's form
  std::vector<Pt> polyline;  ///< line chains: the vertices in walking order
  std::int32_t segments = 0;
};

/// A chain of `segments` segments from indicated point 1 at (0, 0).
inline Chain MakeChain(ChainKind kind, std::int32_t segments) {
  std::mt19937_64 rng(kChainSeed);
  std::uniform_real_distribution<double> step(kStepMin, kStepMax);
  std::uniform_real_distribution<double> turn(-30.0, 30.0);  // degrees
  std::uniform_real_distribution<double> sweep(20.0, 60.0);  // degrees
  std::uniform_real_distribution<double> tilt(0.0, 180.0);
  std::bernoulli_distribution coin(0.5);

  Chain chain;
  chain.segments = segments;
  std::vector<Segment> segs(static_cast<std::size_t>(segments));
  Pt p;  // starts at indicated point 1, (0, 0)
  double heading = 0.0;
  if (kind == ChainKind::Lines) chain.polyline.push_back(p);
  for (std::int32_t k = 0; k < segments; ++k) {
    Segment& s = segs[static_cast<std::size_t>(k)];
    const double len = step(rng);
    const bool arc = kind == ChainKind::Arcs ||
                     (kind == ChainKind::TenthElliptic && k % 10 == 9);
    Pt next;
    if (!arc) {
      next = {p.x + len * std::cos(heading * kDegToRad),
              p.y + len * std::sin(heading * kDegToRad)};
      s.x1 = p.x;
      s.y1 = p.y;
      s.x2 = next.x;
      s.y2 = next.y;
      if (coin(rng)) {  // drawn the other way round
        std::swap(s.x1, s.x2);
        std::swap(s.y1, s.y2);
      }
    } else {
      s.arc = true;
      const bool elliptic = kind == ChainKind::TenthElliptic;
      const double sw = sweep(rng);
      const bool left = coin(rng);  // counter-clockwise from p, or clockwise
      s.he = elliptic ? 0.5 : 1.0;
      s.ka = elliptic ? tilt(rng) : 0.0;
      s.r = len / (2 * std::sin(sw / 2 * kDegToRad)) / (elliptic ? 0.75 : 1.0);
      // Parametric angle of p on the arc; for a circle it follows the
      // heading, so that a circular chain turns smoothly.
      const double t0 =
          Norm360(elliptic ? tilt(rng) * 2 : heading + (left ? -90.0 : 90.0));
      const double t1 = Norm360(left ? t0 + sw : t0 - sw);
      s.sa = left ? t0 : t1;
      s.ea = left ? t1 : t0;
      // The centre that puts parametric angle t0 at p.
      const Pt local = ArcEndAsTable(0, 0, s.r, s.he, s.ka, t0);
      s.x1 = p.x - local.x;
      s.y1 = p.y - local.y;
      next = ArcEndAsTable(s.x1, s.y1, s.r, s.he, s.ka, t1);
      heading = std::atan2(next.y - p.y, next.x - p.x) / kDegToRad;
    }
    heading += turn(rng);
    p = next;
    if (kind == ChainKind::Lines) chain.polyline.push_back(p);
  }
  if (kind != ChainKind::LinesInOrder)
    std::shuffle(segs.begin(), segs.end(), rng);

  std::string& out = chain.file;
  out.reserve(static_cast<std::size_t>(segments) * 80 + 256);
  out +=
      "file=C:\\drawings\\chain\r\nhk0\r\n"
      "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nhzs 420 297\r\n"
      "hp1 0 0\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\nlw1\r\n";
  for (const Segment& s : segs) {
    if (s.arc) {
      out += "ci";
      for (double v : {s.x1, s.y1, s.r, s.sa, s.ea, s.he, s.ka}) {
        out += ' ';
        AppendNumber(out, v);
      }
    } else {
      AppendNumber(out, s.x1);
      for (double v : {s.y1, s.x2, s.y2}) {
        out += ' ';
        AppendNumber(out, v);
      }
    }
    out += "\r\n";
  }
  return chain;
}

}  // namespace bench
