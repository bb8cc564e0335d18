// Sine, cosine and two-argument arctangent in plain double arithmetic (see
// Elementary.h). The polynomial kernels are the classic minimax fits on
// [-pi/4, pi/4] (sine, cosine) and [0, 7/16] (arctangent); the constants of
// pi are the exact binary expansions, split where the arithmetic needs exact
// products.
#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "myfunc/Elementary.h"

namespace myfunc {
namespace {

// ---------------------------------------------------------------------------
// Exact building blocks
// ---------------------------------------------------------------------------

/// A value carried as an unevaluated sum hi + lo, |lo| small against |hi|.
struct Dd {
  double hi;
  double lo;
};

inline double Abs(double x) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) &
                               ~(std::uint64_t{1} << 63));
}

inline bool SignBit(double x) {
  return (std::bit_cast<std::uint64_t>(x) >> 63) != 0;
}

/// The biased exponent field of x (0 for zero and subnormals).
inline int ExponentField(double x) {
  return static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff);
}

/// 2^k for k in [-1022, 1023], built from its bits.
inline double Pow2(int k) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}

/// a + b = s + e exactly, for |a| >= |b| (or a = 0).
inline Dd FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

/// a + b = s + e exactly, any order of magnitude.
inline Dd TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

/// Splits a into two halves of 26 bits each whose products are exact.
constexpr Dd Split(double a) {
  /// 2^27 + 1: the multiplier that cuts a double's 53 bits in two.
  constexpr double kSplitter = 134217729.0;
  const double c = kSplitter * a;
  const double hi = c - (c - a);
  return {hi, a - hi};
}

/// a x b = p + e exactly (no fused multiply-add: the products of the halves
/// are exact). Valid while neither the product nor a x 2^27 leaves the
/// normal range.
inline Dd TwoProd(double a, double b) {
  const double p = a * b;
  const Dd as = Split(a);
  const Dd bs = Split(b);
  const double e =
      ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, e};
}

/// a / (bh + bl) as a pair, about 100 bits accurate: a quotient from the
/// reciprocal, corrected by its exact residual.
inline Dd DivDd(double a, double bh, double bl) {
  const double inv = 1.0 / bh;
  const double q = a * inv;
  const Dd p = TwoProd(q, bh);
  // a - p.hi is exact: q x bh lies within a few roundings of a.
  return {q, (((a - p.hi) - p.lo) - q * bl) * inv};
}

// ---------------------------------------------------------------------------
// Constants of pi
// ---------------------------------------------------------------------------

/// pi/2 = kPio2Hi + kPio2Lo to 107 bits; kPio2Hi is pi/2 rounded.
constexpr double kPio2Hi = 0x1.921fb54442d18p+0;
constexpr double kPio2Lo = 0x1.1a62633145c07p-54;
/// pi = kPiHi + kPiLo; kPiHi is pi rounded (below pi).
constexpr double kPiHi = 0x1.921fb54442d18p+1;
constexpr double kPiLo = 0x1.1a62633145c07p-53;
/// pi/4 = kPio4Hi + kPio4Lo; kPio4Hi is pi/4 rounded.
constexpr double kPio4Hi = 0x1.921fb54442d18p-1;
constexpr double kPio4Lo = 0x1.1a62633145c07p-55;
/// 3pi/4 rounded.
constexpr double k3Pio4 = 0x1.2d97c7f3321d2p+1;
/// atan(1/4) = kAtanQuarterHi + kAtanQuarterLo.
constexpr double kAtanQuarterHi = 0x1.f5b75f92c80ddp-3;
constexpr double kAtanQuarterLo = 0x1.8ab6e3cf7afbdp-57;
/// atan(1/2) = kAtanHalfHi + kAtanHalfLo.
constexpr double kAtanHalfHi = 0x1.dac670561bb4fp-2;
constexpr double kAtanHalfLo = 0x1.a2b7f222f65e2p-56;

// ---------------------------------------------------------------------------
// Argument reduction: x = n x pi/2 + (hi + lo), |hi + lo| <= about pi/4
// ---------------------------------------------------------------------------

struct Reduced {
  std::int32_t n;  // quadrant, only n mod 4 matters
  double hi;
  double lo;
};

