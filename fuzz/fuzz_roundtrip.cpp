// Fuzz target: read, re-emit everything, save, read again.
//
// Input: one option byte, then the bytes of an interchange file. The file is
// read, every stored entity is written back with S_EntAll (option bit 0:
// S_EntAllp, which groups the lines of each curve into one polyline block at
// the end), the buffer is saved, and the saved file is read into a second
// object. No crash, no hang; and the second read holds the entities of the
// first wherever the re-emission is lossless:
//   - an entity that the output commands drop (degenerate geometry, an empty
//     text, a solid code out of its set, a block reference) is expected to be
//     missing, and one whose test lies within a hair of its tolerance may be
//     either there or missing;
//   - every real comes back as ValReal(RealStr(value)), the 15 significant
//     digits of the file;
//   - layer group, layer, colour, line type, width (when the host's file had
//     widths), marker bits and the text of texts and dimensions (as far as
//     the output's encoding carries it) come back as they were.
// What the re-emission does not carry is not compared: the settings of the
// host, indicated points, text kinds and sizes, curve numbers, which lines a
// polyline block holds once an attribute line closes it, and which of the
// three polygon solid kinds a reduced solid becomes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "jwwgaibu/JwwGaibu.h"
#include "myfunc/MyFunc.h"
#include "platform/Keyboard.h"
#include "platform/TextCodec.h"

namespace {

/// The tolerance of the output commands' tests (a rule of the host file forms:
/// points coincide below it, radii and ratios must exceed it).
constexpr double kGeomZero = 1e-10;
/// Values this close (relative) to the tolerance may fall on either side of
/// it, depending on the precision in which the difference is computed.
constexpr double kBand = 1e-6;

/// Whether the writer sends an entity: yes, no, or either (a test within a
/// hair of the tolerance).
enum class Sent { No, Yes, Either };

Sent Both(Sent a, Sent b) {
  if (a == Sent::No || b == Sent::No) return Sent::No;
  if (a == Sent::Either || b == Sent::Either) return Sent::Either;
  return Sent::Yes;
}

/// |v| above the tolerance (strict), with the band.
Sent Above(double v) {
  const long double a = std::fabs(static_cast<long double>(v));
  if (a > kGeomZero * (1 + kBand)) return Sent::Yes;
  if (a <= kGeomZero * (1 - kBand)) return Sent::No;
  return Sent::Either;
}

/// Two points apart: not both differences strictly below the tolerance.
Sent Apart(double x1, double y1, double x2, double y2) {
  const long double dx = std::fabs(static_cast<long double>(x2) - x1);
  const long double dy = std::fabs(static_cast<long double>(y2) - y1);
  const long double hi = kGeomZero * (1 + kBand);
  const long double lo = kGeomZero * (1 - kBand);
  if (dx >= hi || dy >= hi) return Sent::Yes;
  if (dx < lo && dy < lo) return Sent::No;
  return Sent::Either;
}

/// A vector that is not zero: not both |x| and |y| at most the tolerance.
Sent NonZero(double x, double y) {
  const Sent sx = Above(x);
  const Sent sy = Above(y);
  if (sx == Sent::Yes || sy == Sent::Yes) return Sent::Yes;
  if (sx == Sent::No && sy == Sent::No) return Sent::No;
  return Sent::Either;
}

Sent If(bool b) { return b ? Sent::Yes : Sent::No; }

/// What the file gives back for a real written by RealStr.
double Back(double v) { return ValReal(RealStr(v)); }

/// The marker bits as S_Attr writes them: "z4" only without "z5".
std::int32_t AttrBack(std::int32_t a) {
  std::int32_t r = a & (1 | 2 | 4 | 16);
  if ((a & 8) != 0 && (a & 16) == 0) r |= 8;
  return r;
}

/// Class of an entity in the comparison: the polygon solids (kinds 9 to 11)
/// are one class, since the writer and the reader reduce them differently.
std::int32_t ClassOf(std::int32_t yn) { return (yn >= 9 && yn <= 11) ? 9 : yn; }

struct Context {
  const TJGdata& a;  // first read
  const TJGdata& b;  // second read
  bool carriesText;  // the output's encoding keeps every text as it is
};

/// A text as the second read holds it: through the output's encoding, then
/// without the control characters the reader drops.
std::u16string TextBack(const Context& c, const std::u16string& s) {
  std::u16string t =
      c.carriesText ? s : platform::DecodeAnsi(platform::EncodeAnsi(s));
  std::erase_if(t, [](char16_t ch) { return ch < 0x20; });
  return t;
}

std::int32_t WidBack(const Context& c, std::int32_t wid) {
  if (!c.a.WidF) return 0;
  if (wid == -1) wid = c.a.CurWid;
  return (wid < 0 || wid > 30000) ? 0 : wid;
}

void SameLineAttrs(const Context& c, const TJwwEntAttr& x, const TJwwEntAttr& y,
                   bool withWidth) {
  FUZZ_CHECK(y.LGrp == x.LGrp && y.Lay == x.Lay);
  FUZZ_CHECK(y.Col == x.Col && y.Ltp == x.Ltp);
  if (withWidth) FUZZ_CHECK(y.Wid == WidBack(c, x.Wid));
}

/// A radius or ratio that must exceed the tolerance: a negative value fails.
Sent Positive(double v) { return v > 0 ? Above(v) : Sent::No; }

/// Either outcome of a test decides between two results.
Sent Choose(Sent test, Sent ifYes, Sent ifNo) {
  if (test == Sent::Yes) return ifYes;
  if (test == Sent::No) return ifNo;
  return ifYes == ifNo ? ifYes : Sent::Either;
}

Sent Coincide(double x1, double y1, double x2, double y2) {
  const Sent apart = Apart(x1, y1, x2, y2);
  return apart == Sent::Yes ? Sent::No
                            : (apart == Sent::No ? Sent::Yes : Sent::Either);
}

Sent Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  return Both(Both(Apart(x1, y1, x2, y2), Apart(x2, y2, x3, y3)),
              Apart(x3, y3, x1, y1));
}

