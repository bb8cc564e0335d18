// The entity store: setters of the working attribute set, and adders that
// append an entity to the table of its kind and to the order table EntNo,
// beside the entities read from the host's file.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "jwwgaibu/EntityTables.h"
#include "jwwgaibu/HostCodes.h"
#include "jwwgaibu/JwwGaibu.h"
#include "myfunc/MyFunc.h"

namespace {

using namespace jwwgaibu;

/// Runs add (an adder with the working attributes) and gives the entity it
/// appended to table, if any, the explicit attribute set.
template <typename T, typename Add>
void AddWithAttr(std::vector<T>& table, const std::int32_t& count,
                 const TJwwEntAttr& at, Add add) {
  // count refers to the table's own counter, so reading it again after add() tells whether an
  // entity was appended. A refused entity leaves it unchanged and `at` goes unused.
  const std::int32_t before = count;
  add();
  // Indexed afresh after add(), since the table may have moved. A count going from 4 to 5 means
  // the new record is at index 4.
  if (count > before) table[static_cast<std::size_t>(count) - 1].att = at;
}

}  // namespace

// ---- Setters ----------------------------------------------------------------
// They write the working set only; the force flags of the attribute commands
// are left alone.

void TJGdata::A_LGrp(std::int32_t lgrp) { w_LGrp = lgrp; }

void TJGdata::A_Lay(std::int32_t lay) { w_Lay = lay; }

// Mode 1 sends the number through ConvCol first; with any other mode it is stored as given. aCol
// is derived from the converted number, so that it agrees with w_Col.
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
  // A width of -1 asks for the current one. It is replaced before the clamp, so CurWid passes
  // through ClampWidth as well.
  w_Wid = ClampWidth(wid == -1 ? CurWid : wid);
}

void TJGdata::A_Mjs(std::int32_t mjs, double mw, double mh, double md,
                    std::int32_t col, std::int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  // ConvCol has to run before this, so that it acts on the caller's colour. The fields below take
  // the values as they stand after the substitution.
  SubstTextKind(mjs, mw, mh, md, col);
  w_MjsW = mw;
  w_MjsH = mh;
  w_MjsD = md;
  w_MjsC = col;
  w_Mjs = mjs;
  aCol = ColToRGB(col);
}

void TJGdata::A_Mbs(std::int32_t mbs) { w_Mbs = ClampMbs(mbs); }

void TJGdata::A_Font(const std::u16string& fnt) {
  w_Font = (fnt.empty() || fnt == u"<>") ? CurFont : fnt;
}

// Points and marks have a working colour of their own: A_Ten and A_Mark copy w_PtCol into the
// entity, and w_Col stays untouched.
void TJGdata::A_PCol(std::int32_t col, std::int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  w_PtCol = col;
  aCol = ColToRGB(col);
}

void TJGdata::A_SCol(std::int32_t col) {
  col = ClampRGB(col);
  w_SlCol = col;
  aSCol = col;
}

void TJGdata::A_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b) {
  // Channels of 0 to 255 pack into 0 to kMaxRGB: A_SCol keeps the value.
  A_SCol(MakeRGB(ClampChannel(r), ClampChannel(g), ClampChannel(b)));
}

