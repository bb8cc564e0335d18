// The entity store: setters of the working attribute set, and adders that
// append an entity to the table of its kind and to the order table EntNo,
// beside the entities read from the host's file.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/TableGrowth.h"
#include "myfunc/MyFunc.h"

namespace {

// Entity kind codes of EntNo.
constexpr std::int32_t kKindLine = 1;
constexpr std::int32_t kKindCircle = 2;
constexpr std::int32_t kKindArc = 3;
constexpr std::int32_t kKindText = 4;
constexpr std::int32_t kKindPoint = 5;
constexpr std::int32_t kKindMark = 6;
constexpr std::int32_t kKindDim = 7;
constexpr std::int32_t kKindSolid2 = 9;
constexpr std::int32_t kKindSolid3 = 10;
constexpr std::int32_t kKindSolid4 = 11;
constexpr std::int32_t kKindSolidC = 12;
constexpr std::int32_t kKindSolidE = 13;
constexpr std::int32_t kKindSolidO = 14;
constexpr std::int32_t kKindSolidG = 15;

constexpr std::int32_t kMaxWidth = 30000;
constexpr std::int32_t kMaxRGB = 16777215;
constexpr std::int32_t kMaxMbs = 8;
constexpr std::int32_t kMaxMjs = 10;
/// Text command codes 0 ("ch") to 9 ("c2").
constexpr std::int32_t kMaxTextNo = 9;
/// A dimension's text is always written with "cs".
constexpr std::int32_t kDimTextNo = 2;
constexpr std::int32_t kMinMarkCode = -7;
constexpr std::int32_t kMaxMarkCode = 11;
constexpr std::int32_t kDefaultMarkCode = -3;

/// Gives the entity just appended (if any) the explicit attribute set.
template <typename T>
void SetNewAttr(std::vector<T>& table, std::int32_t countBefore,
                std::int32_t countAfter, const TJwwEntAttr& at) {
  if (countAfter > countBefore) {
    table[static_cast<std::size_t>(countAfter) - 1].att = at;
  }
}

/// The text settings an added text takes from the working set: a numbered
/// text kind brings its size and colour from the host's table, the free size
/// its own.
void SetTextStyle(TJwwEntText& t, std::int32_t mbs, std::int32_t mjs,
                  const std::array<TJwwMojisyu, 11>& kinds, double mw,
                  double mh, double md, std::int32_t mc,
                  const std::u16string& font) {
  t.cc = mbs;
  t.cn = mjs;
  if (mjs >= 1 && mjs <= kMaxMjs) {
    const TJwwMojisyu& k = kinds[static_cast<std::size_t>(mjs)];
    t.mw = k.W;
    t.mh = k.H;
    t.md = k.D;
    t.att.Col = k.C;
  } else {
    t.mw = mw;
    t.mh = mh;
    t.md = md;
    t.att.Col = mc;
  }
  t.fo = font;
}

}  // namespace

// ---- Setters ----------------------------------------------------------------
// They write the working set only; the force flags of the attribute commands
// are left alone.

void TJGdata::A_LGrp(std::int32_t lgrp) { w_LGrp = lgrp; }

void TJGdata::A_Lay(std::int32_t lay) { w_Lay = lay; }

void TJGdata::A_Col(std::int32_t col, std::int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  w_Col = col;
  aCol = ColToRGB(col);
}

void TJGdata::A_Ltp(std::int32_t ltp, std::int32_t mode) {
  if (mode == 1) ltp = ConvLtp(ltp);
  w_Ltp = ltp;
}

void TJGdata::A_Wid(std::int32_t wid) {
  if (wid == -1) wid = CurWid;
  if (wid < 0 || wid > kMaxWidth) wid = 0;
  w_Wid = wid;
}

void TJGdata::A_Mjs(std::int32_t mjs, double mw, double mh, double md,
                    std::int32_t col, std::int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  if (mjs < 0 || mjs > kMaxMjs) {
    mjs = CurMjs;
    if (CurMjs == 0) {
      mw = CurMjsW;
      mh = CurMjsH;
      md = CurMjsD;
      col = CurMjsC;
    }
  }
  w_MjsW = mw;
  w_MjsH = mh;
  w_MjsD = md;
  w_MjsC = col;
  w_Mjs = mjs;
  aCol = ColToRGB(col);
}

void TJGdata::A_Mbs(std::int32_t mbs) {
  if (mbs < 0 || mbs > kMaxMbs) mbs = 0;
  w_Mbs = mbs;
}

void TJGdata::A_Font(const std::u16string& fnt) {
  w_Font = (fnt.empty() || fnt == u"<>") ? CurFont : fnt;
}