/// S_Solid4's rules in their order: a three-point solid, nothing, or the
/// four points.
Sent Solid4(const TJwwEntSld4& s) {
  const Sent rule6 =
      Choose(Coincide(s.x4, s.y4, s.x3, s.y3),
             Solid3(s.x1, s.y1, s.x2, s.y2, s.x3, s.y3), Sent::Yes);
  const Sent rule5 = Choose(Coincide(s.x4, s.y4, s.x2, s.y2), Sent::No, rule6);
  const Sent rule4 = Choose(Coincide(s.x3, s.y3, s.x2, s.y2),
                            Solid3(s.x1, s.y1, s.x2, s.y2, s.x4, s.y4), rule5);
  const Sent rule3 = Choose(Coincide(s.x4, s.y4, s.x1, s.y1),
                            Solid3(s.x1, s.y1, s.x2, s.y2, s.x3, s.y3), rule4);
  const Sent rule2 = Choose(Coincide(s.x3, s.y3, s.x1, s.y1), Sent::No, rule3);
  return Choose(Coincide(s.x2, s.y2, s.x1, s.y1),
                Solid3(s.x1, s.y1, s.x3, s.y3, s.x4, s.y4), rule2);
}

/// Whether the writer sends the entity named by e of the first read.
Sent WillSend(const TJGdata& a, const TJwwEntNo& e) {
  const auto i = static_cast<std::size_t>(e.no);
  switch (e.yn) {
    case 1: {
      const TJwwEntLine& l = a.EntLine[i];
      return Apart(l.x1, l.y1, l.x2, l.y2);
    }
    case 2:
      return Positive(a.EntCirc[i].cr);
    case 3:
      return Both(Positive(a.EntArc[i].cr), Above(a.EntArc[i].he));
    case 4: {
      const TJwwEntText& t = a.EntText[i];
      return Both(NonZero(t.x2, t.y2), If(!StripSpaces(t.st).empty()));
    }
    case 5:
    case 6:
      return Sent::Yes;
    case 7: {
      const TJwwEntDim& d = a.EntDim[i];
      return Both(Apart(d.lin.x1, d.lin.y1, d.lin.x2, d.lin.y2),
                  NonZero(d.txt.x2, d.txt.y2));
    }
    case 9: {
      const TJwwEntSld2& s = a.EntSld2[i];
      return Apart(s.x1, s.y1, s.x2, s.y2);
    }
    case 10: {
      const TJwwEntSld3& s = a.EntSld3[i];
      return Solid3(s.x1, s.y1, s.x2, s.y2, s.x3, s.y3);
    }
    case 11:
      return Solid4(a.EntSld4[i]);
    case 12:
    case 13: {
      const TJwwEntSldC& s = e.yn == 12 ? a.EntSldC[i] : a.EntSldE[i];
      const bool codeOk =
          e.yn == 12 ? (s.fl == -1 || s.fl == 0 || s.fl == 5 || s.fl == 100)
                     : (s.fl == 0 || s.fl == 100);
      return Both(Both(Positive(s.cr), Above(s.he)), If(codeOk));
    }
    case 14:
    case 15: {
      const TJwwEntSldD& s = e.yn == 14 ? a.EntSldO[i] : a.EntSldG[i];
      // ri < r - 1e-10, with the band around the margin.
      const long double margin = static_cast<long double>(s.cr) - s.ri;
      Sent ring = Sent::Either;
      if (margin > kGeomZero * (1 + kBand)) ring = Sent::Yes;
      if (margin <= kGeomZero * (1 - kBand)) ring = Sent::No;
      return Both(Both(Positive(s.cr), Positive(s.ri)),
                  Both(ring, Above(s.he)));
    }
    default:  // block references (8) are never written
      return Sent::No;
  }
}

