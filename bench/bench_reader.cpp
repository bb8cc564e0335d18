// Throughput of reading the interchange file, beside an ideal pass that only
// cuts the same bytes into lines and fields and converts every number field
// with std::from_chars.
//
// The file: one million entities of mixed kinds (mostly lines, then arcs,
// circles, points, texts and solids) with attribute lines sprinkled in, in
// code page 932 without a mark as the host writes it; generated once from a
// fixed seed. Argument 1 gives the texts Japanese words (their lines then go
// through the code page converter), argument 0 plain ASCII words (no line
// needs decoding), to show the reader's own share; argument 2 is the file of
// argument 1 in UTF-16 with its byte-order mark (decoded whole).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "bench/bench_support.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

constexpr int kEntities = 1'000'000;
constexpr std::uint32_t kSeed = 20240611;

/// Appends a coordinate with three decimals, as the host writes them.
void AppendCoord(std::string& out, std::mt19937& rng) {
  std::uniform_int_distribution<int> thousandths(-500'000, 500'000);
  char buf[32];
  const double v = thousandths(rng) / 1000.0;
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendInt(std::string& out, int v) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

std::string MakeFile(bool japanese) {
  std::mt19937 rng(kSeed);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> small(0, 15);
  const std::string word =
      japanese ? platform::EncodeAnsi(u"寸法ＡＢ　テキスト") : "Sunpo AB text";
  std::string out;
  out.reserve(static_cast<std::size_t>(kEntities) * 40);
  out += "hk 0\r\nhzs 841 594\r\nhp1 0 0\r\n";
  auto coords = [&](int count) {
    for (int i = 0; i < count; ++i) {
      out += ' ';
      AppendCoord(out, rng);
    }
  };
  for (int e = 0; e < kEntities; ++e) {
    if (e % 50 == 0) {  // attribute lines before every fiftieth entity
      out += "lg";
      out += "0123456789ABCDEF"[small(rng)];
      out += "\r\nly";
      out += "0123456789ABCDEF"[small(rng)];
      out += "\r\nlc";
      AppendInt(out, 1 + small(rng) % 9);
      out += "\r\nlt";
      AppendInt(out, 1 + small(rng) % 9);
      out += "\r\n";
    }
    const int p = percent(rng);
    if (p < 70) {  // line: four numbers
      AppendCoord(out, rng);
      coords(3);
    } else if (p < 80) {
      out += "ci";
      coords(3);
      out += " 0 90 1 0";
    } else if (p < 86) {
      out += "ci";
      coords(3);
    } else if (p < 92) {
      out += "pt";
      coords(2);
    } else if (p < 96) {
      out += "ch";
      coords(2);
      out += " 1 0 \"";
      out += word;
      out += ' ';
      AppendInt(out, e);
    } else {
      out += "sl";
      coords(p < 98 ? 6 : 8);
    }
    out += "\r\n";
  }
  return out;
}

/// The file's text in UTF-16 LE with its byte-order mark.
std::string Utf16File(const std::string& cp932) {
  const std::u16string text = platform::DecodeAnsi(cp932);
  std::string out = "\xFF\xFE";
  out.reserve(2 + 2 * text.size());
  for (const char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

enum class Form { Ascii = 0, Cp932 = 1, Utf16 = 2 };

/// A generated file, written once to the temporary folder.
struct BenchFile {
  std::u16string path;
  std::int64_t size = 0;
};

BenchFile WriteFile(Form form) {
  BenchFile f;
  const std::string bytes = form == Form::Utf16 ? Utf16File(MakeFile(true))
                                                : MakeFile(form == Form::Cp932);
  const char* names[] = {"divpoint_bench_reader_ascii.txt",
                         "divpoint_bench_reader_932.txt",
                         "divpoint_bench_reader_utf16.txt"};
  const std::filesystem::path p =
      std::filesystem::temp_directory_path() / names[static_cast<int>(form)];
  f.path = platform::DecodeUtf8(p.string());
  f.size = static_cast<std::int64_t>(bytes.size());
  if (!platform::WriteWholeFile(f.path, bytes)) f.size = 0;
  return f;
}

const BenchFile& File(const benchmark::State& state) {
  static const BenchFile files[] = {
      WriteFile(Form::Ascii), WriteFile(Form::Cp932), WriteFile(Form::Utf16)};
  return files[state.range(0)];
}

/// Runs pass over the generated file once per iteration; a file that could
/// not be written skips the benchmark.
template <typename Pass>
void OverFile(benchmark::State& state, Pass&& pass) {
  const BenchFile& file = File(state);
  if (file.size == 0) {
    state.SkipWithError("the bench file could not be written");
    return;
  }
  for (auto _ : state) pass(file.path);
  state.SetBytesProcessed(state.iterations() * file.size);
}

void BM_OpenTempFile(benchmark::State& state) {
  OverFile(state, [](const std::u16string& path) {
    TJGdata jg;
    benchmark::DoNotOptimize(jg.OpenTempFile(path));
    benchmark::DoNotOptimize(jg.EntN);
  });
}

/// The ideal pass: load the bytes, cut at line breaks and blanks, convert
/// every field with std::from_chars.
void BM_SplitFromCharsBaseline(benchmark::State& state) {
  OverFile(state, [](const std::u16string& path) {
    std::string bytes;
    benchmark::DoNotOptimize(platform::ReadWholeFile(path, bytes));
    bench::IdealReadPass(bytes);
  });
}

BENCHMARK(BM_OpenTempFile)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitFromCharsBaseline)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
