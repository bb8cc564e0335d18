// RunPicture: the SVG picture of a run. The model is mapped onto the picture
// once (its box fitted into the drawing area); every element is then written
// in picture pixels, so that strokes, marks and letters keep their size
// whatever the drawing's scale.
#include "tools/RunPicture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <string_view>
#include <system_error>

#include "chain/ChainPath.h"
#include "chain/EndpointTable.h"
#include "chain/PlaneGeometry.h"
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
/// A chain's start: a square of twice this side, and an arrow this long along
/// the direction of travel with barbs this long, turned 150 degrees from it.
constexpr double kChainStartHalf = 4;
constexpr double kChainArrow = 22;
constexpr double kChainArrowBarb = 7;
constexpr double kArrowBarbTurnDeg = 150;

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

using chain::PlanePoint;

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

// The box around an entity as drawn; an entity with a coordinate that is not
// finite adds nothing.
void AddToBox(chain::PlaneBox& box, const TJwwEntLine& l) {
  if (!LineFinite(l)) return;
  box.Add({l.x1, l.y1});
  box.Add({l.x2, l.y2});
}
void AddToBox(chain::PlaneBox& box, const TJwwEntCircle& c) {
  if (!CircleFinite(c)) return;
  const double r = std::fabs(c.cr);
  box.Add({c.cx - r, c.cy - r});
  box.Add({c.cx + r, c.cy + r});
}
void AddToBox(chain::PlaneBox& box, const TJwwEntArc& a) {
  if (!ArcFinite(a)) return;
  const double sweep = chain::DrawnSweep(a);
  const int steps = static_cast<int>(std::ceil(sweep / kBoundsStepDeg));
  for (int k = 0; k <= steps; ++k) {
    box.Add(chain::ArcEnd(a, a.sa + sweep * k / steps));
  }
}

/// The mapping of the model onto the picture: the box of everything drawn
/// scaled to fit the drawing area, aspect kept, centred across, y up.
chain::PlaneFit FitDrawing(const chain::PlaneBox& box) {
  chain::PlaneFit fit(box, kDrawingWidth, kMaxDrawingHeight, kMinExtent);
  fit.CentreAt(kMargin + kDrawingWidth / 2, kMargin + fit.Height() / 2);
  return fit;
}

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
std::u16string ModelText(PlanePoint p) {
  return RealStr(p.x) + u", " + RealStr(p.y);
}

/// Writes one SVG document; each function appends one element or group.
class SvgWriter {
 public:
  SvgWriter(const chain::PlaneFit& fit, std::string& out)
      : fit_(fit), out_(out) {}

  void Open(std::string_view cls, std::string_view attributes) {
    out_.append("<g class=\"").append(cls).append("\" ");
    out_.append(attributes).append(">\n");
  }
  void Close() { out_.append("</g>\n"); }