/// 2/pi rounded: the quotient estimate of the three-part reduction.
constexpr double kInvPio2 = 0x1.45f306dc9c883p-1;
/// pi/2 in three parts of 33 bits, each with the rest of pi/2 after it
/// (kPio2_1 + kPio2_1t = pi/2 to 86 bits, and so on). A quotient below 2^20
/// times a 33-bit part is exact.
constexpr double kPio2_1 = 0x1.921fb54400000p+0;
constexpr double kPio2_1t = 0x1.0b4611a626331p-34;
constexpr double kPio2_2 = 0x1.0b4611a600000p-34;
constexpr double kPio2_2t = 0x1.3198a2e037073p-69;
constexpr double kPio2_3 = 0x1.3198a2e000000p-69;
constexpr double kPio2_3t = 0x1.b839a252049c1p-104;
/// Below this magnitude the three-part reduction is exact enough: the
/// quotient stays below 2^20.
constexpr double kThreePartLimit = 0x1.921fb54442d18p+20;
/// Adding and subtracting 1.5 x 2^52 rounds a double of magnitude below 2^51
/// to the nearest integer (ties to even) in the default rounding mode.
constexpr double kRoundToInt = 0x1.8p52;

/// Cody and Waite's reduction with a three-part pi/2, 0 < |x| <
/// kThreePartLimit. The second and third parts are used only when cancellation
/// has eaten the bits the previous part supplied.
inline Reduced ReduceThreePart(double x) {
  const double fn = (x * kInvPio2 + kRoundToInt) - kRoundToInt;
  const auto n = static_cast<std::int32_t>(fn);
  double r = x - fn * kPio2_1;
  double w = fn * kPio2_1t;  // r - w is good to about 85 bits
  double y0 = r - w;
  const int xExp = ExponentField(x);
  if (xExp - ExponentField(y0) > 16) {
    // Cancellation: take the second 33 bits of pi/2 (good to about 118 bits).
    double t = r;
    w = fn * kPio2_2;
    r = t - w;
    w = fn * kPio2_2t - ((t - r) - w);
    y0 = r - w;
    if (xExp - ExponentField(y0) > 49) {
      // Still more cancellation: the third part (about 151 bits).
      t = r;
      w = fn * kPio2_3;
      r = t - w;
      w = fn * kPio2_3t - ((t - r) - w);
      y0 = r - w;
    }
  }
  return {n, y0, (r - y0) - w};
}

/// The bits of 2/pi after the binary point, preceded by 64 zero bits so that
/// the window of an argument a little above 2^20 starts inside the table.
/// 1344 bits cover the largest double (exponent 1023) with 192 bits to spare.
constexpr std::array<std::uint64_t, 22> kTwoOverPiBits = {
    0x0000000000000000, 0xA2F9836E4E441529, 0xFC2757D1F534DDC0,
    0xDB6295993C439041, 0xFE5163ABDEBBC561, 0xB7246E3A424DD2E0,
    0x06492EEA09D1921C, 0xFE1DEB1CB129A73E, 0xE88235F52EBB4484,
    0xE99C7026B45F7E41, 0x3991D639835339F4, 0x9C845F8BBDF9283B,
    0x1FF897FFDE05980F, 0xEF2F118B5A0A6D1F, 0x6D367ECF27CB09B7,
    0x4F463F669E5FEA2D, 0x7527BAC7EBE5F17B, 0x3D0739F78A5292EA,
    0x6BFB5FB11F8D5D08, 0x56033046FC7B6BAB, 0xF0CFBC209AF4361D,
    0xA9E391615EE61B08};

/// 64 bits of the padded 2/pi table from bit position pos (0 = first bit).
std::uint64_t TwoOverPiWord(int pos) {
  const auto i = static_cast<std::size_t>(pos >> 6);
  const int sh = pos & 63;
  if (sh == 0) return kTwoOverPiBits[i];
  return (kTwoOverPiBits[i] << sh) | (kTwoOverPiBits[i + 1] >> (64 - sh));
}

