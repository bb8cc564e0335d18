// Arguments for the tests of Sin, Cos and Atan2: a seeded generator whose
// sequence is fixed by the C++ standard (std::mt19937_64), turned into
// doubles by bit operations only, so that every build draws the same
// arguments.
#pragma once

#include <bit>
#include <cstdint>
#include <random>

namespace elementary_test {

/// 2 x pi rounded.
constexpr double kTwoPi = 0x1.921fb54442d18p+2;

class Args {
 public:
  explicit Args(std::uint64_t seed) : gen_(seed) {}

  /// Uniform in [lo, hi).
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }

  /// Random sign, magnitude 1.x x 2^e with e uniform in [eLo, eHi]
  /// (eLo >= -1022, eHi <= 1023): every binade equally often.
  double LogUniform(int eLo, int eHi) {
    const std::uint64_t r = gen_();
    const auto e = static_cast<std::uint64_t>(
        eLo +
        static_cast<int>((r >> 1) % static_cast<std::uint64_t>(eHi - eLo + 1)));
    const std::uint64_t mantissa = gen_() >> 12;
    const std::uint64_t bits = ((r & 1) << 63) | ((e + 1023) << 52) | mantissa;
    return std::bit_cast<double>(bits);
  }

  /// A random subnormal of random sign.
  double Subnormal() {
    const std::uint64_t r = gen_();
    std::uint64_t mantissa = (r >> 12);
    if (mantissa == 0) mantissa = 1;
    return std::bit_cast<double>(((r & 1) << 63) | mantissa);
  }

  /// Steps of whole ulps, -k to k.
  std::int64_t Ulps(std::int64_t k) {
    return static_cast<std::int64_t>(gen_() %
                                     static_cast<std::uint64_t>(2 * k + 1)) -
           k;
  }

  std::uint64_t Bits() { return gen_(); }

 private:
  /// Uniform in [0, 1) with 53 random bits.
  double Unit() { return static_cast<double>(gen_() >> 11) * 0x1p-53; }

  std::mt19937_64 gen_;
};

/// x moved by k ulps (k small, x finite and not crossing zero).
inline double StepUlps(double x, std::int64_t k) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) +
                               static_cast<std::uint64_t>(k));
}

}  // namespace elementary_test