void TJGdata::A_PCol(std::int32_t col, std::int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  w_PtCol = col;
  aCol = ColToRGB(col);
}

void TJGdata::A_SCol(std::int32_t col) {
  if (col < 0 || col > kMaxRGB) col = 0;
  w_SlCol = col;
  aSCol = col;
}

void TJGdata::A_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b) {
  const auto channel = [](std::int32_t v) { return v < 0 || v > 255 ? 0 : v; };
  const std::int32_t v = MakeRGB(channel(r), channel(g), channel(b));
  w_SlCol = v;
  aSCol = v;
}

void TJGdata::A_Attr(std::int32_t att) {
  // "z5" includes what "z4" marks: the bit of "z4" only stands alone.
  std::int32_t bits = att & (1 | 2 | 4 | 16);
  if ((att & 16) == 0) bits |= att & 8;
  w_Attr = bits;
}

// ---- Adders with the working attributes -------------------------------------
// Each checks its geometry first; a refused entity leaves every table and
// EntNo as they were.

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
  if (Coincide(ax1, ay1, ax2, ay2)) return;
  AddEntNo(kKindLine, EntLineN);
  TJwwEntLine& e = jwwgaibu::AppendEntry(EntLine, EntLineN);
  GetCurAttr(e.att);
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
  AddEntNo(kKindPoint, EntPntN);
  TJwwEntPnt& e = jwwgaibu::AppendEntry(EntPnt, EntPntN);
  GetCurAttr(e.att);
  e.att.Col = w_PtCol;
  e.px = ax;
  e.py = ay;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang,
                     std::int32_t acod) {
  AddEntNo(kKindMark, EntMarkN);
  TJwwEntMark& e = jwwgaibu::AppendEntry(EntMark, EntMarkN);
  GetCurAttr(e.att);
  e.att.Col = w_PtCol;
  e.px = ax;
  e.py = ay;
  e.bai = NearZero(abai) ? 1.0 : abai;
  e.ang = aang;
  e.cod =
      (acod < kMinMarkCode || acod > kMaxMarkCode) ? kDefaultMarkCode : acod;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  if (ar <= kEntTol) return;
  AddEntNo(kKindCircle, EntCircN);
  TJwwEntCircle& e = jwwgaibu::AppendEntry(EntCirc, EntCircN);
  GetCurAttr(e.att);
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
  if (ar <= kEntTol) return;
  AddEntNo(kKindArc, EntArcN);
  TJwwEntArc& e = jwwgaibu::AppendEntry(EntArc, EntArcN);
  GetCurAttr(e.att);
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.sa = asa;
  e.ea = aea;
  // A flattening of zero would make a straight line; the arc is circular.
  e.he = NearZero(ah) ? 1.0 : ah;
  e.ka = aka;
}

