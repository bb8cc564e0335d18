// The fifteen entity tables of TJGdata: one visit of all of them, and the one
// way an entity with the attributes in force is appended. Internal to the
// host interface (and to the fuzz harness's dump).
#pragma once

#include <cstdint>
#include <vector>

#include "jwwgaibu/HostCodes.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/TableGrowth.h"

namespace jwwgaibu {

/// Calls visit(kind, table, count) for each entity table of jg (a TJGdata or
/// a const TJGdata), in the order of the kind codes 1 to 15.
template <typename Data, typename Visit>
void ForEachEntityTable(Data& jg, Visit&& visit) {
  visit(EntKind::Line, jg.EntLine, jg.EntLineN);
  visit(EntKind::Circle, jg.EntCirc, jg.EntCircN);
  visit(EntKind::Arc, jg.EntArc, jg.EntArcN);
  visit(EntKind::Text, jg.EntText, jg.EntTextN);
  visit(EntKind::Point, jg.EntPnt, jg.EntPntN);
  visit(EntKind::Mark, jg.EntMark, jg.EntMarkN);
  visit(EntKind::Dim, jg.EntDim, jg.EntDimN);
  visit(EntKind::Block, jg.EntBlk, jg.EntBlkN);
  visit(EntKind::Solid2, jg.EntSld2, jg.EntSld2N);
  visit(EntKind::Solid3, jg.EntSld3, jg.EntSld3N);
  visit(EntKind::Solid4, jg.EntSld4, jg.EntSld4N);
  visit(EntKind::SolidC, jg.EntSldC, jg.EntSldCN);
  visit(EntKind::SolidE, jg.EntSldE, jg.EntSldEN);
  visit(EntKind::SolidO, jg.EntSldO, jg.EntSldON);
  visit(EntKind::SolidG, jg.EntSldG, jg.EntSldGN);
}

/// The values of a circular solid in the order of its command: colour,
/// centre, radius, flattening, tilt, start and sweep angles (the last value,
/// fill code or inner radius, is the caller's).
template <typename Solid>
void SetRoundSolid(Solid& e, std::int32_t colour, double cx, double cy,
                   double cr, double he, double ka, double sa, double da) {
  e.Color = colour;
  e.cx = cx;
  e.cy = cy;
  e.cr = cr;
  e.he = he;
  e.ka = ka;
  e.sa = sa;
  e.da = da;
}

}  // namespace jwwgaibu

template <typename T>
T& TJGdata::AddEntity(jwwgaibu::EntKind kind, std::vector<T>& table,
                      std::int32_t& count) {
  AddEntNo(jwwgaibu::KindCode(kind), count);
  T& e = jwwgaibu::AppendEntry(table, count);
  GetCurAttr(e.att);
  return e;
}
