// RunPicture: the SVG picture of a run. The model is mapped onto the picture
// once (Frame); every element is then written in picture pixels, so that
// strokes, marks and letters keep their size whatever the drawing's scale.
#include "tools/RunPicture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string_view>
#include <system_error>

#include "chain/EndpointTable.h"
#include "myfunc/MyFunc.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace runpicture {
namespace {

// ---- Layout, in picture pixels

constexpr double kPictureWidth = 800;
/// Room left free around the drawing and the legend.
constexpr double kMargin = 24;
constexpr double kDrawingWidth = kPictureWidth - 2 * kMargin;
/// The drawing is at most this high; a tall chain is scaled down to it.
constexpr double kMaxDrawingHeight = 560;
/// Gap between the drawing and the legend, and the height of a legend row.
constexpr double kLegendGap = 28;
constexpr double kLegendRow = 20;
/// Length of a legend row's sample line, and the gap before its text.
constexpr double kSampleLength = 28;
constexpr double kSampleGap = 10;
constexpr double kLegendFontSize = 13;
constexpr double kLabelFontSize = 11;

constexpr double kPickedStroke = 1.5;
constexpr double kWalkedStroke = 3;
constexpr double kTickStroke = 1.2;
constexpr double kPointRadius = 2.5;
constexpr double kStartRadius = 6;
constexpr double kStartStroke = 2;

constexpr std::string_view kPickedColour = "#9e9e9e";
constexpr std::string_view kWalkedColour = "#3b7dd8";
constexpr std::string_view kStartColour = "#2e7d32";
constexpr std::string_view kPointColour = "#d32f2f";
constexpr std::string_view kTickColour = "#d32f2f";
constexpr std::string_view kLabelColour = "#333333";

// ---- Geometry

/// An arc is drawn as pieces of at most this parametric sweep (degrees):
/// below a half turn, the SVG arc command's large-arc flag is always 0.
constexpr double kArcPieceDeg = 90;
/// The bounds of an arc are taken from its points this many degrees of
/// parameter apart (and its ends): off by at most 0.004 % of its radius.
constexpr double kBoundsStepDeg = 1;
/// A drawing whose extent in x or y is at most this (mm) is drawn as if it
/// had this extent: a single point or a vertical line still has a scale.
constexpr double kMinExtent = 1e-3;

struct Point {
  double x = 0.0;
  double y = 0.0;
};

/// The point of the arc's ellipse at parametric angle theta (degrees), where
/// the chain search puts it.
Point ArcPointAt(const TJwwEntArc& a, double theta) {
  const chain::PlanePoint p = chain::ArcEnd(a, theta);
  return {p.x, p.y};
}

/// The counter-clockwise sweep from sa to ea in degrees, as the walk takes
/// it, but (0, 360]: a closed arc is drawn whole.
double DrawnSweep(const TJwwEntArc& a) {
  const double sweep = ArcSweep(a.sa, a.ea);
  if (sweep <= chain::kClosedSweep || 360 - sweep <= chain::kClosedSweep)
    return 360;
  return sweep;
}

bool Finite(double v) { return std::isfinite(v); }

bool LineFinite(const TJwwEntLine& l) {
  return Finite(l.x1) && Finite(l.y1) && Finite(l.x2) && Finite(l.y2);
}

bool CircleFinite(const TJwwEntCircle& c) {
  return Finite(c.cx) && Finite(c.cy) && Finite(c.cr);
}

bool ArcFinite(const TJwwEntArc& a) {
  return Finite(a.cx) && Finite(a.cy) && Finite(a.cr) && Finite(a.sa) &&
         Finite(a.ea) && Finite(a.he) && Finite(a.ka);
}

/// The entries of a table that are in use: its count, bounded by its length.
template <typename T>
std::span<const T> InUse(const std::vector<T>& table, std::int32_t count) {
  const std::size_t n = std::min<std::size_t>(
      static_cast<std::size_t>(std::max<std::int32_t>(count, 0)), table.size());
  return {table.data(), n};
}

/// The smallest box around everything drawn.
class Bounds {
 public:
  void Add(Point p) {
    if (!Finite(p.x) || !Finite(p.y)) return;
    if (empty_) {
      minX_ = maxX_ = p.x;
      minY_ = maxY_ = p.y;
      empty_ = false;
      return;
    }
    minX_ = std::min(minX_, p.x);
    maxX_ = std::max(maxX_, p.x);
    minY_ = std::min(minY_, p.y);
    maxY_ = std::max(maxY_, p.y);
    empty_ = false;
  }
  void Add(const TJwwEntLine& l) {
    if (!LineFinite(l)) return;
    Add(Point{l.x1, l.y1});
    Add(Point{l.x2, l.y2});
  }
  void Add(const TJwwEntCircle& c) {
    if (!CircleFinite(c)) return;
    const double r = std::fabs(c.cr);
    Add(Point{c.cx - r, c.cy - r});
    Add(Point{c.cx + r, c.cy + r});
  }
  void Add(const TJwwEntArc& a) {
    if (!ArcFinite(a)) return;
    const double sweep = DrawnSweep(a);
    const int steps = static_cast<int>(std::ceil(sweep / kBoundsStepDeg));
    for (int k = 0; k <= steps; ++k) {
      Add(ArcPointAt(a, a.sa + sweep * k / steps));
    }
  }
  bool Empty() const { return empty_; }
  double MinX() const { return minX_; }
  double MaxX() const { return maxX_; }
  double MinY() const { return minY_; }
  double MaxY() const { return maxY_; }