/// Payne and Hanek's reduction for finite |x| >= kThreePartLimit.
///
/// x = m x 2^e with m a 53-bit integer. Of x x 2/pi only the value mod 4
/// matters, so the bits of 2/pi worth a multiple of 4 after multiplication
/// by x are skipped: from the bit worth 2^(1-e) on, a window of 192 bits B
/// gives x x 2/pi = m x B x 2^-190 (mod 4), whose low 192 bits are the
/// quadrant (top two bits) and a fraction of 190 bits. The bits of 2/pi
/// beyond the window change the product by less than 2^-137, far below the
/// smallest fraction a double can produce (about 2^-61).
Reduced ReducePayneHanek(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(Abs(x));
  const int e = static_cast<int>(bits >> 52) - 1075;
  const std::uint64_t m =
      (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);

  // Window: bit i of 2/pi (worth 2^-i) sits at position i + 63 of the table;
  // the window starts at i = e - 1.
  const int start = e + 62;
  std::array<std::uint32_t, 6> b{};  // little-endian limbs of the window
  for (int k = 0; k < 3; ++k) {
    const std::uint64_t w = TwoOverPiWord(start + 64 * k);
    b[static_cast<std::size_t>(5 - 2 * k)] =
        static_cast<std::uint32_t>(w >> 32);
    b[static_cast<std::size_t>(4 - 2 * k)] = static_cast<std::uint32_t>(w);
  }

  // m x B mod 2^192, in 32-bit limbs with 64-bit partial products.
  std::array<std::uint32_t, 6> p{};
  const std::array<std::uint64_t, 2> ml = {m & 0xffffffffu, m >> 32};
  for (std::size_t j = 0; j < 2; ++j) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i + j < 6; ++i) {
      const std::uint64_t t = b[i] * ml[j] + p[i + j] + carry;
      p[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
  }
  std::array<std::uint64_t, 3> f = {(std::uint64_t{p[5]} << 32) | p[4],
                                    (std::uint64_t{p[3]} << 32) | p[2],
                                    (std::uint64_t{p[1]} << 32) | p[0]};

  auto n = static_cast<std::int32_t>(f[0] >> 62);
  // The fraction, shifted to fill all 192 bits (value f / 2^192).
  f[0] = (f[0] << 2) | (f[1] >> 62);
  f[1] = (f[1] << 2) | (f[2] >> 62);
  f[2] = f[2] << 2;
  bool negative = false;
  if ((f[0] >> 63) != 0) {
    // Fraction at least 1/2: round the quotient up, the rest is 1 - f.
    n = n + 1;
    negative = true;
    f[2] = ~f[2] + 1;
    f[1] = ~f[1] + (f[2] == 0 ? 1 : 0);
    f[0] = ~f[0] + (f[2] == 0 && f[1] == 0 ? 1 : 0);
  }
  // Normalise: the leading one to the top of f[0].
  int shift = 0;
  while (f[0] == 0 && shift < 192) {
    f[0] = f[1];
    f[1] = f[2];
    f[2] = 0;
    shift += 64;
  }
  if (f[0] == 0) return {n, 0.0, 0.0};
  const int lz = std::countl_zero(f[0]);
  if (lz != 0) {
    f[0] = (f[0] << lz) | (f[1] >> (64 - lz));
    f[1] = (f[1] << lz) | (f[2] >> (64 - lz));
    shift += lz;
  }
  // The leading 106 bits as two exact doubles: fraction = fh + fl.
  const double top = static_cast<double>(f[0] >> 11);
  const double next =
      static_cast<double>(((f[0] & 0x7ff) << 42) | (f[1] >> 22));
  const double fh = top * Pow2(-53 - shift);
  const double fl = next * Pow2(-106 - shift);

  // r = fraction x pi/2, to about 104 bits.
  const Dd ph = TwoProd(fh, kPio2Hi);
  const double lo = ph.lo + (fh * kPio2Lo + fl * kPio2Hi);
  Dd r = FastTwoSum(ph.hi, lo);
  if (negative) r = {-r.hi, -r.lo};
  if (SignBit(x)) return {-n, -r.hi, -r.lo};
  return {n, r.hi, r.lo};
}

/// x = n x pi/2 + (hi + lo), for finite |x| > pi/4.
inline Reduced Reduce(double x) {
  if (Abs(x) < kThreePartLimit) return ReduceThreePart(x);
  return ReducePayneHanek(x);
}

