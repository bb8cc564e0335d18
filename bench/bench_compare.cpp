// divpoint side by side with the libraries a user would otherwise reach for
// and with ideal passes, every figure measured in the same run: scripts/bench
// builds this program in Release, runs it and prints one table of medians and
// ratios from its JSON.
//
// All inputs come from one seeded generator: random-walk chains written as
// the host writes picked entities (one entity per line of the interchange
// file, the entities in shuffled order, about half of them with their ends
// the other way round), of lines, of circular arcs, and of lines with every
// tenth segment an elliptic arc. A line chain is also kept as its ordered
// polyline, the input of Boost.Geometry, GEOS and the ideal pass.
//
// The peers place their points only; the walk also writes each point as its
// point command into the output buffer, as the program does. The rows
// "... + point commands" give the peers the same S_Ten calls, so that the
// walk is compared with them on the same output.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <geos_c.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/geometry.hpp>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "bench/chain_file.h"
#include "chain/DivisionWalk.h"
#include "chain/EndpointTable.h"
#include "jwwgaibu/JwwGaibu.h"
#include "myfunc/MyFunc.h"
#include "platform/FileSystem.h"

#ifndef DIVPOINT_PROGRAM
#error "DIVPOINT_PROGRAM must name the divpoint program"
#endif

namespace {

namespace bg = boost::geometry;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSeed = bench::kChainSeed;

constexpr double kDenseDistance = 1.0;
constexpr double kSparseDistance = 10.0;

/// The largest chain: the comparisons with the peers and the whole program
/// run on it.
constexpr std::int32_t kBig = 1'000'000;

/// GEOS interpolates each point from the start of the line, so placing n
/// points along n segments is quadratic; its run is cut after this much time
/// and the whole run estimated from the points placed.
constexpr double kGeosCapSeconds = 2.0;

/// GNU time, which reports the peak memory of the program it starts.
constexpr const char* kTimeProgram = "/usr/bin/time";

using bench::AppendNumber;
using bench::Chain;
using bench::ChainKind;
using bench::KindName;
using bench::MakeChain;
using bench::Pt;

// ---------------------------------------------------------------------------
// Prepared inputs, generated on first use; the last one is kept
// ---------------------------------------------------------------------------

std::filesystem::path WorkFolder() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path d =
        std::filesystem::temp_directory_path() /
        ("divpoint_bench_compare_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::u16string U16(const std::filesystem::path& p) {
  const std::string s = p.string();
  return std::u16string(s.begin(), s.end());
}

/// A chain read from its file as the program reads it, with its endpoint
/// table and start.
struct Prepared {
  ChainKind kind = ChainKind::Lines;
  std::int32_t segments = 0;
  Chain chain;
  std::filesystem::path path;
  std::unique_ptr<TJGdata> jg;
  std::vector<TPntField> pnt;
  std::int32_t pn = 0;
  std::int32_t ip = -1;
  std::int64_t fileBytes = 0;
};

/// Every chain is generated once and kept: scripts/bench interleaves the
/// repetitions of all benchmarks at random, so that a figure and its anchor
/// meet the same load on a shared machine.
Prepared& GetPrepared(ChainKind kind, std::int32_t segments) {
  static std::map<std::pair<ChainKind, std::int32_t>, std::unique_ptr<Prepared>>
      prepared;
  std::unique_ptr<Prepared>& slot = prepared[{kind, segments}];
  if (slot) return *slot;
  auto p = std::make_unique<Prepared>();
  p->kind = kind;
  p->segments = segments;
  p->chain = MakeChain(kind, segments);
  p->path = WorkFolder() / (std::string(KindName(kind)) + "_" +
                            std::to_string(segments) + ".txt");
  platform::WriteWholeFile(U16(p->path), p->chain.file);
  p->fileBytes = static_cast<std::int64_t>(p->chain.file.size());
  if (kind != ChainKind::Lines) std::string().swap(p->chain.file);
  p->jg = std::make_unique<TJGdata>();
  p->jg->OpenTempFile(U16(p->path));
  p->jg->S_Init();
  chain::MakeEndpointTable(*p->jg, p->pnt, p->pn);
  p->ip = chain::FindFirstMatch(p->pnt, p->pn, 0, 0);
  slot = std::move(p);
  return *slot;
}

/// Hands the memory that earlier runs freed back to the system before a run
/// is timed, so that every run pays for its fresh pages (on this kind of
/// machine a page fault costs microseconds) as the program does, whatever ran
/// before it in this process.
void FreshMemory() { ::malloc_trim(0); }

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// ---------------------------------------------------------------------------
// The walk
// ---------------------------------------------------------------------------

void BM_Walk(benchmark::State& state, ChainKind kind, std::int32_t segments,
             double d) {
  Prepared& p = GetPrepared(kind, segments);
  if (p.ip < 0) {
    state.SkipWithError("indicated point 1 is on no end of the chain");
    return;
  }
  std::vector<TPntField> pnt;
  for (auto _ : state) {
    pnt = p.pnt;
    p.jg->StopJwwGaibu();
    FreshMemory();
    const auto t0 = Clock::now();
    const chain::DivisionWalkResult r =
        chain::DivisionWalk(*p.jg, pnt, p.pn, p.ip, d);
    state.SetIterationTime(Seconds(Clock::now() - t0));
    benchmark::DoNotOptimize(r.total);
  }
  if (std::any_of(pnt.begin(), pnt.end(),
                  [](const TPntField& e) { return e.fl; })) {
    state.SkipWithError("the walk did not reach every segment");
    return;
  }
  state.counters["segments"] = segments;
  state.counters["points"] = p.jg->t_MemN;
  state.counters["per_segment"] = benchmark::Counter(
      segments, benchmark::Counter::kIsIterationInvariantRate |
                    benchmark::Counter::kInvert);
}

// ---------------------------------------------------------------------------
// The peers and the ideal pass, on the ordered polyline
// ---------------------------------------------------------------------------

using BgPoint = bg::model::d2::point_xy<double>;
using BgLine = bg::model::linestring<BgPoint>;
using BgPoints = bg::model::multi_point<BgPoint>;

/// Single pass along the polyline, placing a point every d of path: the
/// least work that gives the walk's points.
template <typename Sink>
void IdealPass(const std::vector<Pt>& v, double d, Sink&& sink) {
  double run = 0.0;
  for (std::size_t i = 1; i < v.size(); ++i) {
    const double dx = v[i].x - v[i - 1].x;
    const double dy = v[i].y - v[i - 1].y;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double carried = run;
    run += len;
    if (run < d) continue;
    const double ux = dx / len;
    const double uy = dy / len;
    double at = d - carried;  // distance from this vertex
    while (run >= d) {
      sink(v[i - 1].x + at * ux, v[i - 1].y + at * uy);
      at += d;
      run -= d;
    }
  }
}

/// The points of one placement, or of the walk's output buffer.
std::vector<Pt> WalkPoints(Prepared& p, double d) {
  std::vector<TPntField> pnt = p.pnt;
  p.jg->StopJwwGaibu();
  chain::DivisionWalk(*p.jg, pnt, p.pn, p.ip, d);
  std::vector<Pt> pts;
  for (std::int32_t i = 0; i < p.jg->t_MemN; ++i) {
    const std::u16string& line = p.jg->t_Mem[static_cast<std::size_t>(i)];
    const std::string s(line.begin(), line.end());
    Pt q;
    const char* f = s.data() + 3;  // after "pt "
    const char* end = s.data() + s.size();
    f = std::from_chars(f, end, q.x).ptr + 1;
    std::from_chars(f, end, q.y);
    pts.push_back(q);
  }
  p.jg->StopJwwGaibu();
  return pts;
}

/// The peers must place what the walk places: the same count and each point
/// within a micrometre (the text of a point keeps 15 digits).
bool SamePoints(const std::vector<Pt>& a, const std::vector<Pt>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::fabs(a[i].x - b[i].x) > 1e-6 || std::fabs(a[i].y - b[i].y) > 1e-6)
      return false;
  }
  return true;
}

