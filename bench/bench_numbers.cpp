// The number fields of the interchange file: every field of a file of a
// million entities passes through ValInt or ValReal, and every real of the
// output through RealStr.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "myfunc/MyFunc.h"

namespace {

/// Converts every value once per iteration; the items are the conversions.
template <typename Value, typename Convert>
void ConvertAll(benchmark::State& state, const std::vector<Value>& values,
                Convert&& convert) {
  for (auto _ : state) {
    for (const Value& v : values) benchmark::DoNotOptimize(convert(v));
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(values.size()));
}

const std::vector<std::u16string>& RealFields() {
  static const std::vector<std::u16string> fields = {
      u"0",
      u"123.456",
      u"-98765.4321",
      u"1E-5",
      u"0.333333333333333",
      u"1.5E20",
      u"-0.000015",
      u"250",
      u"12345.678901234",
  };
  return fields;
}

void BM_ValReal(benchmark::State& state) {
  ConvertAll(state, RealFields(),
             [](const std::u16string& f) { return ValReal(f); });
}
BENCHMARK(BM_ValReal);

void BM_ValRealLong(benchmark::State& state) {
  const std::u16string field =
      u"0." + std::u16string(200, u'3') + u"e+2";  // beyond the stack buffer
  for (auto _ : state) benchmark::DoNotOptimize(ValReal(field));
}
BENCHMARK(BM_ValRealLong);

void BM_ValInt(benchmark::State& state) {
  const std::vector<std::u16string> fields = {
      u"0", u"15", u"-1", u"$FF", u"1000000", u"2147483647"};
  ConvertAll(state, fields, [](const std::u16string& f) { return ValInt(f); });
}
BENCHMARK(BM_ValInt);

void BM_RealStr(benchmark::State& state) {
  const std::vector<double> values = {0,         123.456, -98765.4321,
                                      1e-5,      1.0 / 3, 1.5e20,
                                      -0.000015, 250,     12345.678901234};
  ConvertAll(state, values, [](double v) { return RealStr(v); });
}
BENCHMARK(BM_RealStr);

void BM_IntStr(benchmark::State& state) {
  std::int32_t v = -1000;
  for (auto _ : state) benchmark::DoNotOptimize(IntStr(v++));
}
BENCHMARK(BM_IntStr);

void BM_RealStrN(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RealStrN(3, 123456.78912));
}
BENCHMARK(BM_RealStrN);

}  // namespace

BENCHMARK_MAIN();