  void Line(PlanePoint a, PlanePoint b) {
    out_.append("<line");
    Attr(" x1", a.x);
    Attr(" y1", a.y);
    Attr(" x2", b.x);
    Attr(" y2", b.y);
    out_.append("/>\n");
  }
  void Circle(PlanePoint c, double r, std::u16string_view title) {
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

  /// Opens a group whose tooltip is title (ended by Close).
  void OpenTitled(std::u16string_view title) {
    out_.append("<g><title>");
    AppendText(out_, title);
    out_.append("</title>\n");
  }
  /// A square of side 2 x half centred on c.
  void Square(PlanePoint c, double half) {
    out_.append("<rect");
    Attr(" x", c.x - half);
    Attr(" y", c.y - half);
    Attr(" width", 2 * half);
    Attr(" height", 2 * half);
    out_.append("/>\n");
  }
  /// An open line through the points.
  void Polyline(std::initializer_list<PlanePoint> points) {
    out_.append("<polyline points=\"");
    bool first = true;
    for (const PlanePoint p : points) {
      if (!first) out_.push_back(' ');
      first = false;
      AppendNumber(out_, p.x);
      out_.push_back(',');
      AppendNumber(out_, p.y);
    }
    out_.append("\"/>\n");
  }

  void ModelLine(const TJwwEntLine& l) {
    if (!LineFinite(l)) return;
    Line(fit_.Map({l.x1, l.y1}), fit_.Map({l.x2, l.y2}));
  }
  void ModelCircle(const TJwwEntCircle& c) {
    if (!CircleFinite(c)) return;
    Circle(fit_.Map({c.cx, c.cy}), std::fabs(c.cr) * fit_.Scale(), {});
  }
  /// An arc as a path of SVG elliptic-arc pieces. On the picture y points
  /// down, so the model's counter-clockwise is the SVG's negative sweep when
  /// the ellipse's second semi-axis (cr x he) points along +y before the
  /// turn by ka, and the positive one when he is negative.
  void ModelArc(const TJwwEntArc& a) {
    if (!ArcFinite(a)) return;
    const double sweep = chain::DrawnSweep(a);
    const int pieces = static_cast<int>(std::ceil(sweep / kArcPieceDeg));
    const double rx = std::fabs(a.cr) * fit_.Scale();
    const double ry = std::fabs(a.cr * a.he) * fit_.Scale();
    const char sweepFlag = a.he >= 0 ? '0' : '1';
    const PlanePoint s = fit_.Map(chain::ArcEnd(a, a.sa));
    out_.append("<path d=\"M");
    AppendNumber(out_, s.x);
    out_.push_back(' ');
    AppendNumber(out_, s.y);
    for (int k = 1; k <= pieces; ++k) {
      const PlanePoint e =
          fit_.Map(chain::ArcEnd(a, a.sa + sweep * k / pieces));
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
    const PlanePoint p = fit_.Map({t.x1, t.y1});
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
  void Text(PlanePoint p, std::u16string_view text) {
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

  const chain::PlaneFit& fit_;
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
void StartMark(SvgWriter& svg, PlanePoint c, std::u16string_view title) {
  svg.Circle(c, kStartRadius, title);
  svg.Line({c.x - kStartRadius, c.y}, {c.x + kStartRadius, c.y});
  svg.Line({c.x, c.y - kStartRadius}, {c.x, c.y + kStartRadius});
}

/// The marker of a chain's start: a square on it and, when the chain has a
/// direction (dx, dy in picture pixels, a unit vector), an arrow from it
/// along that direction.
void ChainStartMark(SvgWriter& svg, PlanePoint c, double dx, double dy) {
  svg.Square(c, kChainStartHalf);
  if (dx == 0 && dy == 0) return;
  const PlanePoint tip{c.x + dx * kChainArrow, c.y + dy * kChainArrow};
  svg.Line(c, tip);
  const double turn = kArrowBarbTurnDeg * std::numbers::pi / 180;
  auto barb = [&](double t) {
    const double bx = dx * std::cos(t) - dy * std::sin(t);
    const double by = dx * std::sin(t) + dy * std::cos(t);
    return PlanePoint{tip.x + bx * kChainArrowBarb,
                      tip.y + by * kChainArrowBarb};
  };
  svg.Polyline({barb(turn), tip, barb(-turn)});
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

/// What the picture of a run draws: the picked entities of the file before,
/// indicated point 1, the chain walked, and what the program wrote back.
struct RunContent {
  std::span<const TJwwEntLine> lines;
  std::span<const TJwwEntCircle> circles;
  std::span<const TJwwEntArc> arcs;
  std::span<const ChainSegment> walked;
  std::span<const ChainStart> starts;
  std::span<const TJwwEntPnt> points;
  std::span<const TJwwEntLine> ticks;
  std::span<const TJwwEntText> labels;
  std::span<const std::u16string> comments;
  bool hasStart = false;
  PlanePoint start;
};

RunContent ContentOf(const TJGdata& before, const TJGdata& after,
                     std::span<const std::u16string> comments,
                     std::span<const ChainSegment> walked,
                     std::span<const ChainStart> starts) {
  RunContent c;
  c.lines = InUse(before.EntLine, before.EntLineN);
  c.circles = InUse(before.EntCirc, before.EntCircN);
  c.arcs = InUse(before.EntArc, before.EntArcN);
  c.walked = walked;
  c.starts = starts;
  c.points = InUse(after.EntPnt, after.EntPntN);
  c.ticks = InUse(after.EntLine, after.EntLineN);
  c.labels = InUse(after.EntText, after.EntTextN);
  c.comments = comments;
  c.hasStart = before.IPoints.size() > 1 && before.IPoints[1].flg;
  if (c.hasStart) c.start = {before.IPoints[1].x, before.IPoints[1].y};
  return c;
}

/// The box around everything the picture draws.
chain::PlaneBox BoxOf(const RunContent& c) {
  chain::PlaneBox box;
  for (const auto& l : c.lines) AddToBox(box, l);
  for (const auto& circle : c.circles) AddToBox(box, circle);
  for (const auto& a : c.arcs) AddToBox(box, a);
  for (const auto& s : c.walked) {
    std::visit([&box](const auto& e) { AddToBox(box, e); }, s);
  }
  if (c.hasStart) box.Add(c.start);
  for (const auto& p : c.points) box.Add({p.px, p.py});
  for (const auto& l : c.ticks) AddToBox(box, l);
  for (const auto& t : c.labels) box.Add({t.x1, t.y1});
  return box;
}

/// The legend's rows: a sample and a text for each kind drawn, then the
/// comments.
std::size_t LegendRows(const RunContent& c) {
  return 2 + (c.walked.empty() ? 0 : 1) + (c.starts.empty() ? 0 : 1) +
         (c.ticks.empty() ? 0 : 1) + (c.labels.empty() ? 0 : 1) +
         (c.hasStart ? 1 : 0) + c.comments.size();
}

/// The XML declaration, the svg element of width x height pixels and the
/// white background.
void AppendHeader(std::string& out, double width, double height) {
  out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  out.append("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
  AppendNumber(out, width);
  out.append("\" height=\"");
  AppendNumber(out, height);
  out.append("\" viewBox=\"0 0 ");
  AppendNumber(out, width);
  out.push_back(' ');
  AppendNumber(out, height);
  out.append("\" font-family=\"sans-serif\">\n");
  out.append("<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");
}

/// The picked entities in grey and the walked chain over them.
void DrawPicked(SvgWriter& svg, const RunContent& c) {
  svg.Open("picked", Stroke(kPickedColour, kPickedStroke));
  for (const auto& l : c.lines) svg.ModelLine(l);
  for (const auto& circle : c.circles) svg.ModelCircle(circle);
  for (const auto& a : c.arcs) svg.ModelArc(a);
  svg.Close();

  if (c.walked.empty()) return;
  svg.Open("walked", Stroke(kWalkedColour, kWalkedStroke));
  for (const auto& s : c.walked) {
    if (const auto* l = std::get_if<TJwwEntLine>(&s)) {
      svg.ModelLine(*l);
    } else {
      svg.ModelArc(std::get<TJwwEntArc>(s));
    }
  }
  svg.Close();
}

/// Each chain's start and direction, its tooltip naming the chain and the
/// start's drawing coordinates.
void DrawChainStarts(SvgWriter& svg, const chain::PlaneFit& fit,
                     const RunContent& c) {
  if (c.starts.empty()) return;
  svg.Open("chain-starts", Stroke(kStartColour, kStartStroke));
  std::int32_t number = 0;
  for (const ChainStart& s : c.starts) {
    ++number;
    if (!Finite(s.at.x) || !Finite(s.at.y)) continue;
    svg.OpenTitled(u"連続線" + IntStr(number) + u"の始点 " + ModelText(s.at));
    // The picture's y runs down.
    ChainStartMark(svg, fit.Map(s.at), s.dx, -s.dy);
    svg.Close();
  }
  svg.Close();
}

/// What the program wrote back (ticks, points, labels), and indicated point
/// 1 over it.
void DrawWrittenBack(SvgWriter& svg, const chain::PlaneFit& fit,
                     const RunContent& c) {
  if (!c.ticks.empty()) {
    svg.Open("ticks", Stroke(kTickColour, kTickStroke));
    for (const auto& l : c.ticks) svg.ModelLine(l);
    svg.Close();
  }

  svg.Open("points", Fill(kPointColour));
  for (const auto& p : c.points) {
    if (!Finite(p.px) || !Finite(p.py)) continue;
    svg.Circle(fit.Map({p.px, p.py}), kPointRadius, ModelText({p.px, p.py}));
  }
  svg.Close();

  if (!c.labels.empty()) {
    std::string attributes = Fill(kLabelColour);
    attributes.append(" font-size=\"");
    AppendNumber(attributes, kLabelFontSize);
    attributes.push_back('"');
    svg.Open("labels", attributes);
    for (const auto& t : c.labels) svg.ModelLabel(t);
    svg.Close();
  }

  if (c.hasStart && Finite(c.start.x) && Finite(c.start.y)) {
    svg.Open("start", Stroke(kStartColour, kStartStroke));
    StartMark(svg, fit.Map(c.start), u"指示点1 " + ModelText(c.start));
    svg.Close();
  }
}

/// The legend from row y on: one row per kind drawn, the sample left of its
/// text, then the comment lines.
void DrawLegend(SvgWriter& svg, const RunContent& c, double y) {
  std::string legendAttributes = "font-size=\"";
  AppendNumber(legendAttributes, kLegendFontSize);
  legendAttributes.append("\" fill=\"#000000\"");
  svg.Open("legend", legendAttributes);
  const double textX = kMargin + kSampleLength + kSampleGap;
  // The text's baseline sits a third of the letter height below the row's
  // middle, where the sample is drawn.
  const double baseline = kLegendFontSize / 3;
  const double sampleX = kMargin + kSampleLength / 2;  // a mark's centre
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
            c.lines.size() + c.circles.size() + c.arcs.size(), u"本"));
  if (!c.walked.empty()) {
    sampleLine(kWalkedColour, kWalkedStroke);
    row(u"分割した連続線");
  }
  if (!c.starts.empty()) {
    svg.Open("sample", Stroke(kStartColour, kStartStroke));
    ChainStartMark(svg, {kMargin + kChainStartHalf, y}, 1, 0);
    svg.Close();
    row(Count(u"連続線の始点と向き", c.starts.size(), u"本"));
  }
  if (c.hasStart) {
    svg.Open("sample", Stroke(kStartColour, kStartStroke));
    StartMark(svg, {sampleX, y}, {});
    svg.Close();
    row(u"指示点1（分割の開始点）");
  }
  svg.Open("sample", Fill(kPointColour));
  svg.Circle({sampleX, y}, kPointRadius, {});
  svg.Close();
  row(Count(u"分割点", c.points.size(), u"点"));
  if (!c.ticks.empty()) {
    sampleLine(kTickColour, kTickStroke);
    row(Count(u"目盛り", c.ticks.size(), u"本"));
  }
  if (!c.labels.empty()) {
    svg.Text({kMargin, y + baseline}, u"12");
    row(Count(u"ラベル", c.labels.size(), u"個"));
  }
  for (const auto& comment : c.comments) {
    svg.Text({kMargin, y + baseline}, comment);
    y += kLegendRow;
  }
  svg.Close();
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

SelectionChains ChainsOf(TJGdata& picked, double tolerance,
                         chain::ChainScope scope, chain::ChainTurn turn) {
  const chain::ChainSet set = chain::FindChains(picked, tolerance, scope, turn);
  SelectionChains chains;
  // The steps of every chain, read as the walk of one chain is read.
  chain::ChainSearchResult steps;
  steps.walked = set.steps;
  chains.segments = chain::WalkedGeometry(picked, steps);
  chains.starts.reserve(set.chains.size());
  chain::ChainPath path(PlanePoint{});
  for (const chain::SetChain& c : set.chains) {
    chain::PathOf(picked, set, c, path);
    ChainStart start{c.start};
    if (path.Length() > 0) {
      const chain::PathStation p = path.StationAt(0.0);
      start.dx = p.dx;
      start.dy = p.dy;
    }
    chains.starts.push_back(start);
  }
  return chains;
}

std::string DrawRun(const TJGdata& before, const TJGdata& after,
                    std::span<const std::u16string> comments,
                    std::span<const ChainSegment> walked,
                    std::span<const ChainStart> starts) {
  const RunContent content = ContentOf(before, after, comments, walked, starts);
  const chain::PlaneFit fit = FitDrawing(BoxOf(content));
  const double legendTop = kMargin + fit.Height() + kLegendGap;
  const double height = legendTop +
                        static_cast<double>(LegendRows(content)) * kLegendRow +
                        kMargin - kLegendRow / 2;

  std::string out;
  out.reserve(4096 + 96 * (content.lines.size() + content.circles.size() +
                           content.arcs.size() + content.walked.size() +
                           content.points.size() + content.ticks.size() +
                           content.labels.size()));
  AppendHeader(out, kPictureWidth, height);
  SvgWriter svg(fit, out);
  DrawPicked(svg, content);
  DrawChainStarts(svg, fit, content);
  DrawWrittenBack(svg, fit, content);
  DrawLegend(svg, content, legendTop);
  out.append("</svg>\n");
  return out;
}

bool DrawRunFiles(const std::u16string& beforePath,
                  const std::u16string& afterPath, std::string& svg,
                  std::span<const ChainSegment> walked,
                  std::span<const ChainStart> starts) {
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
  svg = DrawRun(before, after, comments, walked, starts);
  return true;
}

}  // namespace runpicture
