// MyFunc: numbers, texts, files and plane geometry for the host interface and
// the division command. Plain functions; no state; no function reports an
// error to its caller.
//
// Texts are UTF-16 and every position or length counts UTF-16 code units,
// positions 0-based. Angles are degrees unless a function says radians.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace myfunc {
/// The fourteen-decimal pi of rotations, directions and the ends of arcs
/// (RotatePoint, PointAngle, PointAngleDeg, the endpoint table). Not
/// std::numbers::pi: the chain's joints and the walk's points depend on this
/// value to the last bit (the golden division outputs of the tests pin it).
inline constexpr double kPi14 = 3.14159265358979;
}  // namespace myfunc

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

/// Integer field: optional leading blanks, optional sign, decimal digits or a
/// hexadecimal number after "$", "x", "X", "0x" or "0X" (up to eight digits,
/// the 32-bit pattern). Anything else, and a decimal out of range, gives 0.
std::int32_t ValInt(std::u16string_view s);
/// ValInt on a field of ASCII bytes (the reader's lines that need no
/// decoding): the same rules, the same value.
std::int32_t ValInt(std::string_view s);

/// Plain decimal digits, "-" before a negative value.
std::u16string IntStr(std::int32_t v);

/// Real field: optional leading blanks, optional sign, digits with an optional
/// fraction after a period, optional exponent. The separator is always the
/// period. Anything else gives 0, and so does a value beyond the range of a
/// double.
double ValReal(std::u16string_view s);
/// ValReal on a field of ASCII bytes (the reader's lines that need no
/// decoding): the same rules, the same value.
double ValReal(std::string_view s);
/// A plain decimal field, -?digits(.digits)? (the form of nearly every number
/// in a host's file): true and its value as ValReal reads it, or false for
/// any other field.
bool ReadPlainDecimal(std::string_view s, double& value);

/// The shortest general form with at most 15 significant digits, fixed for
/// magnitudes from 0.0001 to below 1e15, otherwise scientific ("1.5E-5").
/// Always written with a period: it writes the numbers of the interchange
/// file, whose readers accept nothing else.
std::u16string RealStr(double v);

/// The longest text of RealStr, in code units: a sign, 15 digits, a point,
/// "E" and a signed three-digit exponent; or a sign, "0.", three zeros and 15
/// digits.
inline constexpr std::size_t kRealStrMaxLength = 24;

/// RealStr written into out instead of a text of its own, for the writer,
/// which builds whole command lines so; returns the count of code units.
std::size_t RealStrTo(double v, char16_t (&out)[kRealStrMaxLength]);

/// The value with exactly n decimals (0 to 18; above 18 gives 2, below 0
/// gives 0) and digit grouping, in the user's regional separators: for texts
/// shown to the user. An infinity or not-a-number is written as RealStr does.
std::u16string RealStrN(std::int32_t n, double v);
/// RealStrN's digits with a period and no grouping, whatever the user's
/// settings: for texts that must read alike on every machine.
std::u16string RealStrFixed(std::int32_t n, double v);

/// Packed RGB value r + 256 g + 65536 b, components not masked.
std::int32_t MakeRGB(std::int32_t r, std::int32_t g, std::int32_t b);

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------

std::int32_t TextLen(std::u16string_view s);
/// The code unit at position i as a one-character text (i in 0 to length-1).
std::u16string TextChar(std::u16string_view s, std::int32_t i);
/// Position of the first occurrence of sub in s; -1 when absent or when sub
/// or s is empty.
std::int32_t TextPos(std::u16string_view sub, std::u16string_view s);
/// The tail of s from position k (negative k counts as 0).
std::u16string TextFrom(std::u16string_view s, std::int32_t k);
/// At most n code units of s from position k (negative k counts as 0).
std::u16string TextMid(std::u16string_view s, std::int32_t k, std::int32_t n);
/// s without ideographic spaces, blanks and control characters.
std::u16string StripSpaces(std::u16string_view s);
/// The lines of a text, cut at CR LF, a lone CR and a lone LF; a last line
/// without a line break counts, an empty text has no lines.
std::vector<std::u16string> SplitLines(std::u16string_view text);
/// Printable ASCII or half-width katakana and punctuation (U+FF61..U+FF9F).
bool IsHalfWidth(std::u16string_view c);
/// 1 for a high surrogate, 2 for a low surrogate, 0 otherwise.
std::int32_t SurrogateKind(std::u16string_view c);

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

/// True when name is an existing file (not a folder); false for an empty name.
bool ExistFile(const std::u16string& name);
/// Deletes the file; true when it was deleted; false for an empty name.
bool RemoveFile(const std::u16string& name);

// ---------------------------------------------------------------------------
// Plane geometry
// ---------------------------------------------------------------------------

/// True when a and b differ by at most 1e-10.
bool SameReal(double a, double b);
/// The same direction in degrees, 0 to below 360; an infinite or undefined
/// angle gives 0.
double NormDeg(double a);
/// Distance between two points; the true distance also where the squares of
/// the differences would overflow or underflow.
double PointDist(double x1, double y1, double x2, double y2);
/// Direction of (dx, dy) in radians, 0 to below 2 x 3.14159265358979.
double PointAngle(double dx, double dy);
/// Direction of (dx, dy) in degrees, 0 to below 360.
double PointAngleDeg(double dx, double dy);
/// (x, y) turned by a degrees about (cx, cy).
void RotatePoint(double x, double y, double cx, double cy, double a, double& xr,
                 double& yr);
/// y of (x, y) turned by a radians about (cx, cy).
double RotateY(double x, double y, double cx, double cy, double a);
/// Distance of (px, py) from the infinite line through the first two points.
double LineDist(double x1, double y1, double x2, double y2, double px,
                double py);
/// Circle through three points; false (and outputs 0) when they are in line.
bool Circle3P(double x1, double y1, double x2, double y2, double x3, double y3,
              double& cx, double& cy, double& r);
/// Parametric angle in degrees of (px, py) about the ellipse (a negative
/// flattening: the mirrored ellipse as drawn; none: the circle).
double EllipseAngle(double px, double py, double cx, double cy, double he,
                    double ka);
/// An arc of flattening he is circular: |he - 1| at most the geometry's
/// tolerance (1e-10). ArcLength, ArcPoint and divchain's chain share it.
bool IsCircular(double he);
/// The angle a in degrees, whole turns taken off (exactly) when it lies more
/// than a turn from 0; an angle from -360 to 360 is returned as it is.
double WithinTurn(double a);
/// The arc's sweep as drawn from its start angle sa to its end angle ea, in
/// degrees: ea - sa reduced into [0, 360). Exactly 360 where ea = sa + 360 (a
/// closed arc, as the host writes it from 0 to 360) and where a sweep just
/// short of a turn rounds to it; NaN for an angle that is not finite.
double ArcSweep(double sa, double ea);
/// Length of the arc over its sweep (elliptic arcs sampled in 3600 pieces,
/// each the circle through three samples or, where Circle3P finds none, the
/// chord, as ArcPoint walks it; a negative flattening measures the mirrored
/// ellipse as drawn).
double ArcLength(double r, double he, double sa, double ea, double ka);
/// The point at path distance d from (px, py) along the arc, towards its end
/// angle when dir >= 0 (counter-clockwise, clockwise on an ellipse of
/// negative flattening), back towards its start otherwise. On an elliptic arc a
/// distance beyond the arc's whole sweep from (px, py) gives the end of that
/// sweep.
void ArcPoint(double px, double py, double dir, double d, double cx, double cy,
              double r, double he, double sa, double ea, double ka, double& x,
              double& y);