// ---------------------------------------------------------------------------
// Kernels on [-pi/4, pi/4]
// ---------------------------------------------------------------------------

/// sin(x)/x - 1 ~ S1 x^2 + ... + S6 x^12 within 2^-58 on [-pi/4, pi/4].
constexpr double kS1 = -0x1.5555555555549p-3;
constexpr double kS2 = 0x1.111111110f8a6p-7;
constexpr double kS3 = -0x1.a01a019c161d5p-13;
constexpr double kS4 = 0x1.71de357b1fe7dp-19;
constexpr double kS5 = -0x1.ae5e68a2b9cebp-26;
constexpr double kS6 = 0x1.5d93a5acfd57cp-33;

/// cos(x) - (1 - x^2/2) ~ C1 x^4 + ... + C6 x^14 within 2^-58 on
/// [-pi/4, pi/4].
constexpr double kC1 = 0x1.555555555554cp-5;
constexpr double kC2 = -0x1.6c16c16c15177p-10;
constexpr double kC3 = 0x1.a01a019cb1590p-16;
constexpr double kC4 = -0x1.27e4f809c52adp-22;
constexpr double kC5 = 0x1.1ee9ebdb4b1c4p-29;
constexpr double kC6 = -0x1.8fae9be8838d4p-37;

/// Below this magnitude sin x rounds to x and cos x to 1 (x^2/6 and x^2/2
/// are below a tenth of an ulp).
constexpr double kTinyAngle = 0x1p-27;

/// S1 split into halves for the exact product of the leading term.
constexpr Dd kS1Split = Split(kS1);

/// x^2 = hi + lo exactly, from x split once.
inline Dd TwoSquare(double x, Dd xs) {
  const double p = x * x;
  const double e = ((xs.hi * xs.hi - p) + 2.0 * xs.hi * xs.lo) + xs.lo * xs.lo;
  return {p, e};
}

/// a x b = p + e exactly, b already split.
inline Dd TwoProd(double a, double b, Dd bs) {
  const double p = a * b;
  const Dd as = Split(a);
  const double e =
      ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, e};
}

/// sin(x + y), |x| <= pi/4 and not tiny, y the tail of x (or 0).
///
/// sin(x + y) ~ x + S1 x^3 + x^5 (S2 + ... + S6 x^8) + y (1 - x^2/2). The
/// leading two terms are the large ones: x^3 and S1 x^3 are formed exactly
/// as pairs and added to x exactly, so that only the small terms and the
/// final sum are rounded (about 0.5 ulp in all).
inline double KernelSin(double x, double y) {
  const Dd xs = Split(x);
  const Dd z = TwoSquare(x, xs);
  Dd v = TwoProd(z.hi, x, xs);  // x^3
  v.lo = v.lo + z.lo * x;
  const Dd t = TwoProd(v.hi, kS1, kS1Split);  // S1 x^3
  const double w = z.hi * z.hi;
  const double r =
      kS2 + z.hi * (kS3 + z.hi * kS4) + z.hi * w * (kS5 + z.hi * kS6);
  const double small =
      (t.lo + v.lo * kS1) + v.hi * z.hi * r + (y - 0.5 * z.hi * y);
  const Dd s = FastTwoSum(x, t.hi);
  return s.hi + (s.lo + small);
}

/// cos(x + y), |x| <= pi/4, y the tail of x (or 0).
///
/// cos(x + y) ~ 1 - x^2/2 + x^4 (C1 + ... + C6 x^10) - x y. x^2 is formed
/// exactly and 1 - x^2/2 carried as an exact pair, so that only the small
/// terms and the final sum are rounded.
inline double KernelCos(double x, double y) {
  const Dd z = TwoSquare(x, Split(x));
  const double w = z.hi * z.hi;
  const double r = z.hi * (kC1 + z.hi * (kC2 + z.hi * kC3)) +
                   w * w * (kC4 + z.hi * (kC5 + z.hi * kC6));
  const Dd one = FastTwoSum(1.0, -0.5 * z.hi);
  return one.hi + (one.lo + ((z.hi * r - 0.5 * z.lo) - x * y));
}