 private:
  bool empty_ = true;
  double minX_ = 0.0, maxX_ = 0.0, minY_ = 0.0, maxY_ = 0.0;
};

/// The mapping of the model onto the picture: scaled to fit the drawing
/// area, aspect kept, centred across, y up.
class Frame {
 public:
  explicit Frame(const Bounds& b) {
    double ex = 0;
    double ey = 0;
    if (!b.Empty()) {
      // Halves first: the centre and extent of coordinates near the largest
      // double stay finite.
      centreX_ = b.MinX() / 2 + b.MaxX() / 2;
      centreY_ = b.MinY() / 2 + b.MaxY() / 2;
      ex = 2 * (b.MaxX() / 2 - b.MinX() / 2);
      ey = 2 * (b.MaxY() / 2 - b.MinY() / 2);
    }
    if (!(ex > kMinExtent)) ex = kMinExtent;
    if (!(ey > kMinExtent)) ey = kMinExtent;
    scale_ = std::min(kDrawingWidth / ex, kMaxDrawingHeight / ey);
    if (!Finite(scale_) || scale_ <= 0) scale_ = 1;
    height_ = ey * scale_;
  }
  /// The drawing's centre goes to the middle of the drawing area.
  Point Map(Point p) const {
    return {kMargin + kDrawingWidth / 2 + (p.x - centreX_) * scale_,
            kMargin + height_ / 2 - (p.y - centreY_) * scale_};
  }
  double Scale() const { return scale_; }
  /// Height in pixels of the drawing area.
  double DrawingHeight() const { return height_; }

 private:
  double centreX_ = 0.0;
  double centreY_ = 0.0;
  double scale_ = 1.0;
  double height_ = 0.0;
};

// ---- SVG text

/// A picture coordinate with two decimals (a hundredth of a pixel); a value
/// that is not finite is written as 0.
void AppendNumber(std::string& out, double v) {
  if (!Finite(v)) v = 0;
  if (v == 0) v = 0;  // no "-0.00"
  char buf[64];
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  if (ec != std::errc{}) {
    out.push_back('0');
    return;
  }
  // Trailing zeros of the fraction carry nothing: "12.50" -> "12.5", "3.00"
  // -> "3".
  char* last = end;
  while (last > buf && last[-1] == '0') --last;
  if (last > buf && last[-1] == '.') --last;
  if (last == buf || (last == buf + 1 && buf[0] == '-')) {
    out.push_back('0');
    return;
  }
  out.append(buf, last);
}

/// Text as XML character data or attribute value: markup characters escaped,
/// characters XML does not allow (controls, lone surrogates) as U+FFFD.
void AppendText(std::string& out, std::u16string_view text) {
  std::u16string clean;
  clean.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char16_t c = text[k];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    const bool low = c >= 0xDC00 && c <= 0xDFFF;
    if (high && k + 1 < text.size() && text[k + 1] >= 0xDC00 &&
        text[k + 1] <= 0xDFFF) {
      clean.push_back(c);
      clean.push_back(text[++k]);
    } else if (high || low || (c < 0x20 && c != u'\t') || c == 0xFFFE ||
               c == 0xFFFF) {
      clean.push_back(u'\uFFFD');
    } else {
      clean.push_back(c);
    }
  }
  for (const char ch : platform::EncodeUtf8(clean)) {
    switch (ch) {
      case '&':
        out.append("&amp;");
        break;
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      case '"':
        out.append("&quot;");
        break;
      default:
        out.push_back(ch);
    }
  }
}

/// The model coordinates of a point as the interchange file writes them.
std::u16string ModelText(Point p) {
  return RealStr(p.x) + u", " + RealStr(p.y);
}