const std::vector<Pt>& WalkPointsOf(Prepared& p, double d) {
  static std::map<std::pair<const Prepared*, double>, std::vector<Pt>> cache;
  auto it = cache.find({&p, d});
  if (it == cache.end())
    it = cache.emplace(std::pair{&p, d}, WalkPoints(p, d)).first;
  return it->second;
}

/// Times a peer's placement on the large line chain, once its points (got)
/// are known to be the walk's: run(out) places the points, and with the
/// point commands writes them into out, emptied before every run.
template <typename Run>
void TimePeer(benchmark::State& state, double d, const std::vector<Pt>& got,
              const char* mismatch, Run&& run) {
  Prepared& p = GetPrepared(ChainKind::Lines, kBig);
  if (!SamePoints(got, WalkPointsOf(p, d))) {
    state.SkipWithError(mismatch);
    return;
  }
  TJGdata out;
  out.S_Init();
  for (auto _ : state) {
    out.StopJwwGaibu();
    FreshMemory();
    const auto t0 = Clock::now();
    run(out);
    state.SetIterationTime(Seconds(Clock::now() - t0));
  }
  state.counters["segments"] = kBig;
}

void BM_Boost(benchmark::State& state, double d, bool commands) {
  Prepared& p = GetPrepared(ChainKind::Lines, kBig);
  BgLine line;
  for (const Pt& q : p.chain.polyline) line.emplace_back(q.x, q.y);
  std::vector<Pt> got;
  {
    BgPoints pts;
    bg::line_interpolate(line, d, pts);
    for (const BgPoint& q : pts) got.push_back({q.x(), q.y()});
  }
  TimePeer(state, d, got, "Boost places other points than the walk",
           [&](TJGdata& out) {
             BgPoints pts;
             bg::line_interpolate(line, d, pts);
             if (commands) {
               for (const BgPoint& q : pts) out.S_Ten(q.x(), q.y());
             }
             benchmark::DoNotOptimize(pts.data());
           });
}