/// A NaN from an infinite or NaN argument.
double NotANumber(double x) { return x - x; }

}  // namespace

double Sin(double x) {
  const double ax = Abs(x);
  if (ax <= kPio4Hi) {
    if (ax < kTinyAngle) return x;  // keeps the sign of zero
    return KernelSin(x, 0.0);
  }
  if (!(ax <= std::numeric_limits<double>::max())) return NotANumber(x);
  const Reduced r = Reduce(x);
  switch (r.n & 3) {
    case 0:
      return KernelSin(r.hi, r.lo);
    case 1:
      return KernelCos(r.hi, r.lo);
    case 2:
      return -KernelSin(r.hi, r.lo);
    default:
      return -KernelCos(r.hi, r.lo);
  }
}

double Cos(double x) {
  const double ax = Abs(x);
  if (ax <= kPio4Hi) {
    if (ax < kTinyAngle) return 1.0;
    return KernelCos(x, 0.0);
  }
  if (!(ax <= std::numeric_limits<double>::max())) return NotANumber(x);
  const Reduced r = Reduce(x);
  switch (r.n & 3) {
    case 0:
      return KernelCos(r.hi, r.lo);
    case 1:
      return -KernelSin(r.hi, r.lo);
    case 2:
      return -KernelCos(r.hi, r.lo);
    default:
      return KernelSin(r.hi, r.lo);
  }
}

void SinCos(double x, double& s, double& c) {
  const double ax = Abs(x);
  if (ax <= kPio4Hi) {
    if (ax < kTinyAngle) {
      s = x;
      c = 1.0;
    } else {
      s = KernelSin(x, 0.0);
      c = KernelCos(x, 0.0);
    }
    return;
  }
  if (!(ax <= std::numeric_limits<double>::max())) {
    s = NotANumber(x);
    c = s;
    return;
  }
  const Reduced r = Reduce(x);
  const double ks = KernelSin(r.hi, r.lo);
  const double kc = KernelCos(r.hi, r.lo);
  switch (r.n & 3) {
    case 0:
      s = ks;
      c = kc;
      break;
    case 1:
      s = kc;
      c = -ks;
      break;
    case 2:
      s = -ks;
      c = -kc;
      break;
    default:
      s = -kc;
      c = ks;
      break;
  }
}

// ---------------------------------------------------------------------------
// Arctangent
// ---------------------------------------------------------------------------