void TJGdata::A_Text(std::int32_t ano, double ax1, double ay1, double ax2,
                     double ay2, const std::u16string& am) {
  if (ano < 0 || ano > kMaxTextNo) ano = 0;
  // (ax2, ay2) is the direction vector of the text.
  if (NearZero(ax2) && NearZero(ay2)) return;
  if (StripSpaces(am).empty()) return;
  AddEntNo(kKindText, EntTextN);
  TJwwEntText& e = jwwgaibu::AppendEntry(EntText, EntTextN);
  GetCurAttr(e.att);
  e.no = ano;
  SetTextStyle(e, w_Mbs, w_Mjs, Mojisyu, w_MjsW, w_MjsH, w_MjsD, w_MjsC,
               w_Font);
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
  e.st = am;
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1,
                    double ty1, double tx2, double ty2,
                    const std::u16string& m) {
  if (Coincide(lx1, ly1, lx2, ly2)) return;
  if (NearZero(tx2) && NearZero(ty2)) return;
  std::u16string text =
      StripSpaces(m).empty() ? DimLengthText(lx1, ly1, lx2, ly2) : m;
  AddEntNo(kKindDim, EntDimN);
  TJwwEntDim& e = jwwgaibu::AppendEntry(EntDim, EntDimN);
  GetCurAttr(e.att);
  GetCurAttr(e.lin.att);
  e.lin.CrvNo = 0;
  e.lin.x1 = lx1;
  e.lin.y1 = ly1;
  e.lin.x2 = lx2;
  e.lin.y2 = ly2;
  GetCurAttr(e.txt.att);
  e.txt.no = kDimTextNo;
  SetTextStyle(e.txt, w_Mbs, w_Mjs, Mojisyu, w_MjsW, w_MjsH, w_MjsD, w_MjsC,
               w_Font);
  e.txt.x1 = tx1;
  e.txt.y1 = ty1;
  e.txt.x2 = tx2;
  e.txt.y2 = ty2;
  e.txt.st = std::move(text);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
  if (Coincide(ax1, ay1, ax2, ay2)) return;
  AddEntNo(kKindSolid2, EntSld2N);
  TJwwEntSld2& e = jwwgaibu::AppendEntry(EntSld2, EntSld2N);
  GetCurAttr(e.att);
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
  if (Coincide(ax1, ay1, ax2, ay2) || Coincide(ax2, ay2, ax3, ay3) ||
      Coincide(ax3, ay3, ax1, ay1)) {
    return;
  }
  AddEntNo(kKindSolid3, EntSld3N);
  TJwwEntSld3& e = jwwgaibu::AppendEntry(EntSld3, EntSld3N);
  GetCurAttr(e.att);
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
  e.x3 = ax3;
  e.y3 = ay3;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
  // A corner that repeats its neighbour leaves a triangle; one that repeats
  // the opposite corner folds the solid flat.
  if (Coincide(ax1, ay1, ax2, ay2)) {
    A_Solid3(ax1, ay1, ax3, ay3, ax4, ay4);
    return;
  }
  if (Coincide(ax1, ay1, ax3, ay3)) return;
  if (Coincide(ax1, ay1, ax4, ay4)) {
    A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
    return;
  }
  if (Coincide(ax2, ay2, ax3, ay3)) {
    A_Solid3(ax1, ay1, ax2, ay2, ax4, ay4);
    return;
  }
  if (Coincide(ax2, ay2, ax4, ay4)) return;
  if (Coincide(ax3, ay3, ax4, ay4)) {
    A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
    return;
  }
  AddEntNo(kKindSolid4, EntSld4N);
  TJwwEntSld4& e = jwwgaibu::AppendEntry(EntSld4, EntSld4N);
  GetCurAttr(e.att);
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
  e.x3 = ax3;
  e.y3 = ay3;
  e.x4 = ax4;
  e.y4 = ay4;
}

namespace {

void FillSolidC(TJwwEntSldC& e, std::int32_t colour, double ax, double ay,
                double ar, double ah, double aka, double asa, double ada,
                std::int32_t acod) {
  e.Color = colour;
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.he = ah;
  e.ka = aka;
  e.sa = asa;
  e.da = ada;
  e.fl = acod;
}

void FillSolidD(TJwwEntSldD& e, std::int32_t colour, double ax, double ay,
                double ar, double ah, double aka, double asa, double ada,
                double ari) {
  e.Color = colour;
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.he = ah;
  e.ka = aka;
  e.sa = asa;
  e.da = ada;
  e.ri = ari;
}

}  // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, std::int32_t acod) {
  if (ar <= kEntTol || NearZero(ah)) return;
  if (acod != 100 && acod != 5 && acod != 0 && acod != -1) return;
  AddEntNo(kKindSolidC, EntSldCN);
  TJwwEntSldC& e = jwwgaibu::AppendEntry(EntSldC, EntSldCN);
  GetCurAttr(e.att);
  FillSolidC(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada, acod);
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, std::int32_t acod) {
  if (ar <= kEntTol || NearZero(ah)) return;
  if (acod != 100 && acod != 0) return;
  AddEntNo(kKindSolidE, EntSldEN);
  TJwwEntSldC& e = jwwgaibu::AppendEntry(EntSldE, EntSldEN);
  GetCurAttr(e.att);
  FillSolidC(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada, acod);
}

namespace {

/// The ring solids need a ring: an inner radius between zero and the outer.
bool RingOk(double ar, double ari, long double tol) {
  return ar > tol && ari > tol && ari < static_cast<long double>(ar) - tol;
}

}  // namespace

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, double ari) {
  if (!RingOk(ar, ari, kEntTol) || NearZero(ah)) return;
  AddEntNo(kKindSolidO, EntSldON);
  TJwwEntSldD& e = jwwgaibu::AppendEntry(EntSldO, EntSldON);
  GetCurAttr(e.att);
  FillSolidD(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada, ari);
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, double ari) {
  if (!RingOk(ar, ari, kEntTol) || NearZero(ah)) return;
  AddEntNo(kKindSolidG, EntSldGN);
  TJwwEntSldD& e = jwwgaibu::AppendEntry(EntSldG, EntSldGN);
  GetCurAttr(e.att);
  FillSolidD(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada, ari);
}

// ---- Adders with an explicit attribute set ----------------------------------
// `at` is a copy taken before anything is appended, so an element of the very
// table that grows (and may move) is a safe argument.