/// The marker bits stored with the entity e of a table.
std::int32_t AttrOf(const TJGdata& g, const TJwwEntNo& e) {
  const auto i = static_cast<std::size_t>(e.no);
  switch (e.yn) {
    case 1:
      return g.EntLine[i].att.Attr;
    case 2:
      return g.EntCirc[i].att.Attr;
    case 3:
      return g.EntArc[i].att.Attr;
    case 4:
      return g.EntText[i].att.Attr;
    case 5:
      return g.EntPnt[i].att.Attr;
    case 6:
      return g.EntMark[i].att.Attr;
    case 7:
      return g.EntDim[i].att.Attr;
    case 8:
      return g.EntBlk[i].att.Attr;
    case 9:
      return g.EntSld2[i].att.Attr;
    case 10:
      return g.EntSld3[i].att.Attr;
    case 11:
      return g.EntSld4[i].att.Attr;
    case 12:
      return g.EntSldC[i].att.Attr;
    case 13:
      return g.EntSldE[i].att.Attr;
    case 14:
      return g.EntSldO[i].att.Attr;
    case 15:
      return g.EntSldG[i].att.Attr;
    default:
      return 0;
  }
}

/// Whether entry y of the second read is entry x of the first, come back.
bool Matches(const Context& c, const TJwwEntNo& x, const TJwwEntNo& y) {
  if (ClassOf(x.yn) != ClassOf(y.yn)) return false;
  const auto i = static_cast<std::size_t>(x.no);
  const auto j = static_cast<std::size_t>(y.no);
  const TJGdata& a = c.a;
  const TJGdata& b = c.b;
  switch (x.yn) {
    case 1: {
      const TJwwEntLine& p = a.EntLine[i];
      const TJwwEntLine& q = b.EntLine[j];
      return q.x1 == Back(p.x1) && q.y1 == Back(p.y1) && q.x2 == Back(p.x2) &&
             q.y2 == Back(p.y2);
    }
    case 2: {
      const TJwwEntCircle& p = a.EntCirc[i];
      const TJwwEntCircle& q = b.EntCirc[j];
      return q.cx == Back(p.cx) && q.cy == Back(p.cy) && q.cr == Back(p.cr);
    }
    case 3: {
      const TJwwEntArc& p = a.EntArc[i];
      const TJwwEntArc& q = b.EntArc[j];
      return q.cx == Back(p.cx) && q.cy == Back(p.cy) && q.cr == Back(p.cr) &&
             q.sa == Back(p.sa) && q.ea == Back(p.ea) && q.he == Back(p.he) &&
             q.ka == Back(p.ka);
    }
    case 4: {
      const TJwwEntText& p = a.EntText[i];
      const TJwwEntText& q = b.EntText[j];
      return q.no == p.no && q.x1 == Back(p.x1) && q.y1 == Back(p.y1) &&
             q.x2 == Back(p.x2) && q.y2 == Back(p.y2) &&
             q.st == TextBack(c, p.st);
    }
    case 5: {
      const TJwwEntPnt& p = a.EntPnt[i];
      const TJwwEntPnt& q = b.EntPnt[j];
      return q.px == Back(p.px) && q.py == Back(p.py);
    }
    case 6: {
      const TJwwEntMark& p = a.EntMark[i];
      const TJwwEntMark& q = b.EntMark[j];
      const std::int32_t cod = (p.cod < -7 || p.cod > 11) ? -3 : p.cod;
      const Sent scaled = Above(p.bai);
      const bool baiOk = scaled == Sent::Yes ? q.bai == Back(p.bai)
                         : scaled == Sent::No
                             ? q.bai == 1.0
                             : (q.bai == 1.0 || q.bai == Back(p.bai));
      return q.px == Back(p.px) && q.py == Back(p.py) && baiOk &&
             q.ang == Back(p.ang) && q.cod == cod;
    }
    case 7: {
      const TJwwEntDim& p = a.EntDim[i];
      const TJwwEntDim& q = b.EntDim[j];
      const bool textOk =
          StripSpaces(p.txt.st).empty() || q.txt.st == TextBack(c, p.txt.st);
      return q.lin.x1 == Back(p.lin.x1) && q.lin.y1 == Back(p.lin.y1) &&
             q.lin.x2 == Back(p.lin.x2) && q.lin.y2 == Back(p.lin.y2) &&
             q.txt.x1 == Back(p.txt.x1) && q.txt.y1 == Back(p.txt.y1) &&
             q.txt.x2 == Back(p.txt.x2) && q.txt.y2 == Back(p.txt.y2) && textOk;
    }
    case 12:
    case 13: {
      const TJwwEntSldC& p = x.yn == 12 ? a.EntSldC[i] : a.EntSldE[i];
      const TJwwEntSldC& q = y.yn == 12 ? b.EntSldC[j] : b.EntSldE[j];
      return q.cx == Back(p.cx) && q.cy == Back(p.cy) && q.cr == Back(p.cr) &&
             q.he == Back(p.he) && q.ka == Back(p.ka) && q.sa == Back(p.sa) &&
             q.da == Back(p.da) && q.fl == p.fl;
    }
    case 14:
    case 15: {
      const TJwwEntSldD& p = x.yn == 14 ? a.EntSldO[i] : a.EntSldG[i];
      const TJwwEntSldD& q = y.yn == 14 ? b.EntSldO[j] : b.EntSldG[j];
      return q.cx == Back(p.cx) && q.cy == Back(p.cy) && q.cr == Back(p.cr) &&
             q.he == Back(p.he) && q.ka == Back(p.ka) && q.sa == Back(p.sa) &&
             q.da == Back(p.da) && q.ri == Back(p.ri);
    }
    default:  // polygon solids: the class is all that is compared
      return true;
  }
}