/// Writes one SVG document; each function appends one element or group.
class SvgWriter {
 public:
  SvgWriter(const Frame& frame, std::string& out) : frame_(frame), out_(out) {}

  void Open(std::string_view cls, std::string_view attributes) {
    out_.append("<g class=\"").append(cls).append("\" ");
    out_.append(attributes).append(">\n");
  }
  void Close() { out_.append("</g>\n"); }

  void Line(Point a, Point b) {
    out_.append("<line");
    Attr(" x1", a.x);
    Attr(" y1", a.y);
    Attr(" x2", b.x);
    Attr(" y2", b.y);
    out_.append("/>\n");
  }
  void Circle(Point c, double r, std::u16string_view title) {
    out_.append("<circle");
    Attr(" cx", c.x);
    Attr(" cy", c.y);
    Attr(" r", r);
    if (title.empty()) {
      out_.append("/>\n");
      return;
    }
    out_.append("><title>");
    AppendText(out_, title);
    out_.append("</title></circle>\n");
  }

  void ModelLine(const TJwwEntLine& l) {
    if (!LineFinite(l)) return;
    Line(frame_.Map({l.x1, l.y1}), frame_.Map({l.x2, l.y2}));
  }
  void ModelCircle(const TJwwEntCircle& c) {
    if (!CircleFinite(c)) return;
    Circle(frame_.Map({c.cx, c.cy}), std::fabs(c.cr) * frame_.Scale(), {});
  }
  /// An arc as a path of SVG elliptic-arc pieces. On the picture y points
  /// down, so the model's counter-clockwise is the SVG's negative sweep when
  /// the ellipse's second semi-axis (cr x he) points along +y before the
  /// turn by ka, and the positive one when he is negative.
  void ModelArc(const TJwwEntArc& a) {
    if (!ArcFinite(a)) return;
    const double sweep = DrawnSweep(a);
    const int pieces = static_cast<int>(std::ceil(sweep / kArcPieceDeg));
    const double rx = std::fabs(a.cr) * frame_.Scale();
    const double ry = std::fabs(a.cr * a.he) * frame_.Scale();
    const char sweepFlag = a.he >= 0 ? '0' : '1';
    const Point s = frame_.Map(ArcPointAt(a, a.sa));
    out_.append("<path d=\"M");
    AppendNumber(out_, s.x);
    out_.push_back(' ');
    AppendNumber(out_, s.y);
    for (int k = 1; k <= pieces; ++k) {
      const Point e = frame_.Map(ArcPointAt(a, a.sa + sweep * k / pieces));
      out_.append(" A");
      AppendNumber(out_, rx);
      out_.push_back(' ');
      AppendNumber(out_, ry);
      out_.push_back(' ');
      AppendNumber(out_, -a.ka);
      out_.append(" 0 ").push_back(sweepFlag);
      out_.push_back(' ');
      AppendNumber(out_, e.x);
      out_.push_back(' ');
      AppendNumber(out_, e.y);
    }
    out_.append("\"/>\n");
  }

  /// A text standing at (x1, y1), its baseline along the vector (x2, y2).
  void ModelLabel(const TJwwEntText& t) {
    if (!Finite(t.x1) || !Finite(t.y1)) return;
    const Point p = frame_.Map({t.x1, t.y1});
    double angle = 0;
    if (Finite(t.x2) && Finite(t.y2) && (t.x2 != 0 || t.y2 != 0)) {
      angle = std::atan2(t.y2, t.x2) * 180 / std::numbers::pi;
    }
    out_.append("<text");
    Attr(" x", p.x);
    Attr(" y", p.y);
    if (angle != 0) {
      out_.append(" transform=\"rotate(");
      AppendNumber(out_, -angle);
      out_.push_back(' ');
      AppendNumber(out_, p.x);
      out_.push_back(' ');
      AppendNumber(out_, p.y);
      out_.append(")\"");
    }
    out_.push_back('>');
    AppendText(out_, t.st);
    out_.append("</text>\n");
  }

  /// Text at picture coordinates.
  void Text(Point p, std::u16string_view text) {
    out_.append("<text");
    Attr(" x", p.x);
    Attr(" y", p.y);
    out_.push_back('>');
    AppendText(out_, text);
    out_.append("</text>\n");
  }

  void Raw(std::string_view s) { out_.append(s); }

 private:
  void Attr(std::string_view name, double v) {
    out_.append(name).append("=\"");
    AppendNumber(out_, v);
    out_.push_back('"');
  }

  const Frame& frame_;
  std::string& out_;
};

