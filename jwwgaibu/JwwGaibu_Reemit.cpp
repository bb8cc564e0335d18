// Bulk re-emission: every entity the tables hold, read from the interchange
// file or added through the store, is written back into the output buffer in
// the order of EntNo, each preceded by the attribute commands it needs. Eight
// overrides can impose one layer group, layer, colour, line type, width, text
// colour, "cc" value or solid colour on all entities alike.
//
// The user abandons a long output with Escape (on POSIX: Ctrl-C); the buffer
// is then emptied, so that the host receives nothing of it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "jwwgaibu/HostCodes.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Keyboard.h"

namespace {

using namespace jwwgaibu;

/// The key state is polled once every this many EntNo positions: often enough
/// to stop promptly, rarely enough to cost nothing beside the writing.
constexpr std::int32_t kEscPollEvery = 100;

/// A layer group or layer override imposes itself only when it is one of the
/// host's sixteen (one hexadecimal digit); any other value keeps the entity's.
std::int32_t PickHex(std::int32_t imposed, std::int32_t own) {
  return IsLayerNumber(imposed) ? imposed : own;
}

/// The other overrides keep the entity's own value when they are -1.
std::int32_t Pick(std::int32_t imposed, std::int32_t own) {
  return imposed == -1 ? own : imposed;
}

/// True when index i names a stored record of a table with count n. The
/// tables are public and DataFree empties them without touching the counts,
/// so an order entry is checked before its record is read.
template <typename T>
bool Holds(const std::vector<T>& table, std::int32_t n, std::int32_t i) {
  return i >= 0 && i < n && static_cast<std::size_t>(i) < table.size();
}

/// Number of EntNo positions that can be read: EntN, unless the table was
/// emptied under it.
std::int32_t ReadableEntN(const TJGdata& jg) {
  const auto len = static_cast<std::int64_t>(jg.EntNo.size());
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(jg.EntN, 0, len));
}

/// Layer group and layer of one entity, overridden or its own.
void SendLayer(TJGdata& jg, const TJwwEntAttr& att, std::int32_t lgrp,
               std::int32_t lay) {
  jg.S_LGrp(PickHex(lgrp, att.LGrp));
  jg.S_Lay(PickHex(lay, att.Lay));
}

/// Colour, line type and width of a line-like entity, taken unconverted.
void SendPen(TJGdata& jg, const TJwwEntAttr& att, std::int32_t col,
             std::int32_t ltp, std::int32_t wid) {
  jg.S_Col(Pick(col, att.Col), 0);
  jg.S_Ltp(Pick(ltp, att.Ltp), 0);
  jg.S_Wid(Pick(wid, att.Wid));
}

/// The colour of a solid. Without an imposed colour a solid in colour 10 takes
/// its own RGB value and any other its own colour number; an imposed colour 10
/// takes the imposed RGB value scol.
void SendSolidColour(TJGdata& jg, std::int32_t ownCol, std::int32_t ownColor,
                     std::int32_t col, std::int32_t scol) {
  if (col == -1) {
    if (ownCol == kSolidColour) {
      jg.S_SCol(ownColor);
    } else {
      jg.S_Col(ownCol, 0);
    }
  } else if (col == kSolidColour) {
    jg.S_SCol(scol);
  } else {
    jg.S_Col(col, 0);
  }
}

/// The attribute commands of a line-like entity: layer, pen, flags.
void SendLineAttributes(TJGdata& jg, const TJwwEntAttr& att, std::int32_t lgrp,
                        std::int32_t lay, std::int32_t col, std::int32_t ltp,
                        std::int32_t wid) {
  SendLayer(jg, att, lgrp, lay);
  SendPen(jg, att, col, ltp, wid);
  jg.S_Attr(att.Attr);
}

/// The attribute commands of a point or mark: layer, point colour, width,
/// flags.
void SendPointAttributes(TJGdata& jg, const TJwwEntAttr& att, std::int32_t lgrp,
                         std::int32_t lay, std::int32_t col, std::int32_t wid) {
  SendLayer(jg, att, lgrp, lay);
  jg.S_PCol(Pick(col, att.Col), 0);
  jg.S_Wid(Pick(wid, att.Wid));
  jg.S_Attr(att.Attr);
}