/// The attributes that come back, once an entry is known to match.
void CheckAttributes(const Context& c, const TJwwEntNo& x, const TJwwEntNo& y) {
  const auto i = static_cast<std::size_t>(x.no);
  const auto j = static_cast<std::size_t>(y.no);
  const TJGdata& a = c.a;
  const TJGdata& b = c.b;
  switch (x.yn) {
    case 1:
      SameLineAttrs(c, a.EntLine[i].att, b.EntLine[j].att, true);
      break;
    case 2:
      SameLineAttrs(c, a.EntCirc[i].att, b.EntCirc[j].att, true);
      break;
    case 3:
      SameLineAttrs(c, a.EntArc[i].att, b.EntArc[j].att, true);
      break;
    case 4: {
      const TJwwEntText& p = a.EntText[i];
      const TJwwEntText& q = b.EntText[j];
      FUZZ_CHECK(q.att.LGrp == p.att.LGrp && q.att.Lay == p.att.Lay);
      const std::u16string font =
          (p.fo.empty() || p.fo == u"<>") ? a.CurFont : p.fo;
      FUZZ_CHECK(q.fo == TextBack(c, font));
      break;
    }
    case 5: {
      const TJwwEntAttr& p = a.EntPnt[i].att;
      const TJwwEntAttr& q = b.EntPnt[j].att;
      FUZZ_CHECK(q.LGrp == p.LGrp && q.Lay == p.Lay && q.Col == p.Col);
      FUZZ_CHECK(q.Wid == WidBack(c, p.Wid));
      break;
    }
    case 6: {
      const TJwwEntAttr& p = a.EntMark[i].att;
      const TJwwEntAttr& q = b.EntMark[j].att;
      FUZZ_CHECK(q.LGrp == p.LGrp && q.Lay == p.Lay && q.Col == p.Col);
      FUZZ_CHECK(q.Wid == WidBack(c, p.Wid));
      break;
    }
    case 7: {
      const TJwwEntDim& p = a.EntDim[i];
      const TJwwEntDim& q = b.EntDim[j];
      // The dimension is written in its own layer group and layer, with the
      // colour, line type and width of its line.
      FUZZ_CHECK(q.att.LGrp == p.att.LGrp && q.att.Lay == p.att.Lay);
      FUZZ_CHECK(q.lin.att.LGrp == p.att.LGrp && q.lin.att.Lay == p.att.Lay);
      FUZZ_CHECK(q.lin.att.Col == p.lin.att.Col &&
                 q.lin.att.Ltp == p.lin.att.Ltp);
      FUZZ_CHECK(q.lin.att.Wid == WidBack(c, p.lin.att.Wid));
      break;
    }
    default: {
      // Solids: layer group, layer, and the colour by the solid colour rule.
      const TJwwEntAttr* p = nullptr;
      const TJwwEntAttr* q = nullptr;
      std::int32_t pColor = 0;
      std::int32_t qColor = 0;
      auto pick = [](const TJGdata& g, std::int32_t yn, std::size_t k,
                     const TJwwEntAttr*& att, std::int32_t& color) {
        switch (yn) {
          case 9:
            att = &g.EntSld2[k].att;
            color = g.EntSld2[k].Color;
            break;
          case 10:
            att = &g.EntSld3[k].att;
            color = g.EntSld3[k].Color;
            break;
          case 11:
            att = &g.EntSld4[k].att;
            color = g.EntSld4[k].Color;
            break;
          case 12:
            att = &g.EntSldC[k].att;
            color = g.EntSldC[k].Color;
            break;
          case 13:
            att = &g.EntSldE[k].att;
            color = g.EntSldE[k].Color;
            break;
          case 14:
            att = &g.EntSldO[k].att;
            color = g.EntSldO[k].Color;
            break;
          case 15:
            att = &g.EntSldG[k].att;
            color = g.EntSldG[k].Color;
            break;
          default:
            break;
        }
      };
      pick(a, x.yn, i, p, pColor);
      pick(b, y.yn, j, q, qColor);
      if (p == nullptr || q == nullptr) return;
      FUZZ_CHECK(q->LGrp == p->LGrp && q->Lay == p->Lay && q->Col == p->Col);
      if (p->Col == 10) {
        const std::int32_t color =
            (pColor < 0 || pColor > 16777215) ? 0 : pColor;
        FUZZ_CHECK(qColor == color);
      }
      break;
    }
  }
}