/// Group attributes of a stroked, unfilled group.
std::string Stroke(std::string_view colour, double width) {
  std::string s = "fill=\"none\" stroke=\"";
  s.append(colour).append("\" stroke-width=\"");
  AppendNumber(s, width);
  s.append("\" stroke-linecap=\"round\" stroke-linejoin=\"round\"");
  return s;
}

std::string Fill(std::string_view colour) {
  std::string s = "fill=\"";
  s.append(colour).append("\"");
  return s;
}

/// The marker of indicated point 1: a ring with a cross.
void StartMark(SvgWriter& svg, Point c, std::u16string_view title) {
  svg.Circle(c, kStartRadius, title);
  svg.Line({c.x - kStartRadius, c.y}, {c.x + kStartRadius, c.y});
  svg.Line({c.x, c.y - kStartRadius}, {c.x, c.y + kStartRadius});
}

std::u16string Count(std::u16string_view what, std::size_t n,
                     std::u16string_view unit) {
  std::u16string s(what);
  s += u"（";
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  s += IntStr(static_cast<std::int32_t>(
      std::min<std::size_t>(n, static_cast<std::size_t>(kMax))));
  s += unit;
  s += u"）";
  return s;
}

}  // namespace

std::vector<std::u16string> CommentLines(std::u16string_view text) {
  std::vector<std::u16string> comments;
  // Lines end at CR LF, a lone CR or a lone LF, and the text at its first
  // NUL, as the host interface reads them.
  text = text.substr(0, text.find(u'\0'));
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of(u"\r\n", pos);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view line = text.substr(pos, end - pos);
    if (line.starts_with(u"h#")) comments.emplace_back(line.substr(2));
    pos = end;
    if (pos < text.size() && text[pos] == u'\r') ++pos;
    if (pos < text.size() && text[pos] == u'\n') ++pos;
  }
  return comments;
}

