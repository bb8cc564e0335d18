// Sin, Cos and Atan2 of MyFunc: the special values, the symmetries, and the
// same bits on every build (a checksum recorded from the Linux build, which
// the Windows build must reproduce).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "elementary_support.h"
#include "myfunc/Elementary.h"

namespace {

using elementary_test::Args;
using myfunc::Atan2;
using myfunc::Cos;
using myfunc::Sin;
using myfunc::SinCos;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMin = std::numeric_limits<double>::denorm_min();
constexpr double kMax = std::numeric_limits<double>::max();
/// pi, pi/2, pi/4 and 3pi/4 rounded to the nearest double.
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kPio2 = 0x1.921fb54442d18p+0;
constexpr double kPio4 = 0x1.921fb54442d18p-1;
constexpr double k3Pio4 = 0x1.2d97c7f3321d2p+1;

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

/// Same value and same sign of zero (and any NaN equals any NaN).
void ExpectSameBits(double actual, double expected) {
  if (expected != expected) {
    EXPECT_NE(actual, actual) << "expected NaN";
    return;
  }
  EXPECT_EQ(Bits(actual), Bits(expected))
      << "actual " << actual << ", expected " << expected;
}

struct UnaryCase {
  const char* name;
  double x, sin, cos;
};

TEST(Elementary, SinCosSpecialValues) {
  const std::vector<UnaryCase> cases = {
      {"+0", 0.0, 0.0, 1.0},
      {"-0 keeps its sign in the sine", -0.0, -0.0, 1.0},
      {"smallest subnormal", kMin, kMin, 1.0},
      {"minus smallest subnormal", -kMin, -kMin, 1.0},
      {"tiny angle: sin x = x", 0x1p-30, 0x1p-30, 1.0},
      {"+inf", kInf, kNaN, kNaN},
      {"-inf", -kInf, kNaN, kNaN},
      {"NaN", kNaN, kNaN, kNaN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameBits(Sin(c.x), c.sin);
    ExpectSameBits(Cos(c.x), c.cos);
    double s = 0;
    double co = 0;
    SinCos(c.x, s, co);
    ExpectSameBits(s, c.sin);
    ExpectSameBits(co, c.cos);
  }
}

struct BinaryCase {
  const char* name;
  double y, x, expected;
};

TEST(Elementary, Atan2SpecialValues) {
  const std::vector<BinaryCase> cases = {
      {"+0, +0", 0.0, 0.0, 0.0},
      {"-0, +0", -0.0, 0.0, -0.0},
      {"+0, -0", 0.0, -0.0, kPi},
      {"-0, -0", -0.0, -0.0, -kPi},
      {"+0, negative", 0.0, -3.0, kPi},
      {"-0, negative", -0.0, -3.0, -kPi},
      {"+0, positive", 0.0, 3.0, 0.0},
      {"-0, positive", -0.0, 3.0, -0.0},
      {"positive, +0", 2.0, 0.0, kPio2},
      {"negative, -0", -2.0, -0.0, -kPio2},
      {"+inf, +inf", kInf, kInf, kPio4},
      {"-inf, +inf", -kInf, kInf, -kPio4},
      {"+inf, -inf", kInf, -kInf, k3Pio4},
      {"-inf, -inf", -kInf, -kInf, -k3Pio4},
      {"finite, +inf", 5.0, kInf, 0.0},
      {"-finite, +inf", -5.0, kInf, -0.0},
      {"finite, -inf", 5.0, -kInf, kPi},
      {"-finite, -inf", -5.0, -kInf, -kPi},
      {"+inf, finite", kInf, -5.0, kPio2},
      {"-inf, finite", -kInf, 5.0, -kPio2},
      {"NaN, 1", kNaN, 1.0, kNaN},
      {"1, NaN", 1.0, kNaN, kNaN},
      {"diagonal", 1.0, 1.0, kPio4},
      {"diagonal of huge components", kMax, kMax, kPio4},
      {"diagonal of subnormals", kMin, kMin, kPio4},
      {"antidiagonal", 7.0, -7.0, k3Pio4},
      {"along -x", 0x1p-1074, -1.0, kPi},
      {"subnormal over huge", kMin, kMax, 0.0},
      {"huge over subnormal", kMax, kMin, kPio2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameBits(Atan2(c.y, c.x), c.expected);
  }
}

/// Arguments of every kind the geometry meets and beyond, the same on every
/// build.
std::vector<double> AngleArgs(std::size_t n) {
  Args a(20240611);
  std::vector<double> v;
  v.reserve(n);
  for (std::size_t i = 0; v.size() < n; ++i) {
    switch (i % 6) {
      case 0:
        v.push_back(
            a.Uniform(-elementary_test::kTwoPi, elementary_test::kTwoPi));
        break;
      case 1:
        v.push_back(a.Uniform(-5000 * elementary_test::kTwoPi,
                              5000 * elementary_test::kTwoPi));
        break;
      case 2:
        v.push_back(a.LogUniform(-40, 40));
        break;
      case 3:
        v.push_back(a.LogUniform(20, 1023));
        break;
      case 4: {
        // Multiples of the fourteen-decimal pi / 4, as the geometry forms
        // its angles, and their neighbours.
        const double k = static_cast<double>(a.Ulps(20000));
        v.push_back(elementary_test::StepUlps(k * 3.14159265358979 / 4,
                                              k == 0 ? 0 : a.Ulps(2)));
        break;
      }
      default:
        v.push_back(a.Subnormal());
        break;
    }
  }
  return v;
}

std::vector<std::pair<double, double>> VectorArgs(std::size_t n) {
  Args a(19930924);
  std::vector<std::pair<double, double>> v;
  v.reserve(n);
  for (std::size_t i = 0; v.size() < n; ++i) {
    switch (i % 4) {
      case 0:
        v.emplace_back(a.Uniform(-1e4, 1e4), a.Uniform(-1e4, 1e4));
        break;
      case 1:
        v.emplace_back(a.LogUniform(-80, 80), a.LogUniform(-80, 80));
        break;
      case 2:
        v.emplace_back(a.LogUniform(-1022, 1023), a.LogUniform(-1022, 1023));
        break;
      default: {
        const double x = a.Uniform(-1e3, 1e3);
        v.emplace_back(elementary_test::StepUlps(x, a.Ulps(3)), x);
        break;
      }
    }
  }
  return v;
}

/// FNV-1a over 64-bit words.
class Checksum {
 public:
  void Add(double v) { h_ = (h_ ^ Bits(v)) * 0x100000001b3ull; }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

TEST(Elementary, SameBitsOnEveryBuild) {
  // Recorded from the Linux build; the Windows build run under Wine must
  // give the same: its C library's functions play no part.
  constexpr std::uint64_t kExpected = 0x9414e963c03c849cull;
  Checksum sum;
  for (const double x : AngleArgs(70000)) {
    sum.Add(Sin(x));
    sum.Add(Cos(x));
  }
  for (const auto& [y, x] : VectorArgs(30000)) sum.Add(Atan2(y, x));
  EXPECT_EQ(sum.Value(), kExpected);
}

TEST(Elementary, SinCosIsSinAndCos) {
  for (const double x : AngleArgs(20000)) {
    double s = 0;
    double c = 0;
    SinCos(x, s, c);
    ASSERT_EQ(Bits(s), Bits(Sin(x))) << x;
    ASSERT_EQ(Bits(c), Bits(Cos(x))) << x;
  }
}

TEST(Elementary, Symmetries) {
  // The reductions and kernels treat x and -x alike: an odd sine, an even
  // cosine, an angle mirrored with its vector, bit for bit.
  for (const double x : AngleArgs(20000)) {
    ASSERT_EQ(Bits(Sin(-x)), Bits(-Sin(x))) << x;
    ASSERT_EQ(Bits(Cos(-x)), Bits(Cos(x))) << x;
  }
  for (const auto& [y, x] : VectorArgs(20000)) {
    ASSERT_EQ(Bits(Atan2(-y, x)), Bits(-Atan2(y, x))) << y << ", " << x;
  }
}

TEST(Elementary, RangesOfResults) {
  for (const double x : AngleArgs(20000)) {
    ASSERT_LE(std::fabs(Sin(x)), 1.0) << x;
    ASSERT_LE(std::fabs(Cos(x)), 1.0) << x;
  }
  for (const auto& [y, x] : VectorArgs(20000)) {
    ASSERT_LE(std::fabs(Atan2(y, x)), kPi) << y << ", " << x;
  }
}

}  // namespace
