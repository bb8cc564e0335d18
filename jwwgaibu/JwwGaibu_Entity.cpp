// Entity commands of the interchange file: lines, polylines, points, marks,
// circles, arcs, texts, dimensions and solids, each appended to the output
// buffer as the host reads them. Degenerate geometry sends nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "jwwgaibu/HostCodes.h"
#include "jwwgaibu/JwwGaibu.h"
#include "myfunc/MyFunc.h"

namespace {

using namespace jwwgaibu;

/// The most values a command line carries after its keyword ("sl" with four
/// corners, a ring solid); further values are dropped.
constexpr std::size_t kMaxCommandValues = 8;

/// A command line: the keyword, then each field after one blank. The line is
/// gathered in a buffer on the stack (numbers written straight into it) and
/// goes to the output buffer from there, without a text of its own. A line
/// too long for the stack buffer (a long text) goes on in a heap string.
class CommandLine {
 public:
  explicit CommandLine(std::u16string_view keyword) { Append(keyword); }
  CommandLine& operator<<(double v) {
    char16_t text[kRealStrMaxLength];
    return Add(std::u16string_view(text, RealStrTo(v, text)));
  }
  CommandLine& Int(std::int32_t v) { return Add(IntStr(v)); }
  /// A blank, a double quote, then the text to the end of the line.
  CommandLine& Quoted(std::u16string_view text) {
    quoted_ = text;
    hasQuoted_ = true;
    return *this;
  }
  /// The line, for the output buffer (once). A plain line has no keyword,
  /// and no blank before its first field.
  std::u16string_view Take() {
    if (hasQuoted_) {
      Append(u" \"");
      Append(quoted_);
    }
    if (!heap_.empty()) return heap_;
    return std::u16string_view(stack_.data(), size_);
  }

 private:
  CommandLine& Add(std::u16string_view field) {
    if (fields_ == kMaxCommandValues) return *this;
    if (fields_ > 0 || size_ > 0 || !heap_.empty()) Append(u" ");
    Append(field);
    ++fields_;
    return *this;
  }
  void Append(std::u16string_view s) {
    if (heap_.empty() && size_ + s.size() <= stack_.size()) {
      std::copy(s.begin(), s.end(), stack_.data() + size_);
      size_ += s.size();
      return;
    }
    if (heap_.empty()) heap_.assign(stack_.data(), size_);
    heap_ += s;
  }

  std::array<char16_t, 160> stack_;
  std::size_t size_ = 0;  ///< code units used in stack_
  std::u16string heap_;   ///< the whole line once it outgrew stack_
  std::size_t fields_ = 0;
  std::u16string_view quoted_;
  bool hasQuoted_ = false;
};

CommandLine PlainLine(double x1, double y1, double x2, double y2) {
  CommandLine line(u"");
  line << x1 << y1 << x2 << y2;
  return line;
}

/// Keyword of the host's text command for text code no ("ch" for a code
/// outside 0..9).
std::u16string_view TextKeyword(std::int32_t no) {
  return no >= 1 && no <= kMaxTextNo ? kTextWords[static_cast<std::size_t>(no)]
                                     : kTextWords[0];
}

/// A circular solid's command up to its last value: centre, radius,
/// flattening, tilt, start and sweep angles.
CommandLine RoundSolidLine(std::u16string_view keyword, double x, double y,
                           double r, double h, double ka, double sa,
                           double da) {
  CommandLine line(keyword);
  line << x << y << r << h << ka << sa << da;
  return line;
}

/// |v| in extended precision.
long double Mag(double v) { return std::fabs(static_cast<long double>(v)); }

}  // namespace

// ---- Geometry checks shared with the entity store ---------------------------

bool TJGdata::Coincide(double px, double py, double qx, double qy) {
  return std::fabs(static_cast<long double>(qx) - px) < kEntTol &&
         std::fabs(static_cast<long double>(qy) - py) < kEntTol;
}

bool TJGdata::NearZero(double v) { return Mag(v) <= kEntTol; }

bool TJGdata::RingOk(double r, double ri) {
  return r > kEntTol && ri > kEntTol &&
         ri < static_cast<long double>(r) - kEntTol;
}

int TJGdata::Solid4Corners(const double (&xy)[8], double (&tri)[6]) {
  const auto same = [&xy](int a, int b) {
    return Coincide(xy[2 * a], xy[2 * a + 1], xy[2 * b], xy[2 * b + 1]);
  };
  const auto triangle = [&xy, &tri](int a, int b, int c) {
    int k = 0;
    for (const int corner : {a, b, c}) {
      tri[k++] = xy[2 * corner];
      tri[k++] = xy[2 * corner + 1];
    }
    return 3;
  };
  // A corner that repeats its neighbour leaves a triangle; one that repeats
  // the opposite corner folds the solid flat.
  if (same(1, 0)) return triangle(0, 2, 3);
  if (same(2, 0)) return 0;
  if (same(3, 0)) return triangle(0, 1, 2);
  if (same(2, 1)) return triangle(0, 1, 3);
  if (same(3, 1)) return 0;
  if (same(3, 2)) return triangle(0, 1, 2);
  return 4;
}

std::u16string TJGdata::DimLengthText(double x1, double y1, double x2,
                                      double y2) {
  // The length rounded to the nearest multiple of the tolerance, halves up,
  // so that a length like 99.99999999999997 is written as 100.
  const long double d = PointDist(x1, y1, x2, y2);
  const long double rounded = std::floor(d / kEntTol + 0.5L) * kEntTol;
  return RealStr(static_cast<double>(rounded));
}