/// The first read's entries in the order the writer sends them.
std::vector<TJwwEntNo> WritingOrder(const TJGdata& a, bool curvesLast) {
  std::vector<TJwwEntNo> order;
  std::int32_t lastCurve = 0;
  for (std::int32_t k = 0; k < a.EntN; ++k) {
    const TJwwEntNo& e = a.EntNo[static_cast<std::size_t>(k)];
    if (curvesLast && e.yn == 1 &&
        a.EntLine[static_cast<std::size_t>(e.no)].CrvNo > 0) {
      lastCurve =
          std::max(lastCurve, a.EntLine[static_cast<std::size_t>(e.no)].CrvNo);
      continue;
    }
    order.push_back(e);
  }
  for (std::int32_t curve = 1; curve <= lastCurve; ++curve) {
    for (std::int32_t k = 0; k < a.EntN; ++k) {
      const TJwwEntNo& e = a.EntNo[static_cast<std::size_t>(k)];
      if (e.yn == 1 &&
          a.EntLine[static_cast<std::size_t>(e.no)].CrvNo == curve) {
        order.push_back(e);
      }
    }
  }
  return order;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::OverrideEscPressed([] { return false; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const bool curvesLast = (data[0] & 1) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1),
                               size - 1);
  const std::u16string in = fuzz::ScratchPath("JWC_TEMP.TXT");
  const std::u16string out = fuzz::ScratchPath("JWC_OUT.TXT");
  fuzz::WriteBytes(in, bytes);

  TJGdata a;
  a.OpenTempFile(in);
  a.S_Init();
  if (curvesLast) {
    a.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  } else {
    a.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  }
  fuzz::DumpTables(a);  // the tables' invariants, the buffer included
  FUZZ_CHECK(a.SaveTempFile(out));

  TJGdata b;
  b.OpenTempFile(out);
  fuzz::DumpTables(b);
  FUZZ_CHECK(b.MojiCode == a.MojiCode);
  FUZZ_CHECK(b.Zusun == a.Zusun);
  // Nothing the writer sends reads as an indicated point or a block.
  FUZZ_CHECK(b.IPointN == 0 && b.EntBlkN == 0);

  const Context c{a, b, a.MojiCode};
  const std::vector<TJwwEntNo> order = WritingOrder(a, curvesLast);
  std::size_t k = 0;   // position in the second read's order table
  std::size_t at = 0;  // position in the writing order
  fuzz::SetFailureNote([&] {
    std::string bytes;
    fuzz::ReadBytes(out, bytes);
    std::string note = "writing order position " + std::to_string(at) +
                       ", second read position " + std::to_string(k) +
                       "\nfirst read:\n" + fuzz::DumpTables(a) +
                       "second read:\n" + fuzz::DumpTables(b) +
                       "saved file:\n" + bytes;
    return note;
  });
  // The marker lines of an entity go out before its command; when the
  // command then sends nothing, they mark the next entity the host reads.
  std::int32_t pending = 0;
  bool pendingKnown = true;
  for (; at < order.size(); ++at) {
    const TJwwEntNo& x = order[at];
    const Sent sent = WillSend(a, x);
    const std::int32_t bits = x.yn == 8 ? 0 : AttrBack(AttrOf(a, x));
    if (sent == Sent::No) {
      pending |= bits;
      continue;
    }
    const bool here =
        k < static_cast<std::size_t>(b.EntN) && Matches(c, x, b.EntNo[k]);
    if (!here) {
      FUZZ_CHECK(sent == Sent::Either);
      pending |= bits;
      pendingKnown = false;
      continue;
    }
    const TJwwEntNo& y = b.EntNo[k];
    CheckAttributes(c, x, y);
    if (pendingKnown) {
      if (y.yn == 7) {
        // The marker lines go to the dimension line, read after "msg".
        const TJwwEntDim& dim = b.EntDim[static_cast<std::size_t>(y.no)];
        FUZZ_CHECK(dim.lin.att.Attr == (bits | pending));
        FUZZ_CHECK(dim.att.Attr == 0);
      } else {
        FUZZ_CHECK(AttrOf(b, y) == (bits | pending));
      }
    }
    pending = 0;
    pendingKnown = true;
    if (y.yn == 1) {
      // S_EntAll writes curve lines as plain lines; S_EntAllp only puts lines
      // of curves into polyline blocks.
      const std::int32_t crv = b.EntLine[static_cast<std::size_t>(y.no)].CrvNo;
      if (!curvesLast) FUZZ_CHECK(crv == 0);
      if (crv > 0)
        FUZZ_CHECK(a.EntLine[static_cast<std::size_t>(x.no)].CrvNo > 0);
    }
    ++k;
  }
  FUZZ_CHECK(k == static_cast<std::size_t>(b.EntN));
  fuzz::SetFailureNote(nullptr);
  return 0;
}