// Bits other than 1, 2, 4, 8 and 16 are dropped, and 8 gives way to 16: 24 is stored as 16, 31 as
// 23, while 8 alone stays 8.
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
  // The check comes before AddEntity because that call already appends the record; refusing later
  // would leave a half-filled line behind.
  if (Coincide(ax1, ay1, ax2, ay2)) return;
  // e refers into the growing table, so it holds only until the next line is added.
  TJwwEntLine& e = AddEntity(EntKind::Line, EntLine, EntLineN);
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
  TJwwEntPnt& e = AddEntity(EntKind::Point, EntPnt, EntPntN);
  e.att.Col = w_PtCol;
  e.px = ax;
  e.py = ay;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang,
                     std::int32_t acod) {
  TJwwEntMark& e = AddEntity(EntKind::Mark, EntMark, EntMarkN);
  e.att.Col = w_PtCol;
  e.px = ax;
  e.py = ay;
  e.bai = NearZero(abai) ? 1.0 : abai;
  e.ang = aang;
  e.cod = MarkCodeOrDefault(acod);
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  if (ar <= kEntTol) return;
  TJwwEntCircle& e = AddEntity(EntKind::Circle, EntCirc, EntCircN);
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
  if (ar <= kEntTol) return;
  TJwwEntArc& e = AddEntity(EntKind::Arc, EntArc, EntArcN);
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
  // Text of nothing but spaces is refused, yet the test works on a stripped copy: am itself is
  // stored below with its spaces.
  if (StripSpaces(am).empty()) return;
  TJwwEntText& e = AddEntity(EntKind::Text, EntText, EntTextN);
  e.no = ano;
  GetCurTextStyle(e);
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
  // Unlike in A_Text, a blank text is not refused: the measured length of the line takes its
  // place. The string is copied before EntDim grows, so m may belong to a dimension already stored
  // there.
  std::u16string text =
      StripSpaces(m).empty() ? DimLengthText(lx1, ly1, lx2, ly2) : m;
  TJwwEntDim& e = AddEntity(EntKind::Dim, EntDim, EntDimN);
  // A dimension carries three attribute sets: its own and those of its line and its text, which
  // are filled here. Re-emission takes the pen from the line's set, but layer and flags from the
  // dimension's own.
  GetCurAttr(e.lin.att);
  e.lin.CrvNo = 0;
  e.lin.x1 = lx1;
  e.lin.y1 = ly1;
  e.lin.x2 = lx2;
  e.lin.y2 = ly2;
  GetCurAttr(e.txt.att);
  e.txt.no = kDimTextNo;
  GetCurTextStyle(e.txt);
  e.txt.x1 = tx1;
  e.txt.y1 = ty1;
  e.txt.x2 = tx2;
  e.txt.y2 = ty2;
  e.txt.st = std::move(text);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
  if (Coincide(ax1, ay1, ax2, ay2)) return;
  TJwwEntSld2& e = AddEntity(EntKind::Solid2, EntSld2, EntSld2N);
  // Color is stored whatever att.Col is; re-emission sends it only when att.Col is kSolidColour
  // and no colour is imposed.
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
  // One coinciding pair of corners is enough to refuse the triangle; three distinct corners on one
  // straight line pass.
  if (Coincide(ax1, ay1, ax2, ay2) || Coincide(ax2, ay2, ax3, ay3) ||
      Coincide(ax3, ay3, ax1, ay1)) {
    return;
  }
  TJwwEntSld3& e = AddEntity(EntKind::Solid3, EntSld3, EntSld3N);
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
  const double xy[8] = {ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4};
  double tri[6] = {};
  // The returned count picks the outcome: 4 stores the caller's corners unchanged in EntSld4, 3
  // hands the triangle in tri to A_Solid3, which checks it again and appends to EntSld3, and any
  // other count adds nothing.
  const int corners = Solid4Corners(xy, tri);
  if (corners == 3) A_Solid3(tri[0], tri[1], tri[2], tri[3], tri[4], tri[5]);
  if (corners != 4) return;
  TJwwEntSld4& e = AddEntity(EntKind::Solid4, EntSld4, EntSld4N);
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

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, std::int32_t acod) {
  // Unlike in A_Arc, a flattening near zero refuses the entity and is not turned into 1.0.
  if (ar <= kEntTol || NearZero(ah) || !IsSolidCCode(acod)) return;
  TJwwEntSldC& e = AddEntity(EntKind::SolidC, EntSldC, EntSldCN);
  SetRoundSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.fl = acod;
}

// The entity goes under kind SolidE into EntSldE, with the same record type as in EntSldC;
// re-emission writes it with S_SolidD.
void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, std::int32_t acod) {
  if (ar <= kEntTol || NearZero(ah) || !IsSolidECode(acod)) return;
  TJwwEntSldC& e = AddEntity(EntKind::SolidE, EntSldE, EntSldEN);
  SetRoundSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, double ari) {
  if (!RingOk(ar, ari) || NearZero(ah)) return;
  TJwwEntSldD& e = AddEntity(EntKind::SolidO, EntSldO, EntSldON);
  SetRoundSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, double ari) {
  if (!RingOk(ar, ari) || NearZero(ah)) return;
  TJwwEntSldD& e = AddEntity(EntKind::SolidG, EntSldG, EntSldGN);
  SetRoundSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.ri = ari;
}