void BM_Ideal(benchmark::State& state, double d, bool commands) {
  const std::vector<Pt>& poly =
      GetPrepared(ChainKind::Lines, kBig).chain.polyline;
  std::vector<Pt> got;
  IdealPass(poly, d, [&](double x, double y) { got.push_back({x, y}); });
  TimePeer(state, d, got, "the ideal pass places other points than the walk",
           [&](TJGdata& out) {
             std::vector<Pt> pts;
             if (commands) {
               IdealPass(poly, d, [&](double x, double y) { out.S_Ten(x, y); });
             } else {
               IdealPass(poly, d, [&](double x, double y) {
                 pts.push_back({x, y});
               });
             }
             benchmark::DoNotOptimize(pts.data());
           });
}

/// GEOS's interpolation, one call per point as its C interface offers it.
/// The points are taken in an order spread over the whole line (every
/// k-th), so that the time per point measured before the cap is that of the
/// whole run.
void BM_Geos(benchmark::State& state, double d) {
  Prepared& p = GetPrepared(ChainKind::Lines, kBig);
  const std::vector<Pt>& poly = p.chain.polyline;
  GEOSContextHandle_t ctx = GEOS_init_r();
  GEOSCoordSequence* seq =
      GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(poly.size()), 2);
  for (std::size_t i = 0; i < poly.size(); ++i) {
    GEOSCoordSeq_setXY_r(ctx, seq, static_cast<unsigned>(i), poly[i].x,
                         poly[i].y);
  }
  GEOSGeometry* line = GEOSGeom_createLineString_r(ctx, seq);
  double length = 0.0;
  GEOSLength_r(ctx, line, &length);
  const auto total = static_cast<std::int64_t>(std::floor(length / d));
  const std::vector<Pt>& expected = WalkPointsOf(p, d);
  std::int64_t placed = 0;
  std::int64_t wrong = 0;
  for (auto _ : state) {
    // Points 0, k, 2k, ..., then 1, k + 1, ...: evenly spread at any cut.
    const std::int64_t stride = 997;
    FreshMemory();
    const auto t0 = Clock::now();
    placed = 0;
    bool capped = false;
    for (std::int64_t first = 0; first < stride && !capped; ++first) {
      for (std::int64_t i = first; i < total && !capped; i += stride) {
        GEOSGeometry* pt =
            GEOSInterpolate_r(ctx, line, static_cast<double>(i + 1) * d);
        double x = 0.0;
        double y = 0.0;
        GEOSGeomGetX_r(ctx, pt, &x);
        GEOSGeomGetY_r(ctx, pt, &y);
        GEOSGeom_destroy_r(ctx, pt);
        if (static_cast<std::size_t>(i) < expected.size() &&
            (std::fabs(x - expected[i].x) > 1e-6 ||
             std::fabs(y - expected[i].y) > 1e-6)) {
          ++wrong;
        }
        ++placed;
        capped = Seconds(Clock::now() - t0) > kGeosCapSeconds;
      }
    }
    const double spent = Seconds(Clock::now() - t0);
    state.SetIterationTime(
        spent * static_cast<double>(total) /
        static_cast<double>(std::max<std::int64_t>(placed, 1)));
  }
  GEOSGeom_destroy_r(ctx, line);
  GEOS_finish_r(ctx);
  if (wrong > 0) {
    state.SkipWithError("GEOS places other points than the walk");
    return;
  }
  state.counters["segments"] = kBig;
  state.counters["points"] = static_cast<double>(total);
  state.counters["placed"] = static_cast<double>(placed);
  state.counters["estimated"] = placed < total ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Reader and writer against their ideal passes
