// Entity output commands: the lines each sends and the degenerate input each
// refuses, and a round trip through the host's file forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu_support.h"
#include "test_support.h"

namespace {

using namespace jwwgaibu_test;
using test_support::Fixture;
using test_support::TempFolder;

// Checks the S_ commands of TJGdata from two sides. The first four tests give RunCases a name,
// some calls and the lines they must send; an empty list means that the input is refused without
// output. The last test goes full circle: it reads a fixture, sends every entity except block
// references again with WriteBack, saves, reads the result and compares the tables of both
// objects. There the attributes have to be sent before the entity they belong to, and the Tie
// overloads decide which fields are compared.
TEST(EntityCommands, LinesPointsMarksCirclesArcs) {
  RunCases({
      {"a line",
       [](TJGdata& g) { g.S_Line(0, 0, 100, 50.5); },
       {u"0 0 100 50.5"}},
      {"a line whose ends coincide",
       [](TJGdata& g) {
         // Ends count as coinciding within a tolerance, not only when equal: gaps of 1E-11 and
         // 9.9E-11 both send nothing.
         g.S_Line(0, 0, 0, 0), g.S_Line(0, 0, 1E-11, 0), g.S_Line(5, 5, 5, 5);
         g.S_Line(3, 1, 3, 1 - 9.9E-11);
       },
       {}},
      {"a point", [](TJGdata& g) { g.S_Ten(1.5, -2); }, {u"pt 1.5 -2"}},
      {"marks: code and scale replaced",
       [](TJGdata& g) {
         // A scale of 0, or as near to it as 1E-11, becomes 1, while -2 is kept. The codes -7 and
         // 11 go out as they are; -8 and 20 are replaced by -3.
         g.S_Mark(0, 0, 0, 45, 20), g.S_Mark(1, 2, 0.5, 0, -7);
         g.S_Mark(1, 2, -2, 0, 11), g.S_Mark(1, 2, 1E-11, 0, -8);
       },
       {u"pt 0 0 1 45 -3", u"pt 1 2 0.5 0 -7", u"pt 1 2 -2 0 11",
        u"pt 1 2 1 0 -3"}},
      {"circles",
       [](TJGdata& g) {
         // Only a radius clearly above zero is sent: 0, -3 and 5E-11 are refused.
         g.S_Circle(1, 2, 3), g.S_Circle(1, 2, 0), g.S_Circle(1, 2, -3);
         g.S_Circle(1, 2, 5E-11);
       },
       {u"ci 1 2 3"}},
      {"arcs",
       [](TJGdata& g) {
         // The values are centre, radius, start and end angle, flatness and tilt. A flatness or
         // radius of 0 sends nothing, but a negative flatness and a start angle greater than the
         // end angle, 350 to 10, go out unchanged.
         g.S_Arc(0, 0, 10, 0, 90, 1, 0), g.S_Arc(0, 0, 10, 0, 90, 0, 0);
         g.S_Arc(0, 0, 0, 0, 90, 1, 0), g.S_Arc(1, 2, 3, 350, 10, -0.5, 30);
       },
       {u"ci 0 0 10 0 90 1 0", u"ci 1 2 3 350 10 -0.5 30"}},
  });
}

TEST(EntityCommands, TextsAndDimensions) {
  RunCases({
      {"text kinds choose the keyword",
       [](TJGdata& g) {
         // Kind 2 gives cs and kind 9 gives c2; 12 and -1 both come out as ch.
         g.S_Text(2, 0, 0, 1, 0, u"ABC"), g.S_Text(12, 0, 0, 1, 0, u"x");
         g.S_Text(-1, 0, 0, 0, 1, u"x"), g.S_Text(9, 1, 2, 3, 4, u"x");
       },
       {u"cs 0 0 1 0 \"ABC", u"ch 0 0 1 0 \"x", u"ch 0 0 0 1 \"x",
        u"c2 1 2 3 4 \"x"}},
      {"the text goes out unchanged",
       [](TJGdata& g) { g.S_Text(0, 0, 0, 1, 0, u" 寸法 \"a\" = b "); },
       {u"ch 0 0 1 0 \" 寸法 \"a\" = b "}},
      {"no direction or no text sends nothing",
       [](TJGdata& g) {
         // The direction counts as missing when both parts are nearly zero, as with 1E-11 and
         // -9E-11. A text of blanks alone, the ideographic space and the tab included, counts as
         // no text, although blanks around other characters are kept.
         g.S_Text(0, 5, 5, 0, 0, u"A"), g.S_Text(0, 5, 5, 1E-11, -9E-11, u"A");
         g.S_Text(0, 0, 0, 1, 0, u""), g.S_Text(0, 0, 0, 1, 0, u" \u3000\t ");
       },
       {}},
      {"a dimension without text is labelled with its length",
       [](TJGdata& g) { g.S_Dim(0, 0, 100, 0, 0, 5, 1, 0, u""); },
       {u"msg", u"0 0 100 0", u"cs 0 5 1 0 \"", u"100"}},
      {"the length is rounded to ten decimals",
       [](TJGdata& g) {
         // The root of 2, 1.41421356237..., is rounded up to 1.4142135624, and the root of 0.05
         // gives 0.2236067977. The first call also shows that a blank text is treated like an
         // empty one.
         g.S_Dim(0, 0, 1, 1, 0, 5, 1, 0, u" "),
             g.S_Dim(0, 0, 0.1, 0.2, 0, 5, 1, 0, u"");
       },
       {u"msg", u"0 0 1 1", u"cs 0 5 1 0 \"", u"1.4142135624", u"msg",
        u"0 0 0.1 0.2", u"cs 0 5 1 0 \"", u"0.2236067977"}},
      {"a dimension's own text",
       [](TJGdata& g) { g.S_Dim(0, 0, 0, 7, 1, 2, 0, 1, u" 7m "); },
       {u"msg", u"0 0 0 7", u"cs 1 2 0 1 \"", u" 7m "}},
      {"degenerate dimensions",
       [](TJGdata& g) {
         // Either fault is enough to refuse the whole dimension: ends that coincide, or a text
         // without direction.
         g.S_Dim(1, 1, 1, 1, 0, 5, 1, 0, u"A");
         g.S_Dim(0, 0, 100, 0, 0, 5, 0, 0, u"A");
       },
       {}},
  });
}

TEST(EntityCommands, Solids) {
  RunCases({
      {"two and three points",
       [](TJGdata& g) {
         // A triangle with any two equal corners is dropped, not reduced to a solid of two points;
         // the three refused calls cover the pairs 1-2, 2-3 and 3-1.
         g.S_Solid2(0, 0, 1, 0), g.S_Solid2(1, 1, 1, 1);
         g.S_Solid3(0, 0, 1, 0, 0, 1), g.S_Solid3(0, 0, 0, 0, 0, 1);
         g.S_Solid3(0, 0, 1, 0, 1, 0), g.S_Solid3(0, 0, 1, 0, 0, 0);
       },
       {u"sl 0 0 1 0", u"sl 0 0 1 0 0 1"}},
      {"four points reduced by the first repeated corner",
       [](TJGdata& g) {
         // Two equal neighbouring corners leave a triangle, two equal opposite corners (1 and 3,
         // or 2 and 4) leave nothing. In the last call dropping corner 2 leaves 0 0, 1 1, 1 1,
         // which is no triangle either.
         g.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1);  // square
         g.S_Solid4(0, 0, 0, 0, 1, 0, 0, 1);  // 2 = 1: 1 3 4
         g.S_Solid4(0, 0, 1, 0, 0, 0, 0, 1);  // 3 = 1: nothing
         g.S_Solid4(0, 0, 1, 0, 1, 1, 0, 0);  // 4 = 1: 1 2 3
         g.S_Solid4(0, 0, 1, 0, 1, 0, 0, 1);  // 3 = 2: 1 2 4
         g.S_Solid4(0, 0, 1, 0, 1, 1, 1, 0);  // 4 = 2: nothing
         g.S_Solid4(0, 0, 1, 0, 2, 2, 2, 2);  // 4 = 3: 1 2 3
         g.S_Solid4(0, 0, 0, 0, 1, 1, 1, 1);  // 2 = 1, then 3 = 4: nothing
       },
       {u"sl 0 0 1 0 1 1 0 1", u"sl 0 0 1 0 0 1", u"sl 0 0 1 0 1 1",
        u"sl 0 0 1 0 0 1", u"sl 0 0 1 0 2 2"}},
      {"circular solids and their codes",
       [](TJGdata& g) {
         // Of these codes 5, -1, 0 and 100 are sent and 1 and 2 refused.
         for (int cod : {1, 5, -1, 0, 100, 2}) {
           g.S_SolidC(1, 2, 3, 0.5, 10, 0, 90, cod);
         }
         // S_SolidD takes fewer codes: only 0 and 100 of these get through, while 5 and -1, valid
         // for S_SolidC, are refused.
         for (int cod : {5, 0, 100, -1}) {
           g.S_SolidD(1, 2, 3, 0.5, 10, 0, 90, cod);
         }
         // A radius of 0 or a flatness of 0 is refused whatever the code; the same holds for
         // S_SolidD below.
         g.S_SolidC(1, 2, 0, 1, 0, 0, 90, 0),
             g.S_SolidC(1, 2, 3, 0, 0, 0, 9, 0);
         g.S_SolidD(1, 2, 0, 1, 0, 0, 90, 0),
             g.S_SolidD(1, 2, 3, 0, 0, 0, 9, 0);
       },
       {u"sc 1 2 3 0.5 10 0 90 5", u"sc 1 2 3 0.5 10 0 90 -1",
        u"sc 1 2 3 0.5 10 0 90 0", u"sc 1 2 3 0.5 10 0 90 100",
        u"se 1 2 3 0.5 10 0 90 0", u"se 1 2 3 0.5 10 0 90 100"}},
      {"ring solids need an inner radius inside the outer",
       [](TJGdata& g) {
         g.S_SolidO(1, 2, 3, 1, 0, 0, 360, 1),
             g.S_SolidG(1, 2, 3, 1, 0, 0, 360, 1);
         // With an outer radius of 3, none of these inner radii is accepted: equal, zero,
         // negative, equal within the tolerance, and larger.
         for (double ri : {3.0, 0.0, -1.0, 3 - 1E-11, 4.0}) {
           g.S_SolidO(1, 2, 3, 1, 0, 0, 360, ri);
           g.S_SolidG(1, 2, 3, 1, 0, 0, 360, ri);
         }
         g.S_SolidO(1, 2, 3, 0, 0, 0, 360, 1),
             g.S_SolidG(1, 2, 3, 0, 0, 0, 360, 1);
       },
       {u"so 1 2 3 1 0 0 360 1", u"sg 1 2 3 1 0 0 360 1"}},
  });
}