// ---- Adders with an explicit attribute set ----------------------------------
// `at` is a copy taken before anything is appended, so an element of the very
// table that grows (and may move) is a safe argument.

void TJGdata::A_Line(TJwwEntAttr at, double ax1, double ay1, double ax2,
                     double ay2) {
  AddWithAttr(EntLine, EntLineN, at, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(TJwwEntAttr at, double ax, double ay) {
  // `at` replaces the whole att, so its Col also displaces the w_PtCol that the inner A_Ten put
  // there.
  AddWithAttr(EntPnt, EntPntN, at, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(TJwwEntAttr at, double ax, double ay, double abai,
                     double aang, std::int32_t acod) {
  AddWithAttr(EntMark, EntMarkN, at, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(TJwwEntAttr at, double ax, double ay, double ar) {
  AddWithAttr(EntCirc, EntCircN, at, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(TJwwEntAttr at, double ax, double ay, double ar, double asa,
                    double aea, double ah, double aka) {
  AddWithAttr(EntArc, EntArcN, at,
              [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(TJwwEntAttr at, std::int32_t ano, double ax1, double ay1,
                     double ax2, double ay2, const std::u16string& am) {
  // Only att is replaced: the text's kind, sizes and font still come from the working text style.
  AddWithAttr(EntText, EntTextN, at,
              [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Dim(TJwwEntAttr at, double lx1, double ly1, double lx2,
                    double ly2, double tx1, double ty1, double tx2, double ty2,
                    const std::u16string& m) {
  // AddWithAttr would reach only the dimension's own att. The line and the text need `at` too, so
  // the count is compared by hand.
  const std::int32_t before = EntDimN;
  A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
  if (EntDimN == before) return;
  TJwwEntDim& e = EntDim[static_cast<std::size_t>(EntDimN) - 1];
  e.att = at;
  e.lin.att = at;
  e.txt.att = at;
  // A text of a numbered kind keeps the colour of its kind.
  if (IsTextKind(e.txt.cn)) {
    // This must follow the assignment of `at`, which has just overwritten the colour. For a text
    // of another kind at.Col stands.
    e.txt.att.Col = Mojisyu[static_cast<std::size_t>(e.txt.cn)].C;
  }
}

void TJGdata::A_Solid2(TJwwEntAttr at, double ax1, double ay1, double ax2,
                       double ay2) {
  AddWithAttr(EntSld2, EntSld2N, at, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(TJwwEntAttr at, double ax1, double ay1, double ax2,
                       double ay2, double ax3, double ay3) {
  AddWithAttr(EntSld3, EntSld3N, at,
              [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

void TJGdata::A_Solid4(TJwwEntAttr at, double ax1, double ay1, double ax2,
                       double ay2, double ax3, double ay3, double ax4,
                       double ay4) {
  // The solid may come out as a three-point solid; it gets `at` either way.
  AddWithAttr(EntSld3, EntSld3N, at, [&] {
    // At most one of the two counts rises. If the solid shrinks to a triangle and EntSld3N goes
    // from 7 to 8, the inner call finds EntSld4N unchanged and the outer one writes `at` to
    // EntSld3[7].
    AddWithAttr(EntSld4, EntSld4N, at,
                [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
  });
}

void TJGdata::A_SolidC(TJwwEntAttr at, double ax, double ay, double ar,
                       double ah, double aka, double asa, double ada,
                       std::int32_t acod) {
  // Color lies outside att, so the RGB value still comes from w_SlCol; a caller who wants another
  // one runs A_SCol first.
  AddWithAttr(EntSldC, EntSldCN, at,
              [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(TJwwEntAttr at, double ax, double ay, double ar,
                       double ah, double aka, double asa, double ada,
                       std::int32_t acod) {
  // Table and counter must be the ones A_SolidD appends to, EntSldE and EntSldEN; with another
  // pair the count would not rise and `at` would be lost.
  AddWithAttr(EntSldE, EntSldEN, at,
              [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(TJwwEntAttr at, double ax, double ay, double ar,
                       double ah, double aka, double asa, double ada,
                       double ari) {
  AddWithAttr(EntSldO, EntSldON, at,
              [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(TJwwEntAttr at, double ax, double ay, double ar,
                       double ah, double aka, double asa, double ada,
                       double ari) {
  AddWithAttr(EntSldG, EntSldGN, at,
              [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}