// ---------------------------------------------------------------------------

/// Times pass(path) on the large line chain's file, each run on fresh
/// memory. What pass returns (what it read) is freed after the timing, as a
/// program would free it after its work.
template <typename Pass>
void TimeOnChainFile(benchmark::State& state, Pass&& pass) {
  Prepared& p = GetPrepared(ChainKind::Lines, kBig);
  const std::u16string path = U16(p.path);
  for (auto _ : state) {
    FreshMemory();
    const auto t0 = Clock::now();
    const auto kept = pass(path);
    state.SetIterationTime(Seconds(Clock::now() - t0));
    benchmark::DoNotOptimize(kept);
  }
  state.SetBytesProcessed(state.iterations() * p.fileBytes);
}

/// The reader on the large line chain's file, as the program reads it.
void BM_Read(benchmark::State& state) {
  TimeOnChainFile(state, [](const std::u16string& path) {
    auto jg = std::make_unique<TJGdata>();
    jg->OpenTempFile(path);
    return jg;
  });
}

/// The least a reader must do: load the bytes, cut them into lines and
/// fields, convert every number with std::from_chars.
void BM_ReadIdeal(benchmark::State& state) {
  TimeOnChainFile(state, [](const std::u16string& path) {
    std::string bytes;
    platform::ReadWholeFile(path, bytes);
    bench::IdealReadPass(bytes);
    return bytes;
  });
}

const std::vector<Pt>& WriterPoints() {
  static const std::vector<Pt> points = bench::DrawingPoints(kBig, kSeed);
  return points;
}

void BM_Write(benchmark::State& state) {
  const std::vector<Pt>& points = WriterPoints();
  const std::u16string path = U16(WorkFolder() / "written.txt");
  auto write = [&] {
    TJGdata jg;
    jg.S_Init();
    for (const Pt& q : points) jg.S_Ten(q.x, q.y);
    jg.SaveTempFile(path);
  };
  write();
  std::string bytes;
  platform::ReadWholeFile(path, bytes);
  if (bytes != bench::ToCharsFile(points)) {
    state.SkipWithError("the writer's file differs from std::to_chars's");
    return;
  }
  for (auto _ : state) {
    FreshMemory();
    const auto t0 = Clock::now();
    write();
    state.SetIterationTime(Seconds(Clock::now() - t0));
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(bytes.size()));
}

void BM_WriteIdeal(benchmark::State& state) {
  const std::vector<Pt>& points = WriterPoints();
  const std::u16string path = U16(WorkFolder() / "written_ideal.txt");
  std::int64_t size = 0;
  for (auto _ : state) {
    FreshMemory();
    const auto t0 = Clock::now();
    const std::string bytes = bench::ToCharsFile(points);
    platform::WriteWholeFile(path, bytes);
    state.SetIterationTime(Seconds(Clock::now() - t0));
    size = static_cast<std::int64_t>(bytes.size());
  }
  state.SetBytesProcessed(state.iterations() * size);
}

// ---------------------------------------------------------------------------
// The whole program and its parts
// ---------------------------------------------------------------------------