// ---- Lines and polylines ----------------------------------------------------

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
  if (Coincide(x1, y1, x2, y2)) return;
  SendLine(PlainLine(x1, y1, x2, y2).Take());
}

void TJGdata::S_PLineStart() { SendLine(u"pl"); }

void TJGdata::S_PLineEnd() { SendLine(u"#"); }

void TJGdata::S_PLine() {
  // Never past the segments actually held, whatever the count says.
  const std::int32_t n = std::min<std::int64_t>(
      t_PLineN, static_cast<std::int64_t>(t_PLine.size()));
  if (n <= 0) return;
  if (n == 1) {
    const TJwwPLine& p = t_PLine[0];
    S_Line(p.x1, p.y1, p.x2, p.y2);
    return;
  }
  S_PLineStart();
  for (std::int32_t i = 0; i < n; ++i) {
    const TJwwPLine& p = t_PLine[static_cast<std::size_t>(i)];
    S_Line(p.x1, p.y1, p.x2, p.y2);
  }
  S_PLineEnd();
}

void TJGdata::S_PLineReset() {
  t_PLineN = 0;
  t_PLine.clear();
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
  // The segment array grows by one per segment and always matches the count.
  t_PLine.resize(static_cast<std::size_t>(std::max(t_PLineN, 0)));
  t_PLine.push_back(TJwwPLine{px1, py1, px2, py2});
  t_PLineN = static_cast<std::int32_t>(t_PLine.size());
}

// ---- Points, marks, circles and arcs ----------------------------------------

void TJGdata::S_Ten(double x, double y) {
  CommandLine line(u"pt");
  line << x << y;
  SendLine(line.Take());
}

void TJGdata::S_Mark(double x, double y, double bai, double ang,
                     std::int32_t cod) {
  cod = MarkCodeOrDefault(cod);
  if (NearZero(bai)) bai = 1.0;
  CommandLine line(u"pt");
  line << x << y << bai << ang;
  line.Int(cod);
  SendLine(line.Take());
}

void TJGdata::S_Circle(double x, double y, double r) {
  if (r <= kEntTol) return;
  CommandLine line(u"ci");
  line << x << y << r;
  SendLine(line.Take());
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea,
                    double h, double ka) {
  if (r <= kEntTol || NearZero(h)) return;
  CommandLine line(u"ci");
  line << x << y << r << sa << ea << h << ka;
  SendLine(line.Take());
}

// ---- Texts and dimensions ---------------------------------------------------

void TJGdata::S_Text(std::int32_t no, double x1, double y1, double x2,
                     double y2, const std::u16string& m) {
  // (x2, y2) is the direction vector of the text, not a second point.
  if (NearZero(x2) && NearZero(y2)) return;
  if (StripSpaces(m).empty()) return;
  CommandLine line(TextKeyword(no));
  line << x1 << y1 << x2 << y2;
  line.Quoted(m);
  SendLine(line.Take());
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1,
                    double ty1, double tx2, double ty2,
                    const std::u16string& m) {
  if (Coincide(lx1, ly1, lx2, ly2)) return;
  if (NearZero(tx2) && NearZero(ty2)) return;
  std::u16string text =
      StripSpaces(m).empty() ? DimLengthText(lx1, ly1, lx2, ly2) : m;
  SendLine(u"msg");
  SendLine(PlainLine(lx1, ly1, lx2, ly2).Take());
  CommandLine cs(u"cs");
  cs << tx1 << ty1 << tx2 << ty2;
  cs.Quoted(u"");
  SendLine(cs.Take());
  // The text goes on a buffer line of its own; saving joins it to the "cs"
  // line, where the host reads it.
  SendMem(std::move(text));
  dimTextLines_.push_back(t_MemN - 1);
}

// ---- Solids -----------------------------------------------------------------

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
  if (Coincide(x1, y1, x2, y2)) return;
  CommandLine line(u"sl");
  line << x1 << y1 << x2 << y2;
  SendLine(line.Take());
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3,
                       double y3) {
  if (Coincide(x1, y1, x2, y2) || Coincide(x2, y2, x3, y3) ||
      Coincide(x3, y3, x1, y1)) {
    return;
  }
  CommandLine line(u"sl");
  line << x1 << y1 << x2 << y2 << x3 << y3;
  SendLine(line.Take());
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3,
                       double y3, double x4, double y4) {
  const double xy[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
  double tri[6] = {};
  const int corners = Solid4Corners(xy, tri);
  if (corners == 3) S_Solid3(tri[0], tri[1], tri[2], tri[3], tri[4], tri[5]);
  if (corners != 4) return;
  CommandLine line(u"sl");
  line << x1 << y1 << x2 << y2 << x3 << y3 << x4 << y4;
  SendLine(line.Take());
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka,
                       double sa, double da, std::int32_t cod) {
  if (r <= kEntTol || NearZero(h) || !IsSolidCCode(cod)) return;
  SendLine(RoundSolidLine(u"sc", x, y, r, h, ka, sa, da).Int(cod).Take());
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka,
                       double sa, double da, std::int32_t cod) {
  if (r <= kEntTol || NearZero(h) || !IsSolidECode(cod)) return;
  SendLine(RoundSolidLine(u"se", x, y, r, h, ka, sa, da).Int(cod).Take());
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka,
                       double sa, double da, double ri) {
  if (!RingOk(r, ri) || NearZero(h)) return;
  SendLine((RoundSolidLine(u"so", x, y, r, h, ka, sa, da) << ri).Take());
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka,
                       double sa, double da, double ri) {
  if (!RingOk(r, ri) || NearZero(h)) return;
  SendLine((RoundSolidLine(u"sg", x, y, r, h, ka, sa, da) << ri).Take());
}