namespace {

/// atan(u) = u - u^3 (T0 + T1 u^2 + ... + T10 u^20) on [0, 7/16].
constexpr std::array<double, 11> kAtanT = {
    0x1.555555555550dp-2,  -0x1.999999998ebc4p-3, 0x1.24924920083ffp-3,
    -0x1.c71c6fe231671p-4, 0x1.745cdc54c206ep-4,  -0x1.3b0f2af749a6dp-4,
    0x1.10d66a0d03d51p-4,  -0x1.dde2d52defd9ap-5, 0x1.97b4b24760debp-5,
    -0x1.2b4442c6a6c2fp-5, 0x1.0ad3ae322da11p-6};

/// Upper ends of the ranges of a ratio t = num/den in [0, 1]: below the
/// first, atan t from the polynomial directly; then atan(c) + atan u with
/// u = (t - c)/(1 + c t) for c = 1/4, 1/2 and 1, formed from num and den:
/// (4 num - den)/(4 den + num), (2 num - den)/(2 den + num) and
/// (num - den)/(num + den), whose numerators are exact. Each keeps |u| below
/// 0.19, where the polynomial's terms beyond u are small enough that their
/// roundings stay far below the result's ulp.
constexpr double kAtanDirect = 0.1875;
constexpr double kAtanQuarter = 0.4375;
constexpr double kAtanHalf = 0.6875;

/// Two operands whose exponents differ by more than this: the ratio t is
/// below 2^-60, atan t rounds to t, and t is computed directly.
constexpr double kTinyRatio = 0x1p-60;

/// Operands beyond these magnitudes are scaled by 2^-+600 before the exact
/// products of the division, which need room above and below.
constexpr double kScaleDownAbove = 0x1p900;
constexpr double kScaleUpBelow = 0x1p-800;
constexpr double kScaleDown = 0x1p-600;
constexpr double kScaleUp = 0x1p600;

/// atan(uh + ul) - uh for |uh| <= 7/16: the polynomial at uh plus the
/// tail's share ul / (1 + uh^2).
inline double AtanTail(double uh, double ul) {
  const double z = uh * uh;
  const double w = z * z;
  const auto& t = kAtanT;
  const double s1 =
      z *
      (t[0] + w * (t[2] + w * (t[4] + w * (t[6] + w * (t[8] + w * t[10])))));
  const double s2 =
      w * (t[1] + w * (t[3] + w * (t[5] + w * (t[7] + w * t[9]))));
  return ul * (1.0 - z * (1.0 - z)) - uh * (s1 + s2);
}

/// atan(num / den) for 0 < num <= den, both finite, as a pair.
inline Dd AtanRatio(double num, double den) {
  if (num < den * kTinyRatio) return {num / den, 0.0};
  if (den > kScaleDownAbove) {
    num = num * kScaleDown;
    den = den * kScaleDown;
  } else if (den < kScaleUpBelow) {
    num = num * kScaleUp;
    den = den * kScaleUp;
  }
  if (num < den * kAtanDirect) {
    const Dd u = DivDd(num, den, 0.0);
    return {u.hi, AtanTail(u.hi, u.lo)};
  }
  Dd u{};
  Dd base{};
  if (num < den * kAtanQuarter) {
    const Dd d = TwoSum(4.0 * den, num);
    u = DivDd(4.0 * num - den, d.hi, d.lo);
    base = {kAtanQuarterHi, kAtanQuarterLo};
  } else if (num < den * kAtanHalf) {
    const Dd d = TwoSum(2.0 * den, num);
    u = DivDd(2.0 * num - den, d.hi, d.lo);
    base = {kAtanHalfHi, kAtanHalfLo};
  } else {
    const Dd d = TwoSum(num, den);
    u = DivDd(num - den, d.hi, d.lo);
    base = {kPio4Hi, kPio4Lo};
  }
  const Dd s = FastTwoSum(base.hi, u.hi);
  return {s.hi, s.lo + (base.lo + AtanTail(u.hi, u.lo))};
}

/// (bh + bl) + sign x (a.hi + a.lo), rounded once; the base dominates.
inline double AddToBase(double bh, double bl, Dd a, bool subtract) {
  if (subtract) a = {-a.hi, -a.lo};
  const Dd s = FastTwoSum(bh, a.hi);
  return s.hi + (s.lo + (bl + a.lo));
}

inline double WithSignOf(double v, bool negative) { return negative ? -v : v; }

}  // namespace

double Atan2(double y, double x) {
  if (x != x || y != y) return x + y;  // NaN
  const bool yNeg = SignBit(y);
  const bool xNeg = SignBit(x);
  const double ax = Abs(x);
  const double ay = Abs(y);
  constexpr double kInf = std::numeric_limits<double>::infinity();
  if (ay == 0) return xNeg ? WithSignOf(kPiHi, yNeg) : y;
  if (ax == 0) return WithSignOf(kPio2Hi, yNeg);
  if (ax == kInf) {
    if (ay == kInf) return WithSignOf(xNeg ? k3Pio4 : kPio4Hi, yNeg);
    return xNeg ? WithSignOf(kPiHi, yNeg) : WithSignOf(0.0, yNeg);
  }
  if (ay == kInf) return WithSignOf(kPio2Hi, yNeg);

  // The smaller over the larger: t in (0, 1], and the angle from the axis
  // nearer the vector.
  const bool steep = ay > ax;
  const Dd a = steep ? AtanRatio(ax, ay) : AtanRatio(ay, ax);
  double r = 0;
  if (!steep && !xNeg) {
    r = a.hi + a.lo;
  } else if (!steep) {
    r = AddToBase(kPiHi, kPiLo, a, true);  // pi - atan t
  } else {
    r = AddToBase(kPio2Hi, kPio2Lo, a, !xNeg);  // pi/2 -+ atan t
  }
  return WithSignOf(r, yNeg);
}

}  // namespace myfunc