/// The parts of a run of the program measured alone: building the endpoint
/// table and finding the start, and saving the output buffer (the reading
/// and the walk are BM_Read and BM_Walk on the same chain).
void BM_PartTable(benchmark::State& state) {
  Prepared& p = GetPrepared(ChainKind::Lines, kBig);
  std::vector<TPntField> pnt;
  std::int32_t pn = 0;
  for (auto _ : state) {
    pnt = std::vector<TPntField>();
    FreshMemory();
    const auto t0 = Clock::now();
    chain::MakeEndpointTable(*p.jg, pnt, pn);
    benchmark::DoNotOptimize(chain::FindFirstMatch(pnt, pn, 0, 0));
    state.SetIterationTime(Seconds(Clock::now() - t0));
  }
  state.counters["entries"] = pn;
}

void BM_PartSave(benchmark::State& state, double d) {
  Prepared& p = GetPrepared(ChainKind::Lines, kBig);
  const std::u16string path = U16(WorkFolder() / "saved.txt");
  std::vector<TPntField> pnt = p.pnt;
  p.jg->StopJwwGaibu();
  const chain::DivisionWalkResult r =
      chain::DivisionWalk(*p.jg, pnt, p.pn, p.ip, d);
  p.jg->S_Comment(u"total " + RealStrN(3, r.total) + u"mm");
  for (auto _ : state) {
    FreshMemory();
    const auto t0 = Clock::now();
    p.jg->SaveTempFile(path);
    state.SetIterationTime(Seconds(Clock::now() - t0));
  }
  p.jg->StopJwwGaibu();
}

/// divpoint itself, from start to exit, in a folder of its own beside the
/// chain's interchange file, the distance on standard input. Peak memory is
/// the program's maximum resident set as /usr/bin/time reports it: the
/// resource usage of a child spawned straight from this large process would
/// count this process's pages too (the child shares them until it starts
/// the program), and time starts the program from a small process of its own.
void BM_Program(benchmark::State& state, double d) {
  Prepared& p = GetPrepared(ChainKind::Lines, kBig);
  const std::filesystem::path dir = WorkFolder() / "program";
  std::filesystem::create_directories(dir);
  const std::filesystem::path exe = dir / "divpoint";
  std::filesystem::copy_file(DIVPOINT_PROGRAM, exe,
                             std::filesystem::copy_options::overwrite_existing);
  const std::filesystem::path input = dir / "distance.txt";
  {
    std::string text;
    AppendNumber(text, d);
    text += '\n';
    platform::WriteWholeFile(U16(input), text);
  }
  const std::filesystem::path temp = dir / "JWC_TEMP.TXT";
  const std::filesystem::path peakFile = dir / "peak.txt";
  if (!std::filesystem::exists(kTimeProgram)) {
    state.SkipWithError("/usr/bin/time is missing (Debian package time)");
    return;
  }
  long peakKb = 0;
  std::int64_t outputSize = 0;
  for (auto _ : state) {
    platform::WriteWholeFile(U16(temp), p.chain.file);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string exeName = exe.string();
    std::string timeName = kTimeProgram;
    std::string format = "%M";  // maximum resident set, in KiB
    std::string output = "-o";
    std::string peakName = peakFile.string();
    std::string formatFlag = "-f";
    char* argv[] = {timeName.data(), formatFlag.data(), format.data(),
                    output.data(),   peakName.data(),   exeName.data(),
                    nullptr};
    char lang[] = "LC_ALL=C.UTF-8";
    char* envp[] = {lang, nullptr};
    pid_t pid = 0;
    FreshMemory();
    const auto t0 = Clock::now();
    const int rc =
        posix_spawn(&pid, timeName.c_str(), &actions, nullptr, argv, envp);
    int status = 0;
    if (rc == 0) ::waitpid(pid, &status, 0);
    state.SetIterationTime(Seconds(Clock::now() - t0));
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("divpoint did not run to its end");
      return;
    }
    std::string peak;
    platform::ReadWholeFile(U16(peakFile), peak);
    long kb = 0;
    std::from_chars(peak.data(), peak.data() + peak.size(), kb);
    peakKb = std::max(peakKb, kb);
    outputSize = static_cast<std::int64_t>(std::filesystem::file_size(temp));
  }
  state.counters["peak_rss_bytes"] = static_cast<double>(peakKb) * 1024.0;
  state.counters["file_bytes"] = static_cast<double>(p.chain.file.size());
  state.counters["output_bytes"] = static_cast<double>(outputSize);
}