TEST(EntityCommands, Polylines) {
  RunCases({
      {"nothing collected", [](TJGdata& g) { g.S_PLine(); }, {}},
      {"one segment is a plain line",
       [](TJGdata& g) {
         // A group around a single segment would be pointless, so neither pl nor # is sent.
         g.S_PLineSet(0, 0, 1, 0);
         g.S_PLine();
       },
       {u"0 0 1 0"}},
      {"degenerate segments are left out, the group sent each time",
       [](TJGdata& g) {
         // The second segment has no length and is not counted, which leaves two. S_PLine does not
         // empty the collection, so the second call sends the same group again; after S_PLineReset
         // a further call sends nothing.
         g.S_PLineSet(0, 0, 1, 0), g.S_PLineSet(1, 0, 1, 0);
         g.S_PLineSet(1, 0, 1, 1);
         g.S_PLine(), g.S_PLine();
         g.S_PLineReset();
         g.S_PLine();
       },
       {u"pl", u"0 0 1 0", u"1 0 1 1", u"#", u"pl", u"0 0 1 0", u"1 0 1 1",
        u"#"}},
      {"a caller's own group",
       [](TJGdata& g) {
         // S_PLineStart and S_PLineEnd send their lines even around a single line, unlike S_PLine.
         g.S_PLineStart(), g.S_Line(0, 0, 1, 1), g.S_PLineEnd();
       },
       {u"pl", u"0 0 1 1", u"#"}},
  });
  TJGdata g;
  g.S_PLineSet(0, 0, 1, 0);
  g.S_PLineSet(1, 0, 2, 0);
  EXPECT_EQ(g.t_PLineN, 2);
  // This table is exactly as long as its count; it does not grow in blocks.
  EXPECT_EQ(g.t_PLine.size(), 2u);
  g.S_PLineReset();
  EXPECT_EQ(g.t_PLineN, 0);
  EXPECT_TRUE(g.t_PLine.empty());
}

