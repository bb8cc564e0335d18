// Accuracy of Sin, Cos and Atan2 against a 113-bit reference (__float128 and
// libquadmath): at most 1 ulp on every argument, over ten million arguments
// in all in the ordinary build. DIVPOINT_ELEMENTARY_SCALE (10, or 1 in the
// sanitizer build) multiplies the number of arguments of each case.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <charconv>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string>

#include "elementary_support.h"
#include "myfunc/Elementary.h"

namespace {

using elementary_test::Args;
using elementary_test::StepUlps;
using Quad = __float128;

/// Arguments per unit of DIVPOINT_ELEMENTARY_SCALE.
constexpr std::int64_t kUnit = 100000;
constexpr std::int64_t Count(std::int64_t units) {
  return units * kUnit * DIVPOINT_ELEMENTARY_SCALE / 10;
}

/// The error allowed, in units in the last place of the exact result.
constexpr double kMaxUlps = 1.0;

/// |v - exact| in ulps of the exact value (subnormal ulp below 2^-1022).
double UlpError(double v, Quad exact) {
  if (exact == 0) return v == 0 ? 0.0 : 1e300;
  int e = ilogbq(exact);
  if (e < -1022) e = -1022;
  return static_cast<double>(fabsq(static_cast<Quad>(v) - exact) /
                             ldexpq(1, e - 52));
}

std::string Hex(double v) {
  char buf[40];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
  return std::string(buf, r.ptr);
}

/// The largest error met, where it was met, and how many arguments.
class ErrorTally {
 public:
  explicit ErrorTally(std::string name) : name_(std::move(name)) {}
  ~ErrorTally() {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, worst_,
                                 std::chars_format::fixed, 4);
    std::cout << "[ ulp      ] " << name_ << ": max " << std::string(buf, r.ptr)
              << " ulp over " << count_ << " arguments (at " << where_ << ")\n";
  }
  void Add(double err, const std::string& where) {
    ++count_;
    if (err > worst_) {
      worst_ = err;
      where_ = where;
    }
  }
  void Add(double err, double x) {
    ++count_;
    if (err > worst_) {
      worst_ = err;
      where_ = Hex(x);
    }
  }
  double Worst() const { return worst_; }

 private:
  std::string name_;
  double worst_ = 0;
  std::int64_t count_ = 0;
  std::string where_;
};

/// Sin and Cos of every argument against sinq and cosq.
void CheckSinCos(const char* name, std::int64_t n,
                 const std::function<double(std::int64_t)>& arg) {
  ErrorTally sinErr(std::string("Sin, ") + name);
  ErrorTally cosErr(std::string("Cos, ") + name);
  for (std::int64_t i = 0; i < n; ++i) {
    const double x = arg(i);
    const Quad q = x;
    sinErr.Add(UlpError(myfunc::Sin(x), sinq(q)), x);
    cosErr.Add(UlpError(myfunc::Cos(x), cosq(q)), x);
  }
  EXPECT_LE(sinErr.Worst(), kMaxUlps);
  EXPECT_LE(cosErr.Worst(), kMaxUlps);
}

void CheckAtan2(
    const char* name, std::int64_t n,
    const std::function<std::pair<double, double>(std::int64_t)>& arg) {
  ErrorTally err(std::string("Atan2, ") + name);
  for (std::int64_t i = 0; i < n; ++i) {
    const auto [y, x] = arg(i);
    const Quad exact = atan2q(static_cast<Quad>(y), static_cast<Quad>(x));
    err.Add(UlpError(myfunc::Atan2(y, x), exact), Hex(y) + ", " + Hex(x));
  }
  EXPECT_LE(err.Worst(), kMaxUlps);
}

TEST(ElementaryAccuracy, SinCosWithinATurn) {
  Args a(1);
  CheckSinCos("within a turn", Count(10), [&](std::int64_t) {
    return a.Uniform(-elementary_test::kTwoPi, elementary_test::kTwoPi);
  });
}

TEST(ElementaryAccuracy, SinCosThousandsOfTurns) {
  Args a(2);
  CheckSinCos("5000 turns", Count(10), [&](std::int64_t) {
    return a.Uniform(-5000 * elementary_test::kTwoPi,
                     5000 * elementary_test::kTwoPi);
  });
}