// ---------------------------------------------------------------------------

void Register() {
  using benchmark::RegisterBenchmark;
  const auto ms = benchmark::kMillisecond;
  // The walk at every size. Sizes ascending per kind, so that each chain is
  // generated once; the large line chain comes last and stays for the rest.
  for (ChainKind kind : {ChainKind::TenthElliptic, ChainKind::Arcs,
                         ChainKind::LinesInOrder, ChainKind::Lines}) {
    const std::int32_t largest =
        kind == ChainKind::TenthElliptic ? 10'000 : kBig;
    const std::int32_t smallest = kind == ChainKind::LinesInOrder ? kBig : 1000;
    for (std::int32_t n = smallest; n <= largest; n *= 10) {
      for (double d : {kDenseDistance, kSparseDistance}) {
        const std::string name = std::string("walk/") + KindName(kind) + "/" +
                                 std::to_string(n) + "/d" +
                                 std::to_string(static_cast<int>(d));
        auto* b = RegisterBenchmark(name.c_str(), BM_Walk, kind, n, d);
        b->UseManualTime()->Unit(ms);
        if (n >= 100'000 || kind == ChainKind::TenthElliptic) {
          b->Iterations(1)->Repetitions(n >= kBig ? 3 : 5);
        } else {
          b->MinTime(0.1)->Repetitions(5);
        }
      }
    }
  }
  for (double d : {kDenseDistance, kSparseDistance}) {
    const std::string sd = "/d" + std::to_string(static_cast<int>(d));
    RegisterBenchmark(("boost/points" + sd).c_str(), BM_Boost, d, false)
        ->UseManualTime()
        ->Unit(ms)
        ->Iterations(1)
        ->Repetitions(5);
    RegisterBenchmark(("ideal/points" + sd).c_str(), BM_Ideal, d, false)
        ->UseManualTime()
        ->Unit(ms)
        ->Iterations(1)
        ->Repetitions(5);
    RegisterBenchmark(("boost/commands" + sd).c_str(), BM_Boost, d, true)
        ->UseManualTime()
        ->Unit(ms)
        ->Iterations(1)
        ->Repetitions(3);
    RegisterBenchmark(("ideal/commands" + sd).c_str(), BM_Ideal, d, true)
        ->UseManualTime()
        ->Unit(ms)
        ->Iterations(1)
        ->Repetitions(3);
    RegisterBenchmark(("geos/points" + sd).c_str(), BM_Geos, d)
        ->UseManualTime()
        ->Unit(ms)
        ->Iterations(1)
        ->Repetitions(1);
  }
  RegisterBenchmark("read/reader", BM_Read)
      ->UseManualTime()
      ->Unit(ms)
      ->Iterations(1)
      ->Repetitions(5);
  RegisterBenchmark("read/ideal", BM_ReadIdeal)
      ->UseManualTime()
      ->Unit(ms)
      ->Iterations(1)
      ->Repetitions(5);
  RegisterBenchmark("write/writer", BM_Write)
      ->UseManualTime()
      ->Unit(ms)
      ->Iterations(1)
      ->Repetitions(5);
  RegisterBenchmark("write/ideal", BM_WriteIdeal)
      ->UseManualTime()
      ->Unit(ms)
      ->Iterations(1)
      ->Repetitions(5);
  RegisterBenchmark("part/table", BM_PartTable)
      ->UseManualTime()
      ->Unit(ms)
      ->Iterations(1)
      ->Repetitions(5);
  RegisterBenchmark("part/save/d1", BM_PartSave, kDenseDistance)
      ->UseManualTime()
      ->Unit(ms)
      ->Iterations(1)
      ->Repetitions(5);
  RegisterBenchmark("program/d1", BM_Program, kDenseDistance)
      ->UseManualTime()
      ->Unit(ms)
      ->Iterations(1)
      ->Repetitions(3);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(WorkFolder());
  return 0;
}