void TJGdata::A_Line(TJwwEntAttr at, double ax1, double ay1, double ax2,
                     double ay2) {
  const std::int32_t before = EntLineN;
  A_Line(ax1, ay1, ax2, ay2);
  SetNewAttr(EntLine, before, EntLineN, at);
}

void TJGdata::A_Ten(TJwwEntAttr at, double ax, double ay) {
  const std::int32_t before = EntPntN;
  A_Ten(ax, ay);
  SetNewAttr(EntPnt, before, EntPntN, at);
}

void TJGdata::A_Mark(TJwwEntAttr at, double ax, double ay, double abai,
                     double aang, std::int32_t acod) {
  const std::int32_t before = EntMarkN;
  A_Mark(ax, ay, abai, aang, acod);
  SetNewAttr(EntMark, before, EntMarkN, at);
}

void TJGdata::A_Circle(TJwwEntAttr at, double ax, double ay, double ar) {
  const std::int32_t before = EntCircN;
  A_Circle(ax, ay, ar);
  SetNewAttr(EntCirc, before, EntCircN, at);
}

void TJGdata::A_Arc(TJwwEntAttr at, double ax, double ay, double ar, double asa,
                    double aea, double ah, double aka) {
  const std::int32_t before = EntArcN;
  A_Arc(ax, ay, ar, asa, aea, ah, aka);
  SetNewAttr(EntArc, before, EntArcN, at);
}

void TJGdata::A_Text(TJwwEntAttr at, std::int32_t ano, double ax1, double ay1,
                     double ax2, double ay2, const std::u16string& am) {
  const std::int32_t before = EntTextN;
  A_Text(ano, ax1, ay1, ax2, ay2, am);
  SetNewAttr(EntText, before, EntTextN, at);
}

void TJGdata::A_Dim(TJwwEntAttr at, double lx1, double ly1, double lx2,
                    double ly2, double tx1, double ty1, double tx2, double ty2,
                    const std::u16string& m) {
  const std::int32_t before = EntDimN;
  A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
  if (EntDimN == before) return;
  TJwwEntDim& e = EntDim[static_cast<std::size_t>(EntDimN) - 1];
  e.att = at;
  e.lin.att = at;
  e.txt.att = at;
  // A text of a numbered kind keeps the colour of its kind.
  if (e.txt.cn >= 1 && e.txt.cn <= kMaxMjs) {
    e.txt.att.Col = Mojisyu[static_cast<std::size_t>(e.txt.cn)].C;
  }
}

void TJGdata::A_Solid2(TJwwEntAttr at, double ax1, double ay1, double ax2,
                       double ay2) {
  const std::int32_t before = EntSld2N;
  A_Solid2(ax1, ay1, ax2, ay2);
  SetNewAttr(EntSld2, before, EntSld2N, at);
}

void TJGdata::A_Solid3(TJwwEntAttr at, double ax1, double ay1, double ax2,
                       double ay2, double ax3, double ay3) {
  const std::int32_t before = EntSld3N;
  A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
  SetNewAttr(EntSld3, before, EntSld3N, at);
}

void TJGdata::A_Solid4(TJwwEntAttr at, double ax1, double ay1, double ax2,
                       double ay2, double ax3, double ay3, double ax4,
                       double ay4) {
  // The solid may come out as a three-point solid; it gets `at` either way.
  const std::int32_t before3 = EntSld3N;
  const std::int32_t before4 = EntSld4N;
  A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4);
  SetNewAttr(EntSld4, before4, EntSld4N, at);
  SetNewAttr(EntSld3, before3, EntSld3N, at);
}

void TJGdata::A_SolidC(TJwwEntAttr at, double ax, double ay, double ar,
                       double ah, double aka, double asa, double ada,
                       std::int32_t acod) {
  const std::int32_t before = EntSldCN;
  A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod);
  SetNewAttr(EntSldC, before, EntSldCN, at);
}

void TJGdata::A_SolidD(TJwwEntAttr at, double ax, double ay, double ar,
                       double ah, double aka, double asa, double ada,
                       std::int32_t acod) {
  const std::int32_t before = EntSldEN;
  A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod);
  SetNewAttr(EntSldE, before, EntSldEN, at);
}

void TJGdata::A_SolidO(TJwwEntAttr at, double ax, double ay, double ar,
                       double ah, double aka, double asa, double ada,
                       double ari) {
  const std::int32_t before = EntSldON;
  A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari);
  SetNewAttr(EntSldO, before, EntSldON, at);
}

void TJGdata::A_SolidG(TJwwEntAttr at, double ax, double ay, double ar,
                       double ah, double aka, double asa, double ada,
                       double ari) {
  const std::int32_t before = EntSldGN;
  A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari);
  SetNewAttr(EntSldG, before, EntSldGN, at);
}