TEST(ElementaryAccuracy, SinCosMultiplesOfQuarterPi) {
  // k x pi/4 with the full pi and with the fourteen-decimal pi of the
  // geometry, in the geometry's own order of operations (degrees x pi / 180
  // as well), and the neighbours of each within 2 ulps.
  const Quad pi = acosq(-1);
  Args a(3);
  CheckSinCos("multiples of pi/4", Count(6), [&](std::int64_t i) {
    const auto k = static_cast<double>(i / 6 - Count(6) / 12);
    double x = 0;
    switch (i % 6) {
      case 0:
        x = static_cast<double>(k * (pi / 4));
        break;
      case 1:
        x = k * 3.14159265358979 / 4;
        break;
      case 2:
        x = k * 45 * 3.14159265358979 / 180;
        break;
      case 3:
        x = (k / 10) * 3.14159265358979 / 180;
        break;
      default:
        x = static_cast<double>(k * (pi / 4));
        if (x != 0) x = StepUlps(x, a.Ulps(2));
        break;
    }
    return x;
  });
}

TEST(ElementaryAccuracy, SinCosNearestToMultiplesOfHalfPi) {
  // The doubles nearest to k x pi/2 leave the smallest remainders after
  // reduction: the hardest arguments for the three-part pi/2 and for the
  // bits of 2/pi, up to 2^60 x pi/2, and the double nearest to a multiple
  // of pi/2 of all (6381956970095103 x 2^797).
  const Quad pio2 = acosq(-1) / 2;
  Args a(4);
  CheckSinCos("near multiples of pi/2", Count(4), [&](std::int64_t i) {
    if (i == 0) return 6381956970095103.0 * 0x1p797;
    Quad k = 0;
    if (i % 2 == 0) {
      k = static_cast<Quad>(i / 2);
    } else {
      k = static_cast<Quad>(a.Bits() >> (4 + a.Bits() % 60));
    }
    const double x = static_cast<double>(k * pio2);
    return StepUlps(x, a.Ulps(1));
  });
}

TEST(ElementaryAccuracy, SinCosTinyAndHuge) {
  Args a(5);
  CheckSinCos("tiny, huge and subnormal", Count(6), [&](std::int64_t i) {
    switch (i % 4) {
      case 0:
        return a.LogUniform(-1022, -10);
      case 1:
        return a.LogUniform(-30, 30);
      case 2:
        return a.LogUniform(20, 1023);
      default:
        return a.Subnormal();
    }
  });
}

TEST(ElementaryAccuracy, Atan2DrawingCoordinates) {
  Args a(6);
  CheckAtan2("drawing coordinates", Count(15), [&](std::int64_t) {
    return std::pair{a.Uniform(-1e4, 1e4), a.Uniform(-1e4, 1e4)};
  });
}

TEST(ElementaryAccuracy, Atan2AllMagnitudes) {
  Args a(7);
  CheckAtan2("all magnitudes", Count(10), [&](std::int64_t i) {
    if (i % 3 == 0) {
      return std::pair{a.LogUniform(-1022, 1023), a.LogUniform(-1022, 1023)};
    }
    if (i % 3 == 1)
      return std::pair{a.LogUniform(-70, 70), a.LogUniform(-70, 70)};
    return std::pair{a.Subnormal(), a.LogUniform(-1022, -1000)};
  });
}

TEST(ElementaryAccuracy, Atan2NearAxesAndDiagonals) {
  // Vectors a few ulps off the axes and the diagonals, and ratios at the
  // ends of the reduction's ranges (3/16, 7/16, 11/16).
  Args a(8);
  CheckAtan2("near axes and diagonals", Count(5), [&](std::int64_t i) {
    const double x = a.LogUniform(-20, 20);
    switch (i % 4) {
      case 0:
        return std::pair{StepUlps(x, a.Ulps(4)), x};
      case 1:
        return std::pair{x * 0x1p-30 * a.Uniform(0, 1), x};
      case 2: {
        const double ends[] = {0.1875, 0.4375, 0.6875};
        const double t = ends[a.Bits() % 3];
        return std::pair{StepUlps(x * t, a.Ulps(8)), x};
      }
      default:
        return std::pair{x, -StepUlps(x, a.Ulps(4))};
    }
  });
}

}  // namespace