/// The attribute commands of a solid: layer, colour, the width where the
/// solid's kind has one (wid not null), flags.
template <typename Solid>
void SendSolidAttributes(TJGdata& jg, const Solid& e, std::int32_t lgrp,
                         std::int32_t lay, std::int32_t col, std::int32_t scol,
                         const std::int32_t* wid = nullptr) {
  SendLayer(jg, e.att, lgrp, lay);
  SendSolidColour(jg, e.att.Col, e.Color, col, scol);
  if (wid != nullptr) jg.S_Wid(Pick(*wid, e.att.Wid));
  jg.S_Attr(e.att.Attr);
}

/// Text kind, "cc" value and font of a text or a dimension's text. An imposed
/// text colour turns the text into the free style with its own sizes.
void SendTextStyle(TJGdata& jg, const TJwwEntText& t, std::int32_t tcol,
                   std::int32_t mbs) {
  if (tcol == -1) {
    jg.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
  } else {
    jg.S_Mjs(0, t.mw, t.mh, t.md, tcol, 0);
  }
  jg.S_Mbs(Pick(mbs, t.cc));
  jg.S_Font(t.fo);
}

}  // namespace

// ---- Writers of one stored entity -------------------------------------------

void TJGdata::S_EntLine(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                        std::int32_t col, std::int32_t ltp, std::int32_t wid) {
  const TJwwEntLine& e = EntLine[static_cast<std::size_t>(i)];
  SendLineAttributes(*this, e.att, lgrp, lay, col, ltp, wid);
  S_Line(e.x1, e.y1, e.x2, e.y2);
}

bool TJGdata::S_EntLineP(std::int32_t i, std::int32_t next,
                         std::int32_t& openCrv, std::int32_t lgrp,
                         std::int32_t lay, std::int32_t col, std::int32_t ltp,
                         std::int32_t wid) {
  const TJwwEntLine& e = EntLine[static_cast<std::size_t>(i)];
  SendLayer(*this, e.att, lgrp, lay);
  SendPen(*this, e.att, col, ltp, wid);
  if (e.CrvNo > 0 && e.CrvNo != openCrv) {
    S_PLineStart();
    openCrv = e.CrvNo;
  }
  S_Attr(e.att.Attr);
  S_Line(e.x1, e.y1, e.x2, e.y2);

  bool nextInCurve = false;
  if (next >= 0 && next < ReadableEntN(*this) && openCrv > 0) {
    const TJwwEntNo& n = EntNo[static_cast<std::size_t>(next)];
    nextInCurve = n.yn == KindCode(EntKind::Line) &&
                  Holds(EntLine, EntLineN, n.no) &&
                  EntLine[static_cast<std::size_t>(n.no)].CrvNo == openCrv;
  }
  if (nextInCurve) return true;
  if (openCrv > 0) S_PLineEnd();
  openCrv = 0;
  return false;
}