std::string DrawRun(const TJGdata& before, const TJGdata& after,
                    std::span<const std::u16string> comments,
                    std::span<const ChainSegment> walked) {
  const auto lines = InUse(before.EntLine, before.EntLineN);
  const auto circles = InUse(before.EntCirc, before.EntCircN);
  const auto arcs = InUse(before.EntArc, before.EntArcN);
  const auto points = InUse(after.EntPnt, after.EntPntN);
  const auto ticks = InUse(after.EntLine, after.EntLineN);
  const auto labels = InUse(after.EntText, after.EntTextN);
  const bool hasStart = before.IPoints.size() > 1 && before.IPoints[1].flg;
  const Point start =
      hasStart ? Point{before.IPoints[1].x, before.IPoints[1].y} : Point{};

  Bounds bounds;
  for (const auto& l : lines) bounds.Add(l);
  for (const auto& c : circles) bounds.Add(c);
  for (const auto& a : arcs) bounds.Add(a);
  for (const auto& s : walked) {
    std::visit([&bounds](const auto& e) { bounds.Add(e); }, s);
  }
  if (hasStart) bounds.Add(start);
  for (const auto& p : points) bounds.Add(Point{p.px, p.py});
  for (const auto& l : ticks) bounds.Add(l);
  for (const auto& t : labels) bounds.Add(Point{t.x1, t.y1});
  const Frame frame(bounds);

  // The legend's rows: a sample and a text each, then the comments.
  const std::size_t rows = 2 + (walked.empty() ? 0 : 1) +
                           (ticks.empty() ? 0 : 1) + (labels.empty() ? 0 : 1) +
                           (hasStart ? 1 : 0) + comments.size();
  const double legendTop = kMargin + frame.DrawingHeight() + kLegendGap;
  const double height = legendTop + static_cast<double>(rows) * kLegendRow +
                        kMargin - kLegendRow / 2;

  std::string out;
  out.reserve(4096 + 96 * (lines.size() + circles.size() + arcs.size() +
                           walked.size() + points.size() + ticks.size() +
                           labels.size()));
  SvgWriter svg(frame, out);
  out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  out.append("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
  AppendNumber(out, kPictureWidth);
  out.append("\" height=\"");
  AppendNumber(out, height);
  out.append("\" viewBox=\"0 0 ");
  AppendNumber(out, kPictureWidth);
  out.push_back(' ');
  AppendNumber(out, height);
  out.append("\" font-family=\"sans-serif\">\n");
  out.append("<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");

  svg.Open("picked", Stroke(kPickedColour, kPickedStroke));
  for (const auto& l : lines) svg.ModelLine(l);
  for (const auto& c : circles) svg.ModelCircle(c);
  for (const auto& a : arcs) svg.ModelArc(a);
  svg.Close();

  if (!walked.empty()) {
    svg.Open("walked", Stroke(kWalkedColour, kWalkedStroke));
    for (const auto& s : walked) {
      if (const auto* l = std::get_if<TJwwEntLine>(&s)) {
        svg.ModelLine(*l);
      } else {
        svg.ModelArc(std::get<TJwwEntArc>(s));
      }
    }
    svg.Close();
  }

  if (!ticks.empty()) {
    svg.Open("ticks", Stroke(kTickColour, kTickStroke));
    for (const auto& l : ticks) svg.ModelLine(l);
    svg.Close();
  }

  svg.Open("points", Fill(kPointColour));
  for (const auto& p : points) {
    if (!Finite(p.px) || !Finite(p.py)) continue;
    svg.Circle(frame.Map({p.px, p.py}), kPointRadius, ModelText({p.px, p.py}));
  }
  svg.Close();

  if (!labels.empty()) {
    std::string attributes = Fill(kLabelColour);
    attributes.append(" font-size=\"");
    AppendNumber(attributes, kLabelFontSize);
    attributes.push_back('"');
    svg.Open("labels", attributes);
    for (const auto& t : labels) svg.ModelLabel(t);
    svg.Close();
  }

  if (hasStart && Finite(start.x) && Finite(start.y)) {
    svg.Open("start", Stroke(kStartColour, kStartStroke));
    StartMark(svg, frame.Map(start), u"指示点1 " + ModelText(start));
    svg.Close();
  }

  // The legend: one row per kind drawn, the sample left of its text.
  std::string legendAttributes = "font-size=\"";
  AppendNumber(legendAttributes, kLegendFontSize);
  legendAttributes.append("\" fill=\"#000000\"");
  svg.Open("legend", legendAttributes);
  double y = legendTop;
  const double textX = kMargin + kSampleLength + kSampleGap;
  // The text's baseline sits a third of the letter height below the row's
  // middle, where the sample is drawn.
  const double baseline = kLegendFontSize / 3;
  auto sampleLine = [&](std::string_view colour, double width) {
    svg.Open("sample", Stroke(colour, width));
    svg.Line({kMargin, y}, {kMargin + kSampleLength, y});
    svg.Close();
  };
  auto row = [&](std::u16string_view text) {
    svg.Text({textX, y + baseline}, text);
    y += kLegendRow;
  };
  sampleLine(kPickedColour, kPickedStroke);
  row(Count(u"選択した線・円弧・円",
            lines.size() + circles.size() + arcs.size(), u"本"));
  if (!walked.empty()) {
    sampleLine(kWalkedColour, kWalkedStroke);
    row(u"分割した連続線");
  }
  if (hasStart) {
    svg.Open("sample", Stroke(kStartColour, kStartStroke));
    StartMark(svg, {kMargin + kSampleLength / 2, y}, {});
    svg.Close();
    row(u"指示点1（分割の開始点）");
  }
  svg.Open("sample", Fill(kPointColour));
  svg.Circle({kMargin + kSampleLength / 2, y}, kPointRadius, {});
  svg.Close();
  row(Count(u"分割点", points.size(), u"点"));
  if (!ticks.empty()) {
    sampleLine(kTickColour, kTickStroke);
    row(Count(u"目盛り", ticks.size(), u"本"));
  }
  if (!labels.empty()) {
    svg.Text({kMargin, y + baseline}, u"12");
    row(Count(u"ラベル", labels.size(), u"個"));
  }
  for (const auto& c : comments) {
    svg.Text({kMargin, y + baseline}, c);
    y += kLegendRow;
  }
  svg.Close();
  out.append("</svg>\n");
  return out;
}

bool DrawRunFiles(const std::u16string& beforePath,
                  const std::u16string& afterPath, std::string& svg,
                  std::span<const ChainSegment> walked) {
  svg.clear();
  std::string beforeBytes;
  std::string afterBytes;
  if (!platform::ReadWholeFile(beforePath, beforeBytes) ||
      !platform::ReadWholeFile(afterPath, afterBytes)) {
    return false;
  }
  TJGdata before;
  TJGdata after;
  if (!before.OpenTempFile(beforePath)) return false;
  std::vector<std::u16string> comments;
  // A file the program left as the host wrote it (Cancel, or a failure)
  // holds the picked entities, not output: nothing was written back.
  if (afterBytes == beforeBytes) {
    comments.emplace_back(u"書き戻しなし（ファイルは元のまま）");
  } else {
    if (!after.OpenTempFile(afterPath)) return false;
    platform::TextEncoding encoding{};
    comments = CommentLines(platform::DecodeText(afterBytes, encoding));
  }
  svg = DrawRun(before, after, comments, walked);
  return true;
}

}  // namespace runpicture