// ---- Round trip: read, write back by hand, read again -----------------------

auto Tie(const TJwwEntAttr& a) {
  // The tuple holds copies of the fields, so one EXPECT_EQ compares a whole entity, with doubles
  // compared exactly. A field added to a structure goes unchecked until it is added to its Tie as
  // well.
  return std::tuple(a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr);
}
auto Tie(const TJwwEntLine& e) {
  return std::tuple(Tie(e.att), e.CrvNo, e.x1, e.y1, e.x2, e.y2);
}
auto Tie(const TJwwEntCircle& e) {
  return std::tuple(Tie(e.att), e.cx, e.cy, e.cr);
}
auto Tie(const TJwwEntArc& e) {
  return std::tuple(Tie(e.att), e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}
auto Tie(const TJwwEntText& e) {
  return std::tuple(Tie(e.att), e.no, e.cc, e.cn, e.mw, e.mh, e.md, e.x1, e.y1,
                    e.x2, e.y2, e.fo, e.st);
}
auto Tie(const TJwwEntPnt& e) { return std::tuple(Tie(e.att), e.px, e.py); }
auto Tie(const TJwwEntMark& e) {
  return std::tuple(Tie(e.att), e.px, e.py, e.bai, e.ang, e.cod);
}
auto Tie(const TJwwEntDim& e) {
  // A dimension contains a whole line and a whole text, so their own attributes are compared along
  // with those of the dimension.
  return std::tuple(Tie(e.att), Tie(e.lin), Tie(e.txt));
}
auto Tie(const TJwwEntSld2& e) {
  return std::tuple(Tie(e.att), e.Color, e.x1, e.y1, e.x2, e.y2);
}
auto Tie(const TJwwEntSld3& e) {
  return std::tuple(Tie(e.att), e.Color, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}
auto Tie(const TJwwEntSld4& e) {
  return std::tuple(Tie(e.att), e.Color, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3,
                    e.x4, e.y4);
}
auto Tie(const TJwwEntSldC& e) {
  return std::tuple(Tie(e.att), e.Color, e.cx, e.cy, e.cr, e.he, e.ka, e.sa,
                    e.da, e.fl);
}
auto Tie(const TJwwEntSldD& e) {
  // Differs from the overload above in its last field: the ring radius ri instead of the flag fl.
  return std::tuple(Tie(e.att), e.Color, e.cx, e.cy, e.cr, e.he, e.ka, e.sa,
                    e.da, e.ri);
}

template <typename T>
void ExpectSameTable(const char* name, const std::vector<T>& a, std::int32_t an,
                     const std::vector<T>& b, std::int32_t bn) {
  SCOPED_TRACE(name);
  // Fatal, since with unequal counts the loop could read past the entries of the shorter table.
  // The counts are passed in because the vectors may be longer than what is in use.
  ASSERT_EQ(an, bn);
  for (std::int32_t i = 0; i < an; ++i) {
    EXPECT_EQ(Tie(a[static_cast<std::size_t>(i)]),
              Tie(b[static_cast<std::size_t>(i)]))
        << "entry " << i;
  }
}

/// The attributes every entity carries, as the host reads them back.
void SendAttr(TJGdata& g, const TJwwEntAttr& a) {
  // The Attr field is not sent here; callers send it with S_Attr after these, as the last setting
  // before the entity's command.
  g.S_LGrp(a.LGrp);
  g.S_Lay(a.Lay);
  g.S_Col(a.Col, 0);
  g.S_Ltp(a.Ltp, 0);
  g.S_Wid(a.Wid);
}

void SendTextStyle(TJGdata& g, const TJwwEntText& t) {
  // A text's colour travels with its style: S_Mjs gets it from the attributes, beside the S_Col
  // that SendAttr has already sent.
  g.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
  g.S_Mbs(t.cc);
  g.S_Font(t.fo);
}

/// A solid's colour and attributes, before its command.
template <typename Solid>
void SendSolidAttr(TJGdata& g, const Solid& e) {
  // The solid's own Color goes out through S_SCol and is separate from the Col in its attributes.
  // The comma operator keeps the calls in order from left to right.
  g.S_SCol(e.Color), SendAttr(g, e.att), g.S_Attr(e.att.Attr);
}

/// A solid of two, three or four points with its command.
void SendSolid(TJGdata& g, const TJwwEntSld2& e) {
  SendSolidAttr(g, e), g.S_Solid2(e.x1, e.y1, e.x2, e.y2);
}
void SendSolid(TJGdata& g, const TJwwEntSld3& e) {
  SendSolidAttr(g, e), g.S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}
void SendSolid(TJGdata& g, const TJwwEntSld4& e) {
  SendSolidAttr(g, e);
  g.S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

/// The last value of a circular solid's command: sc and se end in their
/// flag, so and sg in their ring.
std::int32_t LastValue(const TJwwEntSldC& e) { return e.fl; }
double LastValue(const TJwwEntSldD& e) { return e.ri; }

/// A circular solid with its command.
template <typename Solid, typename Command>
void SendRoundSolid(TJGdata& g, const Solid& e, Command command) {
  // The command is a member pointer of deduced type, so the last parameter may be an integer for
  // one command and a double for another; LastValue picks the matching field by the type of the
  // solid.
  SendSolidAttr(g, e);
  (g.*command)(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, LastValue(e));
}

/// Every entity of the host's file, written back in EntNo order with its
/// attributes (block references have no output command and are left out).
void WriteBack(const TJGdata& in, TJGdata& out) {
  // EntNo holds the order of the file: yn selects the table and no the entry in it. Walking it up
  // to EntN, and not table by table, keeps entities of different kinds in their original sequence.
  for (std::int32_t k = 0; k < in.EntN; ++k) {
    const auto i = static_cast<std::size_t>(in.EntNo[k].no);
    switch (in.EntNo[k].yn) {
      case 1: {
        const auto& e = in.EntLine[i];
        SendAttr(out, e.att), out.S_Attr(e.att.Attr);
        out.S_Line(e.x1, e.y1, e.x2, e.y2);
        break;
      }
      case 2: {
        const auto& e = in.EntCirc[i];
        SendAttr(out, e.att), out.S_Attr(e.att.Attr);
        out.S_Circle(e.cx, e.cy, e.cr);
        break;
      }
      case 3: {
        const auto& e = in.EntArc[i];
        SendAttr(out, e.att), out.S_Attr(e.att.Attr);
        out.S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
        break;
      }
      case 4: {
        const auto& e = in.EntText[i];
        SendAttr(out, e.att), SendTextStyle(out, e), out.S_Attr(e.att.Attr);
        out.S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
        break;
      }
      case 5: {
        const auto& e = in.EntPnt[i];
        // Points and marks have their colour sent through S_PCol as well as through the S_Col in
        // SendAttr.
        SendAttr(out, e.att), out.S_PCol(e.att.Col, 0);
        out.S_Attr(e.att.Attr);
        out.S_Ten(e.px, e.py);
        break;
      }
      case 6: {
        const auto& e = in.EntMark[i];
        SendAttr(out, e.att), out.S_PCol(e.att.Col, 0);
        out.S_Attr(e.att.Attr);
        out.S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
        break;
      }
      case 7: {
        const auto& e = in.EntDim[i];
        // The attributes come from the line inside the dimension and the style from the text
        // inside it, not from the dimension's own att.
        SendAttr(out, e.lin.att), SendTextStyle(out, e.txt);
        out.S_Attr(e.lin.att.Attr);
        out.S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1,
                  e.txt.x2, e.txt.y2, e.txt.st);
        break;
      }
      case 9:
        // Overload resolution picks the command for two, three or four points from the type of the
        // entry.
        SendSolid(out, in.EntSld2[i]);
        break;
      case 10:
        SendSolid(out, in.EntSld3[i]);
        break;
      case 11:
        SendSolid(out, in.EntSld4[i]);
        break;
      case 12:
        SendRoundSolid(out, in.EntSldC[i], &TJGdata::S_SolidC);
        break;
      case 13:
        // The kinds 13 to 15 share one structure, so the member pointer alone tells them apart.
        SendRoundSolid(out, in.EntSldE[i], &TJGdata::S_SolidD);
        break;
      case 14:
        SendRoundSolid(out, in.EntSldO[i], &TJGdata::S_SolidO);
        break;
      case 15:
        SendRoundSolid(out, in.EntSldG[i], &TJGdata::S_SolidG);
        break;
      // Kind 8, the block reference, ends up here and is skipped.
      default:
        break;
    }
  }
}

TEST(EntityCommands, WhatIsWrittenReadsBackAsTheSameEntities) {
  TJGdata first;
  first.OpenTempFile(Fixture("writer_all_kinds.txt"));
  ASSERT_TRUE(first.MojiCode);
  // Every kind is in the fixture.
  std::vector<int> seen(16, 0);
  // Index 0 stays unused, so 16 counters serve the kinds 1 to 15. Without this check a kind
  // missing from the fixture would pass the comparison as two empty tables.
  for (std::int32_t k = 0; k < first.EntN; ++k) ++seen[first.EntNo[k].yn];
  for (int kind = 1; kind <= 15; ++kind) EXPECT_GT(seen[kind], 0) << kind;

  TJGdata out;
  // Carried over before S_Init and the first command, because a new object starts with false,
  // false and an empty font name.
  out.MojiCode = first.MojiCode;
  out.WidF = first.WidF;
  out.CurFont = first.CurFont;
  out.S_Init();
  WriteBack(first, out);
  const TempFolder dir;
  const std::u16string file = dir.File(u"JWC_TEMP.TXT");
  ASSERT_TRUE(out.SaveTempFile(file));
  TJGdata second;
  second.OpenTempFile(file);

  std::vector<TJwwEntNo> order, orderBack;
  for (std::int32_t k = 0; k < first.EntN; ++k) {
    // Leaving out kind 8 does not shift the other entries: no counts within each kind's own table,
    // so both index and kind can be compared directly.
    if (first.EntNo[k].yn != 8) order.push_back(first.EntNo[k]);
  }
  // EntNo grows in blocks, so only its first EntN entries are real.
  orderBack.assign(second.EntNo.begin(), second.EntNo.begin() + second.EntN);
  ASSERT_EQ(order.size(), orderBack.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    EXPECT_EQ(order[k].yn, orderBack[k].yn) << "EntNo " << k;
    EXPECT_EQ(order[k].no, orderBack[k].no) << "EntNo " << k;
  }
  // Each table is compared up to its count, so an entity that was refused, doubled or changed on
  // the way out is reported under the name of its table. EntBlk is not compared, as nothing was
  // written for it.
  ExpectSameTable("lines", first.EntLine, first.EntLineN, second.EntLine,
                  second.EntLineN);
  ExpectSameTable("circles", first.EntCirc, first.EntCircN, second.EntCirc,
                  second.EntCircN);
  ExpectSameTable("arcs", first.EntArc, first.EntArcN, second.EntArc,
                  second.EntArcN);
  ExpectSameTable("texts", first.EntText, first.EntTextN, second.EntText,
                  second.EntTextN);
  ExpectSameTable("points", first.EntPnt, first.EntPntN, second.EntPnt,
                  second.EntPntN);
  ExpectSameTable("marks", first.EntMark, first.EntMarkN, second.EntMark,
                  second.EntMarkN);
  ExpectSameTable("dimensions", first.EntDim, first.EntDimN, second.EntDim,
                  second.EntDimN);
  ExpectSameTable("solids 2", first.EntSld2, first.EntSld2N, second.EntSld2,
                  second.EntSld2N);
  ExpectSameTable("solids 3", first.EntSld3, first.EntSld3N, second.EntSld3,
                  second.EntSld3N);
  ExpectSameTable("solids 4", first.EntSld4, first.EntSld4N, second.EntSld4,
                  second.EntSld4N);
  ExpectSameTable("solids sc", first.EntSldC, first.EntSldCN, second.EntSldC,
                  second.EntSldCN);
  ExpectSameTable("solids se", first.EntSldE, first.EntSldEN, second.EntSldE,
                  second.EntSldEN);
  ExpectSameTable("solids so", first.EntSldO, first.EntSldON, second.EntSldO,
                  second.EntSldON);
  ExpectSameTable("solids sg", first.EntSldG, first.EntSldGN, second.EntSldG,
                  second.EntSldGN);
}

}  // namespace