void TJGdata::S_EntCirc(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                        std::int32_t col, std::int32_t ltp, std::int32_t wid) {
  const TJwwEntCircle& e = EntCirc[static_cast<std::size_t>(i)];
  SendLineAttributes(*this, e.att, lgrp, lay, col, ltp, wid);
  S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::S_EntArc(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                       std::int32_t col, std::int32_t ltp, std::int32_t wid) {
  const TJwwEntArc& e = EntArc[static_cast<std::size_t>(i)];
  SendLineAttributes(*this, e.att, lgrp, lay, col, ltp, wid);
  S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::S_EntText(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                        std::int32_t tcol, std::int32_t mbs) {
  const TJwwEntText& e = EntText[static_cast<std::size_t>(i)];
  SendLayer(*this, e.att, lgrp, lay);
  SendTextStyle(*this, e, tcol, mbs);
  S_Attr(e.att.Attr);
  S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

void TJGdata::S_EntPnt(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                       std::int32_t col, std::int32_t wid) {
  const TJwwEntPnt& e = EntPnt[static_cast<std::size_t>(i)];
  SendPointAttributes(*this, e.att, lgrp, lay, col, wid);
  S_Ten(e.px, e.py);
}

void TJGdata::S_EntMark(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                        std::int32_t col, std::int32_t wid) {
  const TJwwEntMark& e = EntMark[static_cast<std::size_t>(i)];
  SendPointAttributes(*this, e.att, lgrp, lay, col, wid);
  S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

void TJGdata::S_EntDim(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                       std::int32_t col, std::int32_t ltp, std::int32_t wid,
                       std::int32_t tcol, std::int32_t mbs) {
  const TJwwEntDim& e = EntDim[static_cast<std::size_t>(i)];
  // Layer group, layer and flags are the whole dimension's; colour, line type
  // and width those of its line; the text style that of its text.
  SendLayer(*this, e.att, lgrp, lay);
  SendPen(*this, e.lin.att, col, ltp, wid);
  SendTextStyle(*this, e.txt, tcol, mbs);
  S_Attr(e.att.Attr);
  S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2,
        e.txt.y2, e.txt.st);
}

void TJGdata::S_EntSld2(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                        std::int32_t col, std::int32_t scol, std::int32_t wid) {
  const TJwwEntSld2& e = EntSld2[static_cast<std::size_t>(i)];
  SendSolidAttributes(*this, e, lgrp, lay, col, scol, &wid);
  S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::S_EntSld3(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                        std::int32_t col, std::int32_t scol) {
  const TJwwEntSld3& e = EntSld3[static_cast<std::size_t>(i)];
  SendSolidAttributes(*this, e, lgrp, lay, col, scol);
  S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void TJGdata::S_EntSld4(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                        std::int32_t col, std::int32_t scol) {
  const TJwwEntSld4& e = EntSld4[static_cast<std::size_t>(i)];
  SendSolidAttributes(*this, e, lgrp, lay, col, scol);
  S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

void TJGdata::S_EntSldC(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                        std::int32_t col, std::int32_t scol) {
  const TJwwEntSldC& e = EntSldC[static_cast<std::size_t>(i)];
  SendSolidAttributes(*this, e, lgrp, lay, col, scol);
  S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSldE(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                        std::int32_t col, std::int32_t scol, std::int32_t wid) {
  const TJwwEntSldC& e = EntSldE[static_cast<std::size_t>(i)];
  SendSolidAttributes(*this, e, lgrp, lay, col, scol, &wid);
  S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSldO(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                        std::int32_t col, std::int32_t scol) {
  const TJwwEntSldD& e = EntSldO[static_cast<std::size_t>(i)];
  SendSolidAttributes(*this, e, lgrp, lay, col, scol);
  S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

void TJGdata::S_EntSldG(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                        std::int32_t col, std::int32_t scol) {
  const TJwwEntSldD& e = EntSldG[static_cast<std::size_t>(i)];
  SendSolidAttributes(*this, e, lgrp, lay, col, scol);
  S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

void TJGdata::S_EntWrite(const TJwwEntNo& e, std::int32_t a1, std::int32_t a2,
                         std::int32_t a3, std::int32_t a4, std::int32_t a5,
                         std::int32_t a6, std::int32_t a7, std::int32_t a8) {
  const std::int32_t i = e.no;
  switch (static_cast<EntKind>(e.yn)) {
    case EntKind::Line:
      if (Holds(EntLine, EntLineN, i)) S_EntLine(i, a1, a2, a3, a4, a5);
      break;
    case EntKind::Circle:
      if (Holds(EntCirc, EntCircN, i)) S_EntCirc(i, a1, a2, a3, a4, a5);
      break;
    case EntKind::Arc:
      if (Holds(EntArc, EntArcN, i)) S_EntArc(i, a1, a2, a3, a4, a5);
      break;
    case EntKind::Text:
      if (Holds(EntText, EntTextN, i)) S_EntText(i, a1, a2, a6, a7);
      break;
    case EntKind::Point:
      if (Holds(EntPnt, EntPntN, i)) S_EntPnt(i, a1, a2, a3, a5);
      break;
    case EntKind::Mark:
      if (Holds(EntMark, EntMarkN, i)) S_EntMark(i, a1, a2, a3, a5);
      break;
    case EntKind::Dim:
      if (Holds(EntDim, EntDimN, i)) {
        S_EntDim(i, a1, a2, a3, a4, a5, a6, a7);
      }
      break;
    case EntKind::Solid2:
      if (Holds(EntSld2, EntSld2N, i)) S_EntSld2(i, a1, a2, a3, a8, a5);
      break;
    case EntKind::Solid3:
      if (Holds(EntSld3, EntSld3N, i)) S_EntSld3(i, a1, a2, a3, a8);
      break;
    case EntKind::Solid4:
      if (Holds(EntSld4, EntSld4N, i)) S_EntSld4(i, a1, a2, a3, a8);
      break;
    case EntKind::SolidC:
      if (Holds(EntSldC, EntSldCN, i)) S_EntSldC(i, a1, a2, a3, a8);
      break;
    case EntKind::SolidE:
      if (Holds(EntSldE, EntSldEN, i)) S_EntSldE(i, a1, a2, a3, a8, a5);
      break;
    case EntKind::SolidO:
      if (Holds(EntSldO, EntSldON, i)) S_EntSldO(i, a1, a2, a3, a8);
      break;
    case EntKind::SolidG:
      if (Holds(EntSldG, EntSldGN, i)) S_EntSldG(i, a1, a2, a3, a8);
      break;
    default:
      // Block references are never written: there is no output command
      // for them. Unknown codes are skipped too.
      break;
  }
}

// ---- The two walks ----------------------------------------------------------

void TJGdata::S_EntAll(std::int32_t a1, std::int32_t a2, std::int32_t a3,
                       std::int32_t a4, std::int32_t a5, std::int32_t a6,
                       std::int32_t a7, std::int32_t a8) {
  const platform::EscapeWatch escapeWatch;
  if (Zusun) SendMem(u"bz");

  const std::int32_t n = ReadableEntN(*this);
  for (std::int32_t i = 0; i < n; ++i) {
    if (i % kEscPollEvery == 0 && EscPressed()) {
      StopJwwGaibu();
      break;
    }
    const TJwwEntNo e = EntNo[static_cast<std::size_t>(i)];
    S_EntWrite(e, a1, a2, a3, a4, a5, a6, a7, a8);
  }

  // Back to the host's current layer group and layer, also after Escape.
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

void TJGdata::S_EntAllp(std::int32_t a1, std::int32_t a2, std::int32_t a3,
                        std::int32_t a4, std::int32_t a5, std::int32_t a6,
                        std::int32_t a7, std::int32_t a8) {
  const platform::EscapeWatch escapeWatch;
  if (Zusun) SendMem(u"bz");

  // First pass: everything but the lines of curves, in EntNo order. The curve
  // lines are collected as (curve number, EntNo position) in one value each,
  // so that one sort groups them by curve and keeps each group in EntNo
  // order.
  std::vector<std::uint64_t> curveLines;
  std::int32_t lastCrv = 0;
  bool escaped = false;
  const std::int32_t n = ReadableEntN(*this);
  for (std::int32_t i = 0; i < n; ++i) {
    if (i % kEscPollEvery == 0 && EscPressed()) {
      escaped = true;
      break;
    }
    const TJwwEntNo e = EntNo[static_cast<std::size_t>(i)];
    if (e.yn != KindCode(EntKind::Line)) {
      S_EntWrite(e, a1, a2, a3, a4, a5, a6, a7, a8);
      continue;
    }
    if (!Holds(EntLine, EntLineN, e.no)) continue;
    const std::int32_t crv = EntLine[static_cast<std::size_t>(e.no)].CrvNo;
    if (crv > 0) {
      lastCrv = std::max(lastCrv, crv);
      curveLines.push_back(static_cast<std::uint64_t>(crv) << 32 |
                           static_cast<std::uint32_t>(i));
    } else {
      std::int32_t openCrv = 0;
      S_EntLineP(e.no, -1, openCrv, a1, a2, a3, a4, a5);
    }
  }

  // Second pass: one "pl" ... "#" block per curve number, in increasing
  // number, each line followed in its block by the next line of the same
  // number in EntNo order, whatever stood between them. The key state is
  // polled once per curve number, also for numbers that no line carries.
  if (!escaped && lastCrv > 0) {
    std::sort(curveLines.begin(), curveLines.end());
    const auto crvOf = [&](std::size_t k) {
      return static_cast<std::int64_t>(curveLines[k] >> 32);
    };
    const auto posOf = [&](std::size_t k) {
      return static_cast<std::int32_t>(curveLines[k] & 0xFFFFFFFFu);
    };
    std::size_t k = 0;
    for (std::int64_t j = 1; j <= lastCrv; ++j) {
      if (EscPressed()) {
        escaped = true;
        break;
      }
      std::int32_t openCrv = 0;
      for (; k < curveLines.size() && crvOf(k) == j; ++k) {
        const bool more = k + 1 < curveLines.size() && crvOf(k + 1) == j;
        const std::int32_t next = more ? posOf(k + 1) : -1;
        const std::int32_t line = EntNo[static_cast<std::size_t>(posOf(k))].no;
        S_EntLineP(line, next, openCrv, a1, a2, a3, a4, a5);
      }
    }
  }

  if (escaped) StopJwwGaibu();
  // Back to the host's current layer group and layer, also after Escape.
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}
